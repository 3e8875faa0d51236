// The driver's strings, exceptions and settings: the settings file, the
// printer's stored settings and the range of every value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver_fixture.h"
#include "pdfdriver/pdfdrv.h"
#include "testsupport/file_writes.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;
using namespace PdfDrv;

// Where the printer's settings are stored for the user.
fs::path StoredSettings() {
    // The per-user location that toDriver writes and fromDriver reads, under LocalAppData.
    return fs::path(win32::LocationPath(win32::Location::LocalAppData)) / "pdfdriver/printer.ini";
}

// Settings whose common values each differ from their defaults.
PtlParamDriverSettings ChangedSettings(const char16_t* saveFolder) {
    // The common part is read, changed and given back with setCommon; view auto, save style and
    // replace each differ from the defaults the other tests check.
    PtlParamDriverSettings settings;
    PtlParamCommonSettings common = settings.getCommon();
    common.setViewAuto(0);
    common.setPathSaveStyle(PTLDRV_PATHSAVE_FIXED);
    common.setSavePath(saveFolder);
    common.setReplaceSamename(1);
    settings.setCommon(common);
    return settings;
}

TEST(DriverString, HoldsWideAndUtf8TextAsUtf16) {
    EXPECT_EQ(std::u16string(PtlDrvString(u"C:\\docs\\brief.docx").getString()),
              u"C:\\docs\\brief.docx");
    // A narrow string is read as UTF-8; getLength counts UTF-16 units, 12 here, one per ASCII
    // byte.
    const PtlDrvString narrow("standard.ps4");
    EXPECT_EQ(std::u16string(narrow.getString()), u"standard.ps4");
    EXPECT_EQ(narrow.getLength(), 12);
    // A four-byte UTF-8 sequence for a character beyond the basic plane must become a UTF-16
    // surrogate pair.
    EXPECT_EQ(std::u16string(PtlDrvString("封筒 \xF0\x9F\x93\xA8").getString()),
              u"封筒 \U0001F4E8");
    // Null pointers of either width give an empty string.
    EXPECT_TRUE(PtlDrvString(static_cast<const WCHAR*>(nullptr)).isEmpty());
    EXPECT_TRUE(PtlDrvString(static_cast<const char*>(nullptr)).isEmpty());
}

TEST(DriverException, CarriesItsCodeAcrossTheLibrary) {
    try {
        PtlParamCommonSettings common;
        common.setViewAuto(2);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        // The exception is caught as std::exception, so the driver's exception must derive from it
        // and keep its type and code when cast back.
        const auto* driver = dynamic_cast<const PtlDrvException*>(&e);
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->getErrorCode(), PTLDRV_ERR_ARGUMENT);
    }
    // Pins the numeric value of PTLDRV_ERR_BUSY at 153.
    EXPECT_EQ(PtlDrvException(PTLDRV_ERR_BUSY).getErrorCode(), 153);
}

