// The installers the setup carries for the runtime and for the PDF driver.
// Each carries its own files as a payload archive (payload/archive.h) and
// installs them into a folder; the runtime installer also writes the marker
// by which the setup finds the runtime installed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "payload/archive.h"

namespace installers {

// The runtime installer: /norestart /LCID <number>. Installs the runtime
// host into the program folder and writes the runtime's registry marker;
// /uninstall removes both (and the marker's keys left empty). Exit status:
// 0, or that of ERROR_INSTALL_FAILURE (msi/exitstatus.h), or of
// ERROR_INVALID_COMMAND_LINE.
int InstallRuntime(const payload::Archive& files, const std::vector<std::string>& args);
// The runtime host's file and the marker's value.
inline constexpr char kRuntimeHostFile[] = "libcompat_clrhost.so";
inline constexpr unsigned kRuntimeRelease = 393295;

// The PDF driver installer: /VERYSILENT /SUPPRESSMSGBOXES /NORESTART
// /DIR=<folder> /LOG=<file>. Installs the conversion library and its
// settings into the folder and writes what it did to the log; with
// /UNINSTALL it removes them from the folder. Exit status: 0;
// setup::kPdfDriverWithoutConverter (setup/pdfdriver_setup.h) when it
// installed but LibreOffice is missing; 1 when it could not install.
int InstallPdfDriver(const payload::Archive& files, const std::vector<std::string>& args,
                     const std::string& searchPath);
inline constexpr char kPdfDriverFile[] = "libpdfdriver.so";
inline constexpr char kPdfDriverSettingsFile[] = "standard.ps4";

// Whether a program of that name is an executable file in a folder of the
// search path (':' between folders).
bool IsOnSearchPath(const std::string& program, const std::string& searchPath);

}  // namespace installers
