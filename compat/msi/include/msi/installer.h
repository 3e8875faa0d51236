// The installer: installs a package (with transforms), repairs or removes an
// installed product. What is installed is registered under the uninstall key
// "Software\Microsoft\Windows\CurrentVersion\Uninstall\<ProductCode>" of
// HKEY_LOCAL_MACHINE, with the package as installed (transforms applied)
// kept below the common application-data folder for the maintenance. Every
// call either completes or leaves the machine as it found it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "msi/export.h"
#include "win32/base.h"

namespace msi {

struct InstallRequest {
    std::string package;
    // Relative paths are taken from the package's folder.
    std::vector<std::string> transforms;
    // Properties given on the command line; they override the package's.
    std::map<std::string, std::string> properties;
};

enum class Maintenance { Repair, Remove, Cancel };

// The uninstall key of a product code (as the package holds it).
MSICOMPAT_API std::u16string UninstallKeyPath(const std::string& productCode);

// ERROR_SUCCESS, ERROR_SUCCESS_REBOOT_REQUIRED (the package's REBOOT
// property is "Force"), ERROR_INSTALL_PACKAGE_OPEN_FAILED,
// ERROR_INSTALL_PACKAGE_INVALID (no ProductCode), ERROR_INSTALL_TRANSFORM_FAILURE
// or ERROR_INSTALL_FAILURE.
MSICOMPAT_API UINT InstallPackage(const InstallRequest& request);
// ERROR_UNKNOWN_PRODUCT when the product is not installed,
// ERROR_INSTALL_USEREXIT for Cancel, else as InstallPackage.
MSICOMPAT_API UINT MaintainProduct(const std::string& productCode, Maintenance choice);

}  // namespace msi
