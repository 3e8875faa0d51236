// A window that takes a job's messages as the progress dialog does: it reads
// the progress and end data when a message arrives, since the next message
// replaces them. Shared by the invoker's unit and platform tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "asyncbridge/messages.h"
#include "win32/window.h"

namespace invoker_test {

struct ProgressSeen {
    int type;
    double percentage;
    std::u16string message;
};

struct EndSeen {
    int type;
    int success;
    std::optional<int> value;  // the int the data block holds, for the kinds that carry one
};

class JobWindow final : public win32::WindowHandler {
public:
    JobWindow();
    ~JobWindow() override;
    JobWindow(const JobWindow&) = delete;
    JobWindow& operator=(const JobWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    WORKER_CONTEXT& context() { return m_context; }

    std::vector<ProgressSeen> Progress() const;
    std::vector<EndSeen> Ends() const;
    // Pumps the calling thread until count end messages arrived; false when
    // the time passes first.
    bool WaitForEnds(std::size_t count,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // From another thread: waits (a while at most) until count progress
    // messages were handled.
    void WaitUntilProgress(std::size_t count) const;
    // Sets the cancel flag of the progress data with every progress message
    // from the count-th on (1: the first), as a dialog whose Cancel was
    // pressed; 0 never.
    void CancelFrom(std::size_t count);

    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    mutable std::mutex m_lock;  // guards the members below
    mutable std::condition_variable m_progressed;
    std::vector<ProgressSeen> m_progress;
    std::vector<EndSeen> m_ends;
    std::size_t m_cancelFrom = 0;
    HWND m_hwnd = nullptr;
    WORKER_CONTEXT m_context{};
};

}  // namespace invoker_test
