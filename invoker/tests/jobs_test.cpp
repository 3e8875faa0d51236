// The queued jobs on the fake platform: progress, one end message, discard,
// cancel and the failures around queuing.
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "allocation.h"
#include "invoker_fixture.h"
#include "jobwindow.h"
#include "piececore/caughterror.h"

namespace {

using fakeplatform::Value;
using invoker_test::EndSeen;
using invoker_test::InvokerTest;
using invoker_test::JobWindow;
using invoker_test::kAny;
using invoker_test::kDoc;
using invoker_test::kHandle;
using invoker_test::N;
using invoker_test::P;
using invoker_test::T;

// Kept at namespace scope so the form-image case can pass it by reference; that case expects it
// recorded as the doubles 1 and 2.
DBLSIZE g_size{1, 2};

// A static, writable buffer, because ZT7_PrintEnvImageAsync takes a non-const WCHAR*. The
// envelope-image case expects this exact text as the platform's printer name.
WCHAR* PrinterName() {
    static WCHAR name[] = u"PDF printer";
    return name;
}

// Static, so the pointer the envelope-image case passes stays valid after queueing returns.
const std::vector<COMPOSEENVIMAGEATTRIBUTE>& EnvelopeItems() {
    static const std::vector<COMPOSEENVIMAGEATTRIBUTE> items(2, COMPOSEENVIMAGEATTRIBUTE{});
    return items;
}

// One asynchronous job, with everything the tests need to run it and check its messages. JobCases
// holds one row per job.
struct JobCase {
    const char* name;
    const char* function;  // the platform function the job calls
    // Each of these two makes the fake platform function return the job's success or failure
    // result.
    std::function<void()> succeed;
    std::function<void()> fail;
    void (*queue)(CZT7Invoker& invoker, WORKER_CONTEXT& context);
    // The expected arguments of the single platform call, with kAny in the progress callback's
    // place.
    std::vector<Value> args;
    int progressArg;  // the index of the progress callback; -1: none
    bool pages;       // a callback of pages done and in all, else of a percentage
    // The type expected in progress messages, and 0 for the page count, which reports none. It can
    // differ from endType: the save job reports under the open type but ends with its own.
    int progressType;
    int endType;
    std::optional<int> successValue;  // the int the end data carries
    std::optional<int> failureValue;
};

// Fills the first three fields: the function's name as text, then the two result setters.
#define JOB_RESULTS(function, success, failure) \
#function, [] { FAKE_RESULT(function, success); }, [] { FAKE_RESULT(function, failure); }

const std::vector<JobCase>& JobCases() {
    using I = CZT7Invoker;
    using C = WORKER_CONTEXT;
    // Built once and read in order. Tests count end messages by a case's position in this vector,
    // so inserting a row changes those counts.
    static const std::vector<JobCase> cases = {
        {"open",
         JOB_RESULTS(OpenPackage, kHandle, nullptr),
         [](I& i, C& c) { i.ZT7_OpenPackageAsync(u"a.vqd", c); },
         {T(u"a.vqd"), kAny},
         1,
         false,
         ZT7_INVOKE_OPEN_PACKAGE,
         ZT7_INVOKE_OPEN_PACKAGE,
         {},
         {}},
        {"save",
         JOB_RESULTS(SavePackage, true, false),
         [](I& i, C& c) { i.ZT7_SavePackageAsync(u"b.vqd", c); },
         {P(kHandle), T(u"b.vqd"), kAny},
         2,
         false,
         ZT7_INVOKE_OPEN_PACKAGE,
         ZT7_INVOKE_SAVE_PACKAGE,
         {},
         {}},
        {"printing data",
         JOB_RESULTS(CreatePrintingData, true, false),
         [](I& i, C& c) { i.ZT7_CreatePrintingDataAsync(c); },
         {kAny},
         0,
         false,
         ZT7_INVOKE_CREATE_PRINTING_DATA,
         ZT7_INVOKE_CREATE_PRINTING_DATA,
         {},
         {}},
        {"page count",
         JOB_RESULTS(GetImportPageCount, 12, 0),
         [](I& i, C& c) { i.ZT7_GetImportPageCountAsync(kDoc, c); },
         {P(kDoc)},
         -1,
         false,
         0,
         ZT7_INVOKE_GET_IMPORT_PAGE_COUNT,
         12,
         0},
        {"contents",
         JOB_RESULTS(ImportToContents, true, false),
         [](I& i, C& c) {
             // The expected arguments record NUP_2, the direction and true each as 1.
             i.ZT7_ImportToContentsAsync(kDoc, 2, NUP_2, static_cast<NUP_DIRECTION>(1), true, c);
         },
         {P(kDoc), N(2), N(1), N(1), N(1), kAny},
         5,
         false,
         ZT7_INVOKE_IMPORT_TO_CONTENTS,
         ZT7_INVOKE_IMPORT_TO_CONTENTS,
         {},
         {}},
        {"variable mail",
         JOB_RESULTS(ImportToVariableMail, true, false),
         [](I& i, C& c) { i.ZT7_ImportToVariableMailAsync(kDoc, true, c); },
         {P(kDoc), N(1), kAny},
         2,
         false,
         ZT7_INVOKE_IMPORT_TO_VARIABLE_MAIL,
         ZT7_INVOKE_IMPORT_TO_VARIABLE_MAIL,
         {},
         {}},
        {"enclosure",
         JOB_RESULTS(ImportToEnclosure, true, false),
         [](I& i, C& c) { i.ZT7_ImportToEnclosureAsync(kDoc, false, 9, c); },
         {P(kDoc), N(0), N(9), kAny},
         3,
         false,
         ZT7_INVOKE_IMPORT_TO_ENCLOSURE,
         ZT7_INVOKE_IMPORT_TO_ENCLOSURE,
         {},
         {}},
        {"added enclosure",
         JOB_RESULTS(ImportToAddEnclosure, true, false),
         [](I& i, C& c) { i.ZT7_ImportToAddEnclosureAsync(kDoc, true, 2, 3, 10, c); },
         {P(kDoc), N(1), N(2), N(3), N(10), kAny},
         5,
         false,
         ZT7_INVOKE_IMPORT_TO_ADD_ENCLOSURE,
         ZT7_INVOKE_IMPORT_TO_ADD_ENCLOSURE,
         {},
         {}},
        {"variable-mail enclosure",
         JOB_RESULTS(ImportToVmAddEnclosure, 0, -1),
         [](I& i, C& c) { i.ZT7_ImportToVmAddEnclosureAsync(kDoc, true, 3, c); },
         {P(kDoc), N(1), N(3), N(0), kAny},
         4,
         false,
         ZT7_INVOKE_IMPORT_TO_VM_ADD_ENCLOSURE,
         ZT7_INVOKE_IMPORT_TO_VM_ADD_ENCLOSURE,
         0,
         -1},
        {"envelope",
         JOB_RESULTS(ImportToEnvelop, true, false),
         [](I& i, C& c) { i.ZT7_ImportToEnvelopAsync(kDoc, true, c); },
         {P(kDoc), N(1), kAny},
         2,
         false,
         ZT7_INVOKE_IMPORT_TO_ENVELOP,
         ZT7_INVOKE_IMPORT_TO_ENVELOP,
         {},
         {}},
        {"form image",
         JOB_RESULTS(ImportToFormImage, true, false),
         [](I& i, C& c) { i.ZT7_ImportToFormImageAsync(kDoc, REGIONTYPE_OTHER, g_size, true, c); },
         {P(kDoc), N(5), std::vector<double>{1, 2}, N(1), kAny},
         4,
         false,
         ZT7_INVOKE_IMPORT_TO_FORM_IMAGE,
         ZT7_INVOKE_IMPORT_TO_FORM_IMAGE,
         {},
         {}},
        {"print",
         JOB_RESULTS(PrintPackage, true, false),
         [](I& i, C& c) { i.ZT7_PrintPackageAsync(c); },
         {kAny},
         0,
         true,
         ZT7_INVOKE_PRINT_PACKAGE,
         ZT7_INVOKE_PRINT_PACKAGE,
         {},
         {}},
        {"envelope image",
         JOB_RESULTS(PrintEnvImage, true, false),
         [](I& i, C& c) { i.ZT7_PrintEnvImageAsync(c, PrinterName(), &EnvelopeItems()); },
         {kAny, T(u"PDF printer"), kAny},
         0,
         true,
         ZT7_INVOKE_PRINT_ENV_IMAGE,
         ZT7_INVOKE_PRINT_PACKAGE,
         {},
         {}},
        {"address CSV",
         JOB_RESULTS(ImportAddressCsv, true, false),
         [](I& i, C& c) { i.ZT7_ImportAddressCsvAsync(kDoc, STRING_CODE_UTF16BE, c); },
         {P(kDoc), N(0xA2), kAny},
         2,
         false,
         ZT7_INVOKE_IMPORT_ADDRESS_CSV,
         ZT7_INVOKE_IMPORT_ADDRESS_CSV,
         {},
         {}},
    };
    return cases;
}

class JobTest : public InvokerTest {
protected:
    // Reports 25 and 75 percent (1 and 3 pages of 4) through the callback at
    // index of every call of function, keeping what the callback answered.
    // A report answered with "go on" waits until the window (pumped by the
    // test) has read it: the progress data show the latest value when a
    // message is handled.
    void ReportProgressIn(const char* function, int index, bool pages) {
        // The hook runs on the thread that makes the platform call, which is the worker's, so it
        // reads m_window across threads.
        fakeplatform::OnEveryCall([this, function, index, pages](const fakeplatform::Call& call) {
            // A negative index marks a job without a callback: nothing is reported.
            if (index < 0 || call.name != function) return;
            const auto at = static_cast<std::size_t>(index);
            for (int quarter : {1, 3}) {
                // Counted before the report, so the wait below is for exactly the message this
                // report posts.
                const std::size_t seen = m_window.Progress().size();
                m_answers.push_back(
                    pages ? fakeplatform::FunctionArg<PrintProgressCallback>(call, at)(quarter, 4)
                          : fakeplatform::FunctionArg<ProgressCallback>(call, at)(quarter * 25.0));
                // A stopping answer posts no message, and waiting for one would only run out the
                // window's timeout. A posted message must be read before the next report replaces
                // the shared progress data.
                if (m_answers.back() == 0) m_window.WaitUntilProgress(seen + 1);
            }
        });
    }
    // Runs one job to its end message.
    void RunJob(const JobCase& c, const std::function<void()>& force) {
        // Reset first, so the recorded calls hold only this run's and the forced result below is
        // not wiped.
        fakeplatform::Reset();
        HoldPackage();
        // The variable-mail enclosure job reads the duplex setting before it queues; letting that
        // read succeed keeps it from posting an error.
        FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE*) { return true; });
        force();
        m_answers.clear();
        ReportProgressIn(c.function, c.progressArg, c.pages);
        c.queue(*m_invoker, m_window.context());
        // One more end than was seen before. Each run adds exactly one end, so this also counts
        // runs.
        ASSERT_TRUE(m_window.WaitForEnds(m_window.Ends().size() + 1));
        // Unhooked, so calls made after this run are not answered by this hook.
        fakeplatform::OnEveryCall(nullptr);
    }
    // Runs a job to its end without a window to wait on: the job is held at
    // its platform call, then a synchronous call waits for the run lock it
    // holds until its end message is posted.
    void RunToEnd(const char* function, const std::function<void()>& queue) {
        // The gate is set before queueing so the job's platform call is caught.
        auto gate = fakeplatform::Block(function);
        queue();
        ASSERT_TRUE(gate->WaitEntered());
        gate->Release();
        // Any synchronous call would serve here; its result is ignored.
        m_invoker->ZT7_GetMailCount();
    }
    // A test that fails midway must not leave its hook or a failing allocation behind for the next
    // test.
    void TearDown() override {
        fakeplatform::OnEveryCall(nullptr);
#ifndef TOLVANE_RELEASE
        // 0 makes no allocation fail.
        asyncbridge::FailAllocation(0);
#endif
        InvokerTest::TearDown();
    }

    JobWindow m_window;
    std::vector<ULONG> m_answers;  // guarded by the jobs running one at a time
};

