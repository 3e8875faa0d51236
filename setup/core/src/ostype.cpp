#include "setup/ostype.h"

namespace setup {

int GetOSType(const OsVersion& version) {
    if (!version.readable) return -1;
    if (version.major == 5) {
        if (version.minor == 0) return 104;
        if (version.minor == 1) return 106;
        if (version.minor == 2) return version.workstation && version.processor64 ? 107 : 0;
        return 0;
    }
    // 6.0, 6.1 and 6.2: 108, 110 and 112 on a workstation, one more on a 64-bit processor.
    if (version.major != 6 || version.minor > 2 || !version.workstation) return 0;
    return static_cast<int>(108 + 2 * version.minor) + (version.processor64 ? 1 : 0);
}

OsVersion RunningOsVersion() {
    return {true, 0, 0, true, sizeof(void*) == 8};
}

}  // namespace setup
