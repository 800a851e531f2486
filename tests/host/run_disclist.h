// Runs bin/disclist as a separate process (the tests run in bin/), with its standard output and
// standard error caught in files, and gives back the exit status and both texts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#endif

struct DisclistRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readFileBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string quoteArgument(const std::string &argument) {
#if defined(_WIN32)
    // The C runtime's parser: double quotes around the argument; backslashes are literal unless
    // they stand before a quote, so those before an inner quote or the closing one are doubled
    // ("C:\dir\" would otherwise end in an escaped quote) and an inner quote gets one more.
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
#else
    std::string quoted = "'";
    for (char c : argument) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
#endif
}

#if defined(_WIN32)
namespace run_disclist_detail {
// A file for a child's standard output or error: inherited, and shared for reading, writing
// and deleting, so that no handle of the test's (or of a child that Wine has not yet torn
// down) ever stands in the way of the next run's file.
inline HANDLE outputHandle(const std::filesystem::path &path) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
} // namespace run_disclist_detail
#endif

// commandPrefix goes before the program in the shell's command line (POSIX only: "timeout ...",
// "setpriv ..."). On Windows disclist.exe is started directly, without a command shell, its
// standard input the NUL device: the shell's redirections there open the files without
// sharing, and under Wine a run's file may still be held for a moment after the run ended.
inline DisclistRun runDisclist(const std::vector<std::string> &arguments,
                               const std::filesystem::path &scratch,
                               const std::string &commandPrefix = std::string()) {
    std::filesystem::path outFile = scratch / "stdout.txt";
    std::filesystem::path errFile = scratch / "stderr.txt";
    DisclistRun run;
#if defined(_WIN32)
    (void)commandPrefix;
    std::string command = "disclist.exe";
    for (const auto &argument : arguments) command += " " + quoteArgument(argument);
    HANDLE out = run_disclist_detail::outputHandle(outFile);
    HANDLE err = run_disclist_detail::outputHandle(errFile);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        run.status = int(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        run.err = "runDisclist: cannot start disclist.exe, error " + std::to_string(GetLastError());
    }
    for (HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (run.status == -1) return run;
#else
    std::string command = commandPrefix + "./disclist";
    for (const auto &argument : arguments) command += " " + quoteArgument(argument);
    command += " >" + quoteArgument(outFile.string()) + " 2>" + quoteArgument(errFile.string());
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    run.out = readFileBytes(outFile);
    run.err = readFileBytes(errFile);
    return run;
}
