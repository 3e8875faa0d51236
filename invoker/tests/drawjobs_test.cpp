// The draw jobs on the fake platform: what they draw or skip, their one
// callback, and discarding them by owner or all together.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <future>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "allocation.h"
#include "invoker_fixture.h"
#include "jobwindow.h"

namespace {

using fakeplatform::Value;
using invoker_test::D;
using invoker_test::g_rect;
using invoker_test::InvokerTest;
using invoker_test::kAny;
using invoker_test::kDc;
using invoker_test::kHandle;
using invoker_test::N;
using invoker_test::P;

// Makes the protected IsBusy reachable from outside the worker class; Record calls it statically
// to see whether a callback runs while the run lock is held.
struct RunLock : CZT7Invoker {
    using CWorkerBase::IsBusy;
};

// One callback call.
struct Ended {
    // From KeyOf: the key field of the job's parameter record, or imageId for a form layout.
    int key;
    // The skipped flag the invoker passes to the callback.
    bool skipped;
    bool completion;  // false: the discard callback
    // Tells a call on a worker thread from one made on the queuing or clearing thread.
    std::thread::id thread;
    // 1 while WBEnterCriticalSection holds the run lock, 0 after WBLeaveCriticalSection.
    int busy;  // the run lock's busy flag
};

std::mutex g_lock;  // guards g_ended
// Signalled after each append so WaitForEnded wakes without polling.
std::condition_variable g_endedMore;
// Appended from worker and clearing threads in the order the callbacks ran; tests compare
// positions in it.
std::vector<Ended> g_ended;

int KeyOf(const ENCLOSURECALL_PARAM& p) {
    return p.key;
}
int KeyOf(const ENVELOPCALL_PARAM& p) {
    return p.key;
}
int KeyOf(const FORMIMAGECALL_PARAM& p) {
    return p.key;
}
int KeyOf(const FORMLAYOUTCALL_PARAM& p) {
    // The layout record has no key field, so its imageId (6 in the layout test) serves as the key.
    return p.imageId;
}

// One function serves as both callbacks: Completion is fixed per instantiation, so the completion
// and discard pointers differ only in that flag and keep the invoker's callback signature.
template <class Param, bool Completion>
void Record(Param param, bool skipped) {
    {
        std::lock_guard guard(g_lock);
        g_ended.push_back(
            {KeyOf(param), skipped, Completion, std::this_thread::get_id(), RunLock::IsBusy()});
    }
    // Notified after the guard is released, so a woken waiter need not block again on g_lock.
    g_endedMore.notify_all();
}

// Function pointers passed straight into the async draw calls; kDiscard is the one called when a
// job is dropped instead of run.
template <class Param>
constexpr auto kCompletion = &Record<Param, true>;
template <class Param>
constexpr auto kDiscard = &Record<Param, false>;

std::vector<Ended> EndedJobs() {
    std::lock_guard guard(g_lock);
    // Returns a copy taken under the lock, so a test can index it while later callbacks keep
    // appending.
    return g_ended;
}

class DrawJobTest : public InvokerTest {
protected:
    void SetUp() override {
        InvokerTest::SetUp();
        HoldPackage();
        // g_ended is global and outlives each test, so it is emptied before any job of this test
        // can end.
        std::lock_guard guard(g_lock);
        g_ended.clear();
    }
    void TearDown() override {
#ifndef TOLVANE_RELEASE
        // Disarms the allocation seam even when a test stopped while it was set, so the next
        // test's jobs can be queued.
        asyncbridge::FailAllocation(0);
#endif
        InvokerTest::TearDown();
    }

