// The application's command ids, each with one name. The command table
// (commandtable.h) says who answers each, its update rule and how a person
// reaches it.
#pragma once

#include "document/resourceids.h"

namespace commands {

// File, print and help.
inline constexpr int ID_FILE_NEW = 57600;
using ::ID_FILE_OPEN;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT = 57607;
// Only updated, never sent: no element carries it.
inline constexpr int ID_FILE_UPDATE_ONLY = 375;
inline constexpr int ID_PRINTER_PROPERTIES = 32215;
inline constexpr int ID_TRAY_SETTINGS = 32957;
inline constexpr int ID_APP_ABOUT = 57664;

// Imports and the mails of an address list.
inline constexpr int ID_IMPORT_VARIABLE_MAIL = 359;
inline constexpr int ID_IMPORT_ENCLOSURE = 32945;
inline constexpr int ID_IMPORT_ENVELOPE = 1118;
inline constexpr int ID_IMPORT_ADDRESS_LIST = 32947;
inline constexpr int ID_IMPORT_FORM_IMAGE = 32948;
inline constexpr int ID_CREATE_ENVELOPE_IMAGE = 40017;

// The navigation pane's button and window.
inline constexpr int ID_VIEW_NAVIGATION_PANE = 185;

// Zoom: the slider, the menu button, the buttons and the menu's items.
inline constexpr int ID_ZOOM_TEXT = 32217;
inline constexpr int ID_ZOOM_SLIDER = 32218;
inline constexpr int ID_ZOOM_MENU_BUTTON = 32219;
inline constexpr int ID_ZOOM_100 = 32220;
inline constexpr int ID_ZOOM_FIT_WIDTH = 32221;
inline constexpr int ID_ZOOM_FIT_PAGE = 32222;
inline constexpr int ID_ZOOM_MENU_FIRST = 32223;  // 200 %
inline constexpr int ID_ZOOM_MENU_LAST = 32229;   // 25 %
inline constexpr int ID_ZOOM_NEVER = 32231;
// The zoom menu button's menu.
inline constexpr unsigned int IDR_ZOOM_MENU = 346;

// Tools of the main view.
inline constexpr int ID_TOOL_SELECT = 32791;
inline constexpr int ID_TOOL_FIRST = ID_TOOL_SELECT;
inline constexpr int ID_TOOL_ADDRESS_BLOCK = 32792;
inline constexpr int ID_TOOL_LAST = 32794;
inline constexpr int ID_TOOL_GALLERY = 32800;
inline constexpr int ID_TOOL_BUTTON = 32801;
inline constexpr int ID_SELECT_TOOL = 32802;

// Mail navigation.
inline constexpr int ID_MAIL_NUMBER_EDIT = 1121;
inline constexpr int ID_MAIL_COUNT_LABEL = 40043;
inline constexpr int ID_PREVIOUS_MAIL = 40041;
inline constexpr int ID_NEXT_MAIL = 40042;
inline constexpr int ID_SPLIT_BY_PAGE_COUNT = 360;
inline constexpr int ID_RESTART_KEYWORD_SPLIT = 361;
inline constexpr int ID_ROTATE_RIGHT = 362;
inline constexpr int ID_ROTATE_LEFT = 363;

// Envelope edit modes.
inline constexpr int ID_EDIT_FRONT = 1119;
inline constexpr int ID_EDIT_BACK = 1120;
inline constexpr int ID_EDIT_WHOLE_SHEET = 374;

// The frame's page commands.
inline constexpr int ID_ADD_PAGES = 32956;
inline constexpr int ID_ADD_VARIABLE_PAGES = 32981;
inline constexpr int ID_DELETE_PAGES = 32954;
inline constexpr int ID_DELETE_VARIABLE_PAGES = 32982;
inline constexpr int ID_MOVE_PAGES = 32955;

// The page list's own commands: views/pagecommandids.h.

// The layout panel of the start page.
inline constexpr int ID_SPINE_WIDTH_EDIT = 32813;
inline constexpr int ID_LAYOUT_LENGTH_EDIT = 32814;
inline constexpr int ID_MARGIN_GALLERY = 32898;
inline constexpr int ID_MARGIN_TOGGLE = 32942;

// The context category of the selection.
inline constexpr int ID_CONTEXT_FONT_FACE = 32878;
inline constexpr int ID_CONTEXT_FONT_SIZE = 32879;
inline constexpr int ID_CONTEXT_BOLD = 32880;
inline constexpr int ID_CONTEXT_ITALIC = 32881;
inline constexpr int ID_CONTEXT_UNDERLINE = 32882;
inline constexpr int ID_CONTEXT_FILL_COLOUR = 32883;
inline constexpr int ID_CONTEXT_LINE_COLOUR = 32884;
inline constexpr int ID_CONTEXT_TEXT_COLOUR = 32885;
inline constexpr int ID_CONTEXT_VERTICAL = 32886;
inline constexpr int ID_CONTEXT_ALIGNMENT = 32887;
inline constexpr int ID_CONTEXT_LINE_WIDTH = 32890;
inline constexpr int ID_CONTEXT_LINE_STYLE = 32892;
inline constexpr int ID_CONTEXT_HEIGHT = 32893;
inline constexpr int ID_CONTEXT_WIDTH = 32894;
inline constexpr int ID_CONTEXT_ROTATION = 32895;
inline constexpr int ID_CONTEXT_SECOND_NUMBER = 32896;
inline constexpr int ID_CONTEXT_FIRST_NUMBER = 32897;
// Only updated, never sent: no element carries it.
inline constexpr int ID_CONTEXT_UPDATE_ONLY = 32899;
inline constexpr int ID_CONTEXT_X = 32900;
inline constexpr int ID_CONTEXT_Y = 32901;
inline constexpr int ID_CONTEXT_PREFIX = 32938;
inline constexpr int ID_CONTEXT_SUFFIX = 32939;
inline constexpr int ID_CONTEXT_START_NUMBER = 32940;
// Transparency 0 % to 100 % in steps of 10.
inline constexpr int ID_TRANSPARENCY_FIRST = 32237;
inline constexpr int ID_TRANSPARENCY_LAST = 32247;
inline constexpr int ID_TRANSPARENCY_DEFAULT = 32242;  // the button that drops the menu
inline constexpr unsigned int IDR_TRANSPARENCY_MENU = 347;

}  // namespace commands
