#include "fennocshell/framerules.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace shell {

namespace {

bool In(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool Between(int id, int first, int last) {
    return id >= first && id <= last;
}

CommandState Enabled(bool enabled) {
    return CommandState{enabled, std::nullopt};
}

// The ribbon's range 32216 to 32942.
CommandState RibbonCommandState(int id, const FrameRuleState& s) {
    const ViewRuleState& v = s.view;
    if (In(id, {32217, 32218})) return Enabled(s.editMode != 0);
    if (id == 32231) return Enabled(false);
    if (Between(id, 32237, 32247)) return CommandState{true, id == s.checkedPresetId};
    if (id == 32792) {
        return Enabled(s.commands && v.exists && v.initialised && Between(s.editMode, 2, 4));
    }
    if (In(id, {32793, 32794, 32800, 32801, 32802, 32900, 32901})) return Enabled(false);
    if (Between(id, 32878, 32887) || In(id, {32890, 32892})) {
        return Enabled(s.commands && v.exists && v.selected > 0 && !v.anyPageNumberMark);
    }
    if (In(id, {32893, 32894, 32895, 32899, 32938, 32939})) {
        return Enabled(s.commands && v.oneAddressMark);
    }
    if (In(id, {32896, 32897})) {
        return Enabled(s.commands && v.exists && s.firstGroupPages >= 1 && v.currentPage >= 3 &&
                       v.selected > 0 && v.allPageNumberMarks);
    }
    if (id == 32898) return Enabled(s.commands && !s.marginOff);
    if (id == 32940) {
        return Enabled(s.commands && v.exists && v.currentPage < 3 && v.anySerialNumberMark);
    }
    if (id == 32942) return CommandState{s.commands && !v.cacheClearing, s.commands && s.marginOff};
    return Enabled(s.commands);
}

CommandState FileCommandState(int id, const FrameRuleState& s) {
    if (!s.commands || !s.documentSetUp) return Enabled(false);
    if (In(id, {57607, 32957})) return Enabled(s.mailNavigationShown);
    return Enabled(true);
}

CommandState SplitCommandState(const FrameRuleState& s) {
    return Enabled(s.commands && !s.headExtra && !s.tailExtra && !s.noVariableMail);
}

CommandState AreaCommandState(int id, const FrameRuleState& s) {
    if (!s.commands) return Enabled(false);
    if (id == 40017) return Enabled(!s.noAddressList && !s.noEnclosure);
    return Enabled(!s.noAddressList);
}

}  // namespace

std::optional<ZoomCommand> ZoomForCommand(int id) {
    constexpr std::array<int, 7> kFixed{200, 175, 150, 125, 75, 50, 25};
    switch (id) {
        case 32218:
            return ZoomCommand{ZoomAction::Slider, 0};
        case 32219:
            return ZoomCommand{ZoomAction::ShowSlider, 0};
        case 32220:
            return ZoomCommand{ZoomAction::Percent, 100};
        case 32221:
            return ZoomCommand{ZoomAction::FitWidth, 0};
        case 32222:
            return ZoomCommand{ZoomAction::FitPage, 0};
        default:
            break;
    }
    if (Between(id, 32223, 32229)) {
        return ZoomCommand{ZoomAction::Percent, kFixed[static_cast<std::size_t>(id - 32223)]};
    }
    return std::nullopt;
}

std::optional<CommandState> FrameCommandState(int id, const FrameRuleState& state) {
    if (id == 185) return CommandState{true, state.navigationPaneShown};
    if (Between(id, 32216, 32942)) return RibbonCommandState(id, state);
    if (In(id, {57603, 57604, 57607, 375, 32957})) return FileCommandState(id, state);
    if (In(id, {360, 361})) return SplitCommandState(state);
    if (In(id, {362, 363, 1121})) return Enabled(state.mailsSplit);
    if (In(id, {32948, 32947, 32945, 1118})) return Enabled(state.commands);
    if (In(id, {1119, 1120, 374, 40017})) return AreaCommandState(id, state);
    return std::nullopt;
}

}  // namespace shell
