#include "win32/read_at.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "testsupport/tempdir.h"
#include "win32/unique_fd.h"

namespace {

TEST(ReadAt, ReadsTheRangeOrUpToTheEndOfTheFile) {
    testsupport::TempDir dir;
    const std::string file = (dir / "file").string();
    testsupport::WriteFile(file, "0123456789");
    const win32::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    const struct {
        std::uint64_t offset;
        std::size_t size;
        std::string read;
    } cases[] = {{3, 4, "3456"}, {6, 8, "6789"}, {10, 2, ""}, {40, 2, ""}, {0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string out(c.size, '-');
        EXPECT_EQ(win32::ReadAt(fd.get(), out.data(), c.size, c.offset),
                  static_cast<std::int64_t>(c.read.size()));
        EXPECT_EQ(out.substr(0, c.read.size()), c.read);
        EXPECT_EQ(win32::ReadAllAt(fd.get(), out.data(), c.size, c.offset),
                  c.read.size() == c.size);
    }
}

// Pages mapped each on its own (every other page of a reserved range made
// readable), so that the process's list of its mappings is long.
class SeparateMappings {
public:
    explicit SeparateMappings(std::size_t count)
        : m_page(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))),
          m_bytes(2 * count * m_page),
          m_base(::mmap(nullptr, m_bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
        if (m_base == MAP_FAILED) return;
        for (std::size_t i = 0; i < count; ++i) {
            if (::mprotect(static_cast<char*>(m_base) + 2 * i * m_page, m_page, PROT_READ) != 0) {
                return;
            }
        }
        m_made = true;
    }
    ~SeparateMappings() {
        if (m_base != MAP_FAILED) ::munmap(m_base, m_bytes);
    }
    SeparateMappings(const SeparateMappings&) = delete;
    SeparateMappings& operator=(const SeparateMappings&) = delete;
    bool Made() const { return m_made; }

private:
    std::size_t m_page;
    std::size_t m_bytes;
    void* m_base;
    bool m_made = false;
};

// A file the kernel hands out a page at a time: one read gives less than
// asked, the whole range arrives all the same. The file is the process's
// list of its mappings, each of them several hundred bytes there: the
// process's own mappings may be too few (a build without the sanitizers
// has fewer than the range takes), so it maps its own.
TEST(ReadAt, GoesOnAfterAShortRead) {
    const std::size_t kSize = 16 * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const SeparateMappings mappings(kSize / 256);
    ASSERT_TRUE(mappings.Made());
    const win32::UniqueFd fd(::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    std::string once(kSize, '\0');
    const ssize_t single = ::pread(fd.get(), once.data(), kSize, 0);
    ASSERT_GT(single, 0);
    ASSERT_LT(static_cast<std::size_t>(single), kSize);
    std::string whole(kSize, '\0');
    EXPECT_EQ(win32::ReadAt(fd.get(), whole.data(), kSize, 0), static_cast<std::int64_t>(kSize));
    EXPECT_EQ(whole.find('\0'), std::string::npos);
}

TEST(ReadAt, AFailedReadSaysWhy) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const win32::UniqueFd reader(ends[0]);
    const win32::UniqueFd writer(ends[1]);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "file", "abc");
    const win32::UniqueFd file(::open((dir / "file").c_str(), O_RDONLY | O_CLOEXEC));
    const std::uint64_t last = std::numeric_limits<std::int64_t>::max();
    const struct {
        int fd;
        std::uint64_t offset;
        int err;
    } cases[] = {{-1, 0, EBADF},
                 {reader.get(), 0, ESPIPE},
                 {file.get(), last, EINVAL},
                 {file.get(), last + 1, EINVAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        char out[2];
        errno = 0;
        EXPECT_EQ(win32::ReadAt(c.fd, out, sizeof out, c.offset), -1);
        EXPECT_EQ(errno, c.err);
        EXPECT_FALSE(win32::ReadAllAt(c.fd, out, sizeof out, c.offset));
    }
}

}  // namespace