    void QueueEnclosure(int key, int page, CZT7ThreadControler* cancel,
                        const void* owner = nullptr) {
        // Always mail 2, zoom 1.5 and rotation 90: the expected DrawEnclosure and GetMailPageCount
        // calls in the tests are built from these.
        m_invoker->ZT7_DrawEnclosureAsync(kDc, 1.5, page, &g_rect, kCompletion<ENCLOSURECALL_PARAM>,
                                          {key, cancel, nullptr}, kDiscard<ENCLOSURECALL_PARAM>, 2,
                                          90, owner);
    }
    // Waits until count jobs have ended: a synchronous call after the last
    // queued job could overtake it, so the callbacks are counted.
    static bool WaitForEnded(std::size_t count) {
        std::unique_lock guard(g_lock);
        // Gives up after ten seconds and returns false, so an ASSERT fails instead of the test
        // hanging on a job that never ends.
        return g_endedMore.wait_for(guard, std::chrono::seconds(10),
                                    [&] { return g_ended.size() >= count; });
    }

    CZT7ThreadControler m_buffer;  // the page buffer: the jobs' cancel object
};

TEST_F(DrawJobTest, AnEnclosurePageIsDrawnOnlyWhenItIsThereAndWanted) {
    CZT7ThreadControler cancelled;
    // Set before queuing, so the cancelled case is skipped before the job asks anything of the
    // platform.
    cancelled.SetIsCancel(1);
    // Page 4 of 4 is the last that exists, page 5 is past it, and a count of -1 stands for a mail
    // that is not there. Only a page in range with no cancel flag set draws.
    const struct {
        const char* what;
        int count;
        int page;
        CZT7ThreadControler* cancel;
        bool drawn;
    } cases[] = {
        {"the last page", 4, 4, &m_buffer, true},
        {"beyond the last page", 4, 5, &m_buffer, false},
        {"a mail that is not there", -1, 1, &m_buffer, false},
        {"a cancelled buffer", 4, 1, &cancelled, false},
        {"no cancel object", 4, 1, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case so the call lists checked below hold only this case's calls; g_ended
        // is emptied for the same reason, making front() this job's callback.
        fakeplatform::Reset();
        {
            std::lock_guard guard(g_lock);
            g_ended.clear();
        }
        FAKE_RESULT(GetMailPageCount, c.count);
        FAKE_RESULT(DrawEnclosure, true);
        QueueEnclosure(7, c.page, c.cancel);
        ASSERT_TRUE(WaitForEnded(1));
        const Ended ended = EndedJobs().front();
        EXPECT_TRUE(ended.completion);
        EXPECT_EQ(ended.key, 7);
        EXPECT_EQ(ended.skipped, !c.drawn);
        EXPECT_NE(ended.thread, std::this_thread::get_id());
        EXPECT_EQ(ended.busy, 1) << "the completion runs inside the run lock";
        if (c.cancel != &cancelled) {
            // Every case that is not cancelled asks for the page count of mail 2 exactly once,
            // even when it then skips.
            invoker_test::ExpectOneCall("GetMailPageCount", {N(2)});
        } else {
            EXPECT_TRUE(fakeplatform::CallsOf("GetMailPageCount").empty())
                << "a cancelled job asks the platform nothing";
        }
        if (c.drawn) {
            invoker_test::ExpectOneCall(
                "DrawEnclosure", {P(kHandle), P(kDc), D(1.5), N(c.page), P(&g_rect), N(2), N(90)});
        } else {
            EXPECT_TRUE(fakeplatform::CallsOf("DrawEnclosure").empty());
        }
    }
}

TEST_F(DrawJobTest, TheErrorOfAMissingMailIsDroppedNotLeftForTheNextFailure) {
    FAKE_RESULT(GetMailPageCount, -1);
    // The job that skips must take and drop this pair: it reads 0,0 afterwards and nothing is
    // posted.
    fakeplatform::SetError(7, 0x57);
    QueueEnclosure(1, 1, &m_buffer);
    ASSERT_TRUE(WaitForEnded(1));
    EXPECT_TRUE(EndedJobs().front().skipped);
    EXPECT_EQ(fakeplatform::Error(), std::make_pair(0u, 0u));
    EXPECT_TRUE(PostedErrors().empty());
}

TEST_F(DrawJobTest, AFailedDrawingIsPostedAndStillCountsAsDrawn) {
    FAKE_RESULT(GetMailPageCount, 3);
    fakeplatform::SetError(5, 17);
    // plainTurn true is recorded as 1 and the null rect passes through. The error pair 5,17 set
    // beforehand is the one posted, while the job still ends not skipped.
    m_invoker->ZT7_DrawEnvelopAsync(kDc, 0.5, 2, nullptr, kCompletion<ENVELOPCALL_PARAM>,
                                    {4, &m_buffer, nullptr}, kDiscard<ENVELOPCALL_PARAM>, 1, true,
                                    180);
    ASSERT_TRUE(WaitForEnded(1));
    EXPECT_FALSE(EndedJobs().front().skipped);
    invoker_test::ExpectOneCall("DrawEnvelop",
                                {P(kHandle), P(kDc), D(0.5), N(2), P(nullptr), N(1), N(1), N(180)});
    // Errors arrive as posted window messages, so they are pumped before the list is read.
    ASSERT_TRUE(m_errors.PumpUntilReceived(WM_ZT7_ERROR, 1));
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{5, 17}}));
}

