// Window ids of the document dialogs' controls. The toolkit's window ids end
// below 32767; a control whose resource id is at or above that has the
// window id 10000 lower (32969 is window 22969, 40020 window 30020), in the
// templates and in the code alike.
#pragma once

#include "win32/base.h"

namespace dialogs {

inline constexpr UINT kWindowIdLimit = 32767;
inline constexpr int kWindowIdShift = 10000;

constexpr int WindowId(UINT resourceId) {
    return resourceId < kWindowIdLimit ? static_cast<int>(resourceId)
                                       : static_cast<int>(resourceId) - kWindowIdShift;
}

}  // namespace dialogs
