// The page list's commands: its context menu and its keys.
#pragma once

// Trays 0 to 4: 32803 to 32807.
constexpr unsigned int ID_PAGE_TRAY_FIRST = 32803;
constexpr unsigned int ID_PAGE_TRAY_LAST = 32807;
constexpr unsigned int ID_PAGE_MOVE = 32920;
constexpr unsigned int ID_PAGE_DELETE = 32921;
constexpr unsigned int ID_PAGE_ADD = 32922;
constexpr unsigned int ID_VM_PAGE_DELETE = 32923;
constexpr unsigned int ID_VM_PAGE_ADD = 32924;
constexpr unsigned int ID_EDIT_CLEAR = 57632;
constexpr unsigned int ID_EDIT_SELECT_ALL = 57642;
// The context menu of the enclosure pages.
constexpr unsigned int IDR_PAGE_CONTEXT_MENU = 340;
