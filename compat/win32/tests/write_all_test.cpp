/*
 * Tests that WriteAll writes a whole buffer to a regular file, and that it returns false and
 * reports how much went out when a write fails: a non-blocking pipe nobody drains, /dev/full and
 * an invalid descriptor each check the result, errno and the count.
 */
#include "win32/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testsupport/tempdir.h"
#include "win32/unique_fd.h"

namespace {

TEST(WriteAll, WritesEveryByteOrSaysHowFarItGot) {
    // 1 MiB, so the unread pipe below fills before the buffer runs out.
    const std::string bytes(1 << 20, 'x');
    testsupport::TempDir dir;
    const std::string file = (dir / "file").string();
    {
        // Scoped so the descriptor is closed before the file is read back.
        const win32::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        std::size_t done = 0;
        ASSERT_TRUE(win32::WriteAll(fd.get(), bytes.data(), bytes.size(), &done));
        EXPECT_EQ(done, bytes.size());
    }
    EXPECT_EQ(testsupport::ReadFile(file), bytes);

    // A pipe nobody reads takes what fits, then refuses.
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    const win32::UniqueFd reader(ends[0]);
    const win32::UniqueFd writer(ends[1]);
    const int capacity = ::fcntl(writer.get(), F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    std::size_t done = 0;
    // Cleared so the check after the call shows that the failing write set errno.
    errno = 0;
    EXPECT_FALSE(win32::WriteAll(writer.get(), bytes.data(), bytes.size(), &done));
    EXPECT_EQ(errno, EAGAIN);
    // The pipe takes exactly its capacity before the next write gives EAGAIN.
    EXPECT_EQ(done, static_cast<std::size_t>(capacity));

    // A full device and a closed descriptor: nothing goes out.
    const win32::UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full);
    for (const auto& [fd, err] : {std::pair{full.get(), ENOSPC}, std::pair{-1, EBADF}}) {
        SCOPED_TRACE(err);
        // Set to 1 so that the check for 0 shows WriteAll reset the count.
        done = 1;
        errno = 0;
        EXPECT_FALSE(win32::WriteAll(fd, "abc", 3, &done));
        EXPECT_EQ(errno, err);
        EXPECT_EQ(done, 0u);
    }
    // A zero-length write succeeds even on the full pipe, here without a count argument.
    EXPECT_TRUE(win32::WriteAll(writer.get(), "", 0));
}

}  // namespace