TEST_F(JobTest, EachJobReportsProgressAndEndsOnceWithItsTypeAndResult) {
    for (const JobCase& c : JobCases()) {
        SCOPED_TRACE(c.name);
        // No cancelling, so every report answers 0 and posts its message.
        m_window.CancelFrom(0);
        const std::size_t progressBefore = m_window.Progress().size();
        ASSERT_NO_FATAL_FAILURE(RunJob(c, c.succeed));
        invoker_test::ExpectOneCall(c.function, c.args);
        // The platform call runs on the worker, not on the thread that queued it.
        EXPECT_NE(fakeplatform::CallsOf(c.function).front().thread, std::this_thread::get_id());
        const EndSeen end = m_window.Ends().back();
        EXPECT_EQ(end.type, c.endType);
        EXPECT_EQ(end.success, 1);
        EXPECT_EQ(end.value, c.successValue);

        // Drains anything still queued, so the count below covers every message the run posted.
        win32::DispatchPending();
        const auto progress = m_window.Progress();
        // For example, the open case (callback at index 1) posts 25 and 75. The print case reports
        // 1 and then 3 pages of 4, and these also arrive as 25 and 75.
        const std::size_t expected = c.progressArg < 0 ? 0 : 2;
        ASSERT_EQ(progress.size() - progressBefore, expected);
        for (std::size_t k = 0; k < expected; ++k) {
            const auto& seen = progress[progressBefore + k];
            EXPECT_EQ(seen.type, c.progressType);
            EXPECT_EQ(seen.percentage, k == 0 ? 25.0 : 75.0);
            EXPECT_EQ(seen.message, u"メッセージ");
        }
        EXPECT_EQ(m_answers, std::vector<ULONG>(expected, 0));

        // The same job again, now with the platform failing.
        ASSERT_NO_FATAL_FAILURE(RunJob(c, c.fail));
        EXPECT_EQ(m_window.Ends().back().success, 0);
        EXPECT_EQ(m_window.Ends().back().value, c.failureValue);
        // Two runs per case accumulate on one window: after the third case, printing data, there
        // are 6 ends. This holds only if every run posted exactly one end.
        EXPECT_EQ(m_window.Ends().size(), 2 * (&c - JobCases().data() + 1));
    }
}

