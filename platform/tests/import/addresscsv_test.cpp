// The address CSV exports as the invoker calls them, on the real package
// library; package failures come through its injection points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errorstate.h"
#include "base/tasktext.h"
#include "import/importdoc.h"
#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "piececore/addresscsv.h"
#include "piececore/errors.h"
#include "piececore/import.h"
#include "piececore/package.h"
#include "platform_env.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kInvalidArgument;
using piececore_test::kNoError;
using piececore_test::kPackageFailure;
using piececore_test::Progress;
using piececore_test::RecordProgress;
using piececore_test::SystemPath;
using piececore_test::TakeError;

// The pair the read and delete exports leave when no address CSV is stored.
// StoredCsvIsReadAndRemoved expects it from all three of them.
constexpr ErrorPair kNothingStored{ERRCAT_INTERNAL, ERRINT_NOT_FOUND};
// Two CR LF lines. The exchange file that GetCsvData writes is compared with these bytes exactly,
// so any conversion on the way through the package would fail the comparison.
constexpr char kAddresses[] = "name,city\r\nAoki,Kyoto\r\n";

// Each test starts from the package that PackageTest opens. It also has addresses.csv written into
// a temporary folder and m_csv, a CSV-kind record on that file, which the tests pass as the
// record.
class AddressCsvTest : public piececore_test::PackageTest {
protected:
    // The base SetUp runs first, and ASSERT_NO_FATAL_FAILURE returns at once if it failed.
    // Progress is then reset so that percents or a stop answer left by an earlier test cannot leak
    // into this one.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PackageTest::SetUp());
        Progress() = {};
        testsupport::WriteFile(m_dir / "addresses.csv", kAddresses);
        m_csv = Record("addresses.csv", IMPORTKIND_CSV);
    }

    // The record is built by hand, without CreateImportDoc, so the tests can give it any kind. The
    // path is a heap copy of the system path, and the record keeps it, which is what
    // ImportStoresTheFile... checks after its loop.
    ImportDoc Record(const char* name, IMPORTKIND kind) {
        ImportDoc record;
        record.kind = kind;
        EXPECT_TRUE(CopyHeapText(SystemPath(m_dir / name).c_str(), record.path));
        return record;
    }

    // The package library's own view of the stored CSV.
    static ICsvItemPtr StoredItem() {
        // This stays null when the package holds no current CSV, and the refusal tests compare it
        // with nullptr to show that nothing was stored.
        ICsvItemPtr item;
        EXPECT_EQ(GetAddressCsvObject()->GetCurrentItem(&item), S_OK);
        return item;
    }
    // Returns an empty string both when nothing is stored and when the item gives back no name.
    static std::u16string StoredName() {
        const ICsvItemPtr item = StoredItem();
        if (!item) return u"";
        TaskText name;
        EXPECT_EQ(ReadTaskText([&](WCHAR** out) { return item->GetName(out); }, name), S_OK);
        return name ? name.get() : u"";
    }
    // Reads the decimal part after the four-character "csv_" prefix; for example, "csv_12" gives
    // 12. std::stoul throws if no digits follow the prefix.
    static unsigned long NameNumber(const std::u16string& name) {
        EXPECT_EQ(name.substr(0, 4), u"csv_");
        return std::stoul(win32::Utf16ToUtf8(name.substr(4)));
    }
    // Reads the CSV that the current document's address link points at, by going from the form
    // images to the link and then to its source. It returns an empty string when the link has no
    // source, which is the state DeleteAddressCsv leaves.
    static std::u16string LinkedName() {
        IGraphicsHostPtr formImages;
        IAddressLinkPtr link;
        ICsvItemPtr linked;
        EXPECT_EQ(GetCurrentDocument()->GetFormImages(&formImages), S_OK);
        EXPECT_EQ(formImages->GetAddressLink(&link), S_OK);
        EXPECT_EQ(link->GetSource(&linked), S_OK);
        if (!linked) return u"";
        TaskText name;
        EXPECT_EQ(ReadTaskText([&](WCHAR** out) { return linked->GetName(out); }, name), S_OK);
        return name.get();
    }

    // This folder holds the source CSV and the exchange.csv that GetCsvData writes.
    testsupport::TempDir m_dir;
    // The CSV record made in SetUp, which keeps its heap path for the test's whole life.
    ImportDoc m_csv;
};

