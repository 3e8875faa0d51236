/*
 * Runs a progress task synchronously on the test thread, then waits on a hidden message window for
 * the job's end message. Run resets the end state and calls the task with the window and its
 * parameter. It then pumps messages until OnMessage records the outcome and data, or until the
 * timeout passes.
 */
#include "docfakes.h"

#include <chrono>
#include <stdexcept>

#include "asyncbridge/messagedata.h"

namespace doc_test {

FakeProgressRunner::FakeProgressRunner() {
    m_hwnd = win32::CreateMessageWindow(u"TolvaneTestProgress", u"", nullptr, this);
    if (m_hwnd == nullptr) throw std::runtime_error("cannot create a window");
}

FakeProgressRunner::~FakeProgressRunner() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

bool FakeProgressRunner::Run(PROGRESSTASK task, void* param, bool, bool, void** resultData) {
    ++runs;
    if (onRun) onRun();
    // Cleared here so an end message from a previous run cannot end this wait.
    m_ended = false;
    m_success = false;
    task(WORKER_CONTEXT{m_hwnd, param});
    hung = !win32::PumpUntil([&] { return m_ended; }, timeout);
    if (m_success && resultData != nullptr) *resultData = m_data;
    return m_success;
}

LRESULT FakeProgressRunner::OnMessage(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_ZT7_ENDPROCESS) {
        auto* data = reinterpret_cast<CZT7ProgressEndData*>(lParam);
        m_success = data->GetIsSuccess() != 0;
        m_data = data->GetData();
        m_ended = true;
    }
    return 0;
}

}  // namespace doc_test
