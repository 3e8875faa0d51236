#include "fennocshell/messagewake.h"

#include <wx/app.h>

#include <atomic>
#include <memory>

#include "win32/window.h"

namespace shell {

namespace {

// One dispatch queued at a time: the hook runs for every message, the
// dispatch takes all that are queued. Cleared before dispatching, so a
// message queued meanwhile queues the next one.
struct WakeState {
    std::atomic<bool> queued{false};
};

void Dispatch(const std::shared_ptr<WakeState>& state) {
    state->queued = false;
    win32::DispatchPending();
}

}  // namespace

bool InstallMessageWake() {
    auto state = std::make_shared<WakeState>();
    return win32::SetMessageWakeHook(GetCurrentThreadId(), [state] {
               if (state->queued.exchange(true)) return;
               wxAppConsole* app = wxAppConsole::GetInstance();
               if (app == nullptr) {
                   state->queued = false;
                   return;
               }
               app->CallAfter([state] { Dispatch(state); });
           }) != FALSE;
}

void RemoveMessageWake() {
    win32::SetMessageWakeHook(GetCurrentThreadId(), {});
}

}  // namespace shell
