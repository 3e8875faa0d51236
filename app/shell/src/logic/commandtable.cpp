/*
 * Holds the application's fixed table of commands and answers lookups into it. Each row ties a
 * command id to a name, the kind of object that handles it, and the ICommandTarget member to call,
 * or none. It also gives a rule and the place the command is reached: ribbon, ribbon menu, context
 * menu, key, status bar, update only or disabled. Ribbon and menu rows also give a category, a
 * menu and a label. CommandTable hands out the whole table, FindCommand finds one row by id, and
 * CommandLabel builds on FindCommand to choose the label to show.
 */
#include "fennocshell/commandtable.h"

#include <algorithm>
#include <array>

#include "fennocshell/commands/commandids.h"
#include "views/pagecommandids.h"

namespace shell {

namespace {

using namespace commands;
using H = CommandHandler;
using T = ICommandTarget;

// The page list's Delete key.
constexpr unsigned int kDeleteKey = 127;
using R = CommandRule;
using K = ReachKind;

// Converts an id taken as unsigned to the int that the lookups compare against. Being constexpr,
// it lets rows built from the page list's ids still form a constant table. For example,
// Id(ID_PAGE_TRAY_FIRST) + 1 is the second tray row's id.
constexpr int Id(unsigned int id) {
    return static_cast<int>(id);
}

// Rows are brace-initialized in field order: id, name, handler, member, rule and reach kind, then
// an optional category, an eighth field and a label. Trailing fields left out take CommandRow's
// defaults. The eighth field holds the menu resource for menu rows and the key code for the Key
// row (kDeleteKey); it is 0 elsewhere. The label is either kNoLabel or a number shown in place of
// the id. Context-menu and key rows pass 0 as category. One member can serve several ids, as
// OnZoomCommand does for every zoom row, so such a handler must tell them apart by id.
constexpr CommandRow kTable[] = {
    // The start category.
    {ID_FILE_NEW, "new", H::Frame, &T::OnFileNew, R::None, K::Ribbon, CATEGORY_START},
    {ID_FILE_OPEN, "open", H::Frame, &T::OnFileOpen, R::None, K::Ribbon, CATEGORY_START},
    {ID_FILE_SAVE, "save", H::Frame, &T::OnFileSave, R::File, K::Ribbon, CATEGORY_START},
    {ID_FILE_SAVE_AS, "save as", H::Frame, &T::OnFileSaveAs, R::File, K::Ribbon, CATEGORY_START},
    {ID_FILE_UPDATE_ONLY, "file update", H::Frame, nullptr, R::File, K::UpdateOnly},
    {ID_FILE_PRINT, "print", H::Frame, &T::OnFilePrint, R::MailNavigationFile, K::Ribbon,
     CATEGORY_START},
    {ID_PRINTER_PROPERTIES, "printer settings", H::Frame, &T::OnPrinterProperties, R::None,
     K::Ribbon, CATEGORY_START},
    {ID_TRAY_SETTINGS, "tray settings", H::Frame, &T::OnTraySettings, R::MailNavigationFile,
     K::Ribbon, CATEGORY_START},
    {ID_VIEW_NAVIGATION_PANE, "navigation pane", H::Frame, &T::OnViewNavigationPane,
     R::NavigationPane, K::Ribbon, CATEGORY_START},
    {ID_SPINE_WIDTH_EDIT, "spine width", H::Frame, &T::OnLengthCommand, R::Commands, K::Ribbon,
     CATEGORY_START},
    {ID_LAYOUT_LENGTH_EDIT, "layout length", H::Frame, &T::OnLengthCommand, R::Commands, K::Ribbon,
     CATEGORY_START},
    {ID_MARGIN_TOGGLE, "no margin", H::Frame, &T::OnMarginToggle, R::MarginToggle, K::Ribbon,
     CATEGORY_START},
    {ID_MARGIN_GALLERY, "margin", H::Frame, &T::OnMarginGallery, R::MarginGallery, K::Ribbon,
     CATEGORY_START, 0, kNoLabel},
    {ID_APP_ABOUT, "about", H::Application, nullptr, R::None, K::Ribbon, CATEGORY_START},

    // The document patterns' categories.
    {ID_IMPORT_VARIABLE_MAIL, "import letters", H::Frame, &T::OnImportVariableMail, R::None,
     K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_SPLIT_BY_PAGE_COUNT, "split by pages", H::Frame, &T::OnSplitByPageCount, R::Split,
     K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_RESTART_KEYWORD_SPLIT, "split by keyword", H::Frame, &T::OnRestartKeywordSplit, R::Split,
     K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_ADD_VARIABLE_PAGES, "add head or tail pages", H::Frame, &T::OnAddPages, R::AddVariablePages,
     K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_DELETE_VARIABLE_PAGES, "delete head or tail pages", H::Frame, &T::OnDeletePages,
     R::DeleteVariablePages, K::Ribbon, CATEGORY_VARIABLE_MAIL},
    {ID_IMPORT_ENCLOSURE, "import enclosures", H::Frame, &T::OnImportEnclosure, R::Import,
     K::Ribbon, CATEGORY_ENVELOPE_PAGES},
    {ID_IMPORT_ENVELOPE, "import envelopes", H::Frame, &T::OnImportEnvelope, R::Import, K::Ribbon,
     CATEGORY_ENVELOPE_PAGES},
    {ID_IMPORT_FORM_IMAGE, "import form image", H::Frame, &T::OnImportFormImage, R::Import,
     K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_IMPORT_ADDRESS_LIST, "import address list", H::Frame, &T::OnImportAddressList, R::Import,
     K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_EDIT_FRONT, "front panel", H::Frame, &T::OnEditModeCommand, R::AddressArea, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_EDIT_BACK, "back panel", H::Frame, &T::OnEditModeCommand, R::AddressArea, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_EDIT_WHOLE_SHEET, "whole sheet", H::Frame, &T::OnEditModeCommand, R::AddressArea, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_CREATE_ENVELOPE_IMAGE, "envelope images", H::Frame, &T::OnCreateEnvelopeImage,
     R::EnvelopeImage, K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_TOOL_SELECT, "select tool", H::Frame, &T::OnToolCommand, R::Commands, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_TOOL_ADDRESS_BLOCK, "address block tool", H::Frame, &T::OnToolCommand, R::AddressTool,
     K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_TOOL_FIRST + 2, "tool 3", H::Frame, &T::OnToolCommand, R::Never, K::Disabled},
    {ID_TOOL_LAST, "tool 4", H::Frame, &T::OnToolCommand, R::Never, K::Disabled},
    {ID_TOOL_GALLERY, "tool gallery", H::Frame, &T::OnToolGallery, R::Never, K::Disabled},
    {ID_TOOL_BUTTON, "tool button", H::Frame, &T::OnToolButton, R::Never, K::Disabled},
    {ID_SELECT_TOOL, "select", H::Frame, &T::OnSelectTool, R::Never, K::Disabled},

    // The mail navigation.
    {ID_PREVIOUS_MAIL, "previous mail", H::Frame, &T::OnPreviousMail, R::None, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION, 0, kNoLabel},
    {ID_MAIL_NUMBER_EDIT, "mail number", H::Frame, &T::OnMailNumberEdit, R::MailsSplit, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION, 0, kNoLabel},
    {ID_NEXT_MAIL, "next mail", H::Frame, &T::OnNextMail, R::None, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION, 0, kNoLabel},
    {ID_ROTATE_RIGHT, "rotate right", H::Frame, &T::OnRotateRight, R::MailsSplit, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ROTATE_LEFT, "rotate left", H::Frame, &T::OnRotateLeft, R::MailsSplit, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ADD_PAGES, "add pages", H::Frame, &T::OnAddPages, R::AddPages, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_DELETE_PAGES, "delete pages", H::Frame, &T::OnDeletePages, R::DeletePages, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_MOVE_PAGES, "move pages", H::Frame, &T::OnMovePages, R::MovePages, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_TEXT, "zoom text", H::Frame, nullptr, R::ZoomIndicator, K::UpdateOnly},
    {ID_ZOOM_SLIDER, "zoom slider", H::Frame, &T::OnZoomCommand, R::ZoomIndicator, K::StatusBar},
    {ID_ZOOM_MENU_BUTTON, "zoom menu", H::Frame, &T::OnZoomCommand, R::Commands, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION, 0, 480},
    {ID_ZOOM_100, "zoom 100", H::Frame, &T::OnZoomCommand, R::Commands, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_FIT_WIDTH, "page width", H::Frame, &T::OnZoomCommand, R::Commands, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_FIT_PAGE, "whole page", H::Frame, &T::OnZoomCommand, R::Commands, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_MENU_FIRST, "zoom 200", H::Frame, &T::OnZoomCommand, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 1, "zoom 175", H::Frame, &T::OnZoomCommand, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 2, "zoom 150", H::Frame, &T::OnZoomCommand, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 3, "zoom 125", H::Frame, &T::OnZoomCommand, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 4, "zoom 75", H::Frame, &T::OnZoomCommand, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 5, "zoom 50", H::Frame, &T::OnZoomCommand, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_LAST, "zoom 25", H::Frame, &T::OnZoomCommand, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_NEVER, "zoom never", H::Frame, nullptr, R::Never, K::Disabled},

    // The page list: its context menu and its keys. The frame hands the
    // tray commands it is sent to the page list.
    {Id(ID_PAGE_TRAY_FIRST), "tray 0", H::PageList, &T::OnTrayCommand, R::Commands, K::ContextMenu,
     0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 1, "tray 1", H::PageList, &T::OnTrayCommand, R::Commands,
     K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 2, "tray 2", H::PageList, &T::OnTrayCommand, R::Commands,
     K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 3, "tray 3", H::PageList, &T::OnTrayCommand, R::Commands,
     K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    // The tray-4 command is the start category's printer button as well.
    {Id(ID_PAGE_TRAY_LAST), "tray 4", H::PageList, &T::OnTrayCommand, R::Commands, K::Ribbon,
     CATEGORY_START, 0, IDS_TRAY_4},
    {Id(ID_PAGE_MOVE), "move", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_DELETE), "delete", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_ADD), "add", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_VM_PAGE_DELETE), "delete head or tail", H::PageList, nullptr, R::Commands,
     K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_VM_PAGE_ADD), "add head or tail", H::PageList, nullptr, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_EDIT_CLEAR), "delete key", H::PageList, nullptr, R::None, K::Key, 0, kDeleteKey},
    {Id(ID_EDIT_SELECT_ALL), "select all", H::PageList, nullptr, R::None, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},

    // The context category.
    {ID_CONTEXT_FONT_FACE, "font", H::MainView, &T::OnContextCommand, R::MarkStyle, K::Ribbon,
     CATEGORY_CONTEXT, 0, kNoLabel},
    {ID_CONTEXT_FONT_SIZE, "font size", H::MainView, &T::OnContextCommand, R::MarkStyle, K::Ribbon,
     CATEGORY_CONTEXT, 0, kNoLabel},
    {ID_CONTEXT_BOLD, "bold", H::MainView, &T::OnStyleCommand, R::MarkStyle, K::Ribbon,
     CATEGORY_CONTEXT},
    {ID_CONTEXT_ITALIC, "italic", H::MainView, &T::OnStyleCommand, R::MarkStyle, K::Ribbon,
     CATEGORY_CONTEXT},
    {ID_CONTEXT_UNDERLINE, "underline", H::MainView, &T::OnStyleCommand, R::MarkStyle, K::Ribbon,
     CATEGORY_CONTEXT},
    {ID_CONTEXT_FILL_COLOUR, "fill colour", H::MainView, &T::OnContextCommand, R::MarkStyle,
     K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_LINE_COLOUR, "line colour", H::MainView, &T::OnContextCommand, R::MarkStyle,
     K::Ribbon, CATEGORY_CONTEXT, 0, 482},
    {ID_CONTEXT_TEXT_COLOUR, "text colour", H::MainView, &T::OnContextCommand, R::MarkStyle,
     K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_VERTICAL, "text direction", H::MainView, &T::OnContextCommand, R::MarkStyle,
     K::Ribbon, CATEGORY_CONTEXT, 0, 290},
    {ID_CONTEXT_ALIGNMENT, "alignment", H::MainView, &T::OnContextCommand, R::MarkStyle, K::Ribbon,
     CATEGORY_CONTEXT, 0, 337},
    {ID_CONTEXT_LINE_WIDTH, "line width", H::MainView, &T::OnContextCommand, R::MarkStyle,
     K::Ribbon, CATEGORY_CONTEXT, 0, 287},
    {ID_CONTEXT_LINE_STYLE, "line style", H::MainView, &T::OnContextCommand, R::MarkStyle,
     K::Ribbon, CATEGORY_CONTEXT, 0, 286},
    {ID_CONTEXT_HEIGHT, "height", H::MainView, &T::OnContextCommand, R::OneAddressMark, K::Ribbon,
     CATEGORY_CONTEXT, 0, 338},
    {ID_CONTEXT_WIDTH, "width", H::MainView, &T::OnContextCommand, R::OneAddressMark, K::Ribbon,
     CATEGORY_CONTEXT, 0, 298},
    {ID_CONTEXT_ROTATION, "rotation", H::MainView, &T::OnContextCommand, R::OneAddressMark,
     K::Ribbon, CATEGORY_CONTEXT, 0, 297},
    {ID_CONTEXT_UPDATE_ONLY, "mark update", H::MainView, nullptr, R::OneAddressMark, K::UpdateOnly},
    {ID_CONTEXT_X, "x", H::MainView, nullptr, R::Never, K::Ribbon, CATEGORY_CONTEXT, 0, 32943},
    {ID_CONTEXT_Y, "y", H::MainView, nullptr, R::Never, K::Ribbon, CATEGORY_CONTEXT, 0, 32944},
    {ID_CONTEXT_PREFIX, "prefix", H::MainView, nullptr, R::OneAddressMark, K::Ribbon,
     CATEGORY_CONTEXT, 0, 115},
    {ID_CONTEXT_SUFFIX, "suffix", H::MainView, nullptr, R::OneAddressMark, K::Ribbon,
     CATEGORY_CONTEXT, 0, 120},
    {ID_CONTEXT_SECOND_NUMBER, "second number", H::MainView, &T::OnContextCommand, R::PageNumbers,
     K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_FIRST_NUMBER, "first number", H::MainView, &T::OnContextCommand, R::PageNumbers,
     K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_START_NUMBER, "start number", H::MainView, &T::OnContextCommand, R::SerialNumber,
     K::Ribbon, CATEGORY_CONTEXT},
    {ID_TRANSPARENCY_FIRST, "transparency 0", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 1, "transparency 10", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 2, "transparency 20", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 3, "transparency 30", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 4, "transparency 40", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_DEFAULT, "transparency 50", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 6, "transparency 60", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 7, "transparency 70", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 8, "transparency 80", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 9, "transparency 90", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_LAST, "transparency 100", H::MainView, &T::OnContextCommand,
     R::TransparencyPreset, K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
};

}  // namespace