// Answers of a progress callback, called by a hook of the platform function.
struct Answers {
    // The platform hook adds from the worker while the test thread reads, hence the lock.
    std::mutex lock;
    std::vector<ULONG> values;
    void Add(ULONG value) {
        std::lock_guard guard(lock);
        values.push_back(value);
    }
    std::vector<ULONG> Get() {
        std::lock_guard guard(lock);
        return values;
    }
};

// What the tests read and write of the invoker's own state.
struct ErrorRecord : CZT7Invoker {
    // The error code recorded last.
    static int Code() { return m_errorData.GetErrorCode(); }
    // Sets the flag as a dialog's Cancel would, but from wherever this is called.
    static void Cancel() { m_progressData.SetIsCancel(1); }
    static int EndSuccess() { return m_progressEndData.GetIsSuccess(); }
    using CWorkerBase::IsBusy;
};

TEST_F(JobTest, APrintingDataJobStopsWhenItsDialogCancelsAndStillSucceeds) {
    Answers answers;
    // The window handles the first report before the second one is made. With CancelFrom(1),
    // handling that first report sets the cancel flag, so the second report answers 1.
    FAKE_ON_CALL(CreatePrintingData, [&](ProgressCallback progress) {
        answers.Add(progress(10));
        m_window.WaitUntilProgress(1);  // the dialog saw it and pressed Cancel
        answers.Add(progress(20));
        return true;
    });
    m_window.CancelFrom(1);
    m_invoker->ZT7_CreatePrintingDataAsync(m_window.context());
    ASSERT_TRUE(m_window.WaitForEnds(1));
    // The first answer depends on whether the dialog saw its message yet.
    ASSERT_EQ(answers.Get().size(), 2u);
    // The stopped report posts nothing, so one message is seen, yet the job still ends as
    // successful.
    EXPECT_EQ(answers.Get()[1], 1u) << "stopped, posting nothing more";
    EXPECT_EQ(m_window.Progress().size(), 1u);
    EXPECT_EQ(m_window.Ends().back().success, 1);
    m_invoker->ZT7_GetMailCount();  // the job records the cancellation after its end message
    // The expected code for a cancellation, read from the invoker's error data.
    EXPECT_EQ(ErrorRecord::Code(), 0x20000) << "the cancellation is recorded";
    EXPECT_TRUE(PostedErrors().empty()) << "and not shown";

    // The next job starts with the flag cleared.
    m_window.CancelFrom(0);
    m_invoker->ZT7_CreatePrintingDataAsync(m_window.context());
    ASSERT_TRUE(m_window.WaitForEnds(2));
    ASSERT_EQ(answers.Get().size(), 4u);
    EXPECT_EQ(answers.Get()[2], 0u);
    EXPECT_EQ(answers.Get()[3], 0u);
}

