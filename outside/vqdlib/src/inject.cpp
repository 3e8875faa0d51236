/*
 * Keeps a list of failure points armed for tests, built only when TOLVANE_RELEASE is not defined.
 * The exported calls add an entry naming a point, a result and how many passes to let through.
 * Check, called at each point, counts those passes down, then returns the armed result or stops
 * the process. Each entry fires once and is then removed.
 */
#ifndef TOLVANE_RELEASE

#include "inject.h"

#include <signal.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "vqdlib/inject.h"

namespace vqd::inject {
namespace {

struct Armed {
    std::string point;
    HRESULT code;
    int after;
    bool stop;
};

// Guards the armed points; Check reads s_any first so that an unarmed
// library pays one atomic load per operation.
std::mutex s_mutex;
std::vector<Armed> s_armed;
std::atomic<bool> s_any{false};

void Arm(const char* point, HRESULT code, int after, bool stop) {
    std::lock_guard lock(s_mutex);
    // A null point disarms every entry.
    if (point == nullptr) {
        s_armed.clear();
    } else {
        s_armed.push_back({point, code, after < 0 ? 0 : after, stop});
    }
    s_any = !s_armed.empty();
}

}  // namespace

HRESULT Check(const char* point) {
    if (!s_any.load(std::memory_order_relaxed)) return S_OK;
    bool stop = false;
    HRESULT code = S_OK;
    {
        std::lock_guard lock(s_mutex);
        for (auto it = s_armed.begin(); it != s_armed.end(); ++it) {
            if (it->point != point) continue;
            // after counts the checks that are let through: with after 2, the first two checks
            // pass and the third fires.
            if (it->after-- > 0) continue;
            stop = it->stop;
            code = it->code;
            s_armed.erase(it);
            break;
        }
        s_any = !s_armed.empty();
    }
    // The stop is raised after the mutex is released, so other threads can still run their checks
    // while this one is stopped.
    if (stop) ::raise(SIGSTOP);
    return code;
}

}  // namespace vqd::inject

extern "C" {
VQDLIB_API void VqdLibInjectFailure(const char* operation, HRESULT code, int after) {
    vqd::inject::Arm(operation, code, after, false);
}
VQDLIB_API void VqdLibInjectStop(const char* operation, int after) {
    // A null operation here does nothing, whereas VqdLibInjectFailure disarms everything on null.
    if (operation != nullptr) vqd::inject::Arm(operation, S_OK, after, true);
}
}

#endif
