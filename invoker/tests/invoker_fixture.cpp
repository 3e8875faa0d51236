/*
 * Gives each invoker test a freshly reset fake platform and an invoker initialised with the
 * fixture's error window, and undoes both afterwards. Helpers hold a package, collect the error
 * messages posted to the window, and match a single recorded platform call.
 */
#include "invoker_fixture.h"

#include "win32/window.h"

namespace invoker_test {

void InvokerTest::SetUp() {
    fakeplatform::Reset();
    CZT7Invoker::InitializeInvoker(m_errors.hwnd());
    m_invoker = CZT7Invoker::GetInstanse();
    ASSERT_NE(m_invoker, nullptr);
}

void InvokerTest::TearDown() {
    // Resetting before FinalizeInvoker opens any gate a test left shut, so a held call can finish.
    // The second Reset drops the calls Finalize made.
    fakeplatform::Reset();
    CZT7Invoker::FinalizeInvoker();
    // The handle outlives FinalizeInvoker, so it is cleared here for the next test.
    CZT7Invoker::m_errorHandleUi = nullptr;
    fakeplatform::Reset();
}

void InvokerTest::HoldPackage() {
    FAKE_RESULT(CreatePackage, kHandle);
    m_invoker->ZT7_CreatePackage();
    // Also forgets the forced result, so CreatePackage returns zero again.
    fakeplatform::Reset();
}

std::vector<std::pair<int, int>> InvokerTest::PostedErrors() {
    // Posted messages must be dispatched before the fake window has them. Clearing means the next
    // call sees only new ones.
    win32::DispatchPending();
    std::vector<std::pair<int, int>> errors;
    for (const auto& message : m_errors.Messages(WM_ZT7_ERROR)) {
        errors.emplace_back(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
    }
    m_errors.Clear();
    return errors;
}

fakeplatform::Value N(long long value) {
    return value;
}
fakeplatform::Value D(double value) {
    return value;
}
fakeplatform::Value P(const void* pointer) {
    return pointer;
}
fakeplatform::Value T(const char16_t* text) {
    return std::u16string(text);
}

void ExpectOneCall(const char* name, const std::vector<fakeplatform::Value>& expected) {
    const std::vector<fakeplatform::Call> calls = fakeplatform::CallsOf(name);
    ASSERT_EQ(calls.size(), 1u) << name << " was called " << calls.size() << " times";
    const std::vector<fakeplatform::Value>& args = calls.front().args;
    ASSERT_EQ(args.size(), expected.size()) << name;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // kAny is monostate, which is also what an unrecorded argument becomes.
        if (expected[i] == kAny) continue;
        EXPECT_EQ(args[i], expected[i]) << name << " argument " << i;
    }
}

}  // namespace invoker_test
