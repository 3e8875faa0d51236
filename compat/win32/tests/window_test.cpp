/*
 * Tests the window and message emulation. It covers handle issuing and checking, top-level window
 * search, the rules on which calls need the owner thread, posted and sent delivery, PeekMessage
 * filters, the GetMessage loop with WM_QUIT, the wake hook that lets an outside loop sleep until
 * work arrives, and timers. FakeWindow records each message it receives together with the
 * receiving thread. WakeRecorder captures hook calls so a test can wait until a message is queued.
 * Windows belong to the thread that creates them, and nothing is delivered until that thread pumps
 * or dispatches.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "testsupport/fakewindow.h"
#include "win32/window.h"

namespace {

using namespace std::chrono_literals;
using testsupport::FakeWindow;

constexpr UINT WM_TEST = WM_USER + 11;
// Waits that expect nothing to happen use short fixed times such as 100ms instead.
constexpr auto kLong = 10s;  // for what must happen; never reached when it does

// Counts wake-hook calls and the threads they came from.
class WakeRecorder {
public:
    // Records GetCurrentThreadId so a test can tell which thread queued the work that caused the
    // wake.
    std::function<void()> Hook() {
        return [this] {
            std::lock_guard lock(m_lock);
            m_threads.push_back(GetCurrentThreadId());
            m_changed.notify_all();
        };
    }
    // Counts are cumulative, so a test's third wait asks for 3. The result is false if fewer calls
    // than that have arrived within kLong.
    bool WaitFor(std::size_t calls) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kLong, [&] { return m_threads.size() >= calls; });
    }
    std::vector<DWORD> Threads() {
        std::lock_guard lock(m_lock);
        return m_threads;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<DWORD> m_threads;
};

// Installs a hook on the calling thread for one test.
class ScopedWakeHook {
public:
    explicit ScopedWakeHook(std::function<void()> hook) {
        EXPECT_TRUE(win32::SetMessageWakeHook(GetCurrentThreadId(), std::move(hook)));
    }
    // Setting an empty function removes the hook, so later tests on this thread start without one.
    ~ScopedWakeHook() { win32::SetMessageWakeHook(GetCurrentThreadId(), {}); }
};

TEST(Window, HandlesOfDestroyedWindowsAreNeverReused) {
    std::set<HWND> seen;
    for (int i = 0; i < 100; ++i) {
        HWND hwnd = win32::CreateMessageWindow(u"ReuseClass", u"", nullptr, &DefWindowProcW);
        ASSERT_NE(hwnd, nullptr);
        // insert().second is false for a repeat, so any handle issued twice across 100
        // create/destroy rounds fails here.
        EXPECT_TRUE(seen.insert(hwnd).second);
        EXPECT_TRUE(DestroyWindow(hwnd));
    }
    for (HWND gone : seen) EXPECT_FALSE(IsWindow(gone));

    struct Case {
        const char* name;
        HWND hwnd;
    };
    const Case cases[] = {
        {"destroyed", *seen.begin()},
        {"never issued", reinterpret_cast<HWND>(std::uintptr_t{12345})},
        {"null", nullptr},
    };
    // Each bad handle must fail every call. A post sets ERROR_INVALID_WINDOW_HANDLE, a send
    // returns 0, and SetTimer returns 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_FALSE(PostMessageW(c.hwnd, WM_TEST, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_EQ(SendMessageW(c.hwnd, WM_TEST, 0, 0), 0);
        EXPECT_FALSE(SetWindowTextW(c.hwnd, u"x"));
        EXPECT_FALSE(DestroyWindow(c.hwnd));
        EXPECT_EQ(SetTimer(c.hwnd, 1, 10, nullptr), 0u);
    }
}

TEST(Window, FindWindowSearchesTopLevelWindowsByClassAndTitle) {
    FakeWindow main(u"FennocMainClass", u"Untitled - Fennoc");
    FakeWindow printing(u"ConverterClass", u"印刷中");
    // The child shares its title with a top-level window, which shows that a title-only search
    // skips children.
    FakeWindow child(u"ChildClass", u"印刷中", main.hwnd());
    EXPECT_EQ(GetParent(child.hwnd()), main.hwnd());
    EXPECT_EQ(GetParent(main.hwnd()), nullptr);

    struct Case {
        const char16_t* className;
        const char16_t* title;
        HWND want;
    };
    // Class names compare without case, and a null class or title matches any. When both are
    // given, both must match, and a child's class is not found at all.
    const Case cases[] = {
        {u"FennocMainClass", nullptr, main.hwnd()},
        {u"fennocmainCLASS", nullptr, main.hwnd()},
        {nullptr, u"印刷中", printing.hwnd()},
        {u"ConverterClass", u"印刷中", printing.hwnd()},
        {u"ConverterClass", u"Untitled - Fennoc", nullptr},
        {u"ChildClass", nullptr, nullptr},
        {u"NoSuchClass", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.className ? "class" : "any class") << ", "
                                        << (c.title ? "title" : "any title"));
        EXPECT_EQ(FindWindowW(c.className, c.title), c.want);
    }

    // A rename takes effect for later searches, and title matching ignores case just as class
    // matching does.
    ASSERT_TRUE(SetWindowTextW(printing.hwnd(), u"Converted"));
    EXPECT_EQ(FindWindowW(nullptr, u"印刷中"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"converted"), printing.hwnd());

    WCHAR small[4];
    // The length excludes the terminator. A four-unit buffer takes three units plus the
    // terminator, and the return value is the number of units copied.
    EXPECT_EQ(GetWindowTextLengthW(printing.hwnd()), 9);
    EXPECT_EQ(GetWindowTextW(printing.hwnd(), small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"Con");
}

// Every call on a window refuses a handle that names none; those that only
// the owner may make refuse other threads; the rest serve them.
TEST(Window, CallsOnAWindowRefuseAGoneHandleAndTheOwnersCallsOtherThreads) {
    struct Case {
        const char* name;
        bool ownerOnly;
        // For a top-level window GetParent returns null, so success there means null with the last
        // error still at 0.
        bool (*call)(HWND);  // whether the call succeeded
    };
    const Case cases[] = {
        {"GetParent", false, [](HWND h) { return GetParent(h) != nullptr || GetLastError() == 0; }},
        {"SetWindowTextW", false, [](HWND h) { return SetWindowTextW(h, u"t") != FALSE; }},
        {"GetWindowTextW", false,
         [](HWND h) {
             WCHAR text[4];
             return GetWindowTextW(h, text, 4) > 0;
         }},
        {"GetWindowTextLengthW", false, [](HWND h) { return GetWindowTextLengthW(h) > 0; }},
        {"PostMessageW", false, [](HWND h) { return PostMessageW(h, WM_TEST, 0, 0) != FALSE; }},
        {"DispatchMessageW", true,
         [](HWND h) {
             const MSG msg{h, WM_TEST, 0, 0, 0, {}};
             // The window procedure below answers WM_TEST with 7, so this is true only if the
             // procedure actually ran.
             return DispatchMessageW(&msg) == 7;
         }},
        {"SetTimer", true, [](HWND h) { return SetTimer(h, 5, 1000, nullptr) != 0; }},
        {"DestroyWindow", true, [](HWND h) { return DestroyWindow(h) != FALSE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = win32::CreateMessageWindow(u"LookUpClass", u"title", nullptr,
                                               [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
                                                   return message == WM_TEST ? 7 : 0;
                                               });
        ASSERT_NE(hwnd, nullptr);
        // From another thread, calls not marked owner-only must succeed and leave the last error
        // at 0. Owner-only calls must fail with ERROR_ACCESS_DENIED.
        std::thread([&] {
            SetLastError(0);
            const bool done = c.call(hwnd);
            EXPECT_EQ(done, !c.ownerOnly);
            EXPECT_EQ(GetLastError(), c.ownerOnly ? ERROR_ACCESS_DENIED : 0u);
        }).join();
        // The window still exists even in the DestroyWindow case, because the other thread was
        // refused, so the owner's destroy must succeed.
        ASSERT_TRUE(DestroyWindow(hwnd));
        SetLastError(0);
        // Once the window is destroyed, every call fails with ERROR_INVALID_WINDOW_HANDLE,
        // owner-only or not.
        EXPECT_FALSE(c.call(hwnd));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    }
}

TEST(Window, DestroyingAParentDestroysItsChildrenAndOnlyTheOwnerMayDestroy) {
    FakeWindow parent(u"ParentClass");
    FakeWindow child(u"ChildClass", u"", parent.hwnd());

    std::thread([&] {
        EXPECT_FALSE(DestroyWindow(parent.hwnd()));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // Creating a child under another thread's window is refused in the same way as destroying
        // it.
        EXPECT_EQ(win32::CreateMessageWindow(u"C", u"", parent.hwnd(), &DefWindowProcW), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }).join();
    EXPECT_TRUE(IsWindow(parent.hwnd()));

    ASSERT_TRUE(DestroyWindow(parent.hwnd()));
    EXPECT_FALSE(IsWindow(parent.hwnd()));
    EXPECT_FALSE(IsWindow(child.hwnd()));
    // Parent and child each get exactly one WM_DESTROY, so the cascade does not deliver it twice.
    EXPECT_EQ(parent.Messages(WM_DESTROY).size(), 1u);
    EXPECT_EQ(child.Messages(WM_DESTROY).size(), 1u);
}

TEST(Messages, ArriveOnTheOwnerThreadInPostingOrder) {
    FakeWindow window;
    constexpr int kCount = 1000;
    DWORD poster = 0;
    // The poster is joined before any pumping, which shows that posting only queues; delivery
    // waits for the owner.
    std::thread([&] {
        poster = GetCurrentThreadId();
        for (int i = 0; i < kCount; ++i) {
            ASSERT_TRUE(PostMessageW(window.hwnd(), WM_TEST, i, -i));
        }
    }).join();
    ASSERT_TRUE(window.PumpUntilReceived(kCount));

    const auto received = window.Messages();
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
    // lParam carries -i so the sign survives the trip. The recorded thread must be the owner's,
    // not the poster's.
    for (int i = 0; i < kCount; ++i) {
        const testsupport::RecordedMessage want{WM_TEST, static_cast<WPARAM>(i), -i,
                                                GetCurrentThreadId()};
        ASSERT_EQ(received[i], want) << "message " << i;
    }
    EXPECT_NE(poster, GetCurrentThreadId());
}

// A window that posts to itself whenever it handles a message.
class Reposter : public win32::WindowHandler {
public:
    int handled = 0;
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM, LPARAM) override {
        if (message == WM_TEST) {
            ++handled;
            PostMessageW(hwnd, WM_TEST, 0, 0);
        }
        return 0;
    }
};

TEST(Messages, PostingNeverDispatchesAndEachDispatchTakesOnlyWhatWasQueued) {
    Reposter reposter;
    HWND hwnd = win32::CreateMessageWindow(u"ReposterClass", u"", nullptr, &reposter);
    ASSERT_NE(hwnd, nullptr);

    ASSERT_TRUE(PostMessageW(hwnd, WM_TEST, 0, 0));
    EXPECT_EQ(reposter.handled, 0);
    // The message the handler posts waits for the next round, so a window
    // that always reposts cannot hold the loop.
    EXPECT_EQ(win32::DispatchPending(), 1u);
    // The message the handler posts in the first round is the only one taken in the second round.
    EXPECT_EQ(reposter.handled, 1);
    EXPECT_EQ(win32::DispatchPending(), 1u);
    EXPECT_EQ(reposter.handled, 2);
    DestroyWindow(hwnd);
    // The repost from the second round was queued for a window that has since been destroyed, so
    // it is dropped and nothing is left.
    EXPECT_EQ(win32::DispatchPending(), 0u);
}

TEST(Messages, ADestroyedWindowFailsPostsAndItsQueuedMessagesAreDropped) {
    auto doomed = std::make_unique<FakeWindow>();
    FakeWindow other;
    HWND hwnd = doomed->hwnd();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PostMessageW(hwnd, WM_TEST, i, 0));
    // A timer is added to the three posts so the destroy has to drop both kinds of pending work.
    ASSERT_TRUE(SetTimer(hwnd, 1, USER_TIMER_MINIMUM, nullptr));
    ASSERT_TRUE(DestroyWindow(hwnd));

    SetLastError(0);
    EXPECT_FALSE(PostMessageW(hwnd, WM_TEST, 9, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // PumpMessages returns how many messages it dispatched; 0 shows that neither the posts nor the
    // timer outlived the window.
    EXPECT_EQ(win32::PumpMessages(100ms), 0u);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    const std::vector<testsupport::RecordedMessage> onlyDestroy{
        {WM_DESTROY, 0, 0, GetCurrentThreadId()}};
    EXPECT_EQ(doomed->Messages(), onlyDestroy);
    // The surviving window must not receive the dropped messages.
    EXPECT_TRUE(other.Messages().empty());
}

TEST(Messages, ManyThreadsPostingWhileOthersCreateAndDestroyWindows) {
    FakeWindow window;
    constexpr int kPosters = 8;
    constexpr int kEach = 2000;
    constexpr int kChurners = 2;
    std::atomic<bool> stop{false};
    std::vector<std::vector<HWND>> churned(kChurners);
    std::vector<std::thread> threads;
    for (int c = 0; c < kChurners; ++c) {
        threads.emplace_back([&, c] {
            // Churners create, post to, dispatch and destroy their own windows in a loop. This
            // exercises handle issuing and queue removal while the posters run.
            while (!stop) {
                FakeWindow own(u"ChurnClass");
                PostMessageW(own.hwnd(), WM_TEST, 0, 0);
                win32::DispatchPending();
                churned[c].push_back(own.hwnd());
            }
        });
    }
    for (int p = 0; p < kPosters; ++p) {
        threads.emplace_back([&, p] {
            // wParam names the poster and lParam counts up, so each poster's order can be checked
            // after the streams merge.
            for (int i = 0; i < kEach; ++i) ASSERT_TRUE(PostMessageW(window.hwnd(), WM_TEST, p, i));
        });
    }
    // Pumps on the test thread, which owns window, until every WM_TEST has arrived. stop is set
    // only afterwards, so churning runs the whole time.
    const bool all = window.PumpUntilReceived(WM_TEST, std::size_t{kPosters} * kEach);
    stop = true;
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(all);

    std::vector<LPARAM> next(kPosters, 0);
    // Different posters may interleave, but each poster's messages must arrive in the order sent;
    // next holds the lParam expected from each poster.
    for (const auto& m : window.Messages(WM_TEST)) {
        ASSERT_LT(m.wParam, static_cast<WPARAM>(kPosters));
        ASSERT_EQ(m.lParam, next[m.wParam]++) << "poster " << m.wParam;
    }
    std::set<HWND> handles;
    std::size_t total = 0;
    for (const auto& list : churned) {
        handles.insert(list.begin(), list.end());
        total += list.size();
    }
    // No handle repeats across both churners, even with windows freed and created concurrently.
    EXPECT_EQ(handles.size(), total);
}

TEST(Messages, SendMessageRunsOnTheOwnerThreadAndReturnsItsResult) {
    FakeWindow window;
    window.SetResult(42);
    EXPECT_EQ(SendMessageW(window.hwnd(), WM_TEST, 1, 2), 42);  // same thread: at once
    ASSERT_EQ(window.Messages().size(), 1u);

    std::atomic<LRESULT> result{0};
    // A send from another thread blocks until the owner pumps. The handler runs on the owner's
    // thread, and the sender receives its result.
    std::thread sender([&] { result = SendMessageW(window.hwnd(), WM_TEST, 3, 4); });
    ASSERT_TRUE(window.PumpUntilReceived(2));
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(window.Messages()[1].thread, GetCurrentThreadId());
}

// Answers a message by sending one to another window, plus one.
class Forwarder : public win32::WindowHandler {
public:
    HWND to = nullptr;
    bool answered = false;
    LRESULT OnMessage(HWND, UINT message, WPARAM, LPARAM) override {
        if (message != WM_TEST) return 0;
        const LRESULT result = SendMessageW(to, WM_TEST, 0, 0) + 1;
        answered = true;
        return result;
    }
};

TEST(Messages, ASenderHandlesMessagesSentToItWhileItWaits) {
    Forwarder forwarder;
    HWND front = win32::CreateMessageWindow(u"ForwarderClass", u"", nullptr, &forwarder);
    ASSERT_NE(front, nullptr);
    std::atomic<LRESULT> result{0};
    std::thread other([&] {
        FakeWindow back;
        back.SetResult(10);
        forwarder.to = back.hwnd();
        // This thread now waits on the test thread, whose handler sends to back, owned here. The
        // wait must serve that send or both threads block. The result is back's 10 plus 1.
        result = SendMessageW(front, WM_TEST, 0, 0);
    });
    EXPECT_TRUE(win32::PumpUntil([&] { return forwarder.answered; }, kLong));
    other.join();
    EXPECT_EQ(result, 11);
    DestroyWindow(front);
}

TEST(Messages, AWaitingSenderIsReleasedWhenTheWindowOrItsThreadGoes) {
    WakeRecorder wakes;
    ScopedWakeHook hook(wakes.Hook());
    FakeWindow window;
    std::atomic<LRESULT> result{-1};
    std::thread sender([&] { result = SendMessageW(window.hwnd(), WM_TEST, 0, 0); });
    ASSERT_TRUE(wakes.WaitFor(1));  // queued, not yet handled
    // Destroying the window while the send is still queued releases the sender with 0, and the
    // handler never sees WM_TEST.
    DestroyWindow(window.hwnd());
    sender.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(window.Messages(WM_TEST).empty());

    // A thread that ends takes its windows with it.
    HWND orphan = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    bool sent = false;
    // The owner creates a window and installs a hook that notes the incoming send. It then ends
    // without pumping, so only the thread's end can release that send.
    std::thread owner([&] {
        // The lock is held through creation and hook installation and released only in the wait
        // below. The main thread therefore sees orphan only once the hook is in place.
        std::unique_lock guard(lock);
        orphan = win32::CreateMessageWindow(u"OrphanClass", u"", nullptr, &DefWindowProcW);
        win32::SetMessageWakeHook(GetCurrentThreadId(), [&] {
            std::lock_guard inner(lock);
            sent = true;
            changed.notify_all();
        });
        changed.notify_all();
        changed.wait(guard, [&] { return sent; });
        win32::SetMessageWakeHook(GetCurrentThreadId(), {});
    });
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return orphan != nullptr; });
    }
    result = -1;
    // This send can return only after owner has ended, because owner never pumps.
    std::thread([&] { result = SendMessageW(orphan, WM_TEST, 0, 0); }).join();
    owner.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_FALSE(PostMessageW(orphan, WM_TEST, 0, 0));
}

TEST(Messages, PeekMessageFiltersAndKeepsWhatItDoesNotRemove) {
    FakeWindow first;
    FakeWindow second;
    PostMessageW(first.hwnd(), WM_USER + 1, 0, 0);
    PostMessageW(first.hwnd(), WM_USER + 2, 0, 0);
    PostMessageW(second.hwnd(), WM_USER + 3, 0, 0);

    MSG msg{};
    // PM_NOREMOVE returns the oldest message and leaves it queued, which is why the last remove
    // takes it.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // A range picks the first match in queue order; WM_USER + 1 falls outside it and stays queued.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageW(&msg, second.hwnd(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    EXPECT_EQ(msg.hwnd, second.hwnd());
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    HWND gone = win32::CreateMessageWindow(u"GoneClass", u"", nullptr, &DefWindowProcW);
    DestroyWindow(gone);
    SetLastError(0);
    // Filtering by a destroyed window is an error, not just an empty result.
    EXPECT_FALSE(PeekMessageW(&msg, gone, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_TRUE(first.Messages().empty());  // peeking never dispatches
}

// A classic loop window: closes on WM_CLOSE and quits the loop when destroyed.
std::vector<UINT> g_loopMessages;
// Records every message and quits with code 7 on WM_DESTROY. WM_CLOSE falls through to
// DefWindowProcW, which must destroy the window to produce the WM_DESTROY expected below.
LRESULT LoopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_loopMessages.push_back(message);
    if (message == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(Messages, GetMessageLoopEndsWithTheExitCodeAfterPostedMessages) {
    g_loopMessages.clear();
    HWND hwnd = win32::CreateMessageWindow(u"LoopClass", u"", nullptr, &LoopProc);
    ASSERT_NE(hwnd, nullptr);
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);  // the loop is waiting by now
        PostMessageW(hwnd, WM_TEST, 0, 0);
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    MSG msg{};
    BOOL got;
    // GetMessageW returns a positive value for each message and 0 when it takes WM_QUIT, whose
    // wParam holds the exit code.
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    poster.join();
    EXPECT_EQ(got, 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(IsWindow(hwnd));
    // WM_QUIT never reaches the window procedure; it only ends the loop.
    EXPECT_EQ(g_loopMessages, (std::vector<UINT>{WM_TEST, WM_CLOSE, WM_DESTROY}));

    // Pumps stop at WM_QUIT and leave it for the loop.
    PostQuitMessage(5);
    // With WM_QUIT queued, neither pump dispatches anything, and the quit message remains for
    // PeekMessage to take.
    EXPECT_EQ(win32::PumpMessages(kLong), 0u);
    EXPECT_EQ(win32::DispatchPending(), 0u);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST(Messages, TheWakeHookRunsOnTheQueuingThreadAndDrivesDispatch) {
    FakeWindow window;
    ASSERT_TRUE(PostMessageW(window.hwnd(), WM_TEST, 0, 0));  // before there is a hook
    WakeRecorder wakes;
    ScopedWakeHook hook(wakes.Hook());
    // A GUI loop: sleeps until woken, then dispatches what is pending.
    ASSERT_TRUE(wakes.WaitFor(1));  // installing it wakes for what already waits
    // Dispatching is left to the thread that installed the hook, here the test thread, after the
    // hook has reported work.
    EXPECT_EQ(win32::DispatchPending(), 1u);

    DWORD poster = 0;
    std::thread([&] {
        poster = GetCurrentThreadId();
        PostMessageW(window.hwnd(), WM_TEST, 1, 0);
    }).join();
    ASSERT_TRUE(wakes.WaitFor(2));
    // The hook ran on the posting thread, not on the window's owner, so the hook itself only
    // signals.
    EXPECT_EQ(wakes.Threads()[1], poster);
    EXPECT_EQ(win32::DispatchPending(), 1u);

    ASSERT_TRUE(SetTimer(window.hwnd(), 3, USER_TIMER_MINIMUM, nullptr));
    ASSERT_TRUE(wakes.WaitFor(3));  // a due timer wakes the loop too
    // The due-timer wake comes from a thread other than the test thread.
    EXPECT_NE(wakes.Threads()[2], GetCurrentThreadId());
    EXPECT_EQ(win32::DispatchPending(), 1u);
    KillTimer(window.hwnd(), 3);
    EXPECT_EQ(window.Messages(WM_TEST).size(), 2u);
    EXPECT_EQ(window.Messages(WM_TIMER).size(), 1u);
}

TEST(Messages, ReplacingTheWakeHookWaitsForCallsInProgress) {
    FakeWindow window;
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool release = false;
    // This hook blocks inside its call until released, which holds the posting thread inside the
    // hook.
    ScopedWakeHook hook([&] {
        std::unique_lock guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait(guard, [&] { return release; });
    });
    std::thread poster([&] { PostMessageW(window.hwnd(), WM_TEST, 0, 0); });
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, kLong, [&] { return entered; }));
    }
    std::atomic<bool> replaced{false};
    // Removing the hook from a third thread must block until the running call returns. The sleep
    // below gives it time to finish too early if it did not block.
    std::thread replacer([&, owner = GetCurrentThreadId()] {
        EXPECT_TRUE(win32::SetMessageWakeHook(owner, {}));
        replaced = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(replaced);  // the old hook is still running
    {
        std::lock_guard guard(lock);
        release = true;
        changed.notify_all();
    }
    replacer.join();
    poster.join();
    EXPECT_TRUE(replaced);
    // The post that woke the hook stays queued despite the removal and is dispatched now.
    EXPECT_EQ(win32::DispatchPending(), 1u);
}

TEST(Timers, FireRepeatedlyUntilKilledOrTheWindowIsDestroyed) {
    // Each way of stopping a timer runs with a fresh window.
    for (const bool byDestroy : {false, true}) {
        SCOPED_TRACE(byDestroy ? "DestroyWindow" : "KillTimer");
        FakeWindow window;
        ASSERT_EQ(SetTimer(window.hwnd(), 7, USER_TIMER_MINIMUM, nullptr), 7u);
        // Three WM_TIMER messages show the timer repeats. Each carries the id in wParam and 0 in
        // lParam, since no procedure was given.
        ASSERT_TRUE(window.PumpUntilReceived(WM_TIMER, 3));
        for (const auto& m : window.Messages(WM_TIMER)) {
            EXPECT_EQ(m.wParam, 7u);
            EXPECT_EQ(m.lParam, 0);
        }
        if (byDestroy) {
            ASSERT_TRUE(DestroyWindow(window.hwnd()));
        } else {
            ASSERT_TRUE(KillTimer(window.hwnd(), 7));
            // Killing the same id a second time fails, because that timer no longer exists.
            EXPECT_FALSE(KillTimer(window.hwnd(), 7));
        }
        window.Clear();
        // Pumping for 100ms after clearing the record catches any timer message still queued or
        // still firing.
        win32::PumpMessages(100ms);
        EXPECT_TRUE(window.Messages(WM_TIMER).empty());
    }
}

TEST(Timers, ALateTimerIsPendingOnceAfterPostedMessagesAndSameIdReplaces) {
    FakeWindow window;
    ASSERT_TRUE(SetTimer(window.hwnd(), 1, USER_TIMER_MINIMUM, nullptr));
    ASSERT_TRUE(PostMessageW(window.hwnd(), WM_TEST, 0, 0));
    std::this_thread::sleep_for(150ms);  // many periods, nobody reading
    // Many elapsed periods still give a single WM_TIMER, and it comes after the message posted
    // before the wait.
    EXPECT_EQ(win32::DispatchPending(), 2u);
    const auto received = window.Messages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, WM_TEST);
    EXPECT_EQ(received[1].message, WM_TIMER);

    window.Clear();
    // Reusing the id replaces the fast timer; the new 60-second period cannot elapse within the
    // 100ms pump.
    ASSERT_TRUE(SetTimer(window.hwnd(), 1, 60000, nullptr));  // replaces the fast one
    win32::PumpMessages(100ms);
    EXPECT_TRUE(window.Messages().empty());
}

std::atomic<int> g_timerProcCalls{0};
void CountingTimerProc(HWND, UINT message, UINT_PTR, DWORD) {
    if (message == WM_TIMER) ++g_timerProcCalls;
}

TEST(Timers, ATimerProcedureRunsInPlaceOfTheWindowAndForgedOnesAreDropped) {
    FakeWindow window;
    g_timerProcCalls = 0;
    ASSERT_TRUE(SetTimer(window.hwnd(), 2, USER_TIMER_MINIMUM, &CountingTimerProc));
    ASSERT_TRUE(win32::PumpUntil([] { return g_timerProcCalls >= 2; }, kLong));
    ASSERT_TRUE(KillTimer(window.hwnd(), 2));
    // A timer with a procedure calls that procedure instead of delivering WM_TIMER to the window.
    EXPECT_TRUE(window.Messages(WM_TIMER).empty());

    const int calls = g_timerProcCalls;
    // Hand-posted WM_TIMER messages call nothing once the timer is killed, whether lParam holds
    // the real procedure or some other value, and the window does not receive them either.
    const auto procValue = reinterpret_cast<LPARAM>(&CountingTimerProc);
    PostMessageW(window.hwnd(), WM_TIMER, 2, procValue);  // its timer is gone
    PostMessageW(window.hwnd(), WM_TIMER, 2, 0x1234);     // not a procedure at all
    // Both messages still count as dispatched.
    EXPECT_EQ(win32::DispatchPending(), 2u);
    EXPECT_EQ(g_timerProcCalls, calls);
    EXPECT_TRUE(window.Messages().empty());
}

}  // namespace
