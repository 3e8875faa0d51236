/*
 * Records a job's window messages the way the progress dialog does. OnMessage copies each progress
 * and end block under m_lock as soon as it arrives. Test threads get copies of what was seen, pump
 * until enough end messages arrived, or block on m_progressed until enough progress messages were
 * handled.
 */
#include "jobwindow.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "asyncbridge/messagedata.h"

namespace invoker_test {

JobWindow::JobWindow() {
    // Passing this routes the window's messages to OnMessage.
    m_hwnd = win32::CreateMessageWindow(u"TolvaneTestJobWindow", u"", nullptr, this);
    if (m_hwnd == nullptr) throw std::runtime_error("cannot create a window");
    // The context handed to each job carries this window, so its messages come back here.
    m_context.hWnd = m_hwnd;
}

JobWindow::~JobWindow() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

std::vector<ProgressSeen> JobWindow::Progress() const {
    std::lock_guard lock(m_lock);
    return m_progress;
}

std::vector<EndSeen> JobWindow::Ends() const {
    std::lock_guard lock(m_lock);
    return m_ends;
}

bool JobWindow::WaitForEnds(std::size_t count, std::chrono::milliseconds timeout) {
    // Messages reach OnMessage only while this thread pumps, so a plain wait would never see an
    // end.
    return win32::PumpUntil([&] { return Ends().size() >= count; }, timeout);
}

void JobWindow::WaitUntilProgress(std::size_t count) const {
    std::unique_lock lock(m_lock);
    // On timeout it returns silently, and the caller's later assertions report the shortfall.
    m_progressed.wait_for(lock, std::chrono::seconds(10),
                          [&] { return m_progress.size() >= count; });
}

void JobWindow::CancelFrom(std::size_t count) {
    std::lock_guard lock(m_lock);
    m_cancelFrom = count;
}

LRESULT JobWindow::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // The job's type travels in the high 16 bits of wParam.
    const int type = static_cast<int>(wParam >> 16);
    std::lock_guard lock(m_lock);
    if (message == WM_ZT7_PROGRESS) {
        auto* data = reinterpret_cast<CZT7ProgressData*>(lParam);
        // The text is freed with free, and a null text is recorded as empty.
        const std::unique_ptr<WCHAR, decltype(&std::free)> text(data->GetMessageW(), &std::free);
        m_progress.push_back({type, data->GetPersentage(), text ? text.get() : u""});
        if (m_cancelFrom != 0 && m_progress.size() >= m_cancelFrom) data->SetIsCancel(1);
        m_progressed.notify_all();
    } else if (message == WM_ZT7_ENDPROCESS) {
        auto* data = reinterpret_cast<CZT7ProgressEndData*>(lParam);
        // Only these two kinds carry an int, so any other type's data is never read as one.
        const bool carriesInt = type == ZT7_INVOKE_GET_IMPORT_PAGE_COUNT ||
                                type == ZT7_INVOKE_IMPORT_TO_VM_ADD_ENCLOSURE;
        const auto* value = static_cast<const int*>(data->GetData());
        m_ends.push_back(
            {type, data->GetIsSuccess(),
             carriesInt && value != nullptr ? std::optional<int>(*value) : std::nullopt});
    }
    return 0;
}

}  // namespace invoker_test
