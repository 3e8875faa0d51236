// The error pairs the invoker posted to a test's error window.
#pragma once

#include <utility>
#include <vector>

#include "asyncbridge/messages.h"
#include "testsupport/fakewindow.h"
#include "win32/window.h"

namespace doc_test {

// The error pairs posted to the window so far, oldest first; the window's
// record emptied.
inline std::vector<std::pair<int, int>> PostedErrors(testsupport::FakeWindow& window) {
    win32::DispatchPending();
    std::vector<std::pair<int, int>> errors;
    for (const auto& message : window.Messages(WM_ZT7_ERROR)) {
        errors.emplace_back(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
    }
    window.Clear();
    return errors;
}

}  // namespace doc_test