// The same record is imported four times in a row. Each pass must report both 0 and 100, store its
// own encoding, link the stored item, and hand back the original bytes.
TEST_F(AddressCsvTest, ImportStoresTheFileWithItsEncodingAsTheAddressData) {
    for (STRING_CODE code :
         {STRING_CODE_ANSI, STRING_CODE_UTF16LE, STRING_CODE_UTF16BE, STRING_CODE_UTF8}) {
        SCOPED_TRACE(code);
        // Reset on each pass so that the percents checked belong to this import alone.
        Progress() = {};
        ASSERT_TRUE(ImportAddressCsv(&m_csv, code, &RecordProgress));
        EXPECT_EQ(Progress().percents, (std::vector<double>{0.0, 100.0}));
        EXPECT_EQ(TakeError(), kNoError);

        // Set before the call so that the value compared is the one GetCsvEncode wrote, not an
        // uninitialized one.
        STRING_CODE read = static_cast<STRING_CODE>(0);
        EXPECT_TRUE(GetCsvEncode(read));
        EXPECT_EQ(read, code);
        // The address link must name the item that the holder reports as current, so each import
        // also re-points the link.
        EXPECT_EQ(LinkedName(), StoredName());

        const std::u16string out = SystemPath(m_dir / "exchange.csv");
        // The const_cast only fits the WCHAR* parameter. The next check shows that the export
        // leaves the caller's pointer exactly as it was given.
        WCHAR* path = const_cast<WCHAR*>(out.c_str());
        EXPECT_TRUE(GetCsvData(path));
        EXPECT_EQ(path, out.c_str());
        // exchange.csv is rewritten on every pass, so this compares the file from this pass's
        // stored CSV only.
        EXPECT_EQ(testsupport::ReadFile(m_dir / "exchange.csv"), kAddresses);
    }
    // The record keeps its path for its owner to free.
    EXPECT_EQ(win32::WideView(m_csv.path.get()), SystemPath(m_dir / "addresses.csv"));
}

// A record opened on a .csv file (any case of the extension) reaches the
// import; the file is stored byte for byte with its encoding.
TEST_F(AddressCsvTest, ARecordOpenedOnACsvFileIsImportedInEachEncoding) {
    using namespace std::string_literals;
    // "名前,市" and "青木,京都", each line ended by CR LF.
    const struct {
        // The encoding passed to the import and expected back from GetCsvEncode.
        STRING_CODE code;
        // The file name, with the extension in mixed case, so that kind detection is tested
        // against case.
        const char* name;
        // The exact file content, which the exported copy must match byte for byte.
        std::string bytes;
    } files[] = {
        {STRING_CODE_ANSI, "ansi.csv",
         "\x96\xbc\x91\x4f\x2c\x8e\x73\x0d\x0a\x90\xc2\x96\xd8\x2c\x8b\x9e\x93\x73\x0d\x0a"s},
        {STRING_CODE_UTF16LE, "utf16le.CSV",
         "\xff\xfe\x0d\x54\x4d\x52\x2c\x00\x02\x5e\x0d\x00\x0a\x00"
         "\x52\x97\x28\x67\x2c\x00\xac\x4e\xfd\x90\x0d\x00\x0a\x00"s},
        {STRING_CODE_UTF16BE, "utf16be.Csv",
         "\xfe\xff\x54\x0d\x52\x4d\x00\x2c\x5e\x02\x00\x0d\x00\x0a"
         "\x97\x52\x67\x28\x00\x2c\x4e\xac\x90\xfd\x00\x0d\x00\x0a"s},
        {STRING_CODE_UTF8, "utf8.csv",
         "\xef\xbb\xbf\xe5\x90\x8d\xe5\x89\x8d\x2c\xe5\xb8\x82\x0d\x0a"
         "\xe9\x9d\x92\xe6\x9c\xa8\x2c\xe4\xba\xac\xe9\x83\xbd\x0d\x0a"s},
    };
    // Each file gets its own record from CreateImportDoc, unlike the hand-built m_csv, so the kind
    // comes from the platform's own reading of the extension.
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        testsupport::WriteFile(m_dir / file.name, file.bytes);
        void* record = CreateImportDoc(SystemPath(m_dir / file.name).c_str());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(static_cast<ImportDoc*>(record)->kind, IMPORTKIND_CSV);
        Progress() = {};
        EXPECT_TRUE(ImportAddressCsv(record, file.code, &RecordProgress));
        EXPECT_EQ(Progress().percents, (std::vector<double>{0.0, 100.0}));
        // The record is freed before anything is read back, which shows that the stored CSV and
        // its encoding do not depend on the record staying alive.
        DeteleImportDoc(record);
        EXPECT_EQ(TakeError(), kNoError);

        STRING_CODE read = static_cast<STRING_CODE>(0);
        EXPECT_TRUE(GetCsvEncode(read));
        EXPECT_EQ(read, file.code);
        const std::u16string out = SystemPath(m_dir / "exchange.csv");
        WCHAR* path = const_cast<WCHAR*>(out.c_str());
        EXPECT_TRUE(GetCsvData(path));
        // The export gives back exactly the bytes written, whatever the encoding, so the store
        // keeps the file as it is rather than converting it.
        EXPECT_EQ(testsupport::ReadFile(m_dir / "exchange.csv"), file.bytes);
    }
}

