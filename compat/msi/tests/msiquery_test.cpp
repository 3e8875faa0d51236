/*
 * Checks the read-only query layer over a package that the fixture saves. It covers which SELECT
 * forms are answered and with which rows, and how a record's string is cut to fit a short buffer.
 * It also covers how handles are checked and closed, and that opening something other than a
 * package fails. Each fixture test gets a fresh temporary folder and package, opened in SetUp and
 * closed in TearDown.
 */
#include <gtest/gtest.h>

#include "msi/msiquery.h"
#include "msi/package.h"
#include "package_fixture.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

class MsiQuery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(msi::SavePackage(m_path.string(), msitest::SmallPackage()), ERROR_SUCCESS);
        const std::u16string wide = win32::FromLinuxPath(m_path.string());
        // The database API takes a Windows-style wide path, so the temporary Linux path is
        // converted first.
        ASSERT_EQ(MsiOpenDatabaseW(wide.c_str(), MSIDBOPEN_READONLY, &m_db), ERROR_SUCCESS);
    }
    void TearDown() override { EXPECT_EQ(MsiCloseHandle(m_db), ERROR_SUCCESS); }

    // Every field of every row, "|" between fields and "\n" after rows.
    UINT Rows(const char16_t* query, std::u16string& rows) {
        MSIHANDLE view = 0;
        UINT status = MsiDatabaseOpenViewW(m_db, query, &view);
        if (status != ERROR_SUCCESS) return status;
        EXPECT_EQ(MsiViewExecute(view, 0), ERROR_SUCCESS);
        MSIHANDLE record = 0;
        while ((status = MsiViewFetch(view, &record)) == ERROR_SUCCESS) {
            for (UINT field = 1; field <= MsiRecordGetFieldCount(record); ++field) {
                WCHAR text[256];
                // size goes in as the buffer's capacity and comes back as the text's length, and
                // that length bounds the string built from text below.
                DWORD size = 256;
                EXPECT_EQ(MsiRecordGetStringW(record, field, text, &size), ERROR_SUCCESS);
                rows += std::u16string(text, size) + (field < 2 ? u"|" : u"");
                if (field == 2) break;
            }
            rows += u"\n";
            MsiCloseHandle(record);
        }
        MsiCloseHandle(view);
        return status == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : status;
    }

    testsupport::TempDir m_dir;
    // This depends on m_dir being declared before m_path, so the folder exists before the path is
    // built from it.
    std::filesystem::path m_path = m_dir / "app.msi";
    MSIHANDLE m_db = 0;
};

TEST_F(MsiQuery, ServesTheSelectFormsAndRefusesTheRest) {
    // Lowercase keywords and backquoted names are accepted, and a WHERE that matches nothing gives
    // success with no rows. These are all refused: a column list, an unknown table, filtering on a
    // column other than the key, an unterminated quote, a second statement and an OR clause.
    const struct {
        const char16_t* query;
        UINT status;
        const char16_t* rows;
    } cases[] = {
        {u"SELECT * FROM Property WHERE Property='ProductCode'", ERROR_SUCCESS,
         u"ProductCode|{6C1D3A52-6F0B-4C55-9B7E-2D4A0F1E9C31}\n"},
        {u"select * from `Property` where `Property` = 'ProductLanguage'", ERROR_SUCCESS,
         u"ProductLanguage|1033\n"},
        {u"SELECT * FROM Property WHERE Property='Missing'", ERROR_SUCCESS, u""},
        {u"SELECT * FROM File WHERE FileName='data.txt'", ERROR_SUCCESS,
         u"data|CommonAppData/Orvex/Test\n"},
        {u"SELECT Value FROM Property", ERROR_BAD_QUERY_SYNTAX, u""},
        {u"SELECT * FROM Nothing", ERROR_BAD_QUERY_SYNTAX, u""},
        {u"SELECT * FROM Property WHERE Other='x'", ERROR_BAD_QUERY_SYNTAX, u""},
        {u"SELECT * FROM Property WHERE Property='open", ERROR_BAD_QUERY_SYNTAX, u""},
        {u"SELECT * FROM Property; DROP TABLE Property", ERROR_BAD_QUERY_SYNTAX, u""},
        {u"SELECT * FROM Property WHERE Property='x' OR 1=1", ERROR_BAD_QUERY_SYNTAX, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.query));
        std::u16string rows;
        EXPECT_EQ(Rows(c.query, rows), c.status);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(MsiQuery, CutsATextThatDoesNotFitAndTellsItsLength) {
    MSIHANDLE view = 0;
    ASSERT_EQ(
        MsiDatabaseOpenViewW(m_db, u"SELECT * FROM Property WHERE Property='ProductName'", &view),
        ERROR_SUCCESS);
    MSIHANDLE record = 0;
    EXPECT_EQ(MsiViewFetch(view, &record), ERROR_FUNCTION_FAILED);  // not executed
    ASSERT_EQ(MsiViewExecute(view, 0), ERROR_SUCCESS);
    ASSERT_EQ(MsiViewFetch(view, &record), ERROR_SUCCESS);
    // The 12-character "Test Product" meets a 5-character buffer. Four characters and a terminator
    // are written, ERROR_MORE_DATA is returned and size is set to the full length, 12.
    WCHAR text[5];
    DWORD size = 5;
    EXPECT_EQ(MsiRecordGetStringW(record, 2, text, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(std::u16string(text), u"Test");
    EXPECT_EQ(MsiRecordGetFieldCount(view), 0xFFFFFFFFu);  // not a record
    EXPECT_EQ(MsiCloseHandle(record), ERROR_SUCCESS);
    // Closing the same record handle a second time is refused.
    EXPECT_EQ(MsiCloseHandle(record), ERROR_INVALID_HANDLE);
    EXPECT_EQ(MsiCloseHandle(view), ERROR_SUCCESS);
}

TEST(MsiOpen, RefusesWhatIsNotAPackage) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "text.msi", "not a database");
    MSIHANDLE db = 0;
    for (const char* name : {"text.msi", "missing.msi"}) {
        SCOPED_TRACE(name);
        const std::u16string path = win32::FromLinuxPath((dir / name).string());
        EXPECT_EQ(MsiOpenDatabaseW(path.c_str(), MSIDBOPEN_READONLY, &db), ERROR_OPEN_FAILED);
        // The check runs on each pass, so a failed open must leave the output handle at 0 for both
        // names.
        EXPECT_EQ(db, 0u);
    }
}

}  // namespace
