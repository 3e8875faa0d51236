// The run lock between the UI thread's calls and the worker's jobs.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "invoker_fixture.h"
#include "jobwindow.h"

namespace {

using invoker_test::InvokerTest;
using invoker_test::JobWindow;
using invoker_test::kHandle;

// What happened, in order, on any thread.
class Events {
public:
    // Every access holds m_lock, so additions from the test thread and the job's thread land in
    // one order.
    void Add(std::string what) {
        std::lock_guard guard(m_lock);
        m_events.push_back(std::move(what));
    }
    // Returns a copy taken under the lock, so callers compare a stable snapshot.
    std::vector<std::string> Get() {
        std::lock_guard guard(m_lock);
        return m_events;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_events;
};

TEST_F(InvokerTest, ASynchronousCallWaitsForTheRunningJobAndNeverInterleaves) {
    JobWindow window;
    Events events;
    // Holds the fake OpenPackage until it is released, which keeps the job inside the run lock.
    auto gate = fakeplatform::Block("OpenPackage");
    FAKE_ON_CALL(OpenPackage, [&](const WCHAR*, ProgressCallback) {
        events.Add("open returns");
        return kHandle;
    });
    fakeplatform::OnEveryCall([&](const fakeplatform::Call& call) {
        if (call.name == "AddMail") events.Add("add mail");
    });
    m_invoker->ZT7_OpenPackageAsync(u"a.vqd", window.context());
    // From here on, the job is inside OpenPackage.
    ASSERT_TRUE(gate->WaitEntered());

    // Runs AddMail on another thread, so this thread can watch it wait.
    auto call = std::async(std::launch::async, [&] { return m_invoker->ZT7_AddMail(); });
    // No return within 50 ms and no "add mail" event show that the call is waiting for the running
    // job.
    EXPECT_EQ(call.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_TRUE(events.Get().empty());
    gate->Release();
    call.get();
    fakeplatform::OnEveryCall(nullptr);
    // This order shows that the synchronous call reached the platform only after the job's
    // platform call had returned.
    EXPECT_EQ(events.Get(), (std::vector<std::string>{"open returns", "add mail"}));
    ASSERT_TRUE(window.WaitForEnds(1));
}

TEST_F(InvokerTest, AJobPostsWhileTheUiThreadWaitsForTheRunLock) {
    JobWindow window;
    std::promise<void> entered, uiWaiting;
    FAKE_ON_CALL(OpenPackage, [&](const WCHAR*, ProgressCallback progress) {
        entered.set_value();
        // Holds the job until the UI thread is about to wait for the run lock.
        uiWaiting.get_future().wait();
        // The UI thread is blocked on the run lock held here: posting to its
        // window and to its error window must not wait for it.
        progress(50);
        CZT7Invoker::OnSendErrorMessage(7, 1);
        return kHandle;
    });
    FAKE_RESULT(AddMail, true);
    m_invoker->ZT7_OpenPackageAsync(u"a.vqd", window.context());
    entered.get_future().wait();
    std::thread releaser([&] {
        // The 20 ms delay lets the main thread reach AddMail and block on the run lock before the
        // job goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        uiWaiting.set_value();
    });
    m_invoker->ZT7_AddMail();  // waits for the job
    releaser.join();
    ASSERT_TRUE(window.WaitForEnds(1));
    // The one progress message, of 50, and the error pair 7, 1 both got through while the UI
    // thread was blocked.
    EXPECT_EQ(window.Progress().size(), 1u);
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{7, 1}}));
}

TEST_F(InvokerTest, PostingFromTheUiThreadNeverWaitsForTheRunningJob) {
    JobWindow window;
    auto gate = fakeplatform::Block("SavePackage");
    m_invoker->ZT7_SavePackageAsync(u"b.vqd", window.context());
    ASSERT_TRUE(gate->WaitEntered());
    // Posting from the UI thread returns non-zero at once, even though the job holds the run lock.
    EXPECT_NE(CZT7Invoker::OnSendErrorMessage(7, 2), 0);
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{7, 2}}));
    gate->Release();
    ASSERT_TRUE(window.WaitForEnds(1));
}

// The error pair, which jobs write, is taken inside the run lock: after the
// running job has ended.
TEST_F(InvokerTest, TheErrorPairIsTakenInsideTheRunLock) {
    JobWindow window;
    auto gate = fakeplatform::Block("SavePackage");
    FAKE_RESULT(SavePackage, true);
    m_invoker->ZT7_SavePackageAsync(u"b.vqd", window.context());
    ASSERT_TRUE(gate->WaitEntered());
    // ZT7_TakeLastError waits for the run lock, so it cannot return before the job ends.
    auto taken = std::async(std::launch::async, [&] { return m_invoker->ZT7_TakeLastError(); });
    EXPECT_EQ(taken.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // Set while the job is still held, just as the job's own failure would set it.
    fakeplatform::SetError(9, 4);  // as the job writes it
    gate->Release();
    const PLATFORMERROR pair = taken.get();
    EXPECT_EQ(pair.category, 9u);
    EXPECT_EQ(pair.detail, 4u);
    // Taking the pair also clears it.
    EXPECT_EQ(fakeplatform::Error(), (std::pair<unsigned int, unsigned int>{0, 0}));
    ASSERT_TRUE(window.WaitForEnds(1));
}

TEST_F(InvokerTest, CloseTestsTheHandleAfterARunningOpenHasSetIt) {
    JobWindow window;
    auto gate = fakeplatform::Block("OpenPackage");
    FAKE_RESULT(OpenPackage, kHandle);
    FAKE_RESULT(ClosePackage, true);
    m_invoker->ZT7_OpenPackageAsync(u"a.vqd", window.context());
    ASSERT_TRUE(gate->WaitEntered());
    auto close = std::async(std::launch::async, [&] { return m_invoker->ZT7_ClosePackage(); });
    EXPECT_EQ(close.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    gate->Release();
    EXPECT_TRUE(close.get());
    // The close waited for the open job to store kHandle, so it passes that handle instead of
    // finding none.
    invoker_test::ExpectOneCall("ClosePackage", {invoker_test::P(kHandle)});
    ASSERT_TRUE(window.WaitForEnds(1));
}

}  // namespace
