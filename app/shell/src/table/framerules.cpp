/*
 * Works out, for a command id, whether the frame shows it enabled and checked, and which zoom step
 * a zoom id stands for. An id's rule comes from its row in the command table; an id with no row
 * but inside the ribbon's range gets the Commands rule, and any other id gets None. StateByRule
 * turns that rule and one FrameRuleState snapshot into a CommandState, or into nullopt when the
 * rule gives no state. Only the five page rules read the state's pages part, which
 * ReadsPageCommands reports to callers.
 */
#include "fennocshell/framerules.h"

#include <array>

#include "document/editmode.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/commandtable.h"

namespace shell {

namespace {

// Both ends are inclusive, so an id equal to first or last is inside the range.
bool Between(int id, int first, int last) {
    return id >= first && id <= last;
}

// An enabled flag with no second (check) value, for commands that are never shown checked.
CommandState Enabled(bool enabled) {
    return CommandState{enabled, std::nullopt};
}

// The rule of a command: its row's, else the frame's commands within the
// ribbon's range.
CommandRule RuleOf(int id) {
    // A table row wins over the ribbon range, so a row inside that range keeps its own rule.
    if (const CommandRow* row = FindCommand(id)) return row->rule;
    return Between(id, kRibbonRuleFirst, kRibbonRuleLast) ? CommandRule::Commands
                                                          : CommandRule::None;
}

// Each case reads only the flags named in it. The return after the switch gives nullopt for a rule
// value outside the listed cases.
std::optional<CommandState> StateByRule(CommandRule rule, int id, const FrameRuleState& s) {
    const ViewRuleState& v = s.view;
    const PageCommandState& p = s.pages;
    switch (rule) {
        case CommandRule::None:
            return std::nullopt;
        case CommandRule::Commands:
        case CommandRule::Import:
            return Enabled(s.commands);
        case CommandRule::NavigationPane:
            return CommandState{true, s.navigationPaneShown};
        case CommandRule::ZoomIndicator:
            // Only the page edit mode disables the zoom indicator; every other mode enables it.
            return Enabled(s.editMode != EDITMODE_PAGE);
        case CommandRule::Never:
            return Enabled(false);
        case CommandRule::TransparencyPreset:
            // Always enabled; only the preset whose id equals checkedPresetId is checked, so at
            // most one preset shows a check.
            return CommandState{true, id == s.checkedPresetId};
        case CommandRule::AddressTool:
            return Enabled(s.commands && v.exists && v.initialised &&
                           EditedRegion(s.editMode).has_value());
        case CommandRule::MarkStyle:
            return Enabled(s.commands && v.exists && v.selected > 0 && !v.anyPageNumberMark);
        case CommandRule::OneAddressMark:
            return Enabled(s.commands && v.oneAddressMark);
        case CommandRule::PageNumbers:
            // Page numbers need the current page at or after kFirstNumberedPage, while
            // SerialNumber below needs it before that page, so no page enables both.
            return Enabled(s.commands && v.exists && s.firstGroupPages >= 1 &&
                           v.currentPage >= kFirstNumberedPage && v.selected > 0 &&
                           v.allPageNumberMarks);
        case CommandRule::MarginGallery:
            return Enabled(s.commands && !s.marginOff);
        case CommandRule::SerialNumber:
            return Enabled(s.commands && v.exists && v.currentPage < kFirstNumberedPage &&
                           v.anySerialNumberMark);
        case CommandRule::MarginToggle:
            // Enabled unless the cache is clearing, and checked while the margin is off; both also
            // need the commands flag.
            return CommandState{s.commands && !v.cacheClearing, s.commands && s.marginOff};
        case CommandRule::File:
            return Enabled(s.commands && s.documentSetUp);
        case CommandRule::MailNavigationFile:
            return Enabled(s.commands && s.documentSetUp && s.mailNavigationShown);
        case CommandRule::Split:
            return Enabled(s.commands && !s.headExtra && !s.tailExtra && s.variableMail);
        case CommandRule::MailsSplit:
            return Enabled(s.mailsSplit);
        case CommandRule::AddressArea:
            return Enabled(s.commands && s.addressList);
        case CommandRule::EnvelopeImage:
            return Enabled(s.commands && s.addressList && s.enclosures);
        // For example, a firstMailPages of -1 becomes the largest unsigned value after the cast,
        // so it is never below maxPages.
        case CommandRule::AddPages:
            // A first mail without entries counts as full.
            return Enabled(static_cast<unsigned int>(p.firstMailPages) <
                               static_cast<unsigned int>(p.maxPages) &&
                           p.paneReady);
        case CommandRule::DeletePages:
            // Deleting is refused when the first mail holds exactly one page.
            return Enabled(p.firstMailPages != 1 && p.paneReady && p.selection);
        case CommandRule::MovePages:
            return Enabled(p.paneReady && p.selection);
        case CommandRule::AddVariablePages:
            return Enabled(p.mailsSplit);
        case CommandRule::DeleteVariablePages:
            return Enabled(p.extraPages);
    }
    return std::nullopt;
}

}  // namespace

// Five ids map directly; Slider, ShowSlider, FitWidth and FitPage carry 0 as the percent. Menu ids
// index kFixed by their offset from the first menu id, so ID_ZOOM_MENU_FIRST + 2 gives 150
// percent. Any other id gives nullopt.
std::optional<ZoomCommand> ZoomForCommand(int id) {
    constexpr std::array<int, 7> kFixed{200, 175, 150, 125, 75, 50, 25};
    switch (id) {
        case commands::ID_ZOOM_SLIDER:
            return ZoomCommand{ZoomAction::Slider, 0};
        case commands::ID_ZOOM_MENU_BUTTON:
            return ZoomCommand{ZoomAction::ShowSlider, 0};
        case commands::ID_ZOOM_100:
            return ZoomCommand{ZoomAction::Percent, 100};
        case commands::ID_ZOOM_FIT_WIDTH:
            return ZoomCommand{ZoomAction::FitWidth, 0};
        case commands::ID_ZOOM_FIT_PAGE:
            return ZoomCommand{ZoomAction::FitPage, 0};
        default:
            break;
    }
    if (Between(id, commands::ID_ZOOM_MENU_FIRST, commands::ID_ZOOM_MENU_LAST)) {
        // The step is used as an index into kFixed, so the menu range must span no more than its
        // seven entries.
        const auto step = static_cast<std::size_t>(id - commands::ID_ZOOM_MENU_FIRST);
        return ZoomCommand{ZoomAction::Percent, kFixed[step]};
    }
    return std::nullopt;
}

// Lets a caller know whether the id's state depends on the page command part of FrameRuleState.
bool ReadsPageCommands(int id) {
    switch (RuleOf(id)) {
        case CommandRule::AddPages:
        case CommandRule::DeletePages:
        case CommandRule::MovePages:
        case CommandRule::AddVariablePages:
        case CommandRule::DeleteVariablePages:
            return true;
        default:
            return false;
    }
}

// An id with no row that lies outside the ribbon range gives nullopt.
std::optional<CommandState> FrameCommandState(int id, const FrameRuleState& state) {
    return StateByRule(RuleOf(id), id, state);
}

}  // namespace shell
