#include "base/errorstate.h"

#include "piececore/caughterror.h"
#include "piececore/errors.h"

namespace piececore {

// Plain statics: every caller runs under the invoker's run lock; the
// application reads the pair only after the job concerned has ended.
namespace {
PLATFORMERROR g_error{};
int g_cancel = 0;
}  // namespace

void SetLastPlatformError(std::uint32_t category, std::uint32_t detail) {
    g_error = {category, detail};
}

void SetCancelFlag() {
    g_cancel = 1;
}

void SetLastSystemError() {
    SetLastPlatformError(ERRCAT_SYSTEM, GetLastError());
}

}  // namespace piececore

using namespace piececore;

extern "C" {

void GetLastZT7Error(unsigned int* category, unsigned int* detail) {
    if (category != nullptr) *category = g_error.category;
    g_error.category = 0;
    if (detail != nullptr) *detail = g_error.detail;
    g_error.detail = 0;
}

PLATFORMERROR GetLastZT7ErrorStrct() {
    const PLATFORMERROR pair = g_error;
    g_error = {};
    return pair;
}

void SetLastZT7Error(unsigned int category, unsigned int detail) {
    SetLastPlatformError(category, detail);
}

int GetCancelFlag() {
    const int flag = g_cancel;
    g_cancel = 0;
    return flag;
}

}  // extern "C"
