// What the main frame decides about its commands without a window: which
// zoom a zoom command asks for, and whether each command is enabled and
// checked from the frame's flags, the document and the main view.
#pragma once

#include <cstddef>
#include <optional>

#include "document/editmode.h"
#include "fennocshell/commands/commandids.h"

namespace shell {

// Zoom commands 32218 to 32229.
enum class ZoomAction {
    Slider,      // the view zooms to the slider's position
    ShowSlider,  // only the indicator shows the slider's position
    Percent,     // the view zooms to percent
    FitWidth,    // the view fits the page width
    FitPage,     // the view fits the whole page
};
struct ZoomCommand {
    ZoomAction action = ZoomAction::Percent;
    int percent = 0;  // for ZoomAction::Percent
};
// The zoom of a command; empty for an id outside the zoom commands.
[[nodiscard]] std::optional<ZoomCommand> ZoomForCommand(int id);

// What the main view tells the rules; all clear while there is no view.
struct ViewRuleState {
    bool exists = false;
    bool initialised = false;
    int currentPage = 0;
    std::size_t selected = 0;        // marks in the selection
    bool anyPageNumberMark = false;  // a selected mark of type 1
    bool allPageNumberMarks = false;
    bool oneAddressMark = false;  // exactly one mark, an address mark
    bool anySerialNumberMark = false;
    bool cacheClearing = false;  // an affected page-image cache is being cleared
};

// What the frame's page commands read: the first mail and the page list.
struct PageCommandState {
    // Entries of the first mail's page list less one, and the pages a mail
    // may hold; both 0 without mails.
    int firstMailPages = 0;
    int maxPages = 0;
    // The thumbnail view navigates and the navigation pane is shown.
    bool paneReady = false;
    bool selection = false;
    bool mailsSplit = false;
    bool extraPages = false;  // head or tail pages of a variable mail
};

// The frame's and the document's flags the rules read.
struct FrameRuleState {
    bool commands = false;  // m_bCommandsEnabled
    EDITMODE editMode = EDITMODE_PAGE;
    // What the document holds.
    bool variableMail = false;
    bool enclosures = false;
    bool addressList = false;
    bool marginOff = false;
    int checkedPresetId = commands::ID_TRANSPARENCY_DEFAULT;
    bool documentSetUp = false;
    bool mailNavigationShown = false;  // ribbon category 4 is visible
    bool headExtra = false;
    bool tailExtra = false;
    bool mailsSplit = false;  // the document's mail navigation flag
    int firstGroupPages = 0;  // pages the document's first mail group shows
    bool navigationPaneShown = false;
    PageCommandState pages;
    ViewRuleState view;
};

struct CommandState {
    bool enabled = true;
    std::optional<bool> checked;  // empty: the check mark is not touched
};

// Whether the rule of a command reads FrameRuleState::pages.
[[nodiscard]] bool ReadsPageCommands(int id);

// The state of a command the frame rules; empty for a command it does not.
[[nodiscard]] std::optional<CommandState> FrameCommandState(int id, const FrameRuleState& state);

}  // namespace shell
