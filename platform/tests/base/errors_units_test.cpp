/*
 * Checks the platform's last-error pair and cancel flag, each cleared by reading it, and the unit
 * conversions between millimetres, inches, twips and 96 dpi pixels. One table of conversions
 * serves three tests: without the display flag, with the flag but no display resolution set, and
 * with the flag at 144 dpi. The last needs a process of its own, because the display resolution is
 * read once per process and the other tests in this process have already read it as 96.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/errorstate.h"
#include "gdi/desktop.h"
#include "piececore/appprofile.h"
#include "piececore/caughterror.h"
#include "piececore/errors.h"
#include "piececore/settings.h"
#include "piececore/units.h"
#include "platform_env.h"
#include "testsupport/freshprocess.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::TakeError;

// Of two failures only the second's pair, (1, 4), is kept, and taking it leaves (0, 0).
TEST(ErrorPair, IsReadOnceAndKeepsTheLastFailure) {
    SetLastPlatformError(ERRCAT_PACKAGE, 0x80004005u);
    SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT);
    EXPECT_EQ(TakeError(), ErrorPair(1, 4));
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));

    // A success after a failure leaves the failure's pair in place.
    EXPECT_FALSE(SetDocPattern(nullptr, DOCPATTERNTYPE_ADDRESS_LIST));
    EXPECT_EQ(MMTOPIXEL96(25.4, false), 96.0);
    WCHAR* unknown = Get_AppProfileString(static_cast<APPPROFILE>(12));
    EXPECT_EQ(unknown, nullptr);
    // GetLastZT7ErrorStrct reads and clears the pair as TakeError does, so the second read gives
    // zeros.
    const PLATFORMERROR pair = GetLastZT7ErrorStrct();
    EXPECT_EQ(ErrorPair(pair.category, pair.detail), ErrorPair(1, 4));
    const PLATFORMERROR cleared = GetLastZT7ErrorStrct();
    EXPECT_EQ(ErrorPair(cleared.category, cleared.detail), ErrorPair(0, 0));

    // A failure the caller met is read the same way.
    SetLastZT7Error(ERRCAT_SYSTEM, 12);
    // The system category reads back as 6, with the detail 12 unchanged.
    EXPECT_EQ(TakeError(), ErrorPair(6, 12));
}

// Like the error pair, the flag goes back to 0 once it has been read.
TEST(CancelFlag, IsReadOnce) {
    EXPECT_EQ(GetCancelFlag(), 0);
    SetCancelFlag();
    EXPECT_EQ(GetCancelFlag(), 1);
    EXPECT_EQ(GetCancelFlag(), 0);
}

struct Conversion {
    const char* name;
    double (*convert)(double, bool);
    double in;
    double at96;
    double at144;  // with the display flag on a 144 dpi display
};

// Worked example: 25.4 mm is one inch, so 96 pixels, or 144 with the flag at 144 dpi; the other
// way, 96 pixels give 25.4 mm, but with the flag they count as 96 of 144 per inch, so 16.93 mm.
const Conversion kConversions[] = {
    {"MMTOPIXEL96", MMTOPIXEL96, 25.4, 96.0, 144.0},
    {"MMTOPIXEL96", MMTOPIXEL96, 210.0, 793.7007874, 1190.5511811},
    {"PIXEL96TOMM", PIXEL96TOMM, 96.0, 25.4, 16.9333333},
    {"PIXEL96TOINCH", PIXEL96TOINCH, 48.0, 0.5, 1.0 / 3},
    {"PIXEL96TOINCH", PIXEL96TOINCH, 144.0, 1.5, 1.0},
    {"TWIPTOPIXEL96", TWIPTOPIXEL96, 1440.0, 96.0, 144.0},
    {"PIXEL96TOTWIP", PIXEL96TOTWIP, 96.0, 1440.0, 960.0},
    {"PIXEL96TOTWIP", PIXEL96TOTWIP, -3.5, -52.5, -35.0},
};

TEST(Units, ConvertAt96DotsPerInchWithoutTheFlag) {
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.in));
        EXPECT_NEAR(c.convert(c.in, false), c.at96, 1e-6);
    }
}

TEST(Units, UseNinetySixWhenNoDisplayResolutionIsGiven) {
    EXPECT_EQ(GetDisplayDpi(), 96u);
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.in));
        EXPECT_NEAR(c.convert(c.in, true), c.at96, 1e-6);
    }
}

// The display resolution is read once per process.
void ConvertsAtTheDisplayResolution() {
    // The second setting, 72, is ignored, since the first read fixed the value at 144.
    gdi::SetDisplayResolution(144);
    EXPECT_EQ(GetDisplayDpi(), 144u);
    gdi::SetDisplayResolution(72);
    EXPECT_EQ(GetDisplayDpi(), 144u);
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.in));
        EXPECT_NEAR(c.convert(c.in, true), c.at144, 1e-6);
        EXPECT_NEAR(c.convert(c.in, false), c.at96, 1e-6);
    }
}

const testsupport::FreshCase kUnitsFreshCases[] = {
    {"DisplayResolution", &ConvertsAtTheDisplayResolution},
};
[[maybe_unused]] const bool kUnitsInChild =
    testsupport::RegisterFreshCase(kUnitsFreshCases, std::size(kUnitsFreshCases));

// Runs the case in a child process, since this process has already read the resolution as 96.
TEST(Units, ConvertAtTheDisplayResolutionWithTheFlag) {
    std::string output;
    EXPECT_TRUE(testsupport::RunFreshCase("DisplayResolution", output)) << output;
}

}  // namespace
