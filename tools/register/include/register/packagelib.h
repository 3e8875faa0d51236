// Registration of the package library's COM class in HKEY_LOCAL_MACHINE:
// what the package host reads to start the runtime for it. Written at
// installation, removed at uninstallation.
#pragma once

#include <string>

#include "win32/base.h"

namespace tolvane {

struct PackageLibraryRegistration {
    std::u16string runtimeVersion = u"v4.0.30319";
    std::u16string assembly =
        u"OrvexPackageVqdLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
};

// Writes the registration (replacing an earlier one). A system error code.
LONG RegisterPackageLibrary(const PackageLibraryRegistration& registration = {});
// Removes the registration and the class keys it leaves empty; ERROR_SUCCESS
// when there was none.
LONG UnregisterPackageLibrary();

}  // namespace tolvane
