/*
 * Decides the enabled and checked state of frame commands, and maps zoom commands to actions. Each
 * command id gets a rule from the command table, or the Commands rule when the id lies in the
 * ribbon's range. StateByRule then reads FrameRuleState and its view part to fill in a
 * CommandState. A rule with no answer gives nothing, which leaves the command to other handlers.
 */
#include "fennocshell/framerules.h"

#include <array>

#include "fennocshell/commands/commandids.h"
#include "fennocshell/commandtable.h"

namespace shell {

namespace {

bool Between(int id, int first, int last) {
    return id >= first && id <= last;
}

// Enabled only; the check state is left unset.
CommandState Enabled(bool enabled) {
    return CommandState{enabled, std::nullopt};
}

// The rule of a command: its row's, else the frame's commands within the
// ribbon's range.
CommandRule RuleOf(int id) {
    if (const CommandRow* row = FindCommand(id)) return row->rule;
    return Between(id, kRibbonRuleFirst, kRibbonRuleLast) ? CommandRule::Commands
                                                          : CommandRule::None;
}

std::optional<CommandState> StateByRule(CommandRule rule, int id, const FrameRuleState& s) {
    const ViewRuleState& v = s.view;
    switch (rule) {
        // The frame gives no state for these, so the caller's result is empty.
        case CommandRule::None:
        case CommandRule::PageCommand:
            return std::nullopt;
        case CommandRule::Commands:
        case CommandRule::Import:
            return Enabled(s.commands);
        case CommandRule::NavigationPane:
            // Always enabled; checked while the navigation pane is shown.
            return CommandState{true, s.navigationPaneShown};
        case CommandRule::ZoomIndicator:
            return Enabled(s.editMode != 0);
        case CommandRule::Never:
            return Enabled(false);
        case CommandRule::TransparencyPreset:
            return CommandState{true, id == s.checkedPresetId};
        case CommandRule::AddressTool:
            // Needs an existing, initialised view and an edit mode from 2 to 4 inclusive.
            return Enabled(s.commands && v.exists && v.initialised && Between(s.editMode, 2, 4));
        case CommandRule::MarkStyle:
            return Enabled(s.commands && v.exists && v.selected > 0 && !v.anyPageNumberMark);
        case CommandRule::OneAddressMark:
            return Enabled(s.commands && v.oneAddressMark);
        case CommandRule::PageNumbers:
            return Enabled(s.commands && v.exists && s.firstGroupPages >= 1 && v.currentPage >= 3 &&
                           v.selected > 0 && v.allPageNumberMarks);
        case CommandRule::MarginGallery:
            return Enabled(s.commands && !s.marginOff);
        case CommandRule::SerialNumber:
            return Enabled(s.commands && v.exists && v.currentPage < 3 && v.anySerialNumberMark);
        case CommandRule::MarginToggle:
            // Disabled while the view's cache is clearing; checked only when commands are on and
            // the margin is off.
            return CommandState{s.commands && !v.cacheClearing, s.commands && s.marginOff};
        case CommandRule::File:
            if (!s.commands || !s.documentSetUp) return Enabled(false);
            // Print and the tray settings belong to the mail navigation.
            if (id == commands::ID_FILE_PRINT || id == commands::ID_TRAY_SETTINGS) {
                return Enabled(s.mailNavigationShown);
            }
            return Enabled(true);
        case CommandRule::Split:
            // Any head or tail extra, or the lack of variable mail, disables splitting.
            return Enabled(s.commands && !s.headExtra && !s.tailExtra && !s.noVariableMail);
        case CommandRule::MailsSplit:
            return Enabled(s.mailsSplit);
        case CommandRule::AddressArea:
            return Enabled(s.commands && !s.noAddressList);
        case CommandRule::EnvelopeImage:
            return Enabled(s.commands && !s.noAddressList && !s.noEnclosure);
    }
    // Reached only by a rule value outside the cases above.
    return std::nullopt;
}

}  // namespace

std::optional<ZoomCommand> ZoomForCommand(int id) {
    // Percentages for the menu entries in id order: ID_ZOOM_MENU_FIRST gives 200 and
    // ID_ZOOM_MENU_FIRST + 6 gives 25.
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
        const auto step = static_cast<std::size_t>(id - commands::ID_ZOOM_MENU_FIRST);
        return ZoomCommand{ZoomAction::Percent, kFixed[step]};
    }
    // Ids outside the zoom commands give no action.
    return std::nullopt;
}

std::optional<CommandState> FrameCommandState(int id, const FrameRuleState& state) {
    return StateByRule(RuleOf(id), id, state);
}

}  // namespace shell