// The dialog cancels when it reads the first progress message: the print,
// envelope-image and printing-data jobs stop at the next report without
// posting it, the others go on; each still ends once, as its platform says.
TEST_F(JobTest, OnlyThePrintingJobsStopAtTheReportAfterTheirDialogCancels) {
    for (const JobCase& c : JobCases()) {
        // The page count reports no progress, so there is nothing to cancel.
        if (c.progressArg < 0) continue;
        SCOPED_TRACE(c.name);
        const std::string function = c.function;
        const bool stops = function == "CreatePrintingData" || function == "PrintPackage" ||
                           function == "PrintEnvImage";
        const std::size_t before = m_window.Progress().size();
        // Cancels on the first message this case posts. With before = 4, the fifth message seen
        // sets the flag, and the 75 report is answered by it.
        m_window.CancelFrom(before + 1);
        ASSERT_NO_FATAL_FAILURE(RunJob(c, c.succeed));
        ASSERT_EQ(m_answers.size(), 2u);
        EXPECT_EQ(m_answers[1], stops ? 1u : 0u);
        win32::DispatchPending();
        // A stopping job posts only its 25 report; the others post both.
        EXPECT_EQ(m_window.Progress().size() - before, stops ? 1u : 2u);
        EXPECT_EQ(m_window.Ends().back().type, c.endType);
        EXPECT_EQ(m_window.Ends().back().success, 1);
    }
    m_window.CancelFrom(0);
}

