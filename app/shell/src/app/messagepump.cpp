/*
 * Hooks the UI thread's message queue so that each wake schedules win32::DispatchPending on the wx
 * loop through CallAfter.
 */
#include "app/messagepump.h"

#include <wx/app.h>

#include "win32/window.h"

namespace shell {

namespace {

void DispatchLater() {
    if (wxTheApp != nullptr) wxTheApp->CallAfter([] { win32::DispatchPending(); });
}

}  // namespace

void MessagePump::Start() {
    if (m_started) return;
    m_thread = GetCurrentThreadId();
    m_started = win32::SetMessageWakeHook(m_thread, &DispatchLater) != FALSE;
    // Messages queued before the hook was set still get dispatched.
    DispatchLater();
}

void MessagePump::Stop() {
    if (!m_started) return;
    win32::SetMessageWakeHook(m_thread, {});
    m_started = false;
}

}  // namespace shell
