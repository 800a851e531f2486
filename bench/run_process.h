// Running a program of bin/ to its end from a benchmark, its output thrown away or kept.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

// The directory of the running program, where disclist, the plug-ins and the benchmark
// programs stand side by side.
inline std::string programDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Runs arguments[0] with its arguments, its standard output written to outputPath and its
// standard error to errorPath (both /dev/null by default). The exit status, or -1 when it
// could not be started or did not end normally.
inline int runProcess(const std::vector<std::string> &arguments,
                      const std::string &outputPath = "/dev/null",
                      const std::string &errorPath = "/dev/null") {
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child;
    int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// disclist with the three plug-ins switched on (both renamers, the numberer numbering files
// and directories), its settings taken from a file that is never written, JSON output.
inline std::vector<std::string> disclistCommand(const std::string &disclist,
                                                const std::string &settingsFile,
                                                const std::string &tree) {
    return {disclist,     "--plugin",
            "brenvo",     "--plugin",
            "tesmer",     "--plugin",
            "quorrel",    "--settings",
            settingsFile, "--no-save",
            "--set",      "brenvo:enabled=dword:00000001",
            "--set",      "tesmer:enabled=dword:00000001",
            "--set",      "quorrel:prefs=hex:01,00,00,00,00,00,00,00,01,00,00,00,00,00,00,00",
            "--format",   "json",
            tree};
}
