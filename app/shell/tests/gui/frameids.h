// The frame's command ids the frame tests give, and the printer list of the
// printer properties.
#pragma once

#include "fennocshell/commands/commandids.h"

namespace framedriver {

using commands::ID_CREATE_ENVELOPE_IMAGE;
using commands::ID_FILE_OPEN;
using commands::ID_FILE_PRINT;
using commands::ID_FILE_SAVE_AS;
using commands::ID_IMPORT_ADDRESS_LIST;
using commands::ID_IMPORT_FORM_IMAGE;
using commands::ID_IMPORT_VARIABLE_MAIL;
using commands::ID_PRINTER_PROPERTIES;
using commands::ID_TOOL_ADDRESS_BLOCK;
using commands::ID_TRAY_SETTINGS;
using commands::ID_ZOOM_100;

constexpr int IDC_PRINTER_CHOICE = 1058;

}  // namespace framedriver
