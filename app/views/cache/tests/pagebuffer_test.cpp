// Page buffers on real files: the file's layout, the folder's rights, what
// emptying the folder may delete, and mapping a buffer only while it is used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "gdi/blit.h"
#include "gdi/objects.h"
#include "paint.h"
#include "testsupport/dib.h"
#include "testsupport/faultcount.h"
#include "testsupport/tempdir.h"
#include "views/pagebuffer.h"
#include "views/pagebufferfile.h"
#include "win32/unique_fd.h"

namespace {

using cachetest::Fill;
using cachetest::kRed;
using testsupport::FaultCount;

namespace fs = std::filesystem;

constexpr COLORREF kBlack = RGB(0, 0, 0);

template <class T>
T At(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class PageBufferTest : public testing::Test {
protected:
    testsupport::TempDir m_temp;
    CPageBufferFolder m_folder{m_temp.path().string()};
};

TEST_F(PageBufferTest, TheFileHoldsBitmapHeadersAndBottomUpPixelsAtOffset56) {
    CFileMappedMemDc buffer(&m_folder);
    const SIZE size{10, 20};
    buffer.Create(nullptr, &size);
    ASSERT_TRUE(buffer.IsCreated() && buffer.HasFile());
    Fill(buffer.GetSafeHdc(), {0, 0, 1, 1}, kRed);  // the top-left pixel

    const std::string path = buffer.GetFileMap()->Path();
    EXPECT_TRUE(IsPageBufferFileName(fs::path(path).filename().string()));
    const std::string bytes = testsupport::ReadFile(path);
    ASSERT_EQ(bytes.size(), 856u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(At<DWORD>(bytes, 2), 856u);
    EXPECT_EQ(At<DWORD>(bytes, 6), 0u);
    EXPECT_EQ(At<DWORD>(bytes, 10), 56u);
    EXPECT_EQ(At<DWORD>(bytes, 14), 40u);
    EXPECT_EQ(At<LONG>(bytes, 18), 10);
    EXPECT_EQ(At<LONG>(bytes, 22), 20);
    EXPECT_EQ(At<WORD>(bytes, 26), 1);
    EXPECT_EQ(At<WORD>(bytes, 28), 32);
    for (std::size_t offset = 30; offset < 56; offset += 2) EXPECT_EQ(At<WORD>(bytes, offset), 0);
    // The top row is the file's last.
    EXPECT_EQ(At<DWORD>(bytes, 56 + 19 * 40) & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(At<DWORD>(bytes, 56), 0u);

    buffer.Release();
    EXPECT_FALSE(fs::exists(path)) << "the file goes with its buffer";
    buffer.Release();  // a second release touches nothing
}

TEST(PageBufferFile, SizeArithmeticRefusesWhatDoesNotFitTheHeader) {
    const struct {
        LONG width;
        LONG height;
        std::optional<DWORD> size;
    } cases[] = {
        {10, 20, 856u},
        {1, 1073741809, 4294967292u},  // the largest that fits
        {1, 1073741810, std::nullopt},
        {65536, 16384, std::nullopt},  // wraps to 56 in 32 bits
        {32768, 32768, std::nullopt},
        {0x7FFFFFFF, 0x7FFFFFFF, std::nullopt},
        {0, 5, std::nullopt},
        {5, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(PageBufferFileSize(c.width, c.height), c.size);
    }
}

TEST(PageBufferFolder, IsMadePrivateAndRefusedWhereOthersCouldReachIt) {
    const struct {
        const char* what;
        void (*prepare)(const fs::path& folder);
        bool usable;
    } cases[] = {
        {"made here", [](const fs::path&) {}, true},
        {"made by us before",
         [](const fs::path& f) {
             fs::create_directory(f);
             ::chmod(f.c_str(), 0700);
         },
         true},
        {"open to others",
         [](const fs::path& f) {
             fs::create_directory(f);
             ::chmod(f.c_str(), 0755);
         },
         false},
        {"a link to a private folder",
         [](const fs::path& f) {
             fs::create_directory(f.string() + "-target");
             ::chmod((f.string() + "-target").c_str(), 0700);
             fs::create_directory_symlink(f.string() + "-target", f);
         },
         false},
        {"a file", [](const fs::path& f) { testsupport::WriteFile(f, "x"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir parent;
        const fs::path path = parent.path() / "FennocPageCash";
        c.prepare(path);
        CPageBufferFolder folder(parent.path().string());
        EXPECT_EQ(folder.IsUsable(), c.usable);
        if (c.usable) {
            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        // A buffer without a usable folder keeps its pixels in memory.
        CFileMappedMemDc buffer(&folder);
        const SIZE size{4, 4};
        buffer.Create(nullptr, &size);
        EXPECT_TRUE(buffer.IsCreated());
        EXPECT_EQ(buffer.HasFile(), c.usable);
    }
}

TEST_F(PageBufferTest, EmptyingDeletesOnlyBufferFilesThatNoLiveBufferHolds) {
    CFileMappedMemDc live(&m_folder);
    const SIZE size{2, 2};
    live.Create(nullptr, &size);
    ASSERT_TRUE(live.HasFile());
    const fs::path folder = m_folder.Path();
    const fs::path stale = folder / "{01234567-89AB-CDEF-0123-456789ABCDEF}";
    const fs::path lower = folder / "{01234567-89ab-cdef-0123-456789abcdef}";
    const fs::path other = folder / "notes.txt";
    const fs::path link = folder / "{11111111-2222-3333-4444-555555555555}";
    const fs::path sub = folder / "{22222222-2222-3333-4444-555555555555}";
    const fs::path outside = m_temp.path() / "outside";
    for (const fs::path& file : {stale, lower, other, outside}) testsupport::WriteFile(file, "x");
    fs::create_symlink(outside, link);
    fs::create_directory(sub);

    // A second instance empties the same folder.
    CPageBufferFolder second(m_temp.path().string());
    ASSERT_TRUE(second.IsUsable());
    EXPECT_EQ(second.DeleteStaleFiles(), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live.GetFileMap()->Path())) << "the first instance's live buffer";
    for (const fs::path& kept : {lower, other, outside, sub}) EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testsupport::ReadFile(outside), "x");
}

TEST_F(PageBufferTest, ABufferIsUnmappedOnlyOnceItsJobEndedAndItsPixelsComeBackFromTheFile) {
    CSyncPageBufferDC buffer(&m_folder);
    const SIZE size{4, 4};
    buffer.Create(nullptr, &size);
    ASSERT_TRUE(buffer.HasFile());
    Fill(buffer.GetSafeHdc(), {0, 0, 4, 4}, kRed);
    buffer.UnmapBuffer();
    EXPECT_TRUE(buffer.IsMapped()) << "the worker may still draw into it";

    buffer.EndJob(CSyncPageBufferDC::JobEnd::Drawn);
    const RECT dst{0, 0, 4, 4};
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        gditest::Dib target(4, 4);
        buffer.Draw(target.dc(), &dst, false, false, nullptr);
        EXPECT_EQ(target.At(3, 3), kRed);
        EXPECT_FALSE(buffer.IsMapped());
    }
    buffer.m_nKeepMapped = 1;
    gditest::Dib target(4, 4);
    buffer.Draw(target.dc(), &dst, false, false, nullptr);
    EXPECT_TRUE(buffer.IsMapped()) << "a kept buffer stays mapped";
}

// The buffer files in a folder.
std::size_t FilesIn(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (IsPageBufferFileName(entry.path().filename().string())) ++count;
    }
    return count;
}

// The deleted files under a folder that this process still holds open.
std::size_t DeletedFilesHeldUnder(const fs::path& folder) {
    const std::string prefix = folder.string() + "/";
    const std::string deleted = " (deleted)";
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(prefix) && target.ends_with(deleted)) ++count;
    }
    return count;
}

// A buffer that goes leaves its file, under a new name, to the next buffer
// of its size, which starts zeroed with its own headers as in a new file; a
// buffer of another size gets a file of its own. The folder keeps a few
// such files at most, and deletes them when it goes.
TEST_F(PageBufferTest, AFileLetGoServesTheNextBufferOfItsSizeAsANewOne) {
    const fs::path folder = m_folder.Path();
    auto first = std::make_unique<CFileMappedMemDc>(&m_folder);
    const SIZE tall{10, 20};
    first->Create(nullptr, &tall);
    ASSERT_TRUE(first->HasFile());
    Fill(first->GetSafeHdc(), {0, 0, 10, 20}, kRed);
    const std::string firstPath = first->GetFileMap()->Path();
    // Held open here, its file cannot give its identity to another.
    const win32::UniqueFd held(::open(firstPath.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(held);
    struct stat firstFile {};
    ASSERT_EQ(::fstat(held.get(), &firstFile), 0);
    first.reset();
    EXPECT_FALSE(fs::exists(firstPath)) << "the name goes with its buffer";
    EXPECT_EQ(FilesIn(folder), 1u) << "the file is kept";

    CFileMappedMemDc second(&m_folder);
    const SIZE wide{20, 10};  // as many bytes
    second.Create(nullptr, &wide);
    ASSERT_TRUE(second.HasFile());
    struct stat secondFile {};
    ASSERT_EQ(::fstat(second.GetFileMap()->Descriptor(), &secondFile), 0);
    EXPECT_EQ(secondFile.st_ino, firstFile.st_ino);
    EXPECT_EQ(secondFile.st_dev, firstFile.st_dev);
    EXPECT_NE(second.GetFileMap()->Path(), firstPath);
    EXPECT_TRUE(IsPageBufferFileName(fs::path(second.GetFileMap()->Path()).filename().string()));
    const auto* pixels = static_cast<const DWORD*>(second.GetBits());
    EXPECT_EQ(std::count(pixels, pixels + 200, 0u), 200);
    const std::string bytes = testsupport::ReadFile(second.GetFileMap()->Path());
    ASSERT_EQ(bytes.size(), 856u);
    EXPECT_EQ(At<LONG>(bytes, 18), 20);
    EXPECT_EQ(At<LONG>(bytes, 22), 10);
    EXPECT_EQ(bytes.find_first_not_of('\0', 56), std::string::npos);

    // Made white, a buffer over a file that showed a red page shows no red.
    second.Release();
    CFileMappedMemDc white(&m_folder);
    white.CreateFilled(nullptr, &tall, RGB(255, 255, 255));
    ASSERT_TRUE(white.HasFile());
    ASSERT_TRUE(white.GetFileMap()->WasUsed());
    const auto* shown = static_cast<const DWORD*>(white.GetBits());
    EXPECT_EQ(std::count_if(shown, shown + 200,
                            [](DWORD pixel) { return (pixel & 0xFFFFFFU) == 0xFFFFFFU; }),
              200);
    white.Release();

    CFileMappedMemDc other(&m_folder);
    const SIZE small{4, 4};
    other.Create(nullptr, &small);
    ASSERT_TRUE(other.HasFile());
    EXPECT_EQ(FilesIn(folder), 2u);

    const testsupport::TempDir parent;
    {
        CPageBufferFolder own(parent.path().string());
        for (LONG side = 1; side <= 8; ++side) {
            CFileMappedMemDc buffer(&own);
            const SIZE size{side, side};
            buffer.Create(nullptr, &size);
            ASSERT_TRUE(buffer.HasFile());
        }
        EXPECT_EQ(FilesIn(own.Path()), CPageBufferFolder::kMostKeptFiles);
        EXPECT_EQ(DeletedFilesHeldUnder(own.Path()), 0u) << "a file deleted keeps no blocks";
    }
    EXPECT_EQ(FilesIn(parent.path() / "FennocPageCash"), 0u);
    EXPECT_EQ(DeletedFilesHeldUnder(parent.path()), 0u);
}

const testsupport::TempDir* g_root = nullptr;

// At exit, after every buffer went: ends the process with 3 when a buffer
// file stays.
void ExitIfAFileStays() {
    for (const auto& entry : fs::recursive_directory_iterator(g_root->path())) {
        if (IsPageBufferFileName(entry.path().filename().string())) std::_Exit(3);
    }
}

// Makes two buffers of the process's own folder as static objects, made
// before the folder and so going after it at exit: one whose file the
// folder keeps, one live; then ends the process.
[[noreturn]] void ExitWithBuffersMadeBeforeTheFolder() {
    static const testsupport::TempDir root;  // goes last
    g_root = &root;
    std::atexit(ExitIfAFileStays);
    ::setenv("TOLVANE_ROOT", root.path().c_str(), 1);
    static CFileMappedMemDc live(nullptr);
    static CFileMappedMemDc gone(nullptr);
    const SIZE size{8, 8};
    gone.Create(nullptr, &size);
    gone.Release();
    live.Create(nullptr, &size);
    std::exit(live.HasFile() ? 0 : 2);
}

TEST(PageBufferFolderDeathTest, BuffersGoingAfterTheDefaultFolderAtExitEndCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithBuffersMadeBeforeTheFolder(), testing::ExitedWithCode(0), "");
}

TEST(MemoryDc, AHalfTurnedCopyCoversItsDestinationExactly) {
    CMemoryDc picture;
    const SIZE size{4, 2};
    picture.Create(nullptr, &size);
    ASSERT_TRUE(picture.IsCreated());
    Fill(picture.GetSafeHdc(), {0, 0, 1, 1}, kRed);  // the top-left pixel
    gditest::Dib target(8, 6);
    const RECT dst{2, 2, 6, 4};
    const RECT whole{};
    picture.Draw(target.dc(), &dst, false, true, &whole);
    EXPECT_EQ(target.At(5, 3), kRed) << "top-left turned to bottom-right";
    EXPECT_EQ(target.At(4, 2), kBlack);
    EXPECT_EQ(target.At(2, 2), kBlack);
}

TEST_F(PageBufferTest, ANewBufferFilledWholeTakesItsPagesInOneStepNotOneFaultEach) {
    // A size no buffer had (a new file, mapped anew) of 1000 pages whatever
    // their size: rows of 4000 bytes, as many as a page has bytes over four.
    // The faults of the rest of its making and filling (tens, more in a
    // program's first test) stay well below a quarter of its pages.
    constexpr long kPages = 1000;
    const SIZE size{1000, static_cast<LONG>(::sysconf(_SC_PAGESIZE) / 4)};
    const std::ptrdiff_t count = std::ptrdiff_t{size.cx} * size.cy;
    const FaultCount faults;
    if (!faults.IsOpen()) GTEST_SKIP() << "this system lets no process count its page faults";
    CFileMappedMemDc buffer(&m_folder);
    buffer.Create(nullptr, &size);
    ASSERT_TRUE(buffer.HasFile());
    Fill(buffer.GetSafeHdc(), {0, 0, size.cx, size.cy}, kRed);
    const long taken = faults.Taken();
    ASSERT_GE(taken, 0);
    EXPECT_LT(taken, kPages / 4) << "of " << kPages << " pages";
    const auto* pixels = static_cast<const DWORD*>(buffer.GetBits());
    EXPECT_EQ(pixels[0] & 0xFFFFFFU, 0xFF0000U);
    EXPECT_EQ(std::count(pixels, pixels + count, pixels[0]), count);
}

}  // namespace