// Exposes every row, read-only and in declaration order. The span points into a namespace-scope
// array with static storage, so it stays valid for the whole run and never needs copying. Callers
// that walk it see each category's rows in the order they are listed above.
std::span<const CommandRow> CommandTable() {
    return kTable;
}

// Resolves the label to show for a command. It returns the row's label when the row exists and
// that label is not kOwnLabel; otherwise it returns the id itself. So ID_PAGE_TRAY_LAST yields
// IDS_TRAY_4 and ID_ZOOM_MENU_BUTTON yields 480. An id missing from the table falls back to the id
// cast to unsigned. kNoLabel is returned unchanged, so callers must handle it themselves.
unsigned int CommandLabel(int id) {
    const CommandRow* row = FindCommand(id);
    return row != nullptr && row->label != kOwnLabel ? row->label : static_cast<unsigned int>(id);
}

// Scans the table from the start and returns the first row whose id matches, or null when none
// does, so callers must check for null before using the row. The search is linear over every row
// on each call. If an id were listed twice, only its earliest row would ever be found, both here
// and through CommandLabel.
const CommandRow* FindCommand(int id) {
    const auto* row = std::find_if(std::begin(kTable), std::end(kTable),
                                   [id](const CommandRow& r) { return r.id == id; });
    return row != std::end(kTable) ? row : nullptr;
}

}  // namespace shell