// A drawing that throws (no memory for what the page asks) is a failed
// drawing: its error is posted once and the page counts as drawn, so that the
// cache does not ask for it again; the next draw runs.
TEST_F(DrawJobTest, ADrawingThatThrowsIsPostedAsFailedAndCountsAsDrawn) {
    FAKE_RESULT(GetMailPageCount, 3);
    // Only page 1 throws. The jobs for keys 7, 8 and 9 are queued one at a time, each after the
    // previous one has ended, so the callback order is fixed.
    FAKE_ON_CALL(DrawEnclosure, [](PackageHandle, HDC, double, int page, RECT*, int, int) -> bool {
        if (page == 1) throw std::bad_alloc();
        return true;
    });
    QueueEnclosure(7, 1, &m_buffer);
    ASSERT_TRUE(WaitForEnded(1));
    QueueEnclosure(8, 2, &m_buffer);
    ASSERT_TRUE(WaitForEnded(2));
    QueueEnclosure(9, 1, &m_buffer);
    ASSERT_TRUE(WaitForEnded(3));
    const std::vector<Ended> ended = EndedJobs();
    for (std::size_t i = 0; i < ended.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ended[i].key, static_cast<int>(7 + i));
        EXPECT_TRUE(ended[i].completion);
        EXPECT_FALSE(ended[i].skipped);
    }
    ASSERT_TRUE(m_errors.PumpUntilReceived(WM_ZT7_ERROR, 1));
    // Delivers any further posted error before the check, so a second post for page 1 would show
    // up in the list.
    win32::DispatchPending();
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{ERRCAT_SYSTEM, ENOMEM}}));
}

// A page that cannot be drawn fails at every zoom and in every view; its
// error is posted once until another package is made or opened.
TEST_F(DrawJobTest, APageThatCannotBeDrawnPostsItsErrorOncePerPackage) {
    FAKE_RESULT(GetMailPageCount, 3);
    FAKE_RESULT(DrawEnclosure, false);
    std::size_t queued = 0;
    // The running count serves as both the job key and the number of callbacks to wait for; the
    // ASSERT inside returns only from the lambda.
    const auto failEnclosure = [&](int page, unsigned int code) {
        fakeplatform::SetError(5, code);
        QueueEnclosure(static_cast<int>(queued), page, &m_buffer);
        ASSERT_TRUE(WaitForEnded(++queued));
        EXPECT_EQ(fakeplatform::Error(), std::make_pair(0u, 0u)) << "the pair is read each time";
    };
    // Four redraws of page 1 with code 12, then page 2, then page 1 with code 13 give three posts,
    // since only a new page or a new code posts again.
    for (int redraw = 0; redraw < 4; ++redraw) failEnclosure(1, 12);
    failEnclosure(2, 12);  // another page
    failEnclosure(1, 13);  // the same page failing another way
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{5, 12}, {5, 12}, {5, 13}}));

    FAKE_RESULT(CreatePackage, kHandle);
    // Once a new package is made, page 1 with code 12 posts again.
    m_invoker->ZT7_CreatePackage();
    failEnclosure(1, 12);
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{5, 12}}));
}

