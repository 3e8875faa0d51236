// Office documents converted by the PDF driver and imported: a few real
// conversions, each document converted once per run and served from the
// driver's cache after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "base/errorstate.h"
#include "base/tempfolder.h"
#include "conversion/conversion.h"
#include "import/import_fixture.h"
#include "import/importdoc.h"
#include "pdfdriver/inject.h"
#include "piececore/areatext.h"
#include "piececore/errors.h"
#include "piececore/import.h"
#include "platform_env.h"
#include "testsupport/officedocs.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::ImportRecord;
using piececore_test::kNoError;
using piececore_test::OpenImportRecord;
using piececore_test::Progress;
using piececore_test::RecordProgress;
using piececore_test::SystemPath;
using piececore_test::TakeError;

using piececore_test::ENC;
constexpr ErrorPair kUnreadable{ERRCAT_PDFDRIVER, 152};

// The files directly in the private temporary folder.
std::set<fs::path> TempFiles() {
    std::u16string folder;
    EXPECT_TRUE(TempFolderPath(folder));
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(win32::ToLinuxPath(folder))) {
        if (entry.is_regular_file()) files.insert(entry.path());
    }
    return files;
}

// The threads of this process.
std::size_t ThreadCount() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// The text of page pageNumber of mail 0, showing that PDF page, on an A4
// sheet.
std::u16string PageText(UINT pageNumber) {
    const double k = piececore_test::DisplayScale();
    const RECT sheet{0, 0, static_cast<LONG>(794 * k), static_cast<LONG>(1123 * k)};
    WCHAR* text = nullptr;
    const long result =
        GetPDFTextSpecifyArea(nullptr, pageNumber, pageNumber, sheet, &text, PAPERSIZETYPE_A4, 0);
    std::u16string read = result == 1 && text != nullptr ? text : u"(none)";
    std::free(text);
    return read;
}

class ConvertTest : public piececore_test::ImportTest {
protected:
    // The office documents of the run, and a record of the text counted
    // once: its conversion is the run's first, the others come from the
    // driver's cache.
    static void SetUpTestSuite() {
        piececore_test::StartPlatform();
        s_dir = std::make_unique<testsupport::TempDir>();
        testsupport::WriteTextDocument(*s_dir / "three.fodt", 3, "Import");
        s_counted = OpenImportRecord(*s_dir / "three.fodt");
        ASSERT_NE(s_counted, nullptr);
        s_countedPages = GetImportPageCount(s_counted.get());
        s_countError = TakeError();
    }
    static void TearDownTestSuite() {
        s_counted.reset();
        s_dir.reset();
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(piececore_test::ImportTest::SetUp());
        ASSERT_EQ(s_countedPages, 3)
            << "(" << s_countError.first << ", " << s_countError.second << ")";
        MakeMail({}, nullptr);
    }
    static fs::path Document(const char* name) { return *s_dir / name; }

    static std::unique_ptr<testsupport::TempDir> s_dir;
    static ImportRecord s_counted;
    static int s_countedPages;
    static ErrorPair s_countError;
};

std::unique_ptr<testsupport::TempDir> ConvertTest::s_dir;
ImportRecord ConvertTest::s_counted;
int ConvertTest::s_countedPages = 0;
ErrorPair ConvertTest::s_countError;

