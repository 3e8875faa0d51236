/*
 * Tests the print detail model: the DetailFlags a driver name and print-mode position give, how
 * opening fits detail 5 to the shorter list of combo 1084, how combo 1084 enables the second radio
 * of detail three, and how Ok maps combo positions to indexes of the full lists. PrintDetails is
 * indexed from 0 while GetDetail and SetDetail take detail numbers from 1, so details[4] is detail
 * 5.
 */
#include "dialogs/printdetail.h"

#include <gtest/gtest.h>

#include "dialogs/printsettings.h"
#include "printtest.h"

namespace {

using dialogs::DetailFlags;
using dialogs::PrintDetailModel;
using dialogs::PrintDetails;

// Driver A with position 0 sets only a, driver B with position 2 sets b and c, "Qr Family Pro" at
// 1 sets only b, "Plain" at 2 sets only c, and an empty driver sets none.
TEST(PrintDetail, FlagsFromTheDriverAndThePrintMode) {
    printtest::TestStrings strings;
    const struct {
        std::u16string driver;
        int position;
        bool a, b, c;
    } cases[] = {
        {printtest::kDriverA, 0, true, false, false},
        {printtest::kDriverB, 2, false, true, true},
        {u"Qr Family Pro", 1, false, true, false},
        {u"Plain", 2, false, false, true},
        {u"", 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const DetailFlags flags = dialogs::DetailFlagsOf(c.driver, c.position);
        EXPECT_EQ(flags.a, c.a);
        EXPECT_EQ(flags.b, c.b);
        EXPECT_EQ(flags.c, c.c);
    }
}

// The saved detail 5 becomes a position in the list combo 1084 shows; e.g. with b alone the list
// has four entries and 3 stays 3, while with a the list has two and 3 becomes 1.
TEST(PrintDetail, OpeningFitsDetailFiveToTheShorterList) {
    const struct {
        DetailFlags flags;
        int detail5;
        std::size_t entries1084;
        int selection1084;
        bool detailTwo;
    } cases[] = {
        {{true, false, false}, 3, 2, 1, false}, {{false, true, true}, 2, 2, 0, true},
        {{false, true, true}, 3, 2, 1, true},   {{false, true, false}, 3, 4, 3, true},
        {{false, false, true}, 2, 1, 0, false}, {{false, false, false}, 2, 3, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags.a << c.flags.b << c.flags.c << c.detail5);
        PrintDetails details = dialogs::kInitialDetails;
        details[4] = c.detail5;
        const PrintDetailModel model(details, c.flags);
        EXPECT_EQ(model.Entries1084().size(), c.entries1084);
        EXPECT_EQ(model.Selection1084(), c.selection1084);
        // Opening rewrites detail 5 to the position it selected.
        EXPECT_EQ(model.GetDetail(5), c.selection1084);
        EXPECT_EQ(model.ShowsDetailTwo(), c.detailTwo);
        // Detail 7 indexes the full seven entries; the first is missing with A.
        EXPECT_EQ(model.Selection1088(), c.flags.a ? 2 : 3);
        // The second entry of combo 1083 is 600 only with c and without a, else 378.
        EXPECT_EQ(model.Entries1083().at(1), c.flags.c && !c.flags.a ? 600u : 378u);
    }
}

// Detail 3 is first set to 1; when combo 1084's new position disables the radio it holds, detail 3
// moves to 2, and detail 5 always takes the position chosen.
TEST(PrintDetail, SecondRadioOfDetailThreeFollowsCombo1084) {
    const struct {
        DetailFlags flags;
        int position;
        bool enabled;
    } cases[] = {
        {{true, false, false}, 0, true},  {{true, false, false}, 1, false},
        {{false, false, true}, 2, true},  {{false, true, false}, 2, false},
        {{false, false, false}, 1, true}, {{false, false, false}, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags.a << c.flags.b << c.flags.c << c.position);
        PrintDetailModel model(dialogs::kInitialDetails, c.flags);
        model.SetDetail(3, 1);
        model.OnSelect1084(c.position);
        EXPECT_EQ(model.IsRadio1081Enabled(), c.enabled);
        EXPECT_EQ(model.GetDetail(3), c.enabled ? 1 : 2);
        EXPECT_EQ(model.GetDetail(5), c.position);
    }
}

// The same positions 0, 1, 0 passed to Ok give different stored indexes per driver and mode, since
// each combo can show fewer entries than its full list.
TEST(PrintDetail, OkGivesIndexesOfTheFullLists) {
    printtest::TestStrings strings;
    printtest::FakeDocument document;
    const struct {
        std::u16string driver;
        int modePosition;
        int detail5;
        int detail6;
        int detail7;
    } cases[] = {
        {printtest::kDriverA, 0, 2, 2, 1},
        {printtest::kDriverB, 2, 3, 5, 0},
        {printtest::kDriverB, 0, 1, 1, 0},
        {u"Plain", 2, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail5);
        dialogs::PrintSetModel settings(document, {u"P", 0, u"", c.driver},
                                        [](const auto&) { return DWORD{0}; });
        settings.SetPrintModePosition(c.modePosition);
        PrintDetailModel detail = settings.MakeDetailModel();
        detail.Ok(0, 1, 0);
        settings.TakeDetails(detail);
        EXPECT_EQ(settings.GetDetails()[4], c.detail5);
        EXPECT_EQ(settings.GetDetails()[5], c.detail6);
        EXPECT_EQ(settings.GetDetails()[6], c.detail7);
    }
}

TEST(PrintDetail, ComboWithoutSelectionKeepsItsDetail) {
    PrintDetails details = dialogs::kInitialDetails;
    details[3] = 2;
    PrintDetailModel model(details, {});
    // -1 means no combo entry selected, and each such detail keeps the value the model held.
    model.Ok(-1, -1, -1);
    EXPECT_EQ(model.GetDetail(4), 2);
    EXPECT_EQ(model.GetDetail(5), 0);
    EXPECT_EQ(model.GetDetail(7), 3);
}

}  // namespace
