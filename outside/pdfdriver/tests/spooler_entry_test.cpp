// The driver as the spooler sees it: the functions it hands out, and where
// they say the printer's jobs go.
#include "pdfdriver/spooler_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "pdfdriver/pdfdrv.h"
#include "spooler/printer.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;
using namespace PdfDrv;

// Each test starts from a filled function table: SetUp asks the driver for it at the current
// interface version and fails the test at once if refused, and TearDown removes the stored
// settings so the next test sees nothing stored.
class SpoolerEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SpoolerDriverEnable(SPOOLER_DRIVER_INTERFACE_VERSION, &m_funcs));
    }
    // Removing a file that was never written returns false rather than throwing, so tests that
    // never store settings tear down too.
    void TearDown() override { fs::remove(StoredSettings()); }

    static fs::path StoredSettings() {
        return fs::path(win32::LocationPath(win32::Location::LocalAppData)) /
               "pdfdriver/printer.ini";
    }

    // Starts from the settings as currently read, changes only the three common fields, and writes
    // them back; an ASSERT failure here returns from Store alone, so the test goes on but is
    // already marked failed.
    static void Store(int style, const char16_t* path, int replace) {
        PtlParamDriverSettings settings;
        PtlParamCommonSettings common = settings.getCommon();
        common.setPathSaveStyle(style);
        common.setSavePath(path);
        common.setReplaceSamename(replace);
        settings.setCommon(common);
        ASSERT_EQ(settings.toDriver(), 0);
    }

    // The destination the driver gives for a spooler default of "/default".
    BOOL Ask(SPOOLER_DRIVER_DESTINATION& destination) {
        // The spooler default and the last error are reset before every ask, so one ask's answer
        // or error code cannot leak into the next check.
        std::strcpy(destination.folder, "/default");
        destination.replaceExisting = FALSE;
        SetLastError(ERROR_SUCCESS);
        return m_funcs.pfnJobDestination(nullptr, &destination);
    }

    SPOOLER_DRIVER_FUNCS m_funcs{};
};

TEST_F(SpoolerEntryTest, ServesExactlyThePdfDriversPrinter) {
    // An older interface version is refused outright.
    EXPECT_FALSE(SpoolerDriverEnable(SPOOLER_DRIVER_INTERFACE_VERSION - 1, &m_funcs));
    EXPECT_TRUE(m_funcs.pfnServesDriver(PDF_DRIVER_PRINTER_NAME));
    const std::u16string name(PDF_DRIVER_PRINTER_NAME);
    // Near misses must not match: one character short, one extra, another printer's name, and the
    // empty name.
    for (const std::u16string& other :
         {name.substr(0, name.size() - 1), name + u"x", std::u16string(u"ORVEX VELTRIM QS5250"),
          std::u16string()}) {
        EXPECT_FALSE(m_funcs.pfnServesDriver(other.c_str()));
    }
    EXPECT_FALSE(m_funcs.pfnServesDriver(nullptr));
    // Papers and sources are the spooler's own.
    EXPECT_EQ(m_funcs.pfnGetForms, nullptr);
    EXPECT_EQ(m_funcs.pfnGetBins, nullptr);
}

TEST_F(SpoolerEntryTest, TheDestinationFollowsTheStoredSettingsOfEachJob) {
    SPOOLER_DRIVER_DESTINATION destination{};
    // Nothing stored: the default folder, a free name.
    ASSERT_TRUE(Ask(destination));
    EXPECT_STREQ(destination.folder, "/default");
    EXPECT_FALSE(destination.replaceExisting);

    // A fixed style with a non-ASCII path containing a space: the UTF-16 path must come back
    // unchanged in the narrow folder text.
    Store(PTLDRV_PATHSAVE_FIXED, u"/srv/出力 先", 1);
    ASSERT_TRUE(Ask(destination));
    EXPECT_STREQ(destination.folder, "/srv/出力 先");
    EXPECT_TRUE(destination.replaceExisting);

    // Read again for the next job; the save path counts only with style 1.
    Store(PTLDRV_PATHSAVE_DEFAULT, u"/srv/elsewhere", 0);
    ASSERT_TRUE(Ask(destination));
    EXPECT_STREQ(destination.folder, "/default");
    EXPECT_FALSE(destination.replaceExisting);
}

TEST_F(SpoolerEntryTest, AJobCannotStartWithoutAUsableDestination) {
    SPOOLER_DRIVER_DESTINATION destination{};
    // A fixed style with an empty save path leaves no folder to write to, so the job is refused
    // with a path error.
    Store(PTLDRV_PATHSAVE_FIXED, u"", 0);
    EXPECT_FALSE(Ask(destination));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // Written straight into the file, skipping Store: a style value of 7 is rejected as invalid
    // data rather than falling back to the default.
    testsupport::WriteFile(StoredSettings(), "[Common]\nPathSaveStyle=7\n");
    EXPECT_FALSE(Ask(destination));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

}  // namespace