// Stored CSV names are "csv_" plus a number. Each import takes the next number, skipping any name
// already held by a stored CSV.
TEST_F(AddressCsvTest, EachImportTakesANameTheStoredCsvDoesNotHave) {
    // A null progress callback is accepted, and the import still stores the file.
    ASSERT_TRUE(ImportAddressCsv(&m_csv, STRING_CODE_UTF8, nullptr));
    const unsigned long first = NameNumber(StoredName());
    ASSERT_TRUE(ImportAddressCsv(&m_csv, STRING_CODE_UTF8, nullptr));
    EXPECT_EQ(NameNumber(StoredName()), first + 1);

    // The stored CSV has the name the next import makes: the one after it is
    // taken.
    const std::u16string taken = u"csv_" + win32::Utf8ToUtf16(std::to_string(first + 2));
    ICsvItemPtr item;
    // The name is added straight through the package library, so the import finds it already in
    // use.
    ASSERT_EQ(GetAddressCsvObject()->AddCsv(taken.c_str(),
                                            SystemPath(m_dir / "addresses.csv").c_str(), &item),
              S_OK);
    ASSERT_TRUE(ImportAddressCsv(&m_csv, STRING_CODE_UTF8, nullptr));
    // With first + 2 taken, the import moves on to first + 3. For example, if first is 5, then 7
    // is taken and the new CSV gets csv_8.
    EXPECT_EQ(NameNumber(StoredName()), first + 3);
    EXPECT_EQ(TakeError(), kNoError);
}

// Each refusal returns false and stores nothing. The cases differ in whether progress ran and in
// which error pair is left.
TEST_F(AddressCsvTest, RefusedImportsStoreNothing) {
    // A record on the CSV file but marked as PDF, so only the kind check can refuse it.
    ImportDoc pdf = Record("addresses.csv", IMPORTKIND_PDF);
    // A CSV-kind record with no path.
    ImportDoc pathless;
    pathless.kind = IMPORTKIND_CSV;
    const struct {
        const char* what;
        void* record;
        STRING_CODE code;
        std::vector<double> progress;
        ErrorPair error;
    } cases[] = {
        {"null record", nullptr, STRING_CODE_UTF8, {}, kInvalidArgument},
        {"record without a path", &pathless, STRING_CODE_UTF8, {}, kNoError},
        {"record of another kind", &pdf, STRING_CODE_UTF8, {0.0, 100.0}, kNoError},
        {"unknown encoding",
         &m_csv,
         static_cast<STRING_CODE>(0xA4),
         {0.0, 100.0},
         kInvalidArgument},
    };
    // The null record and the pathless record are refused before any progress call. The wrong kind
    // and the unknown encoding are refused only after both the 0 and 100 calls. Only the null
    // record and the encoding set an invalid-argument pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Progress() = {};
        // StoredItem is checked after each case, so a refusal that stored the file anyway would
        // show up at once.
        EXPECT_FALSE(ImportAddressCsv(c.record, c.code, &RecordProgress));
        EXPECT_EQ(Progress().percents, c.progress);
        EXPECT_EQ(TakeError(), c.error);
        EXPECT_EQ(StoredItem(), nullptr);
    }
    EXPECT_NE(pdf.path, nullptr);  // still the caller's to free

    // Stopped at the first progress call: success, nothing stored.
    Progress() = {};
    // RecordProgress returns this answer to the import. A value of 1 at the 0 percent call stops
    // the import before any file is stored, and the import still returns true.
    Progress().answer = 1;
    EXPECT_TRUE(ImportAddressCsv(&m_csv, STRING_CODE_UTF8, &RecordProgress));
    EXPECT_EQ(Progress().percents, std::vector<double>{0.0});
    EXPECT_EQ(StoredItem(), nullptr);
    EXPECT_EQ(TakeError(), kNoError);
}

