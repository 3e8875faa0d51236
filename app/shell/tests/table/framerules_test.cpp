// The frame's zoom commands and the update rules of its commands, as tables.
#include "fennocshell/framerules.h"
#include "fennocshell/commandtable.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "fennocshell/pagenumber.h"

namespace {

using shell::CommandState;
using shell::FrameCommandState;
using shell::FrameRuleState;
using shell::PageCommandState;
using shell::ZoomAction;

// Each id from 32218 to 32229 maps to one zoom action. Only the Percent actions carry a
// percentage; every other action has 0.
TEST(FrameRules, ZoomCommandsAskForTheirZoom) {
    struct Case {
        int id;
        ZoomAction action;
        int percent;
    };
    const Case cases[] = {
        {32218, ZoomAction::Slider, 0},    {32219, ZoomAction::ShowSlider, 0},
        {32220, ZoomAction::Percent, 100}, {32221, ZoomAction::FitWidth, 0},
        {32222, ZoomAction::FitPage, 0},   {32223, ZoomAction::Percent, 200},
        {32224, ZoomAction::Percent, 175}, {32225, ZoomAction::Percent, 150},
        {32226, ZoomAction::Percent, 125}, {32227, ZoomAction::Percent, 75},
        {32228, ZoomAction::Percent, 50},  {32229, ZoomAction::Percent, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto zoom = shell::ZoomForCommand(c.id);
        ASSERT_TRUE(zoom.has_value());
        EXPECT_EQ(zoom->action, c.action);
        EXPECT_EQ(zoom->percent, c.percent);
    }
    // The ids on either side of that range, 32217 and 32230, have no zoom.
    EXPECT_FALSE(shell::ZoomForCommand(32217).has_value());
    EXPECT_FALSE(shell::ZoomForCommand(32230).has_value());
}

// A state with commands on and a view with one selected address mark on
// page 3; each case changes what it needs.
FrameRuleState Ready() {
    // editMode keeps its default here, with which zoom 32218 is disabled; the cases that depend on
    // a mode set one.
    FrameRuleState s;
    s.commands = true;
    s.documentSetUp = true;
    s.variableMail = true;
    s.enclosures = true;
    s.addressList = true;
    s.firstGroupPages = 4;
    s.view.exists = true;
    s.view.initialised = true;
    s.view.currentPage = 3;
    s.view.selected = 1;
    s.view.oneAddressMark = true;
    return s;
}

struct RuleCase {
    const char* what;
    int id;
    std::function<void(FrameRuleState&)> change;
    bool enabled;
    // Left as nullopt, the command must report no check state at all. This differs from false,
    // which the "other preset unchecked" case expects.
    std::optional<bool> checked = std::nullopt;
};

TEST(FrameRules, CommandsFollowTheFramesFlags) {
    const auto no = [](FrameRuleState&) {};
    // Examples: preset 32242 is enabled and checked even with commands off. 32792 needs an area
    // edit mode other than mail navigation and an initialised view. Page-number buttons need all
    // marks to be page numbers, page 3 or later and a first group with pages, while the
    // serial-number command works on page 2. The margin switch is checked when marginOff is set,
    // and while a cache clears it is disabled and unchecked. Splitting needs variable mail and no
    // extra head or tail pages.
    const RuleCase cases[] = {
        {"zoom needs an edit mode", 32218, no, false},
        {"zoom text in mode 1", 32217,
         [](FrameRuleState& s) { s.editMode = EDITMODE_MAIL_NAVIGATION; }, true},
        {"32231 never", 32231, no, false},
        {"preset checked by id", 32242, [](FrameRuleState& s) { s.commands = false; }, true, true},
        {"other preset unchecked", 32237, no, true, false},
        {"32792 in area modes", 32792, [](FrameRuleState& s) { s.editMode = EDITMODE_BACK; }, true},
        {"32792 not in mode 1", 32792,
         [](FrameRuleState& s) { s.editMode = EDITMODE_MAIL_NAVIGATION; }, false},
        {"32792 needs the view initialised", 32792,
         [](FrameRuleState& s) {
             s.editMode = EDITMODE_FRONT;
             s.view.initialised = false;
         },
         false},
        {"position edits never", 32900, no, false},
        {"32801 never", 32801, no, false},
        {"font with a selection", 32878, no, true},
        {"font without a selection", 32878, [](FrameRuleState& s) { s.view.selected = 0; }, false},
        {"line width not over page numbers", 32890,
         [](FrameRuleState& s) { s.view.anyPageNumberMark = true; }, false},
        {"size edit for one address mark", 32894, no, true},
        {"prefix not for other marks", 32938,
         [](FrameRuleState& s) { s.view.oneAddressMark = false; }, false},
        {"page-number buttons from page 3", 32896,
         [](FrameRuleState& s) { s.view.allPageNumberMarks = true; }, true},
        {"page-number buttons not on page 2", 32897,
         [](FrameRuleState& s) {
             s.view.allPageNumberMarks = true;
             s.view.currentPage = 2;
         },
         false},
        {"page-number buttons need pages", 32896,
         [](FrameRuleState& s) {
             s.view.allPageNumberMarks = true;
             s.firstGroupPages = 0;
         },
         false},
        {"margin edit while margins on", 32898, no, true},
        {"margin edit off with margins off", 32898, [](FrameRuleState& s) { s.marginOff = true; },
         false},
        {"serial number below page 3", 32940,
         [](FrameRuleState& s) {
             s.view.anySerialNumberMark = true;
             s.view.currentPage = 2;
         },
         true},
        {"margin switch checked", 32942, [](FrameRuleState& s) { s.marginOff = true; }, true, true},
        {"margin switch while a cache clears", 32942,
         [](FrameRuleState& s) { s.view.cacheClearing = true; }, false, false},
        {"other ribbon ids need commands", 32807, [](FrameRuleState& s) { s.commands = false; },
         false},
        {"save needs a set-up document", 57603, [](FrameRuleState& s) { s.documentSetUp = false; },
         false},
        {"save as with one", 57604, no, true},
        {"print only with the mail navigation", 57607, no, false},
        {"trays with the mail navigation", 32957,
         [](FrameRuleState& s) { s.mailNavigationShown = true; }, true},
        {"split with variable mail", 360, no, true},
        {"split not with extra head pages", 361, [](FrameRuleState& s) { s.headExtra = true; },
         false},
        {"split not with extra tail pages", 360, [](FrameRuleState& s) { s.tailExtra = true; },
         false},
        {"split not without variable mail", 360, [](FrameRuleState& s) { s.variableMail = false; },
         false},
        {"mail number while split", 1121, [](FrameRuleState& s) { s.mailsSplit = true; }, true},
        {"next mail not unsplit", 363, no, false},
        {"import with commands", 32947, no, true},
        {"image area needs enclosures", 40017, [](FrameRuleState& s) { s.enclosures = false; },
         false},
        {"address area needs addresses", 1119, [](FrameRuleState& s) { s.addressList = false; },
         false},
        {"pane checked while shown", 185, [](FrameRuleState& s) { s.navigationPaneShown = true; },
         true, true},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh Ready state, so one case's change never carries into the
        // next.
        FrameRuleState state = Ready();
        c.change(state);
        // A value means the frame's rules decide this id; nullopt means they do not cover it.
        const std::optional<CommandState> result = FrameCommandState(c.id, state);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->enabled, c.enabled);
        EXPECT_EQ(result->checked, c.checked);
    }
    // The frame rules give no state for 57600 or 40041, and font 32878 is not a page command.
    EXPECT_FALSE(FrameCommandState(57600, Ready()).has_value());
    EXPECT_FALSE(shell::ReadsPageCommands(32878));
    EXPECT_FALSE(FrameCommandState(40041, Ready()).has_value());
}

TEST(FrameRules, PageCommandsFollowTheMailAndTheNavigationPane) {
    // Delete needs more than one page in the first mail, the pane ready and a selection. Add needs
    // a first mail below its maximum (4 is full here) with entries in it. The variable-page
    // commands need split mails with extra pages.
    const PageCommandState ready{3, 4, true, true, false, false};
    struct Case {
        const char* what;
        int id;
        PageCommandState state;
        bool enabled;
    };
    PageCommandState onePage = ready;
    onePage.firstMailPages = 1;
    PageCommandState noPane = ready;
    noPane.paneReady = false;
    PageCommandState noSelection = ready;
    noSelection.selection = false;
    PageCommandState full = ready;
    full.firstMailPages = 4;
    PageCommandState noMails = ready;
    noMails.firstMailPages = 0;
    noMails.maxPages = 0;
    PageCommandState emptyMail = ready;
    emptyMail.firstMailPages = -1;  // a first mail without entries
    PageCommandState split = ready;
    split.mailsSplit = true;
    split.extraPages = true;
    const Case cases[] = {
        {"delete", commands::ID_DELETE_PAGES, ready, true},
        {"delete the only page", commands::ID_DELETE_PAGES, onePage, false},
        {"delete without pane", commands::ID_DELETE_PAGES, noPane, false},
        {"delete without selection", commands::ID_DELETE_PAGES, noSelection, false},
        {"move", commands::ID_MOVE_PAGES, ready, true},
        {"move without selection", commands::ID_MOVE_PAGES, noSelection, false},
        {"add", commands::ID_ADD_PAGES, ready, true},
        {"add to a full mail", commands::ID_ADD_PAGES, full, false},
        {"add without mails", commands::ID_ADD_PAGES, noMails, false},
        {"add to an empty mail", commands::ID_ADD_PAGES, emptyMail, false},
        {"add without pane", commands::ID_ADD_PAGES, noPane, false},
        {"add variable pages", commands::ID_ADD_VARIABLE_PAGES, ready, false},
        {"add variable pages when split", commands::ID_ADD_VARIABLE_PAGES, split, true},
        {"delete extra pages", commands::ID_DELETE_VARIABLE_PAGES, ready, false},
        {"delete extra pages there", commands::ID_DELETE_VARIABLE_PAGES, split, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every page command must also be reported by ReadsPageCommands, and only the pages part
        // of the state is varied here.
        EXPECT_TRUE(shell::ReadsPageCommands(c.id));
        FrameRuleState state = Ready();
        state.pages = c.state;
        const std::optional<CommandState> result = FrameCommandState(c.id, state);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->enabled, c.enabled);
    }
}

}  // namespace

