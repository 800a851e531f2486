// The readers' byte layer: which bytes a request gets, and which reads it costs.
#include "frame/byte_source.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Byte i of a test file: a pattern that tells every offset of a short stretch apart.
std::string patternFile(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) % 251);
    return bytes;
}

struct Request {
    uint64_t offset;
    size_t length;
    size_t available;   // what the request must give
    uint32_t reads;     // read calls made so far, this request's included
    uint64_t bytesRead; // bytes delivered so far
};

struct RequestCase {
    const char *name;
    size_t fileSize;
    size_t capacity;
    std::vector<Request> requests;
};

const RequestCase requestCases[] = {
    {"a request fills the buffer from its offset; one the window holds reads nothing",
     1000,
     64,
     {{0, 10, 10, 1, 64}, {20, 30, 30, 1, 64}, {0, 64, 64, 1, 64}}},
    {"a request that runs past the window reads only the bytes it lacks",
     1000,
     64,
     {{0, 10, 10, 1, 64}, {50, 30, 30, 2, 114}, {60, 40, 40, 2, 114}}},
    {"a request just before the window reads the bytes before it and keeps the rest",
     1000,
     64,
     {{100, 8, 8, 1, 64}, {80, 30, 30, 2, 84}, {80, 64, 64, 2, 84}}},
    {"a jump away from the window reads at the new place",
     1000,
     64,
     {{0, 10, 10, 1, 64}, {500, 10, 10, 2, 128}, {0, 30, 30, 3, 192}}},
    {"the file's first 16 bytes stay at hand after the window has moved on",
     1000,
     64,
     {{0, 10, 10, 1, 64}, {500, 10, 10, 2, 128}, {0, 16, 16, 2, 128}, {8, 9, 9, 3, 192}}},
    {"the end of the file bounds a request and the read",
     1000,
     64,
     {{990, 20, 10, 1, 10}, {1000, 5, 0, 1, 10}, {5000, 5, 0, 1, 10}}},
    {"a request larger than the buffer gets the buffer's worth", 1000, 64, {{100, 500, 64, 1, 64}}},
    {"a file that fits the buffer is read whole by its first request, wherever it is",
     40,
     64,
     {{32, 8, 8, 1, 40}, {0, 10, 10, 1, 40}, {0, 100, 40, 1, 40}}},
    {"an empty file gives nothing and reads nothing", 0, 64, {{0, 10, 0, 0, 0}}},
};

void runRequests(ByteSource *source, const RequestCase &test, const std::string &content) {
    for (size_t i = 0; i < test.requests.size(); ++i) {
        const Request &request = test.requests[i];
        SCOPED_TRACE("request " + std::to_string(i));
        const unsigned char *bytes = nullptr;
        size_t available = sourceBytes(source, request.offset, request.length, &bytes);
        ASSERT_EQ(available, request.available);
        if (available > 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), available),
                      content.substr(size_t(request.offset), available));
        }
        EXPECT_EQ(source->reads, request.reads);
        EXPECT_EQ(source->bytesRead, request.bytesRead);
    }
}

TEST(ByteSourceTest, RequestsOnAnOpenedFile) {
    ScratchDirectory scratch("byte-source");
    for (const RequestCase &test : requestCases) {
        SCOPED_TRACE(test.name);
        const std::string content = patternFile(test.fileSize);
        const std::string path = scratch.write("file.bin", content).string();
        std::vector<unsigned char> buffer(test.capacity);
        ByteSource source;
        ASSERT_TRUE(openByteSource(&source, path.c_str(), buffer.data(), buffer.size()));
        EXPECT_EQ(source.size, test.fileSize);
        runRequests(&source, test, content);
        closeByteSource(&source);
    }
}

