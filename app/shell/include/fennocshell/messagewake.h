// The invoker's window messages reach the main thread's windows through the
// toolkit's event loop: a message queued for the main thread, from any
// thread, wakes the loop (modal loops included), which then dispatches what
// is queued. The application installs it at start and removes it before the
// toolkit ends.
#pragma once

namespace shell {

// Installs the wake hook for the calling (main) thread; false when the
// thread has no message queue.
bool InstallMessageWake();
// Removes it; messages still queued wait for the next dispatch.
void RemoveMessageWake();

// Installs the wake hook for its lifetime.
class MessageWakeScope {
public:
    MessageWakeScope() { InstallMessageWake(); }
    ~MessageWakeScope() { RemoveMessageWake(); }
    MessageWakeScope(const MessageWakeScope&) = delete;
    MessageWakeScope& operator=(const MessageWakeScope&) = delete;
};

}  // namespace shell
