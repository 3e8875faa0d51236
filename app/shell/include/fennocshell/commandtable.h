// The application's commands in one table: for each command id, who answers
// it and its operation (commands/commandcontext.h), the rule that enables and checks it, and how a
// person reaches it (a ribbon element, an item of a ribbon element's menu, a
// context menu entry, the status bar or a key). The frame binds the commands
// by it, the update rules read it, and a test walks it over the built window
// in each language.
#pragma once

#include <cstddef>
#include <span>

#include "fennocshell/commands/commandcontext.h"

namespace shell {

// Who answers a command.
enum class CommandHandler {
    Application,  // the application object (about)
    Frame,        // the main frame and its command objects
    MainView,     // the main editing view, through the frame
    PageList,     // the navigation pane's thumbnail view
};

// The update rule of a command (framerules.h applies them).
enum class CommandRule {
    None,                 // the frame rules nothing: enabled
    Commands,             // enabled while the frame's commands are
    NavigationPane,       // checked while the navigation pane shows
    ZoomIndicator,        // enabled in an edit mode other than 0
    Never,                // always disabled
    TransparencyPreset,   // checked when it is the preset the marks show
    AddressTool,          // the area modes with the view set up
    MarkStyle,            // marks selected, no page number among them
    OneAddressMark,       // exactly one address mark selected
    PageNumbers,          // page-number marks on a page from 3
    MarginGallery,        // while the margin is on
    SerialNumber,         // a serial-number mark on a page below 3
    MarginToggle,         // checked while the margin is off
    File,                 // a document set up
    MailNavigationFile,   // a document set up, the mail navigation shown
    Split,                // a variable mail without head or tail pages
    MailsSplit,           // while the mails are split
    Import,               // enabled while the frame's commands are
    AddressArea,          // an address list loaded
    EnvelopeImage,        // an address list and enclosures loaded
    AddPages,             // room in the first mail, the page list ready
    DeletePages,          // pages selected in the page list, not the only one
    MovePages,            // pages selected in the page list
    AddVariablePages,     // while the mails are split
    DeleteVariablePages,  // while a variable mail has head or tail pages
};

// How a person reaches a command.
enum class ReachKind {
    Ribbon,       // an element of a ribbon category, from the ribbon resource
    RibbonBuilt,  // an element of a ribbon category the frame builds in code
    RibbonMenu,   // an item of the drop-down menu of a ribbon element
    ContextMenu,  // an entry of a context menu resource
    StatusBar,    // an element of the status bar
    Key,          // a key on a window that has the focus
    // Not reachable, and not meant to be: the rule always disables it, or
    // it is only updated and never sent.
    Disabled,
    UpdateOnly,
    // Not reachable yet: the reachability test expects it to be missing.
    Missing,
};

// The ribbon's categories by index.
enum RibbonCategory : std::size_t {
    CATEGORY_START = 0,
    CATEGORY_VARIABLE_MAIL = 1,
    CATEGORY_ENVELOPE_PAGES = 2,
    CATEGORY_ADDRESS_LIST = 3,
    CATEGORY_MAIL_NAVIGATION = 4,
    CATEGORY_CONTEXT = 5,
};

inline constexpr unsigned int kOwnLabel = 0;
inline constexpr unsigned int kNoLabel = 1;

struct CommandRow {
    int id = 0;
    const char* name = "";
    CommandHandler handler = CommandHandler::Frame;
    // The operation the frame runs on the command's events; null for a
    // command the frame does not bind (the application's, the page list's
    // own menu and keys, one only updated, or one its element handles).
    CommandOp run = nullptr;
    CommandRule rule = CommandRule::None;
    ReachKind reach = ReachKind::Ribbon;
    // Ribbon, RibbonBuilt and RibbonMenu: the category; RibbonMenu: the
    // element that drops the menu too.
    std::size_t category = 0;
    // RibbonMenu and ContextMenu: the menu resource; Key: the key code.
    unsigned int where = 0;
    // The string the element shows: kOwnLabel for the command's own,
    // kNoLabel for an element that shows its value only (a combo box).
    unsigned int label = kOwnLabel;
};

// Every command, by id; no id twice.
std::span<const CommandRow> CommandTable();
// The row of a command; null for an id the table does not hold.
const CommandRow* FindCommand(int id);
// The string the element of a command shows: its row's label, else the
// command's own string.
unsigned int CommandLabel(int id);

// Commands from here to there that the table does not hold follow the
// frame's commands (CommandRule::Commands).
inline constexpr int kRibbonRuleFirst = 32216;
inline constexpr int kRibbonRuleLast = 32942;
// The first page of a mail that shows page numbers; serial numbers stand on
// the pages before it.
inline constexpr int kFirstNumberedPage = 3;

}  // namespace shell
