/*
 * A message-only window for tests that records each message OnMessage receives, with its
 * parameters and the receiving thread's id, and answers every one with the result last set. m_lock
 * guards the records and the result in every member. Tests pump messages until a total or
 * per-message count is reached, and Clear starts both counts over.
 */
#include "testsupport/fakewindow.h"

#include <stdexcept>

namespace testsupport {

// Gives this object to the window's creation and throws std::runtime_error with GetLastError's
// code when no window results.
FakeWindow::FakeWindow(const std::u16string& className, const std::u16string& title, HWND parent) {
    m_hwnd = win32::CreateMessageWindow(className.c_str(), title.c_str(), parent, this);
    if (m_hwnd == nullptr) {
        throw std::runtime_error("cannot create a window: error " + std::to_string(GetLastError()));
    }
}

// The window may already be gone, so it is destroyed only while its handle is still a window.
FakeWindow::~FakeWindow() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

std::vector<RecordedMessage> FakeWindow::Messages() const {
    std::lock_guard lock(m_lock);
    return m_messages;
}

std::vector<RecordedMessage> FakeWindow::Messages(UINT message) const {
    std::lock_guard lock(m_lock);
    std::vector<RecordedMessage> result;
    for (const auto& recorded : m_messages) {
        if (recorded.message == message) result.push_back(recorded);
    }
    return result;
}

void FakeWindow::Clear() {
    std::lock_guard lock(m_lock);
    m_messages.clear();
    m_counts.clear();
}

void FakeWindow::SetResult(LRESULT result) {
    std::lock_guard lock(m_lock);
    m_result = result;
}

// A null message counts every record. Otherwise m_counts answers without scanning, and an unseen
// message gives 0.
std::size_t FakeWindow::Count(const UINT* message) const {
    std::lock_guard lock(m_lock);
    if (message == nullptr) return m_messages.size();
    const auto found = m_counts.find(*message);
    return found == m_counts.end() ? 0 : found->second;
}

// Waits on the total since the last Clear, not only on messages that arrive from now on.
bool FakeWindow::PumpUntilReceived(std::size_t count, std::chrono::milliseconds timeout) {
    return win32::PumpUntil([&] { return Count(nullptr) >= count; }, timeout);
}

bool FakeWindow::PumpUntilReceived(UINT message, std::size_t count,
                                   std::chrono::milliseconds timeout) {
    return win32::PumpUntil([&] { return Count(&message) >= count; }, timeout);
}

// Records the message, counts it and reads the reply under one lock, so readers never see a record
// without its count.
LRESULT FakeWindow::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(m_lock);
    m_messages.push_back({message, wParam, lParam, GetCurrentThreadId()});
    ++m_counts[message];
    return m_result;
}

}  // namespace testsupport