TEST_F(DrawJobTest, AJobThatOutlivedItsPackageDrawsAndReportsNothing) {
    FAKE_RESULT(ClosePackage, true);
    ASSERT_TRUE(m_invoker->ZT7_ClosePackage());
    // Reset after the close so the close's own calls are not counted; the stale job must not post
    // the error pair 1,4 set next.
    fakeplatform::Reset();
    FAKE_RESULT(GetMailPageCount, 3);
    fakeplatform::SetError(1, 4);
    QueueEnclosure(5, 1, &m_buffer);
    ASSERT_TRUE(WaitForEnded(1));
    EXPECT_TRUE(EndedJobs().front().skipped);
    EXPECT_TRUE(fakeplatform::CallsOf("DrawEnclosure").empty());
    EXPECT_TRUE(PostedErrors().empty());
}

TEST_F(DrawJobTest, AFormImageIsDrawnIntoTheRecordsBoxUnlessCancelled) {
    FAKE_RESULT(DrawFormImage, true);
    // The parameter's fields are key 3, region REGIONTYPE_OTHER, width 120.5 and height 80.25;
    // width, height and region follow the rect in the DrawFormImage call.
    m_invoker->ZT7_DrawFormImageAsync(kDc, 2.0, 1, &g_rect, kCompletion<FORMIMAGECALL_PARAM>,
                                      {3, REGIONTYPE_OTHER, 120.5, 80.25, &m_buffer, nullptr},
                                      kDiscard<FORMIMAGECALL_PARAM>);
    ASSERT_TRUE(WaitForEnded(1));
    EXPECT_FALSE(EndedJobs().back().skipped);
    invoker_test::ExpectOneCall("DrawFormImage", {P(kHandle), P(kDc), D(2.0), N(1), P(&g_rect),
                                                  D(120.5), D(80.25), N(REGIONTYPE_OTHER)});
    // A form image draws without asking for a mail's page count.
    EXPECT_TRUE(fakeplatform::CallsOf("GetMailPageCount").empty());

    // The same buffer is the job's cancel object, so setting it skips the second job and leaves
    // one DrawFormImage call.
    m_buffer.SetIsCancel(1);
    m_invoker->ZT7_DrawFormImageAsync(kDc, 2.0, 1, &g_rect, kCompletion<FORMIMAGECALL_PARAM>,
                                      {3, REGIONTYPE_OTHER, 120.5, 80.25, &m_buffer, nullptr},
                                      kDiscard<FORMIMAGECALL_PARAM>);
    ASSERT_TRUE(WaitForEnded(2));
    EXPECT_TRUE(EndedJobs().back().skipped);
    EXPECT_EQ(fakeplatform::CallsOf("DrawFormImage").size(), 1u);
}

// Fills the cut rect with base to base+3, the offset with base+4 and base+5, and the paste rect
// with base+6 to base+9, so each of the three layouts passed is recognised by its base: 10, 20 or
// 30.
FORMLAYOUTATTRIBUTE Layout(double base) {
    return {{base, base + 1, base + 2, base + 3},
            {base + 4, base + 5},
            {base + 6, base + 7, base + 8, base + 9},
            PASTINGTYPE_2,
            PERFORATION_1,
            PAPERSIZETYPE_ENVELOPE_243X296};
}

// The arguments one DrawFormLayout call records for the layout with that base, drawn as region
// inside the whole-sheet view; the rects and offset compare as lists of doubles.
std::vector<Value> LayoutCall(double base, REGIONTYPE region) {
    return {P(kHandle),
            P(kDc),
            D(1.0),
            N(1),
            N(PAPERSIZETYPE_ENVELOPE_243X296),
            N(ORIENTATION_LANDSCAPE),
            N(REGIONTYPE_WHOLE_SHEET),
            N(region),
            N(PERFORATION_1),
            std::vector<double>{base, base + 1, base + 2, base + 3},
            std::vector<double>{base + 4, base + 5},
            std::vector<double>{base + 6, base + 7, base + 8, base + 9},
            N(PASTINGTYPE_2),
            P(&g_rect)};
}