TEST_F(JobTest, AFailedPrintingDataJobPostsThePairAndEndsAsFailed) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second form" : "first form");
        fakeplatform::SetError(7, 12);
        // Built on both passes but used only by the second form, which gets no after-step
        // callback.
        PRINTDATAEX data{m_window.hwnd(), nullptr, nullptr};
        if (second) {
            m_invoker->ZT7_CreatePrintingDataAsyncEx(data);
        } else {
            m_invoker->ZT7_CreatePrintingDataAsync(m_window.context());
        }
        // Ends accumulate over the two passes: 1, then 2.
        ASSERT_TRUE(m_window.WaitForEnds(second ? 2 : 1));
        EXPECT_EQ(m_window.Ends().back().type, ZT7_INVOKE_CREATE_PRINTING_DATA);
        EXPECT_EQ(m_window.Ends().back().success, 0);
        EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{7, 12}}));
    }
}

// Passed as the second form's after-step callback. It records how often it ran, whether the
// invoker was busy, and on which thread; it cancels if asked.
struct AfterCreate {
    int calls = 0;
    // -1 until the callback runs, so a callback that never ran is told apart from one that saw 0.
    int busy = -1;
    std::thread::id thread;
    bool cancel = false;
    static void Run(void* arg) {
        auto* self = static_cast<AfterCreate*>(arg);
        ++self->calls;
        self->busy = ErrorRecord::IsBusy();
        self->thread = std::this_thread::get_id();
        if (self->cancel) ErrorRecord::Cancel();
    }
};

TEST_F(JobTest, ThePrintingDataSecondFormScalesItsProgressAndEndsWithItsOwnStep) {
    // The platform reports once and waits until the window has read that report.
    FAKE_ON_CALL(CreatePrintingData, [&](ProgressCallback progress) {
        progress(50);
        m_window.WaitUntilProgress(1);
        return true;
    });
    AfterCreate after;
    PRINTDATAEX data{m_window.hwnd(), &AfterCreate::Run, &after};
    m_invoker->ZT7_CreatePrintingDataAsyncEx(data);
    ASSERT_TRUE(m_window.WaitForEnds(1));
    win32::DispatchPending();
    const auto progress = m_window.Progress();
    ASSERT_EQ(progress.size(), 2u);
    // The second form scales what the platform reports: 50 arrives as 40. It then posts its own
    // last step at 100 under the printing-data type.
    EXPECT_EQ(progress[0].percentage, 40.0);
    EXPECT_EQ(progress[1].percentage, 100.0);
    EXPECT_EQ(progress[1].type, ZT7_INVOKE_CREATE_PRINTING_DATA);
    EXPECT_EQ(m_window.Ends().back().success, 1);
    EXPECT_EQ(after.calls, 1);
    // The callback runs on the worker while the run lock is held.
    EXPECT_EQ(after.busy, 1) << "inside the run lock";
    EXPECT_NE(after.thread, std::this_thread::get_id());
}

TEST_F(JobTest, ThePrintingDataSecondFormFailsWhenCancelledOrWhenItsLastStepCannotBePosted) {
    FAKE_RESULT(CreatePrintingData, true);
    AfterCreate after;
    after.cancel = true;
    // The callback cancels after the platform succeeded. The job then ends as failed, records the
    // cancellation and posts no last step.
    PRINTDATAEX cancelled{m_window.hwnd(), &AfterCreate::Run, &after};
    m_invoker->ZT7_CreatePrintingDataAsyncEx(cancelled);
    ASSERT_TRUE(m_window.WaitForEnds(1));
    EXPECT_EQ(m_window.Ends().back().success, 0);
    EXPECT_EQ(ErrorRecord::Code(), 0x20000);
    EXPECT_TRUE(m_window.Progress().empty()) << "no last step";

    // Without a window the last step is not posted: the job fails.
    m_invoker->ZT7_CreatePrintingDataAsync(m_window.context());
    ASSERT_TRUE(m_window.WaitForEnds(2));
    ASSERT_EQ(ErrorRecord::EndSuccess(), 1);
    PRINTDATAEX windowless{nullptr, nullptr, nullptr};
    // Without a window the end data are read back from the invoker once its run lock is free.
    RunToEnd("CreatePrintingData", [&] { m_invoker->ZT7_CreatePrintingDataAsyncEx(windowless); });
    EXPECT_EQ(ErrorRecord::EndSuccess(), 0);
    EXPECT_TRUE(PostedErrors().empty());
}

