// The one reader and writer of the driver's settings files: the conversion
// settings file ("standard.ps4" and any other a caller loads) and the
// printer's settings stored per user. Both are ini files:
//   [Convert] Program, Timeout, BusyWait
//   [Common]  ViewAuto, PathSaveStyle, SavePath, ReplaceSamename
#pragma once

#include <string>

#include "driver_values.h"

namespace PdfDrv::detail {

// Reads a settings file into values (keys that are missing keep their
// value). 0, or PTLDRV_ERR_SETTINGS_MISSING / _INVALID with values unchanged.
int ReadSettingsFile(const std::string& path, DriverValues& values);

// The printer's common settings: the file at PrinterSettingsPath().
// Reading a missing file leaves common unchanged. 0, or
// PTLDRV_ERR_DRIVER_SETTINGS.
int ReadPrinterSettings(PtlParamCommonSettings& common);
int WritePrinterSettings(const PtlParamCommonSettings& common);

}  // namespace PdfDrv::detail
