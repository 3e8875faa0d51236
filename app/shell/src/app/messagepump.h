// Messages that the invoker's worker posts to the UI thread's windows are
// dispatched by the wx main loop (modal loops included): the queue's wake
// hook asks the application to dispatch them on its next turn.
#pragma once

#include "win32/base.h"

namespace shell {

class MessagePump {
public:
    MessagePump() = default;
    ~MessagePump() { Stop(); }
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    // Hooks the calling thread's queue; what is queued already is
    // dispatched on the loop's next turn.
    void Start();
    // Unhooks; queued messages stay queued.
    void Stop();

private:
    DWORD m_thread = 0;
    bool m_started = false;
};

}  // namespace shell
