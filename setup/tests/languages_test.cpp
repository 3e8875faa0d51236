/*
 * Table tests for the setup's language, string, OS-type and progress helpers. Locales become
 * language ids, then UI codes, then the row preselected in the language dialog. Installed LCIDs
 * map back to rows, and strings are looked up by id and row. OS version records map to type codes.
 * A ProgressState is stepped through four steps while the bar position, the current product and
 * the disabled products are checked after each one.
 */
#include <gtest/gtest.h>

#include "setup/languages.h"
#include "setup/ostype.h"
#include "setup/progress_state.h"
#include "setup/strings.h"
#include "win32/text.h"

namespace {

TEST(SetupLanguage, LocalesMapToCodesAndToTheFirstSelection) {
    // code is the UI language code; preselected is the first row the language dialog shows for it.
    // Codes 1, 4 and 6 get rows 1 to 3, and every other code in the table gets row 0. "C", "POSIX"
    // and the unknown "xx_YY" all give code 1, like en_US.
    const struct {
        const char* locale;
        int code;
        int preselected;
    } cases[] = {
        {"ja_JP.UTF-8", 18, 0}, {"en_US.UTF-8", 1, 1}, {"C", 1, 1},          {"POSIX", 1, 1},
        {"en_GB.UTF-8", 2, 0},  {"fr_CA", 4, 2},       {"es_ES@euro", 6, 3}, {"de_DE", 3, 0},
        {"ko_KR", 21, 0},       {"th_TH", 25, 0},      {"zh_CN", 19, 0},     {"zh_TW", 20, 0},
        {"ru_RU", 15, 0},       {"it_IT", 5, 0},       {"xx_YY", 1, 1},      {"pt_BR", 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // A locale goes through two steps, to a language id and then to the UI code. The
        // preselected row depends on the code alone.
        const int code = setup::GetUILanguageCode(setup::LanguageIdOfLocale(c.locale));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(setup::PreselectedRow(code), c.preselected);
    }
}

TEST(SetupLanguage, InstalledLanguagesFindTheirRows) {
    EXPECT_EQ(setup::RowOfLcid(1041), 0);
    EXPECT_EQ(setup::RowOfLcid(1034), 3);  // Spanish by its LCID text, not its strings' 3082
    EXPECT_EQ(setup::RowOfLcid(1049), 9);
    // Only the LCID listed for a row matches it. Spanish's 3082 finds no row, and neither does 0.
    EXPECT_FALSE(setup::RowOfLcid(3082));
    EXPECT_FALSE(setup::RowOfLcid(0));
}

TEST(SetupLanguage, StringsComeInTheRowsLanguage) {
    // The row picks the language: row 0 gives the Japanese text, row 3 the Spanish and row 2 the
    // French.
    EXPECT_EQ(setup::LoadSetupString(setup::IDS_APPLICATION_NAME, 0), u"Orvexトルベイン");
    EXPECT_EQ(setup::LoadSetupString(setup::IDS_ERROR, 3), u"Error ocurrió");
    EXPECT_EQ(setup::LoadSetupString(setup::IDS_MANUAL_FILE, 2),
              u"Orvex Tolvane Manual(French).pdf");
    EXPECT_EQ(setup::LoadSetupString(setup::IDS_ERROR, 4), u"");  // German has none
}

TEST(SetupOsType, VersionsMapToTheirCodes) {
    using setup::OsVersion;
    // OsVersion fields are given in order. A false first field gives -1. Rows with a false fourth
    // field give 0, and so does major version 10.
    const struct {
        OsVersion version;
        int type;
    } cases[] = {
        {{false, 0, 0, false, false}, -1}, {{true, 5, 0, true, false}, 104},
        {{true, 5, 1, true, false}, 106},  {{true, 5, 2, true, true}, 107},
        {{true, 5, 2, false, true}, 0},    {{true, 6, 0, true, false}, 108},
        {{true, 6, 1, true, true}, 111},   {{true, 6, 2, true, true}, 113},
        {{true, 6, 2, false, true}, 0},    {{true, 10, 0, true, true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(setup::GetOSType(c.version), c.type);
    }
    // The system the tests run on is expected to report type 0.
    EXPECT_EQ(setup::GetOSType(setup::RunningOsVersion()), 0);
}

TEST(SetupProgress, EachStepMovesTheBarAndTheRedProduct) {
    setup::ProgressState state;
    // Before any Step, Current is falsy.
    EXPECT_FALSE(state.Current());
    // Position is (step + 1) * 25, so step 3 reaches 100. Current stays at 0 through step 1, then
    // becomes 1 and then 2. Product 0 is disabled from step 1 on, and product 1 from step 3 on.
    const struct {
        int step, position, current;
        bool disabled[3];
    } steps[] = {
        {0, 25, 0, {false, false, false}},
        {1, 50, 0, {true, false, false}},
        {2, 75, 1, {true, false, false}},
        {3, 100, 2, {true, true, false}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        state.Step(s.step);
        EXPECT_EQ(state.Position(), s.position);
        EXPECT_EQ(state.Current(), s.current);
        for (int product = 0; product < 3; ++product)
            EXPECT_EQ(state.Disabled(product), s.disabled[product]);
    }
}

}  // namespace
