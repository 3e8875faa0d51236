// Per-thread initialisation. There are no apartments to enter: the count
// only tells callers whether their initialisation was the first.
#include "com/runtime.h"

namespace {

struct ThreadInit {
    unsigned count = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};
thread_local ThreadInit t_init;

constexpr DWORD kModelMask = COINIT_APARTMENTTHREADED;

}  // namespace

extern "C" {

HRESULT CoInitializeEx(void* reserved, DWORD flags) {
    if (reserved != nullptr) return E_INVALIDARG;
    const DWORD model = flags & kModelMask;
    if (t_init.count == 0) {
        t_init.model = model;
        t_init.count = 1;
        return S_OK;
    }
    if (t_init.model != model) return RPC_E_CHANGED_MODE;
    ++t_init.count;
    return S_FALSE;
}

HRESULT CoInitialize(void* reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (t_init.count > 0) --t_init.count;
}

}  // extern "C"
