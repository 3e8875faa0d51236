#include "win32/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "testsupport/intime.h"
#include "testsupport/tempdir.h"

namespace {

// Only a regular file opens; a FIFO (for reading or writing, with no other
// end) and a folder are refused at once with EACCES, and the descriptor of a
// file that opens blocks again.
TEST(RegularFile, OnlyARegularFileOpens) {
    testsupport::TempDir dir;
    const std::string file = (dir / "file").string();
    const std::string fifo = (dir / "fifo").string();
    testsupport::WriteFile(file, "text");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        int flags;
        int err;  // 0 when it opens
    } cases[] = {
        {file, O_RDONLY, 0},
        {file, O_WRONLY | O_APPEND, 0},
        {fifo, O_RDONLY, EACCES},
        {fifo, O_WRONLY, EACCES},
        {dir.path().string(), O_RDONLY, EACCES},
        {(dir / "missing").string(), O_RDONLY, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.flags));
        EXPECT_TRUE(testsupport::InTime([&]() -> std::string {
            errno = 0;
            const win32::UniqueFd fd = win32::OpenRegularFile(c.path, c.flags);
            if (c.err != 0) {
                return fd || errno != c.err ? "not refused as expected" : "";
            }
            if (!fd) return "not opened";
            return (::fcntl(fd.get(), F_GETFL) & O_NONBLOCK) != 0 ? "left non-blocking" : "";
        }));
    }
}

}  // namespace
