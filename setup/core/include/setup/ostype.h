// The code of the running system's version, from a version given to it.
#pragma once

#include "win32/base.h"

namespace setup {

struct OsVersion {
    bool readable = false;
    DWORD major = 0;
    DWORD minor = 0;
    bool workstation = false;
    bool processor64 = false;
};

// 104, 106, 107, 108/109, 110/111, 112/113, 0 for any other version, -1
// when the version could not be read.
int GetOSType(const OsVersion& version);
// This system's version: Linux is none of the versions the table names.
OsVersion RunningOsVersion();
// The OS type that starts processes without asking for elevation.
inline constexpr int kOsTypeNoElevation = 106;

}  // namespace setup
