// The test seam of failure injection (see vqdlib/inject.h); nothing in
// release builds.
#pragma once

#include "com/guid.h"

namespace vqd::inject {

#ifdef TOLVANE_RELEASE
inline HRESULT Check(const char*) {
    return S_OK;
}
#else
// S_OK, or the code armed for this point (the process may stop here).
HRESULT Check(const char* point);
#endif

}  // namespace vqd::inject