TEST_F(JobTest, AJobWithoutAWindowRunsToItsEndPostingNothing) {
    Answers answers;
    FAKE_ON_CALL(OpenPackage, [&](const WCHAR*, ProgressCallback progress) {
        answers.Add(progress(30));
        return kHandle;
    });
    // Both fields null: no window to post to.
    WORKER_CONTEXT none{nullptr, nullptr};
    RunToEnd("OpenPackage", [&] { m_invoker->ZT7_OpenPackageAsync(u"a.vqd", none); });
    // A job without a window is told to go on.
    EXPECT_EQ(answers.Get(), std::vector<ULONG>{0});
    EXPECT_EQ(ErrorRecord::EndSuccess(), 1);
    EXPECT_TRUE(m_window.Progress().empty());
}

TEST_F(JobTest, AJobWhoseWindowIsGoneIsToldToStop) {
    Answers answers;
    FAKE_ON_CALL(ImportToEnvelop, [&](void*, bool, ProgressCallback progress) {
        answers.Add(progress(30));
        return answers.Get().back() == 0;  // the platform stops on 1
    });
    // The context keeps the handle of a window destroyed before the job runs.
    auto window = std::make_unique<JobWindow>();
    WORKER_CONTEXT context = window->context();
    window.reset();
    RunToEnd("ImportToEnvelop", [&] { m_invoker->ZT7_ImportToEnvelopAsync(kDoc, true, context); });
    // The report answers 1, so the fake returns false and the job ends as failed.
    EXPECT_EQ(answers.Get(), std::vector<ULONG>{1});
    EXPECT_EQ(ErrorRecord::EndSuccess(), 0);
}

TEST_F(JobTest, ProgressFromAThreadOfThePackageLibraryReachesTheJobsWindow) {
    FAKE_ON_CALL(SavePackage, [](PackageHandle, const WCHAR*, ProgressCallback progress) {
        // The callback is called from a thread the platform made. Joining keeps that call inside
        // the platform call.
        std::thread([progress] { progress(60); }).join();
        return true;
    });
    m_invoker->ZT7_SavePackageAsync(u"b.vqd", m_window.context());
    ASSERT_TRUE(m_window.WaitForEnds(1));
    win32::DispatchPending();
    ASSERT_EQ(m_window.Progress().size(), 1u);
    EXPECT_EQ(m_window.Progress().front().percentage, 60.0);
}

// Neither side keeps a package after a failed open.
TEST_F(JobTest, AFailedOpenLeavesNoPackage) {
    HoldPackage();
    m_invoker->ZT7_OpenPackageAsync(u"bad.vqd", m_window.context());
    ASSERT_TRUE(m_window.WaitForEnds(1));
    EXPECT_EQ(m_window.Ends().back().success, 0);
    // The held package is closed once, with its handle.
    const std::vector<fakeplatform::Call> closes = fakeplatform::CallsOf("ClosePackage");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].args.at(0), fakeplatform::Value(static_cast<const void*>(kHandle)));
    // Afterwards the invoker has no package to close and makes no platform call.
    EXPECT_FALSE(m_invoker->ZT7_ClosePackage());
    EXPECT_EQ(fakeplatform::CallsOf("ClosePackage").size(), 1u);
    EXPECT_TRUE(PostedErrors().empty()) << "the caller reads the pair itself";
}

// A job whose platform call throws (the package asks for memory that cannot
// be had, or anything else) ends as failed with the cause in the error pair,
// the run lock left and the worker still running the jobs after it.
TEST_F(JobTest, AJobWhoseCallThrowsEndsAsFailedWithTheCauseAndTheWorkerGoesOn) {
    struct Throw {
        const char* name;
        void (*raise)();
        std::pair<unsigned int, unsigned int> pair;
    };
    // Memory and length errors both map to the system pair with ENOMEM; anything else maps to the
    // internal unexpected pair.
    const Throw throws[] = {
        {"no memory", [] { throw std::bad_alloc(); }, {ERRCAT_SYSTEM, ENOMEM}},
        {"too long", [] { throw std::length_error("count"); }, {ERRCAT_SYSTEM, ENOMEM}},
        {"anything else", [] { throw 42; }, {ERRCAT_INTERNAL, ERRINT_UNEXPECTED}},
    };
    for (const Throw& t : throws) {
        for (const JobCase& c : JobCases()) {
            SCOPED_TRACE(std::string(t.name) + ": " + c.name);
            fakeplatform::Reset();
            HoldPackage();
            FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE*) { return true; });
            // Throws from inside the platform call of this case's function only.
            fakeplatform::OnEveryCall([&c, &t](const fakeplatform::Call& call) {
                if (call.name == c.function) t.raise();
            });
            c.queue(*m_invoker, m_window.context());
            ASSERT_TRUE(m_window.WaitForEnds(m_window.Ends().size() + 1));
            fakeplatform::OnEveryCall(nullptr);
            EXPECT_EQ(m_window.Ends().back().type, c.endType);
            EXPECT_EQ(m_window.Ends().back().success, 0);
            EXPECT_EQ(fakeplatform::Error(), t.pair);
            // 0 shows the run lock was left even though the call threw.
            EXPECT_EQ(ErrorRecord::IsBusy(), 0);
        }
    }
    // The lock is free and the worker runs what comes next.
    ASSERT_NO_FATAL_FAILURE(RunJob(JobCases().front(), JobCases().front().succeed));
    EXPECT_EQ(m_window.Ends().back().success, 1);
}

