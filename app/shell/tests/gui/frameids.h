// The frame's command ids the frame tests give, as the ribbon carries them,
// and the printer list of the printer properties.
#pragma once

namespace framedriver {

constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_PRINTER_PROPERTIES = 32215;
constexpr int ID_TRAY_SETTINGS = 32957;
constexpr int ID_IMPORT_VARIABLE_MAIL = 359;
constexpr int ID_IMPORT_ADDRESS_LIST = 32947;
constexpr int ID_IMPORT_FORM_IMAGE = 32948;
constexpr int ID_ADDRESS_TOOL = 32792;
constexpr int ID_CREATE_ENVELOPE_IMAGE = 40017;
constexpr int ID_ZOOM_100 = 32220;

constexpr int IDC_PRINTER_CHOICE = 1058;

}  // namespace framedriver
