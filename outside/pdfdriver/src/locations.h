// Where the driver keeps its files.
#pragma once

#include <string>

namespace PdfDrv::detail {

// The installed settings file of that name, next to this library.
std::string InstalledSettingsPath(const std::string& name);
// The printer's settings, per user (under the application data folder).
std::string PrinterSettingsPath();
// The driver's private folder in the process's private temporary folder,
// made on first use (0700); empty when it cannot be made.
std::string PrivateFolder();
// The converted files kept for later runs, in the user's cache folder,
// made on first use (0700); empty when it cannot be made.
std::string CacheFolder();

}  // namespace PdfDrv::detail