TEST_F(JobTest, TheVariableMailEnclosureImportReadsTheDuplexSettingFirst) {
    FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE* duplex) {
        *duplex = DUPLEXTYPE_2;
        return true;
    });
    FAKE_RESULT(ImportToVmAddEnclosure, 4);
    m_invoker->ZT7_ImportToVmAddEnclosureAsync(kDoc, false, 2, m_window.context());
    ASSERT_TRUE(m_window.WaitForEnds(1));
    const auto duplex = fakeplatform::CallsOf("GetDuplex");
    ASSERT_EQ(duplex.size(), 1u);
    // The read happens on the queueing thread, before the job is handed to the worker.
    EXPECT_EQ(duplex.front().thread, std::this_thread::get_id());
    EXPECT_EQ(duplex.front().args.at(1), N(MAILPAGETYPE_ENCLOSURE));
    // The duplex value read above arrives as the fourth argument, as 1.
    invoker_test::ExpectOneCall("ImportToVmAddEnclosure", {P(kDoc), N(0), N(2), N(1), kAny});
    EXPECT_EQ(m_window.Ends().back().value, 4);

    // A failing read is posted like that of ZT7_GetDuplex and imports one-sided.
    fakeplatform::Reset();
    fakeplatform::SetError(7, 8);
    m_invoker->ZT7_ImportToVmAddEnclosureAsync(kDoc, false, 2, m_window.context());
    ASSERT_TRUE(m_window.WaitForEnds(2));
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{7, 8}}));
    // After the failed read the fourth argument is 0 instead of 1.
    invoker_test::ExpectOneCall("ImportToVmAddEnclosure", {P(kDoc), N(0), N(2), N(0), kAny});
}

// Holds the worker in a running open job until released.
class RunningJob {
public:
    RunningJob(CZT7Invoker& invoker, JobWindow& window)
        : m_gate(fakeplatform::Block("OpenPackage")) {
        FAKE_RESULT(OpenPackage, kHandle);
        invoker.ZT7_OpenPackageAsync(u"running.vqd", window.context());
        // From here on the worker is busy, and jobs queued now wait behind it.
        EXPECT_TRUE(m_gate->WaitEntered());
    }
    // Releases on scope exit, so a test that stops early leaves no worker blocked.
    ~RunningJob() { m_gate->Release(); }
    void Release() { m_gate->Release(); }

private:
    std::shared_ptr<fakeplatform::Gate> m_gate;
};

// Discards what is queued while a job runs; the discarded ends arrive before
// the running job's.
void ClearBehind(CZT7Invoker& invoker, RunningJob& running, JobWindow& window,
                 std::size_t discarded) {
    // The test thread must stay free to pump the window. The clear therefore runs on its own
    // thread and is joined only after the running job is let go.
    auto clear = std::async(std::launch::async, [&] { invoker.ClearThreadTask(); });
    const std::size_t before = window.Ends().size();
    // The discarded jobs' ends arrive while the running job is still held.
    EXPECT_TRUE(window.WaitForEnds(before + discarded)) << "ended while the running job waits";
    running.Release();
    clear.get();
    ASSERT_TRUE(window.WaitForEnds(before + discarded + 1));
}

// A job that reads a setting first waits for the running job as it is queued.
bool QueuesAtOnce(const JobCase& c) {
    return std::string(c.function) != "ImportToVmAddEnclosure";
}