TEST_F(AddressCsvTest, ImportFailuresAreReported) {
    const struct {
        const char* point;
        ErrorPair error;
    } cases[] = {
        {"CsvHolder.AddCsv", kPackageFailure},
        {"CsvItem.SetEncoding", kPackageFailure},
        {"AddressLink.SetSource", kPackageFailure},
        // Checking the stored name fails: the pair is cleared.
        {"CsvHolder.GetCurrentItem", kNoError},
        {"CsvItem.GetName", kNoError},
    };
    // A CSV is stored first, so every failing import below runs against an existing stored item
    // and name.
    ASSERT_TRUE(ImportAddressCsv(&m_csv, STRING_CODE_UTF8, nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        // A prior error pair is set so that TakeError shows whether each failure replaces it with
        // the package failure or clears it to no error, as the cases expect.
        SetLastPlatformError(ERRCAT_SYSTEM, 5);
        Progress() = {};
        // The named package call returns kInjected. The import still reports 0 and 100 before
        // failing.
        InjectFailure(c.point, kInjected);
        EXPECT_FALSE(ImportAddressCsv(&m_csv, STRING_CODE_UTF16LE, &RecordProgress));
        EXPECT_EQ(Progress().percents, (std::vector<double>{0.0, 100.0}));
        EXPECT_EQ(TakeError(), c.error);
        // The injection is cleared so that it cannot reach the next case or a later test.
        InjectFailure(nullptr, S_OK);
    }
}

TEST_F(AddressCsvTest, StoredCsvIsReadAndRemoved) {
    // Preset so the test can show that calls which fail, or read an unknown code, leave the
    // caller's value alone.
    STRING_CODE code = STRING_CODE_UTF16BE;
    // A path that cannot be written. GetCsvData must fail on the missing CSV before it ever uses
    // the path.
    WCHAR* path = const_cast<WCHAR*>(u"/nonexistent/never.csv");
    // Nothing stored yet.
    EXPECT_FALSE(GetCsvEncode(code));
    EXPECT_EQ(TakeError(), kNothingStored);
    EXPECT_FALSE(GetCsvData(path));
    EXPECT_EQ(TakeError(), kNothingStored);
    EXPECT_FALSE(DeleteAddressCsv());
    EXPECT_EQ(TakeError(), kNothingStored);
    EXPECT_EQ(code, STRING_CODE_UTF16BE);

    ASSERT_TRUE(ImportAddressCsv(&m_csv, STRING_CODE_ANSI, nullptr));
    // A package code the platform does not know leaves the caller's code.
    ASSERT_EQ(StoredItem()->SetEncoding(0x999), S_OK);
    EXPECT_TRUE(GetCsvEncode(code));
    EXPECT_EQ(code, STRING_CODE_UTF16BE);

    // A null target path is refused with an invalid-argument pair even though a CSV is stored.
    WCHAR* none = nullptr;
    EXPECT_FALSE(GetCsvData(none));
    EXPECT_EQ(TakeError(), kInvalidArgument);

    // Each lambda returns true if the export succeeded. The encoding lambda also returns true if
    // the failed read changed its output, so a failure that overwrites the value is caught.
    const struct {
        const char* point;
        bool (*call)();
    } failures[] = {
        {"CsvItem.GetEncoding",
         [] {
             STRING_CODE read = STRING_CODE_UTF8;
             return GetCsvEncode(read) || read != STRING_CODE_UTF8;
         }},
        {"CsvItem.SaveAs",
         [] {
             // This file is never written because SaveAs is made to fail.
             WCHAR* target = const_cast<WCHAR*>(u"unused.csv");
             return GetCsvData(target);
         }},
        {"CsvHolder.GetCurrentItem", [] { return DeleteAddressCsv(); }},
        {"CsvItem.GetName", [] { return DeleteAddressCsv(); }},
        {"CsvHolder.RemoveCsv", [] { return DeleteAddressCsv(); }},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.point);
        InjectFailure(c.point, kInjected);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(TakeError(), kPackageFailure);
        InjectFailure(nullptr, S_OK);
    }
    // None of the failed deletes removed the stored CSV.
    EXPECT_NE(StoredItem(), nullptr);

    // A successful delete removes the item and also empties the address link, so both reads come
    // back empty.
    EXPECT_TRUE(DeleteAddressCsv());
    EXPECT_EQ(StoredItem(), nullptr);
    EXPECT_EQ(LinkedName(), u"");
    EXPECT_EQ(TakeError(), kNoError);
}

}  // namespace