namespace {

// Each command id appears once. FindCommand returns that very row, and an id that is not in the
// table, such as 1, gives null.
TEST(CommandTable, EachCommandOnceWithAPlaceToReachIt) {
    std::set<int> seen;
    for (const shell::CommandRow& row : shell::CommandTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(seen.insert(row.id).second) << row.id << " twice";
        EXPECT_EQ(shell::FindCommand(row.id), &row);
        // Only a command the rule always disables may go without an element.
        if (row.reach == shell::ReachKind::Disabled) {
            EXPECT_EQ(row.rule, shell::CommandRule::Never) << row.id;
        }
        // A frame's element a person uses runs an operation; the affix boxes
        // hand their typed text to the view themselves.
        const bool frames = row.handler == shell::CommandHandler::Frame ||
                            row.handler == shell::CommandHandler::MainView;
        // Only these four kinds of reach count as places a person uses; commands reached any other
        // way are not required to have a run function.
        const bool used =
            row.reach == shell::ReachKind::Ribbon || row.reach == shell::ReachKind::RibbonBuilt ||
            row.reach == shell::ReachKind::RibbonMenu || row.reach == shell::ReachKind::StatusBar;
        const bool affix =
            row.id == commands::ID_CONTEXT_PREFIX || row.id == commands::ID_CONTEXT_SUFFIX;
        if (frames && used && row.rule != shell::CommandRule::Never && !affix) {
            EXPECT_NE(row.run, nullptr) << row.id;
        }
    }
    EXPECT_EQ(shell::FindCommand(1), nullptr);
}

}  // namespace
