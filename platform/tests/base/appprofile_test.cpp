/*
 * Tests the application profile's ini file in the common application data folder. It covers the
 * file's name and location, the defaults written on the first read, unknown ids, values written
 * and read back, keys deleted by hand, and values that fill the read buffer. The fixture removes
 * the product folder before and after each test and clears the error pair, so each test decides
 * whether the folder exists. Results are checked against the platform error pair taken after the
 * calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/appprofile.h"
#include "base/errorstate.h"
#include "piececore/appprofile.h"
#include "piececore/errors.h"
#include "platform_env.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/profile.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::TakeError;

// The test releases the values from Get_AppProfileString with std::free through this deleter.
struct FreeText {
    void operator()(WCHAR* text) const { std::free(text); }
};
using Value = std::unique_ptr<WCHAR, FreeText>;

// The value of a key as text; "<null>" for no value.
std::u16string Read(int id) {
    const Value value(Get_AppProfileString(static_cast<APPPROFILE>(id)));
    // Keeps no value apart from an empty one, which the test of a deleted key depends on.
    return value ? std::u16string(value.get()) : u"<null>";
}

class AppProfile : public testing::Test {
protected:
    void SetUp() override {
        // A missing folder is the starting state; tests that need the file call MakeFolder.
        fs::remove_all(m_folder);
        // Clears any pair an earlier test left behind.
        TakeError();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void MakeFolder() { fs::create_directories(m_folder); }

    const fs::path m_folder =
        fs::path(win32::LocationPath(win32::Location::CommonAppData)) / "Orvex" / "Brisander Tool";
};

TEST_F(AppProfile, IniFileIsNamedAfterTheProgramInTheProductFolder) {
    const std::string path = win32::ToLinuxPath(GetAppIniPath());
    // The ini file takes the name of the running test program.
    EXPECT_EQ(fs::path(path), m_folder / "piececore_tests.ini");
}

// A machine root deeper than the Windows path limit still holds the file.
TEST(AppProfileLocation, DeepMachineRootHoldsTheFile) {
    // TOLVANE_ROOT has to be set before this test, and its value is restored at the end.
    const std::string root = std::getenv("TOLVANE_ROOT");
    // Two levels of 150 characters each put the folder past the 260-character Windows path limit.
    const fs::path deep = fs::path(root) / std::string(150, 'd') / std::string(150, 'e');
    ASSERT_EQ(::setenv("TOLVANE_ROOT", deep.c_str(), 1), 0);
    // Drops the cached ini path so the next call builds it under the new root; it is dropped again
    // once the root is restored.
    FreeAppIniPath();
    const fs::path folder =
        fs::path(win32::LocationPath(win32::Location::CommonAppData)) / "Orvex" / "Brisander Tool";
    fs::create_directories(folder);
    // Getting the default shows that the file was both made and read at the deep path.
    EXPECT_EQ(Read(APPPROFILE_ENVELOP_TRAY), u"4");
    EXPECT_TRUE(fs::exists(folder / "piececore_tests.ini"));
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    FreeAppIniPath();
}

TEST_F(AppProfile, MissingFolderFailsWithThePathError) {
    // Without the folder, the read and the write both fail with path-not-found, and the write does
    // not create the folder.
    EXPECT_EQ(Read(APPPROFILE_ENVELOP_TRAY), u"<null>");
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, ERROR_PATH_NOT_FOUND));
    WCHAR printer[] = u"Printer";
    EXPECT_FALSE(Set_AppProfileString(APPPROFILE_PRINTERNAME, printer));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(fs::exists(m_folder));
}

TEST_F(AppProfile, FirstReadWritesEveryDefault) {
    MakeFolder();
    EXPECT_EQ(Read(APPPROFILE_ENVELOP_TRAY), u"4");
    // The defaults in id order, 0 to 11; two ids default to empty text.
    const std::u16string defaults[] = {u"0", u"4", u"0", u"0", u"",  u"",
                                       u"4", u"0", u"0", u"0", u"0", u"0"};
    // The file is read right after the first Read, so that single read must already have written
    // every key.
    const std::string text = testsupport::ReadFile(m_folder / "piececore_tests.ini");
    for (int id = 0; id < 12; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Read(id), defaults[id]);
    }
    for (const char* line :
         {"[layout]", "lengthunit=0", "[tray]", "envelop_tray=4", "enclosure_tray=0",
          "[papermedia]", "enclosure_media=0", "[print]", "printername=", "drivername=", "[limit]",
          "max_enclosure_num=4", "[wizard]", "paper_finish=0", "mail_kind=0", "form_data=0",
          "mail_divide=0", "specify_keyword=0"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

TEST_F(AppProfile, UnknownIdIsNullAndLeavesThePair) {
    MakeFolder();
    // Setting a pair beforehand shows that unknown ids neither set it nor clear it.
    SetLastPlatformError(ERRCAT_PACKAGE, 5);
    // 12 is one past the last id that is read, and -1 is below the first.
    EXPECT_EQ(Read(12), u"<null>");
    EXPECT_EQ(Read(-1), u"<null>");
    WCHAR value[] = u"1";
    EXPECT_FALSE(Set_AppProfileString(static_cast<APPPROFILE>(12), value));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, 5));
}

TEST_F(AppProfile, WrittenValueReadsBack) {
    MakeFolder();
    // Non-ASCII characters must come back unchanged.
    WCHAR printer[] = u"Brisander QS-100 (事務所)";
    ASSERT_TRUE(Set_AppProfileString(APPPROFILE_PRINTERNAME, printer));
    EXPECT_EQ(Read(APPPROFILE_PRINTERNAME), printer);
    // The file was made with every default before the write.
    EXPECT_EQ(Read(APPPROFILE_MAX_ENCLOSURE_NUM), u"4");
}

TEST_F(AppProfile, KeyDeletedByHandReadsEmpty) {
    MakeFolder();
    ASSERT_EQ(Read(APPPROFILE_MAX_ENCLOSURE_NUM), u"4");
    ASSERT_TRUE(
        WritePrivateProfileStringW(u"limit", u"max_enclosure_num", nullptr, GetAppIniPath()));
    EXPECT_EQ(Read(APPPROFILE_MAX_ENCLOSURE_NUM), u"");
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

// A value that fills the buffer exactly fails like a cut one, with a detail.
TEST_F(AppProfile, ValueThatFillsTheBufferFails) {
    MakeFolder();
    const ErrorPair moreData{ERRCAT_SYSTEM, ERROR_MORE_DATA};
    const struct {
        std::size_t length;
        bool whole;
        ErrorPair error;
    } cases[] = {{510, true, {0, 0}}, {511, false, moreData}, {700, false, moreData}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::u16string value(c.length, u'x');
        // The write accepts any of these lengths; only the read fails.
        ASSERT_TRUE(Set_AppProfileString(APPPROFILE_DRIVERNAME, value.data()));
        EXPECT_EQ(Read(APPPROFILE_DRIVERNAME), c.whole ? value : u"<null>");
        EXPECT_EQ(TakeError(), c.error);
    }
}

}  // namespace