// The counted record names its converted PDF, which goes with the record.
TEST_F(ConvertTest, ACountedTextIsImportedAsEnclosuresWithItsText) {
    const ImportDoc& counted = *static_cast<const ImportDoc*>(s_counted.get());
    EXPECT_EQ(counted.kind, IMPORTKIND_PDF);
    const fs::path converted = win32::ToLinuxPath(counted.path.get());
    EXPECT_EQ(converted.extension(), ".pdf");
    EXPECT_TRUE(fs::exists(converted));

    ASSERT_TRUE(ImportToEnclosure(s_counted.get(), true, 3, RecordProgress));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(Progress().percents, (std::vector<double>{0.0, 100.0}));
    EXPECT_EQ(Kinds(0), (std::vector<MAILPAGETYPE>{ENC, ENC, ENC}));
    EXPECT_EQ(SourcePageCount(SourceNames().back()), 3);
    for (UINT page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(PageText(page), u"Import page " + win32::Utf8ToUtf16(std::to_string(page)));
        const piececore_test::ShownPage shown = ShownPages(0).at(page - 1);
        EXPECT_EQ(shown.pdfPage, static_cast<int>(page));
        EXPECT_EQ(shown.angle, 0.0);
        EXPECT_NEAR(shown.width, 21 / 2.54 * 1440, 2);
        EXPECT_NEAR(shown.height, 29.7 / 2.54 * 1440, 2);
    }
    // The import took no copy of its own.
    EXPECT_TRUE(fs::exists(converted));
}

// A record imported uncounted converts within the import; the converted
// file is gone when the import ends, also when a page check refuses it.
TEST_F(ConvertTest, AnImportConvertsAndLeavesNothingBehind) {
    const std::set<fs::path> before = TempFiles();
    const ImportRecord record = OpenImportRecord(Document("three.fodt"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<const ImportDoc*>(record.get())->kind, IMPORTKIND_OTHER);

    EXPECT_FALSE(ImportToEnclosure(record.get(), true, 2, RecordProgress));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_TOO_MANY_PAGES));
    EXPECT_EQ(TempFiles(), before);

    Progress() = {};
    EXPECT_TRUE(ImportToEnclosure(record.get(), true, 3, RecordProgress));
    EXPECT_EQ(Progress().percents, (std::vector<double>{0.0, 100.0}));
    EXPECT_EQ(TempFiles(), before);
    EXPECT_EQ(PageText(2), u"Import page 2");
}

// A damaged document is the driver's failure, a file it cannot read; no file
// and no thread stay.
TEST_F(ConvertTest, ADamagedDocumentIsADriverErrorAndLeavesNothing) {
    testsupport::WriteFile(Document("damaged.docx"), "a word document no more");
    const std::set<fs::path> before = TempFiles();
    const std::size_t threads = ThreadCount();
    const ImportRecord record = OpenImportRecord(Document("damaged.docx"));
    ASSERT_NE(record, nullptr);

    EXPECT_EQ(GetImportPageCount(record.get()), 0);
    EXPECT_EQ(TakeError(), kUnreadable);
    EXPECT_EQ(ThreadCount(), threads);

    EXPECT_FALSE(ImportToEnclosure(record.get(), true, 9, RecordProgress));
    EXPECT_EQ(TakeError(), kUnreadable);
    EXPECT_EQ(Progress().percents, (std::vector<double>{0.0, 100.0}));
    EXPECT_EQ(TempFiles(), before);
    EXPECT_EQ(SourceNames().size(), 1u);
}

// A busy converter is tried once more, leaving the error pair alone when
// the second attempt succeeds.
TEST_F(ConvertTest, ABusyConverterIsTriedOnceMore) {
#ifdef TOLVANE_RELEASE
    GTEST_SKIP() << "release builds have no busy seam";
#else
    const ImportRecord record = OpenImportRecord(Document("three.fodt"));
    ASSERT_NE(record, nullptr);
    const HeapText output = MakeConvertedPdfPath(*static_cast<const ImportDoc*>(record.get()));
    ASSERT_NE(output, nullptr);
    const fs::path file = win32::ToLinuxPath(output.get());
    const WCHAR* source = static_cast<const ImportDoc*>(record.get())->path.get();

    SetLastPlatformError(ERRCAT_SYSTEM, 5);
    PdfDrvInjectBusy(1);
    EXPECT_TRUE(ConvertToPdf(source, output.get()));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, 5));
    EXPECT_TRUE(fs::remove(file));

    PdfDrvInjectBusy(2);
    EXPECT_FALSE(ConvertToPdf(source, output.get()));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PDFDRIVER, 153));
    EXPECT_FALSE(fs::exists(file));
    PdfDrvInjectBusy(0);
#endif
}

}  // namespace