TEST_F(JobTest, ADiscardedJobEndsAsFailedAndFreesItsCopies) {
    HoldPackage();
    for (const JobCase& c : JobCases()) {
        // Queueing this one would wait on the held job, so it is left out.
        if (!QueuesAtOnce(c)) continue;
        SCOPED_TRACE(c.name);
        fakeplatform::Reset();
        RunningJob running(*m_invoker, m_window);
        c.queue(*m_invoker, m_window.context());
        ASSERT_NO_FATAL_FAILURE(ClearBehind(*m_invoker, running, m_window, 1));
        const auto ends = m_window.Ends();
        // The discarded job's end comes second to last; the running open's end comes last.
        const EndSeen& discarded = ends[ends.size() - 2];
        EXPECT_EQ(discarded.type, c.endType);
        EXPECT_EQ(discarded.success, 0);
        EXPECT_EQ(discarded.value, c.failureValue);
        EXPECT_EQ(ends.back().type, ZT7_INVOKE_OPEN_PACKAGE);
        // A discarded job never reaches its platform function; for the open case, the one call is
        // the running job's.
        EXPECT_EQ(fakeplatform::CallsOf(c.function).size(),
                  std::string(c.function) == "OpenPackage" ? 1u : 0u);
    }
}

TEST_F(JobTest, DiscardedJobsEndNewestFirst) {
    RunningJob running(*m_invoker, m_window);
    std::vector<int> queued;
    for (const JobCase& c : JobCases()) {
        if (!QueuesAtOnce(c)) continue;
        c.queue(*m_invoker, m_window.context());
        // Inserted at the front, so the vector holds the newest job first, the order the ends are
        // expected in.
        queued.insert(queued.begin(), c.endType);
    }
    ASSERT_NO_FATAL_FAILURE(ClearBehind(*m_invoker, running, m_window, queued.size()));
    std::vector<int> types;
    for (const EndSeen& end : m_window.Ends()) types.push_back(end.type);
    // The held open job ends after all the discarded ones.
    queued.push_back(ZT7_INVOKE_OPEN_PACKAGE);
    EXPECT_EQ(types, queued);
}

TEST_F(JobTest, TheEnvelopeImageJobWorksOnCopiesOfTheNameAndTheRecords) {
    WCHAR name[] = u"PDF printer";
    std::vector<COMPOSEENVIMAGEATTRIBUTE> items(3, COMPOSEENVIMAGEATTRIBUTE{});
    items[0].region = REGIONTYPE_BACK;
    std::u16string seenName;
    std::vector<COMPOSEENVIMAGEATTRIBUTE> seenItems;
    FAKE_ON_CALL(PrintEnvImage, [&](PrintProgressCallback, WCHAR* printerName,
                                    const std::vector<COMPOSEENVIMAGEATTRIBUTE>* given) {
        seenName = printerName;
        seenItems = *given;
        return true;
    });
    {
        // The job waits behind the running one, so the changes below happen before it could read
        // its arguments.
        RunningJob running(*m_invoker, m_window);
        m_invoker->ZT7_PrintEnvImageAsync(m_window.context(), name, &items);
        // Both the name and the records change after queueing; the job must still see the values
        // given.
        name[0] = u'X';
        items.clear();
    }
    // Two ends: the running open's and the envelope image's.
    ASSERT_TRUE(m_window.WaitForEnds(2));
    EXPECT_EQ(seenName, u"PDF printer");
    ASSERT_EQ(seenItems.size(), 3u);
    EXPECT_EQ(seenItems[0].region, REGIONTYPE_BACK);
    EXPECT_EQ(m_window.Ends().back().type, ZT7_INVOKE_PRINT_PACKAGE);
    EXPECT_EQ(m_window.Ends().back().success, 1);
}

TEST_F(JobTest, AJobThatCannotBeQueuedEndsAtOnceAsFailed) {
#ifdef TOLVANE_RELEASE
    // Without the seam no allocation can be made to fail.
    GTEST_SKIP() << "release builds leave the allocation seam out";
#else
    // 1: no memory for the job; 2: none for queuing it (the job's copies
    // are made by then, and freed).
    for (const int failing : {1, 2}) {
        for (const JobCase& c : JobCases()) {
            SCOPED_TRACE(testing::Message() << c.name << ", allocation " << failing);
            fakeplatform::Reset();
            FAKE_RESULT(GetDuplex, true);
            const std::size_t before = m_window.Ends().size();
            // The allocation with this number fails.
            asyncbridge::FailAllocation(failing);
            c.queue(*m_invoker, m_window.context());
            // Cleared at once, so only the queueing above is affected.
            asyncbridge::FailAllocation(0);
            ASSERT_TRUE(m_window.WaitForEnds(before + 1));
            EXPECT_EQ(m_window.Ends().back().type, c.endType);
            EXPECT_EQ(m_window.Ends().back().success, 0);
            EXPECT_EQ(m_window.Ends().back().value, c.failureValue);
            m_invoker->ZT7_GetMailCount();  // nothing runs: the run lock is free
            // The job never reached its platform function.
            EXPECT_TRUE(fakeplatform::CallsOf(c.function).empty());
        }
    }
#endif
}
}  // namespace
