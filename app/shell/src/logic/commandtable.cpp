#include "fennocshell/commandtable.h"

#include <algorithm>
#include <array>

#include "fennocshell/commands/commandids.h"
#include "views/pagecommandids.h"

namespace shell {

namespace {

using namespace commands;
using H = CommandHandler;
using R = CommandRule;
using K = ReachKind;

constexpr int Id(unsigned int id) {
    return static_cast<int>(id);
}

constexpr CommandRow kTable[] = {
    // The start category.
    {ID_FILE_NEW, "new", H::Frame, R::None, K::Ribbon, CATEGORY_START},
    {ID_FILE_OPEN, "open", H::Frame, R::None, K::Ribbon, CATEGORY_START},
    {ID_FILE_SAVE, "save", H::Frame, R::File, K::Ribbon, CATEGORY_START},
    {ID_FILE_SAVE_AS, "save as", H::Frame, R::File, K::Ribbon, CATEGORY_START},
    {ID_FILE_UPDATE_ONLY, "file update", H::Frame, R::File, K::UpdateOnly},
    {ID_FILE_PRINT, "print", H::Frame, R::File, K::Ribbon, CATEGORY_START},
    {ID_PRINTER_PROPERTIES, "printer settings", H::Frame, R::None, K::Ribbon, CATEGORY_START},
    {ID_TRAY_SETTINGS, "tray settings", H::Frame, R::File, K::Ribbon, CATEGORY_START},
    {ID_VIEW_NAVIGATION_PANE, "navigation pane", H::Frame, R::NavigationPane, K::Ribbon,
     CATEGORY_START},
    {ID_SPINE_WIDTH_EDIT, "spine width", H::Frame, R::Commands, K::Ribbon, CATEGORY_START},
    {ID_LAYOUT_LENGTH_EDIT, "layout length", H::Frame, R::Commands, K::Ribbon, CATEGORY_START},
    {ID_MARGIN_TOGGLE, "no margin", H::Frame, R::MarginToggle, K::Ribbon, CATEGORY_START},
    {ID_MARGIN_GALLERY, "margin", H::Frame, R::MarginGallery, K::Ribbon, CATEGORY_START, 0,
     kNoLabel},
    {ID_APP_ABOUT, "about", H::Application, R::None, K::Ribbon, CATEGORY_START},

    // The document patterns' categories.
    {ID_IMPORT_VARIABLE_MAIL, "import letters", H::Frame, R::None, K::Ribbon,
     CATEGORY_VARIABLE_MAIL},
    {ID_SPLIT_BY_PAGE_COUNT, "split by pages", H::Frame, R::Split, K::Ribbon,
     CATEGORY_VARIABLE_MAIL},
    {ID_RESTART_KEYWORD_SPLIT, "split by keyword", H::Frame, R::Split, K::Ribbon,
     CATEGORY_VARIABLE_MAIL},
    {ID_ADD_VARIABLE_PAGES, "add head or tail pages", H::Frame, R::PageCommand, K::Ribbon,
     CATEGORY_VARIABLE_MAIL},
    {ID_DELETE_VARIABLE_PAGES, "delete head or tail pages", H::Frame, R::PageCommand, K::Ribbon,
     CATEGORY_VARIABLE_MAIL},
    {ID_IMPORT_ENCLOSURE, "import enclosures", H::Frame, R::Import, K::Ribbon,
     CATEGORY_ENVELOPE_PAGES},
    {ID_IMPORT_ENVELOPE, "import envelopes", H::Frame, R::Import, K::Ribbon,
     CATEGORY_ENVELOPE_PAGES},
    {ID_IMPORT_FORM_IMAGE, "import form image", H::Frame, R::Import, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_IMPORT_ADDRESS_LIST, "import address list", H::Frame, R::Import, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_EDIT_FRONT, "front panel", H::Frame, R::AddressArea, K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_EDIT_BACK, "back panel", H::Frame, R::AddressArea, K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_EDIT_WHOLE_SHEET, "whole sheet", H::Frame, R::AddressArea, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_CREATE_ENVELOPE_IMAGE, "envelope images", H::Frame, R::EnvelopeImage, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_TOOL_SELECT, "select tool", H::Frame, R::Commands, K::Ribbon, CATEGORY_ADDRESS_LIST},
    {ID_TOOL_ADDRESS_BLOCK, "address block tool", H::Frame, R::AddressTool, K::Ribbon,
     CATEGORY_ADDRESS_LIST},
    {ID_TOOL_FIRST + 2, "tool 3", H::Frame, R::Never, K::Disabled},
    {ID_TOOL_LAST, "tool 4", H::Frame, R::Never, K::Disabled},
    {ID_TOOL_GALLERY, "tool gallery", H::Frame, R::Never, K::Disabled},
    {ID_TOOL_BUTTON, "tool button", H::Frame, R::Never, K::Disabled},
    {ID_SELECT_TOOL, "select", H::Frame, R::Never, K::Disabled},

    // The mail navigation.
    {ID_PREVIOUS_MAIL, "previous mail", H::Frame, R::None, K::Ribbon, CATEGORY_MAIL_NAVIGATION, 0,
     kNoLabel},
    {ID_MAIL_NUMBER_EDIT, "mail number", H::Frame, R::MailsSplit, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION, 0, kNoLabel},
    {ID_NEXT_MAIL, "next mail", H::Frame, R::None, K::Ribbon, CATEGORY_MAIL_NAVIGATION, 0,
     kNoLabel},
    {ID_ROTATE_RIGHT, "rotate right", H::Frame, R::MailsSplit, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ROTATE_LEFT, "rotate left", H::Frame, R::MailsSplit, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ADD_PAGES, "add pages", H::Frame, R::PageCommand, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_DELETE_PAGES, "delete pages", H::Frame, R::PageCommand, K::Ribbon,
     CATEGORY_MAIL_NAVIGATION},
    {ID_MOVE_PAGES, "move pages", H::Frame, R::PageCommand, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_TEXT, "zoom text", H::Frame, R::ZoomIndicator, K::UpdateOnly},
    {ID_ZOOM_SLIDER, "zoom slider", H::Frame, R::ZoomIndicator, K::StatusBar},
    {ID_ZOOM_MENU_BUTTON, "zoom menu", H::Frame, R::Commands, K::Ribbon, CATEGORY_MAIL_NAVIGATION,
     0, 480},
    {ID_ZOOM_100, "zoom 100", H::Frame, R::Commands, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_FIT_WIDTH, "page width", H::Frame, R::Commands, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_FIT_PAGE, "whole page", H::Frame, R::Commands, K::Ribbon, CATEGORY_MAIL_NAVIGATION},
    {ID_ZOOM_MENU_FIRST, "zoom 200", H::Frame, R::Commands, K::RibbonMenu, CATEGORY_MAIL_NAVIGATION,
     IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 1, "zoom 175", H::Frame, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 2, "zoom 150", H::Frame, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 3, "zoom 125", H::Frame, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 4, "zoom 75", H::Frame, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_FIRST + 5, "zoom 50", H::Frame, R::Commands, K::RibbonMenu,
     CATEGORY_MAIL_NAVIGATION, IDR_ZOOM_MENU},
    {ID_ZOOM_MENU_LAST, "zoom 25", H::Frame, R::Commands, K::RibbonMenu, CATEGORY_MAIL_NAVIGATION,
     IDR_ZOOM_MENU},
    {ID_ZOOM_NEVER, "zoom never", H::Frame, R::Never, K::Disabled},

    // The page list: its context menu and its keys.
    {Id(ID_PAGE_TRAY_FIRST), "tray 0", H::PageList, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 1, "tray 1", H::PageList, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 2, "tray 2", H::PageList, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_TRAY_FIRST) + 3, "tray 3", H::PageList, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    // The tray-4 command is the start category's printer button as well.
    {Id(ID_PAGE_TRAY_LAST), "tray 4", H::PageList, R::Commands, K::Ribbon, CATEGORY_START, 0,
     IDS_TRAY_4},
    {Id(ID_PAGE_MOVE), "move", H::PageList, R::Commands, K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_DELETE), "delete", H::PageList, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_PAGE_ADD), "add", H::PageList, R::Commands, K::ContextMenu, 0, IDR_PAGE_CONTEXT_MENU},
    {Id(ID_VM_PAGE_DELETE), "delete head or tail", H::PageList, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_VM_PAGE_ADD), "add head or tail", H::PageList, R::Commands, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},
    {Id(ID_EDIT_CLEAR), "delete key", H::PageList, R::None, K::Key, 0, 127},
    {Id(ID_EDIT_SELECT_ALL), "select all", H::PageList, R::None, K::ContextMenu, 0,
     IDR_PAGE_CONTEXT_MENU},

    // The context category.
    {ID_CONTEXT_FONT_FACE, "font", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT, 0,
     kNoLabel},
    {ID_CONTEXT_FONT_SIZE, "font size", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT, 0,
     kNoLabel},
    {ID_CONTEXT_BOLD, "bold", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_ITALIC, "italic", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_UNDERLINE, "underline", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_FILL_COLOUR, "fill colour", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_LINE_COLOUR, "line colour", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT,
     0, 482},
    {ID_CONTEXT_TEXT_COLOUR, "text colour", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT},
    {ID_CONTEXT_VERTICAL, "text direction", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT,
     0, 290},
    {ID_CONTEXT_ALIGNMENT, "alignment", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT, 0,
     337},
    {ID_CONTEXT_LINE_WIDTH, "line width", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT, 0,
     287},
    {ID_CONTEXT_LINE_STYLE, "line style", H::MainView, R::MarkStyle, K::Ribbon, CATEGORY_CONTEXT, 0,
     286},
    {ID_CONTEXT_HEIGHT, "height", H::MainView, R::OneAddressMark, K::Ribbon, CATEGORY_CONTEXT, 0,
     338},
    {ID_CONTEXT_WIDTH, "width", H::MainView, R::OneAddressMark, K::Ribbon, CATEGORY_CONTEXT, 0,
     298},
    {ID_CONTEXT_ROTATION, "rotation", H::MainView, R::OneAddressMark, K::Ribbon, CATEGORY_CONTEXT,
     0, 297},
    {ID_CONTEXT_UPDATE_ONLY, "mark update", H::MainView, R::OneAddressMark, K::UpdateOnly},
    {ID_CONTEXT_X, "x", H::MainView, R::Never, K::Ribbon, CATEGORY_CONTEXT, 0, 32943},
    {ID_CONTEXT_Y, "y", H::MainView, R::Never, K::Ribbon, CATEGORY_CONTEXT, 0, 32944},
    {ID_CONTEXT_PREFIX, "prefix", H::MainView, R::OneAddressMark, K::Ribbon, CATEGORY_CONTEXT, 0,
     115},
    {ID_CONTEXT_SUFFIX, "suffix", H::MainView, R::OneAddressMark, K::Ribbon, CATEGORY_CONTEXT, 0,
     120},
    {ID_CONTEXT_SECOND_NUMBER, "second number", H::MainView, R::PageNumbers, K::Ribbon,
     CATEGORY_CONTEXT},
    {ID_CONTEXT_FIRST_NUMBER, "first number", H::MainView, R::PageNumbers, K::Ribbon,
     CATEGORY_CONTEXT},
    {ID_CONTEXT_START_NUMBER, "start number", H::MainView, R::SerialNumber, K::Ribbon,
     CATEGORY_CONTEXT},
    {ID_TRANSPARENCY_FIRST, "transparency 0", H::MainView, R::TransparencyPreset, K::RibbonMenu,
     CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 1, "transparency 10", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 2, "transparency 20", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 3, "transparency 30", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 4, "transparency 40", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_DEFAULT, "transparency 50", H::MainView, R::TransparencyPreset, K::RibbonMenu,
     CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 6, "transparency 60", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 7, "transparency 70", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 8, "transparency 80", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_FIRST + 9, "transparency 90", H::MainView, R::TransparencyPreset,
     K::RibbonMenu, CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
    {ID_TRANSPARENCY_LAST, "transparency 100", H::MainView, R::TransparencyPreset, K::RibbonMenu,
     CATEGORY_CONTEXT, IDR_TRANSPARENCY_MENU},
};

}  // namespace

std::span<const CommandRow> CommandTable() {
    return kTable;
}

unsigned int CommandLabel(int id) {
    const CommandRow* row = FindCommand(id);
    return row != nullptr && row->label != kOwnLabel ? row->label : static_cast<unsigned int>(id);
}

const CommandRow* FindCommand(int id) {
    const auto* row = std::find_if(std::begin(kTable), std::end(kTable),
                                   [id](const CommandRow& r) { return r.id == id; });
    return row != std::end(kTable) ? row : nullptr;
}

}  // namespace shell