// The same requests over a stream that the caller opened, as the readers' stream interfaces
// get them: the same bytes from the same number of reads.
TEST(ByteSourceTest, RequestsOnAStream) {
    ScratchDirectory scratch("byte-source-stream");
    for (const RequestCase &test : requestCases) {
        SCOPED_TRACE(test.name);
        const std::string content = patternFile(test.fileSize);
        const std::string path = scratch.write("file.bin", content).string();
        FILE *stream = fopen(path.c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        std::vector<unsigned char> buffer(test.capacity);
        ByteSource source;
        ASSERT_TRUE(streamByteSource(&source, stream, buffer.data(), buffer.size()));
        EXPECT_EQ(source.size, test.fileSize);
        runRequests(&source, test, content);
        closeByteSource(&source);
        EXPECT_EQ(fclose(stream), 0); // still the caller's to close
    }
}

// A copy takes what the window holds and reads the rest straight into the caller's memory, in
// one read however long, and leaves the window as it was.
TEST(ByteSourceTest, CopiesReadWhatTheWindowLacksOnce) {
    ScratchDirectory scratch("byte-source-copy");
    const std::string content = patternFile(1000);
    const std::string path = scratch.write("file.bin", content).string();
    unsigned char buffer[64];
    ByteSource source;
    ASSERT_TRUE(openByteSource(&source, path.c_str(), buffer, sizeof buffer));
    const unsigned char *bytes = nullptr;
    ASSERT_EQ(sourceBytes(&source, 100, 8, &bytes), 8u);
    std::vector<unsigned char> copy(300);
    EXPECT_EQ(sourceCopy(&source, 150, copy.data(), 200), 200u);
    EXPECT_EQ(std::string(copy.begin(), copy.begin() + 200), content.substr(150, 200));
    EXPECT_EQ(source.reads, 2u);
    EXPECT_EQ(source.bytesRead, 64u + 186u);
    ASSERT_EQ(sourceBytes(&source, 100, 64, &bytes), 64u);
    EXPECT_EQ(source.reads, 2u);
    // The end of the file bounds a copy.
    EXPECT_EQ(sourceCopy(&source, 900, copy.data(), 300), 100u);
    EXPECT_EQ(std::string(copy.begin(), copy.begin() + 100), content.substr(900));
    EXPECT_EQ(sourceCopy(&source, 1000, copy.data(), 1), 0u);
    closeByteSource(&source);
}

// What the window holds is handed out as it is, from any offset inside it, and nothing is read
// for an offset outside it.
TEST(ByteSourceTest, HeldBytesAreNeverRead) {
    ScratchDirectory scratch("byte-source-held");
    const std::string content = patternFile(1000);
    const std::string path = scratch.write("file.bin", content).string();
    unsigned char buffer[64];
    ByteSource source;
    ASSERT_TRUE(openByteSource(&source, path.c_str(), buffer, sizeof buffer));
    const unsigned char *bytes = nullptr;
    EXPECT_EQ(sourceHeldBytes(&source, 0, &bytes), 0u); // nothing read yet
    ASSERT_EQ(sourceBytes(&source, 100, 8, &bytes), 8u);
    for (uint64_t offset : {100u, 120u, 163u}) {
        ASSERT_EQ(sourceHeldBytes(&source, offset, &bytes), size_t(164 - offset));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), size_t(164 - offset)),
                  content.substr(size_t(offset), size_t(164 - offset)));
    }
    EXPECT_EQ(sourceHeldBytes(&source, 99, &bytes), 0u);
    EXPECT_EQ(sourceHeldBytes(&source, 164, &bytes), 0u);
    EXPECT_EQ(source.reads, 1u);
    closeByteSource(&source);
}

TEST(ByteSourceTest, NoStreamIsAnEmptySource) {
    unsigned char buffer[16];
    ByteSource source;
    EXPECT_FALSE(streamByteSource(&source, nullptr, buffer, sizeof buffer));
    const unsigned char *bytes = nullptr;
    EXPECT_EQ(sourceBytes(&source, 0, 4, &bytes), 0u);
    EXPECT_EQ(source.reads, 0u);
}

TEST(ByteSourceTest, OnlyRegularFilesOpen) {
    ScratchDirectory scratch("byte-source-open");
    const std::string file = scratch.write("song.mp3", "ID3").string();
    const std::string directory = scratch.directory("folder").string();
    unsigned char buffer[16];
    ByteSource source;
    ASSERT_TRUE(openByteSource(&source, file.c_str(), buffer, sizeof buffer));
    EXPECT_EQ(source.size, 3u);
    closeByteSource(&source);
    EXPECT_FALSE(openByteSource(&source, directory.c_str(), buffer, sizeof buffer));
    EXPECT_FALSE(openByteSource(&source, (scratch.path() / "missing.mp3").string().c_str(), buffer,
                                sizeof buffer));
    const unsigned char *bytes = nullptr;
    EXPECT_EQ(sourceBytes(&source, 0, 4, &bytes), 0u); // a refused open leaves nothing to read
#if !defined(_WIN32)
    // A named pipe with no writer: refused at once, not waited on.
    const std::string pipe = (scratch.path() / "pipe.mp3").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(openByteSource(&source, pipe.c_str(), buffer, sizeof buffer));
    // A link to a regular file is read as the file.
    const std::string link = (scratch.path() / "link.mp3").string();
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    ASSERT_TRUE(openByteSource(&source, link.c_str(), buffer, sizeof buffer));
    EXPECT_EQ(source.size, 3u);
    closeByteSource(&source);
#endif
}

} // namespace