TEST_F(DrawJobTest, AFormLayoutDrawsThePanelsItsRegionNames) {
    // The layouts are passed in the order 10, 20, 30, and the parameter names REGIONTYPE_FRONT and
    // REGIONTYPE_BACK. REGIONTYPE_OTHER draws both panels in that order, and region value 1 draws
    // nothing but still ends not skipped.
    const struct {
        REGIONTYPE drawRegion;
        std::vector<std::vector<Value>> calls;
    } cases[] = {
        {REGIONTYPE_FRONT, {LayoutCall(10, REGIONTYPE_FRONT)}},
        {REGIONTYPE_BACK, {LayoutCall(20, REGIONTYPE_BACK)}},
        {REGIONTYPE_WHOLE_SHEET, {LayoutCall(30, REGIONTYPE_WHOLE_SHEET)}},
        {REGIONTYPE_OTHER, {LayoutCall(10, REGIONTYPE_FRONT), LayoutCall(20, REGIONTYPE_BACK)}},
        {static_cast<REGIONTYPE>(1), {}},
    };
    std::size_t ended = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "region to draw " << c.drawRegion);
        fakeplatform::Reset();
        FAKE_RESULT(DrawFormLayout, true);
        m_invoker->ZT7_DrawFormLayoutAsync(
            kDc, 1.0, 1, ORIENTATION_LANDSCAPE, REGIONTYPE_WHOLE_SHEET, c.drawRegion, Layout(10),
            Layout(20), Layout(30), &g_rect, kCompletion<FORMLAYOUTCALL_PARAM>,
            {6, REGIONTYPE_FRONT, REGIONTYPE_BACK, &m_buffer, nullptr},
            kDiscard<FORMLAYOUTCALL_PARAM>);
        // g_ended is not cleared between cases, so ended counts every callback so far and each
        // case waits for one more.
        ASSERT_TRUE(WaitForEnded(++ended));
        EXPECT_EQ(EndedJobs().size(), ended) << "one callback";
        EXPECT_FALSE(EndedJobs().back().skipped);
        const auto calls = fakeplatform::CallsOf("DrawFormLayout");
        ASSERT_EQ(calls.size(), c.calls.size());
        for (std::size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(calls[k].args, c.calls[k]);
    }
}

