// Where converted PDFs go: unique paths of any length in the process's
// private temporary folder, refused where Linux would refuse them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/tempfolder.h"
#include "conversion/conversion.h"
#include "import/importdoc.h"
#include "piececore/errors.h"
#include "platform_env.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::kNoError;
using piececore_test::TakeError;

constexpr ErrorPair kNameTooLong{ERRCAT_SYSTEM, ENAMETOOLONG};

HeapText ConvertedPathOf(const std::u16string& documentPath) {
    ImportDoc record;
    EXPECT_TRUE(CopyHeapText(documentPath.c_str(), record.path));
    return MakeConvertedPdfPath(record);
}

std::u16string TempFolder() {
    std::u16string folder;
    EXPECT_TRUE(TempFolderPath(folder));
    return folder;
}

// Two documents of one base name convert to two files, in a folder only this
// user can enter.
TEST(ConvertedPathTest, DocumentsOfOneNameGetFilesOfTheirOwn) {
    piececore_test::StartPlatform();
    const HeapText first = ConvertedPathOf(u"/docs/brief.docx");
    const HeapText second = ConvertedPathOf(u"C:\\other\\brief.docx");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::u16string a = first.get();
    const std::u16string b = second.get();
    EXPECT_NE(a, b);
    const std::u16string folder = TempFolder();
    for (const std::u16string& path : {a, b}) {
        SCOPED_TRACE(win32::Utf16ToUtf8(path));
        EXPECT_EQ(path.substr(0, folder.size()), folder);
        const std::u16string name = path.substr(folder.size());
        EXPECT_EQ(name.substr(0, 5), u"brief");
        EXPECT_EQ(name.substr(name.size() - 4), u".pdf");
        EXPECT_EQ(name.find(u'/'), std::u16string::npos);
    }
    struct stat st {};
    ASSERT_EQ(::stat(win32::ToLinuxPath(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(TakeError(), kNoError);
}

// A file that is already there is not taken.
TEST(ConvertedPathTest, AnExistingFileIsPassedOver) {
    piececore_test::StartPlatform();
    const HeapText probe = ConvertedPathOf(u"/docs/memo.odt");
    ASSERT_NE(probe, nullptr);
    // The number after the probe's is the next one made: put a file there.
    const std::u16string probed = probe.get();
    const std::size_t dash = probed.rfind(u'-');
    const unsigned long number = std::stoul(win32::Utf16ToUtf8(probed.substr(dash + 1)));
    const std::u16string next =
        probed.substr(0, dash + 1) + win32::Utf8ToUtf16(std::to_string(number + 1)) + u".pdf";
    testsupport::WriteFile(win32::ToLinuxPath(next), "taken");
    const HeapText made = ConvertedPathOf(u"/docs/memo.odt");
    std::filesystem::remove(win32::ToLinuxPath(next));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(std::u16string(made.get()), next);
}

// The name is as long as the document's, within what Linux takes: bytes of
// a file name up to NAME_MAX, of a path below PATH_MAX.
TEST(ConvertedPathTest, NamesOfAnyLengthLinuxTakes) {
    piececore_test::StartPlatform();
    const std::u16string longBase(240, u'a');
    const HeapText made = ConvertedPathOf(u"/docs/" + longBase + u".docx");
    ASSERT_NE(made, nullptr);
    const std::u16string path = made.get();
    EXPECT_GT(path.size(), 260u);
    EXPECT_NE(path.find(longBase), std::u16string::npos);
    // The file system takes it.
    testsupport::WriteFile(win32::ToLinuxPath(path), "%PDF");
    EXPECT_TRUE(std::filesystem::remove(win32::ToLinuxPath(path)));
    EXPECT_EQ(TakeError(), kNoError);

    const struct {
        const char* name;
        std::u16string base;
    } tooLong[] = {
        {"300 letters", std::u16string(300, u'b')},
        // 100 characters of three bytes each in UTF-8.
        {"100 kanji", std::u16string(100, u'\u6587')},
    };
    for (const auto& c : tooLong) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertedPathOf(u"/docs/" + c.base + u".docx"), nullptr);
        EXPECT_EQ(TakeError(), kNameTooLong);
    }
    const std::u16string deep = u"/" + std::u16string(PATH_MAX, u'c') + u"/brief.docx";
    EXPECT_NE(ConvertedPathOf(deep), nullptr);  // the document's folder plays no part

    ImportDoc pathless;
    EXPECT_EQ(MakeConvertedPdfPath(pathless), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, EINVAL));
}

// In a temporary folder deep down, a path beyond PATH_MAX is refused.
TEST(ConvertedPathTest, APathLinuxCannotTakeIsRefused) {
    piececore_test::StartPlatform();
    const testsupport::TempDir dir;
    std::filesystem::path deep = dir.path();
    while (deep.string().size() < 3950) deep /= std::string(100, 'd');
    const piececore_test::MovedRoot moved(deep);
    const std::size_t folder = TempFolder().size();
    ASSERT_GT(folder, 3950u);
    ASSERT_LT(folder + 60, static_cast<std::size_t>(PATH_MAX));

    EXPECT_NE(ConvertedPathOf(u"/docs/" + std::u16string(50, u'e') + u".docx"), nullptr);
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(ConvertedPathOf(u"/docs/" + std::u16string(PATH_MAX - folder, u'e') + u".docx"),
              nullptr);
    EXPECT_EQ(TakeError(), kNameTooLong);
}

// A converted file goes with its path unless a document took it over.
TEST(ConvertedPathTest, AConvertedFileGoesUnlessKept) {
    piececore_test::StartPlatform();
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        HeapText path = ConvertedPathOf(u"/docs/kept.docx");
        ASSERT_NE(path, nullptr);
        const std::filesystem::path file = win32::ToLinuxPath(path.get());
        testsupport::WriteFile(file, "%PDF");
        {
            ConvertedPdf converted(std::move(path));
            if (keep) converted.Keep();
        }
        EXPECT_EQ(std::filesystem::exists(file), keep);
        std::filesystem::remove(file);
    }
}

}  // namespace
