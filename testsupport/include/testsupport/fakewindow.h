// A window that records every message it receives, for tests of code that
// posts or sends to windows. Create and destroy it on the thread that pumps.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win32/window.h"

namespace testsupport {

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;  // the thread the message was handled on
    bool operator==(const RecordedMessage&) const = default;
};

class FakeWindow final : public win32::WindowHandler {
public:
    explicit FakeWindow(const std::u16string& className = u"TolvaneFakeWindow",
                        const std::u16string& title = {}, HWND parent = nullptr);
    ~FakeWindow() override;
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }

    // What arrived so far, in order; or only the messages of one kind.
    std::vector<RecordedMessage> Messages() const;
    std::vector<RecordedMessage> Messages(UINT message) const;
    void Clear();

    // The result returned for every message (sent messages pass it back).
    void SetResult(LRESULT result);

    // Pumps the calling thread's queue until `count` messages (of one kind)
    // have been recorded; false when the timeout passes first.
    bool PumpUntilReceived(std::size_t count,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool PumpUntilReceived(UINT message, std::size_t count,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));

    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::size_t Count(const UINT* message) const;

    mutable std::mutex m_lock;  // guards the members below
    std::vector<RecordedMessage> m_messages;
    std::map<UINT, std::size_t> m_counts;  // by message, so waits stay cheap
    LRESULT m_result = 0;
    HWND m_hwnd = nullptr;
};

}  // namespace testsupport