TEST_F(DrawJobTest, ClearingDiscardsQueuedDrawJobsNewestFirstOnTheClearingThread) {
    FAKE_RESULT(GetMailPageCount, 9);
    // The first job blocks inside GetMailPageCount, so the three queued after it are still waiting
    // when the clear starts.
    auto gate = fakeplatform::Block("GetMailPageCount");
    QueueEnclosure(0, 1, &m_buffer);  // runs, held at its page count
    ASSERT_TRUE(gate->WaitEntered());
    for (int key : {1, 2, 3}) QueueEnclosure(key, 1, &m_buffer);

    std::thread::id clearing;
    // The clear runs on its own thread so the test can see it block while job 0 is held.
    auto clear = std::async(std::launch::async, [&] {
        clearing = std::this_thread::get_id();
        m_invoker->ClearThreadTask();
    });
    // The three discard callbacks arrive while job 0 is still held: discarding does not wait, only
    // the return of the clear does.
    ASSERT_TRUE(WaitForEnded(3));
    EXPECT_EQ(clear.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "the clear waits for the running job";
    gate->Release();
    clear.get();

    const auto ended = EndedJobs();
    ASSERT_EQ(ended.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
        // Discarded newest first (keys 3, 2, 1), each through the discard callback and on the
        // clearing thread.
        EXPECT_EQ(ended[k].key, 3 - static_cast<int>(k));
        EXPECT_FALSE(ended[k].completion);
        EXPECT_TRUE(ended[k].skipped);
        EXPECT_EQ(ended[k].thread, clearing);
    }
    EXPECT_TRUE(ended[3].completion);
    EXPECT_EQ(fakeplatform::CallsOf("DrawEnclosure").size(), 1u);
}

TEST_F(DrawJobTest, AnOwnerDiscardsOnlyItsOwnDrawJobsWithoutWaitingForOtherWork) {
    invoker_test::JobWindow window;
    FAKE_RESULT(GetMailPageCount, 9);
    FAKE_RESULT(OpenPackage, kHandle);
    int view = 0, other = 0;  // two owners
    auto gate = fakeplatform::Block("ImportToEnvelop");
    // The import holds the worker at its gate. The enclosure jobs and the open queue behind it,
    // owned by view, by other and by view, with the open unowned.
    m_invoker->ZT7_ImportToEnvelopAsync(nullptr, true, window.context());  // a long job runs
    ASSERT_TRUE(gate->WaitEntered());
    QueueEnclosure(1, 1, &m_buffer, &view);
    m_invoker->ZT7_OpenPackageAsync(u"queued.vqd", window.context());
    QueueEnclosure(2, 1, &m_buffer, &other);
    QueueEnclosure(3, 1, &m_buffer, &view);

    auto clear = std::async(std::launch::async, [&] { m_invoker->ClearOwnedThreadTask(&view); });
    // The clear returns while the import still runs, having discarded only view's jobs, newest
    // first: 3 then 1.
    ASSERT_EQ(clear.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "waited for another owner's work";
    auto ended = EndedJobs();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].key, 3);
    EXPECT_EQ(ended[1].key, 1);
    EXPECT_FALSE(ended[0].completion || ended[1].completion);

    gate->Release();
    // Once the import is released, the queued open and the other owner's job 2 still run in order.
    ASSERT_TRUE(window.WaitForEnds(2));
    ASSERT_TRUE(WaitForEnded(3));
    EXPECT_EQ(EndedJobs()[2].key, 2);
    EXPECT_TRUE(EndedJobs()[2].completion);
    const auto ends = window.Ends();
    EXPECT_EQ(ends[0].type, ZT7_INVOKE_IMPORT_TO_ENVELOP);
    EXPECT_EQ(ends[1].type, ZT7_INVOKE_OPEN_PACKAGE);
    EXPECT_EQ(ends[1].success, 1) << "the queued open ran";
}

