// Import records: the kind of a document, and the page count of a PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import/import_fixture.h"
#include "import/importdoc.h"
#include "piececore/errors.h"
#include "piececore/import.h"
#include "platform_env.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::ImportRecord;
using piececore_test::kInvalidArgument;
using piececore_test::kNoError;
using piececore_test::OpenImportRecord;
using piececore_test::SystemPath;
using piececore_test::TakeError;

// Reinterprets the record's opaque pointer as the ImportDoc it holds. The record must be non-null,
// so every caller asserts that first.
const ImportDoc& Held(const ImportRecord& record) {
    return *static_cast<const ImportDoc*>(record.get());
}

// The first four bytes decide for a PDF, otherwise the extension in any case.
TEST(ImportRecordTest, TheKindComesFromTheHeaderOrTheExtension) {
    piececore_test::StartPlatform();
    const testsupport::TempDir dir;
    // Each case gives a file name, its bytes and the kind it must open as. "letter.docx" starting
    // with "%PDF" is a PDF in spite of its name, while "short.pdf" with only "%PD" is not. The
    // xlsx match ignores case but "xlsm" does not match. The ".csv" in a folder name does not make
    // "list.txt" a CSV.
    const struct {
        const char* name;
        const char* bytes;
        IMPORTKIND kind;
    } cases[] = {
        {"letter.docx", "%PDF-1.4\n", IMPORTKIND_PDF},
        {"noextension", "%PDF", IMPORTKIND_PDF},
        {"fake.pdf", "plain text", IMPORTKIND_OTHER},
        {"short.pdf", "%PD", IMPORTKIND_OTHER},
        {"letter.docx", "PK\x03\x04", IMPORTKIND_OTHER},
        {"sheet.xls", "\xd0\xcf\x11\xe0", IMPORTKIND_EXCEL},
        {"sheet.XLSX", "PK\x03\x04", IMPORTKIND_EXCEL},
        {"sheet.Xlsx", "PK\x03\x04", IMPORTKIND_EXCEL},
        {"sheet.xlsm", "PK\x03\x04", IMPORTKIND_OTHER},
        {"list.CSV", "a,b\r\n", IMPORTKIND_CSV},
        {"empty.csv", "", IMPORTKIND_CSV},
        {"a.folder.csv/list.txt", "a,b", IMPORTKIND_OTHER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / c.name;
        // Only the "a.folder.csv/list.txt" case needs a new folder; for the other names the parent
        // is the temporary folder itself, which already exists.
        std::filesystem::create_directories(path.parent_path());
        testsupport::WriteFile(path, c.bytes);
        const ImportRecord record = OpenImportRecord(path);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Held(record).kind, c.kind);
        // The record keeps the path it was opened with, in the system form of that path.
        EXPECT_EQ(win32::WideView(Held(record).path.get()), SystemPath(path));
        EXPECT_EQ(TakeError(), kNoError);
    }
}

TEST(ImportRecordTest, AFileThatCannotBeReadGivesNoRecord) {
    piececore_test::StartPlatform();
    const testsupport::TempDir dir;
    EXPECT_EQ(OpenImportRecord(dir / "missing.pdf"), nullptr);
    // A missing file is reported as a system error with the system's file-not-found code.
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, ERROR_FILE_NOT_FOUND));
    // A folder opens but cannot be read.
    EXPECT_EQ(OpenImportRecord(dir.path()), nullptr);
    const ErrorPair folder = TakeError();
    EXPECT_EQ(folder.first, ERRCAT_SYSTEM);
    // Only the category is fixed here; the system code for reading a folder is checked just to be
    // non-zero.
    EXPECT_NE(folder.second, 0u);
    // Creating a document from a null record fails with the internal missing-object error rather
    // than crashing.
    EXPECT_EQ(CreateImportDoc(nullptr), nullptr);
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_MISSING_OBJECT));
    // Called with null only to show that the call returns; nothing is checked after it.
    DeteleImportDoc(nullptr);
}

using ImportCountTest = piececore_test::ImportTest;

// A PDF is counted as it is and stays where it is; counting again answers
// from the document counted first.
TEST_F(ImportCountTest, APdfIsCountedWhereItIs) {
    {
        const ImportRecord record = OpenImportRecord(m_dir / "three.pdf");
        ASSERT_NE(record, nullptr);
        // Both counts give 3; the second is answered from the document opened for the first.
        EXPECT_EQ(GetImportPageCount(record.get()), 3);
        EXPECT_EQ(GetImportPageCount(record.get()), 3);
        EXPECT_EQ(win32::WideView(Held(record).path.get()), SystemPath(m_dir / "three.pdf"));
        EXPECT_EQ(TakeError(), kNoError);
        // A counted record imports the same document.
        MakeMail({}, nullptr);
        EXPECT_TRUE(ImportToEnclosure(record.get(), true, 3, nullptr));
        EXPECT_EQ(PageIds(0).size(), 3u);
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir / "three.pdf"));

    // A null record counts 0 pages and records invalid argument.
    EXPECT_EQ(GetImportPageCount(nullptr), 0);
    EXPECT_EQ(TakeError(), kInvalidArgument);
}

TEST_F(ImportCountTest, ADamagedPdfCountsNoPages) {
    // The header makes this a PDF kind, but nothing follows it, so counting fails in the PDF
    // viewer category.
    testsupport::WriteFile(m_dir / "damaged.pdf", "%PDF-1.4\nnothing more\n");
    const ImportRecord record = OpenImportRecord(m_dir / "damaged.pdf");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetImportPageCount(record.get()), 0);
    const ErrorPair error = TakeError();
    EXPECT_EQ(error.first, ERRCAT_PDFVIEWER);
    EXPECT_NE(error.second, 0u);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "damaged.pdf"));
}

}  // namespace