TEST(CommonSettings, RefuseValuesOutOfRange) {
    struct Case {
        const char* name;
        void (*set)(PtlParamCommonSettings&, int);
        int value;
    };
    // Each setter call is expected to throw PTLDRV_ERR_ARGUMENT for its value.
    const Case cases[] = {
        {"view auto", [](PtlParamCommonSettings& s, int v) { s.setViewAuto(v); }, 2},
        {"view auto", [](PtlParamCommonSettings& s, int v) { s.setViewAuto(v); }, -1},
        {"path save style", [](PtlParamCommonSettings& s, int v) { s.setPathSaveStyle(v); }, 2},
        {"replace", [](PtlParamCommonSettings& s, int v) { s.setReplaceSamename(v); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtlParamCommonSettings common;
        try {
            c.set(common, c.value);
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const PtlDrvException& e) {
            EXPECT_EQ(e.getErrorCode(), PTLDRV_ERR_ARGUMENT);
        }
        // A refused setter must leave every value at its default: view auto 1, the default save
        // style and replace 0.
        EXPECT_EQ(common.getViewAuto(), 1);
        EXPECT_EQ(common.getPathSaveStyle(), PTLDRV_PATHSAVE_DEFAULT);
        EXPECT_EQ(common.getReplaceSamename(), 0);
    }
}

TEST(DriverSettings, LoadFindsTheInstalledFileByItsBareName) {
    PtlParamDriverSettings settings;
    PtlParamCommonSettings changed = settings.getCommon();
    changed.setViewAuto(0);
    changed.setReplaceSamename(1);
    settings.setCommon(changed);
    // The bare name resolves to the installed file, whose values overwrite those set just before.
    ASSERT_EQ(settings.load("standard.ps4"), 0);
    // The installed file's values replace those set before.
    EXPECT_EQ(settings.getCommon().getViewAuto(), 1);
    EXPECT_EQ(settings.getCommon().getReplaceSamename(), 0);
    EXPECT_EQ(settings.getCommon().getPathSaveStyle(), PTLDRV_PATHSAVE_DEFAULT);
}

TEST(DriverSettings, MissingOrInvalidFilesAreRefusedAndChangeNothing) {
    testsupport::TempDir dir;
    const fs::path folder = dir / "a folder";
    fs::create_directory(folder);
    struct Case {
        const char* name;
        std::string text;  // empty: no file written
        int code;
    };
    // Each case starts from view auto 0 and expects it kept, so a failed load changes nothing. The
    // last file has a valid ViewAuto=1 before a bad ReplaceSamename=2, so loading must not apply
    // keys as it reads them.
    const Case cases[] = {
        {"missing.ps4", "", PTLDRV_ERR_SETTINGS_MISSING},
        {"zero timeout.ps4", "[Convert]\nTimeout=0\n", PTLDRV_ERR_SETTINGS_INVALID},
        {"word timeout.ps4", "[Convert]\nTimeout=soon\n", PTLDRV_ERR_SETTINGS_INVALID},
        {"trailing.ps4", "[Convert]\nTimeout=30s\n", PTLDRV_ERR_SETTINGS_INVALID},
        {"no program.ps4", "[Convert]\nProgram=\n", PTLDRV_ERR_SETTINGS_INVALID},
        {"busy wait.ps4", "[Convert]\nBusyWait=-1\n", PTLDRV_ERR_SETTINGS_INVALID},
        {"view auto.ps4", "[Common]\nViewAuto=1\nReplaceSamename=2\n", PTLDRV_ERR_SETTINGS_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        // An empty text means no file is written.
        if (!c.text.empty()) testsupport::WriteFile(path, c.text);
        PtlParamDriverSettings settings;
        PtlParamCommonSettings common;
        common.setViewAuto(0);
        settings.setCommon(common);
        EXPECT_EQ(settings.load(path.c_str()), c.code);
        EXPECT_EQ(settings.getCommon().getViewAuto(), 0);
    }
    PtlParamDriverSettings settings;
    // A folder, an unknown bare name and an empty path all count as missing files.
    EXPECT_EQ(settings.load(folder.c_str()), PTLDRV_ERR_SETTINGS_MISSING);
    EXPECT_EQ(settings.load("nosuch.ps4"), PTLDRV_ERR_SETTINGS_MISSING);
    EXPECT_EQ(settings.load(""), PTLDRV_ERR_SETTINGS_MISSING);
}

TEST(DriverSettings, KeysAFileLeavesOutKeepTheirValues) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "part.ps4", "[Common]\nReplaceSamename=1\nSavePath=/srv/out\n");
    PtlParamDriverSettings settings;
    PtlParamCommonSettings common;
    common.setViewAuto(0);
    settings.setCommon(common);
    // Keys absent from the file keep their values: ViewAuto stays 0 while the two keys given
    // change.
    ASSERT_EQ(settings.load((dir / "part.ps4").c_str()), 0);
    EXPECT_EQ(settings.getCommon().getViewAuto(), 0);
    EXPECT_EQ(settings.getCommon().getReplaceSamename(), 1);
    EXPECT_EQ(std::u16string(settings.getCommon().getSavePath().getString()), u"/srv/out");
}

TEST(DriverSettings, ThePrintersSettingsAreStoredPerUserAndReadBack) {
    PtlParamDriverSettings before;
    // Nothing stored yet: the settings stay as they are.
    ASSERT_EQ(before.fromDriver(), 0);
    EXPECT_EQ(before.getCommon().getViewAuto(), 1);

    // A save folder with non-ASCII characters and a space must round-trip unchanged.
    PtlParamDriverSettings settings = ChangedSettings(u"/home/ユーザー/出力 先");
    ASSERT_EQ(settings.toDriver(), 0);

    const fs::path stored = StoredSettings();
    EXPECT_TRUE(fs::is_regular_file(stored));
    PtlParamDriverSettings read;
    ASSERT_EQ(read.fromDriver(), 0);
    EXPECT_EQ(read.getCommon().getViewAuto(), 0);
    EXPECT_EQ(read.getCommon().getPathSaveStyle(), PTLDRV_PATHSAVE_FIXED);
    EXPECT_EQ(std::u16string(read.getCommon().getSavePath().getString()),
              u"/home/ユーザー/出力 先");
    EXPECT_EQ(read.getCommon().getReplaceSamename(), 1);

    // A damaged store is reported, not half read.
    testsupport::WriteFile(stored, "[Common]\nViewAuto=1\nPathSaveStyle=7\n");
    PtlParamDriverSettings damaged;
    EXPECT_EQ(damaged.fromDriver(), PTLDRV_ERR_DRIVER_SETTINGS);
    EXPECT_EQ(damaged.getCommon().getPathSaveStyle(), PTLDRV_PATHSAVE_DEFAULT);
    // Removed so that later tests start with nothing stored.
    fs::remove(stored);
}

TEST(DriverSettings, ThePrintersSettingsAreReplacedOnceAndOnlyWhenTheyChange) {
    const fs::path stored = StoredSettings();
    fs::create_directories(stored.parent_path());
    testsupport::FileWrites writes(stored);
    // Take returns the writes since its previous call; none may have happened yet.
    ASSERT_EQ(writes.Take(), 0);
    PtlParamDriverSettings settings = ChangedSettings(u"/srv/out");
    ASSERT_EQ(settings.toDriver(), 0);
    EXPECT_EQ(writes.Take(), 1);
    ASSERT_EQ(settings.toDriver(), 0);
    // Storing identical settings again must not rewrite the file.
    EXPECT_EQ(writes.Take(), 0);
    PtlParamCommonSettings common = settings.getCommon();
    common.setReplaceSamename(0);
    settings.setCommon(common);
    ASSERT_EQ(settings.toDriver(), 0);
    // A single changed value must cause exactly one write.
    EXPECT_EQ(writes.Take(), 1);
    fs::remove(stored);
}

TEST(DriverSettings, EverySaveFolderReadsBackAsWrittenOrIsRefused) {
    const fs::path stored = StoredSettings();
    // Leading and trailing whitespace, both kinds of quotes, a lone quote, an empty folder, and =
    // and ; must all read back exactly as written.
    for (const char16_t* folder : {u" /srv/lead", u"/srv/trail\t ", u"\"/srv/quoted\"",
                                   u"'/srv/single'", u"\"", u"", u"/srv/a=b;c"}) {
        SCOPED_TRACE(win32::Utf16ToUtf8(folder));
        PtlParamDriverSettings settings;
        PtlParamCommonSettings common = settings.getCommon();
        common.setSavePath(folder);
        settings.setCommon(common);
        ASSERT_EQ(settings.toDriver(), 0);
        PtlParamDriverSettings read;
        ASSERT_EQ(read.fromDriver(), 0);
        EXPECT_EQ(std::u16string(read.getCommon().getSavePath().getString()), folder);
    }
    // A line break cannot be kept in the file: refused, the stored folder kept.
    const std::string before = testsupport::ReadFile(stored);
    PtlParamDriverSettings settings;
    PtlParamCommonSettings common = settings.getCommon();
    common.setViewAuto(0);
    // ViewAuto 0 is set alongside the line break, so any partial write would alter the stored
    // bytes compared below.
    common.setSavePath(u"/srv/two\nlines");
    settings.setCommon(common);
    EXPECT_EQ(settings.toDriver(), PTLDRV_ERR_DRIVER_SETTINGS);
    EXPECT_EQ(testsupport::ReadFile(stored), before);
    fs::remove(stored);
}

TEST(DriverConvert, RefusesArgumentsOutOfRange) {
    PtlDrvConvert convert;
    // PTLDRV_SELECT_DRIVER is the default selection.
    EXPECT_EQ(convert.getSelectSettings(), PTLDRV_SELECT_DRIVER);
    // Returns the code of a thrown PtlDrvException, or 0 when the call returns normally.
    const auto code = [](auto&& call) {
        try {
            call();
        } catch (const PtlDrvException& e) {
            return e.getErrorCode();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { convert.setSelectSettings(3); }), PTLDRV_ERR_ARGUMENT);
    EXPECT_EQ(code([&] { convert.setSelectSettings(-1); }), PTLDRV_ERR_ARGUMENT);
    // Refused selections leave the previous one in place.
    EXPECT_EQ(convert.getSelectSettings(), PTLDRV_SELECT_DRIVER);
    EXPECT_EQ(code([&] { convert.convertFile(u"", u"/tmp/out.pdf"); }), PTLDRV_ERR_ARGUMENT);
    EXPECT_EQ(code([&] { convert.convertFile(u"/tmp/in.odt", ""); }), PTLDRV_ERR_ARGUMENT);
    // The parameter settings are chosen but none were given.
    convert.setSelectSettings(PTLDRV_SELECT_PARAM);
    EXPECT_EQ(code([&] { convert.convertFile(u"/tmp/in.odt", u"/tmp/out.pdf"); }),
              PTLDRV_ERR_ARGUMENT);
}

}  // namespace