TEST_F(DrawJobTest, AnOwnerWaitsForItsOwnRunningDrawJob) {
    FAKE_RESULT(GetMailPageCount, 9);
    int view = 0;
    auto gate = fakeplatform::Block("DrawEnclosure");
    QueueEnclosure(1, 1, &m_buffer, &view);
    ASSERT_TRUE(gate->WaitEntered());
    // The owner's job is running at the gate, so the clear blocks until the job ends and its
    // completion has been called.
    auto clear = std::async(std::launch::async, [&] { m_invoker->ClearOwnedThreadTask(&view); });
    EXPECT_EQ(clear.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    gate->Release();
    ASSERT_EQ(clear.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(EndedJobs().size(), 1u) << "the callback ran before the clear returned";
    EXPECT_TRUE(EndedJobs().front().completion);
}

// Cancelling the draw jobs waits for none: the running one's drawing
// watches the cancel and is told it is cancelled (its renderer ends), a
// queued one is skipped; both end skipped with their cancel flags set, and
// the failed drawing posts nothing. A job queued after draws.
TEST_F(DrawJobTest, CancellingTheDrawJobsEndsTheRunningDrawingAndSkipsTheQueued) {
    FAKE_RESULT(GetMailPageCount, 9);
    struct Watch {
        bool (*cancelled)(void*) = nullptr;
        void* context = nullptr;
    };
    // thread_local: the watch stored by WatchDrawingCancel is read back on the same worker thread
    // inside DrawEnclosure.
    static thread_local Watch t_watch;
    FAKE_ON_CALL(WatchDrawingCancel, [](bool (*cancelled)(void*), void* context) {
        t_watch = {cancelled, context};
    });
    std::promise<void> entered;
    std::atomic<bool> toldCancelled{false};
    // Page 1 polls the watched callback until it reports cancelled, for at most ten seconds, then
    // fails with 5,14; any other page fails at once with 5,17.
    FAKE_ON_CALL(DrawEnclosure, [&](PackageHandle, HDC, double, int page, RECT*, int, int) {
        if (page != 1) {
            fakeplatform::SetError(5, 17);
            return false;
        }
        entered.set_value();
        const Watch watch = t_watch;
        const auto last = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!toldCancelled && std::chrono::steady_clock::now() < last) {
            toldCancelled = watch.cancelled != nullptr && watch.cancelled(watch.context);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        fakeplatform::SetError(5, 14);
        return false;
    });
    CZT7ThreadControler queued;
    QueueEnclosure(1, 1, &m_buffer);
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The second job has its own cancel object, so the test can see CancelDrawJobs set the flag of
    // a queued job too.
    QueueEnclosure(2, 2, &queued);
    // Called while job 1 is inside its drawing and job 2 is queued; this static call waits for
    // neither.
    CZT7Invoker::CancelDrawJobs();
    ASSERT_TRUE(WaitForEnded(2));
    EXPECT_TRUE(toldCancelled) << "the running drawing was not told";
    for (const Ended& ended : EndedJobs()) {
        EXPECT_TRUE(ended.completion);
        EXPECT_TRUE(ended.skipped) << ended.key;
    }
    EXPECT_EQ(m_buffer.GetIsCancel(), 1);
    EXPECT_EQ(queued.GetIsCancel(), 1);
    EXPECT_EQ(fakeplatform::CallsOf("DrawEnclosure").size(), 1U) << "the queued job drew";
    const auto watches = fakeplatform::CallsOf("WatchDrawingCancel");
    ASSERT_FALSE(watches.empty());
    // The last watch call passes a null callback, so the watch is withdrawn after the job.
    EXPECT_EQ(watches.back().args.at(0), P(nullptr)) << "the watch outlived its job";

    CZT7ThreadControler later;
    // A fresh cancel object after the cancel. This job draws page 2, fails with 5,17 and ends not
    // skipped, and only that failure is posted, not the 5,14 of the cancelled drawing.
    QueueEnclosure(3, 2, &later);
    ASSERT_TRUE(WaitForEnded(3));
    EXPECT_FALSE(EndedJobs().back().skipped);
    EXPECT_EQ(later.GetIsCancel(), 0);
    ASSERT_TRUE(m_errors.PumpUntilReceived(WM_ZT7_ERROR, 1));
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{5, 17}}))
        << "the cancelled drawing's failure was posted";
}

TEST_F(DrawJobTest, ADrawJobThatCannotBeQueuedEndsAtOnceWithItsDiscardCallback) {
#ifdef TOLVANE_RELEASE
    GTEST_SKIP() << "release builds leave the allocation seam out";
#else
    // Allocation 1 or 2 of the queuing call fails. g_ended is not cleared between the two rounds,
    // so first one and then two callbacks are expected.
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "allocation " << failing);
        asyncbridge::FailAllocation(failing);
        QueueEnclosure(failing, 1, &m_buffer);
        asyncbridge::FailAllocation(0);
        const auto ended = EndedJobs();
        ASSERT_EQ(ended.size(), static_cast<std::size_t>(failing));
        EXPECT_FALSE(ended.back().completion);
        EXPECT_TRUE(ended.back().skipped);
        // The job ends on the calling thread with the discard callback before any worker sees it,
        // so no page count is ever asked.
        EXPECT_EQ(ended.back().thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(fakeplatform::CallsOf("GetMailPageCount").empty());
#endif
}

}  // namespace
