// The queued jobs on the fake platform: progress, one end message, discard,
// cancel and the failures around queuing.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "allocation.h"
#include "invoker_fixture.h"
#include "jobwindow.h"

namespace {

using fakeplatform::Value;
using invoker_test::EndSeen;
using invoker_test::InvokerTest;
using invoker_test::JobWindow;
using invoker_test::kAny;
using invoker_test::kHandle;
using invoker_test::N;
using invoker_test::P;
using invoker_test::T;

auto* const kDoc = reinterpret_cast<void*>(0xD0C);
DBLSIZE g_size{1, 2};

struct JobCase {
    const char* name;
    const char* function;  // the platform function the job calls
    std::function<void()> succeed;
    std::function<void()> fail;
    void (*queue)(CZT7Invoker& invoker, WORKER_CONTEXT& context);
    std::vector<Value> args;
    int progressArg;  // the index of the progress callback; -1: none
    int progressType;
    int endType;
    std::optional<int> successValue;  // the int the end data carries
    std::optional<int> failureValue;
};

#define JOB_RESULTS(function, success, failure) \
#function, [] { FAKE_RESULT(function, success); }, [] { FAKE_RESULT(function, failure); }

const std::vector<JobCase>& Cases() {
    using I = CZT7Invoker;
    using C = WORKER_CONTEXT;
    static const std::vector<JobCase> cases = {
        {"open",
         JOB_RESULTS(OpenPackage, kHandle, nullptr),
         [](I& i, C& c) { i.ZT7_OpenPackageAsync(u"a.vqd", c); },
         {T(u"a.vqd"), kAny},
         1,
         ZT7_INVOKE_OPEN_PACKAGE,
         ZT7_INVOKE_OPEN_PACKAGE,
         {},
         {}},
        {"save",
         JOB_RESULTS(SavePackage, true, false),
         [](I& i, C& c) { i.ZT7_SavePackageAsync(u"b.vqd", c); },
         {P(kHandle), T(u"b.vqd"), kAny},
         2,
         ZT7_INVOKE_OPEN_PACKAGE,
         ZT7_INVOKE_SAVE_PACKAGE,
         {},
         {}},
        {"printing data",
         JOB_RESULTS(CreatePrintingData, true, false),
         [](I& i, C& c) { i.ZT7_CreatePrintingDataAsync(c); },
         {kAny},
         0,
         ZT7_INVOKE_CREATE_PRINTING_DATA,
         ZT7_INVOKE_CREATE_PRINTING_DATA,
         {},
         {}},
        {"page count",
         JOB_RESULTS(GetImportPageCount, 12, 0),
         [](I& i, C& c) { i.ZT7_GetImportPageCountAsync(kDoc, c); },
         {P(kDoc)},
         -1,
         0,
         ZT7_INVOKE_GET_IMPORT_PAGE_COUNT,
         12,
         0},
        {"contents",
         JOB_RESULTS(ImportToContents, true, false),
         [](I& i, C& c) {
             i.ZT7_ImportToContentsAsync(kDoc, 2, NUP_2, static_cast<NUP_DIRECTION>(1), true, c);
         },
         {P(kDoc), N(2), N(1), N(1), N(1), kAny},
         5,
         ZT7_INVOKE_IMPORT_TO_CONTENTS,
         ZT7_INVOKE_IMPORT_TO_CONTENTS,
         {},
         {}},
        {"variable mail",
         JOB_RESULTS(ImportToVariableMail, true, false),
         [](I& i, C& c) { i.ZT7_ImportToVariableMailAsync(kDoc, true, c); },
         {P(kDoc), N(1), kAny},
         2,
         ZT7_INVOKE_IMPORT_TO_VARIABLE_MAIL,
         ZT7_INVOKE_IMPORT_TO_VARIABLE_MAIL,
         {},
         {}},
        {"enclosure",
         JOB_RESULTS(ImportToEnclosure, true, false),
         [](I& i, C& c) { i.ZT7_ImportToEnclosureAsync(kDoc, false, 9, c); },
         {P(kDoc), N(0), N(9), kAny},
         3,
         ZT7_INVOKE_IMPORT_TO_ENCLOSURE,
         ZT7_INVOKE_IMPORT_TO_ENCLOSURE,
         {},
         {}},
        {"added enclosure",
         JOB_RESULTS(ImportToAddEnclosure, true, false),
         [](I& i, C& c) { i.ZT7_ImportToAddEnclosureAsync(kDoc, true, 2, 3, 10, c); },
         {P(kDoc), N(1), N(2), N(3), N(10), kAny},
         5,
         ZT7_INVOKE_IMPORT_TO_ADD_ENCLOSURE,
         ZT7_INVOKE_IMPORT_TO_ADD_ENCLOSURE,
         {},
         {}},
        {"variable-mail enclosure",
         JOB_RESULTS(ImportToVmAddEnclosure, 0, -1),
         [](I& i, C& c) { i.ZT7_ImportToVmAddEnclosureAsync(kDoc, true, 3, c); },
         {P(kDoc), N(1), N(3), N(0), kAny},
         4,
         ZT7_INVOKE_IMPORT_TO_VM_ADD_ENCLOSURE,
         ZT7_INVOKE_IMPORT_TO_VM_ADD_ENCLOSURE,
         0,
         -1},
        {"envelope",
         JOB_RESULTS(ImportToEnvelop, true, false),
         [](I& i, C& c) { i.ZT7_ImportToEnvelopAsync(kDoc, true, c); },
         {P(kDoc), N(1), kAny},
         2,
         ZT7_INVOKE_IMPORT_TO_ENVELOP,
         ZT7_INVOKE_IMPORT_TO_ENVELOP,
         {},
         {}},
        {"form image",
         JOB_RESULTS(ImportToFormImage, true, false),
         [](I& i, C& c) { i.ZT7_ImportToFormImageAsync(kDoc, REGIONTYPE_OTHER, g_size, true, c); },
         {P(kDoc), N(5), std::vector<double>{1, 2}, N(1), kAny},
         4,
         ZT7_INVOKE_IMPORT_TO_FORM_IMAGE,
         ZT7_INVOKE_IMPORT_TO_FORM_IMAGE,
         {},
         {}},
        {"address CSV",
         JOB_RESULTS(ImportAddressCsv, true, false),
         [](I& i, C& c) { i.ZT7_ImportAddressCsvAsync(kDoc, STRING_CODE_UTF16BE, c); },
         {P(kDoc), N(0xA2), kAny},
         2,
         ZT7_INVOKE_IMPORT_ADDRESS_CSV,
         ZT7_INVOKE_IMPORT_ADDRESS_CSV,
         {},
         {}},
    };
    return cases;
}

class JobTest : public InvokerTest {
protected:
    // Reports 25 and 75 percent through the callback at index of every call
    // of function, keeping what the callback answered. Each report waits
    // until the window (pumped by the test) has read it: the progress data
    // show the latest value when a message is handled.
    void ReportProgressIn(const char* function, int index) {
        fakeplatform::OnEveryCall([this, function, index](const fakeplatform::Call& call) {
            if (index < 0 || call.name != function) return;
            const auto progress = reinterpret_cast<ProgressCallback>(
                std::get<const void*>(call.args.at(static_cast<std::size_t>(index))));
            for (double percent : {25.0, 75.0}) {
                const std::size_t seen = m_window.Progress().size();
                m_answers.push_back(progress(percent));
                m_window.WaitUntilProgress(seen + 1);
            }
        });
    }
    // Runs one job to its end message.
    void RunJob(const JobCase& c, const std::function<void()>& force) {
        fakeplatform::Reset();
        HoldPackage();
        FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE*) { return true; });
        force();
        m_answers.clear();
        ReportProgressIn(c.function, c.progressArg);
        c.queue(*m_invoker, m_window.context());
        ASSERT_TRUE(m_window.WaitForEnds(m_window.Ends().size() + 1));
        fakeplatform::OnEveryCall(nullptr);
    }
    void TearDown() override {
        fakeplatform::OnEveryCall(nullptr);
        asyncbridge::FailAllocation(0);
        InvokerTest::TearDown();
    }

    JobWindow m_window;
    std::vector<ULONG> m_answers;  // guarded by the jobs running one at a time
};

TEST_F(JobTest, EachJobReportsProgressAndEndsOnceWithItsTypeAndResult) {
    for (const JobCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        m_window.CancelFrom(0);
        const std::size_t progressBefore = m_window.Progress().size();
        ASSERT_NO_FATAL_FAILURE(RunJob(c, c.succeed));
        invoker_test::ExpectOneCall(c.function, c.args);
        EXPECT_NE(fakeplatform::CallsOf(c.function).front().thread, std::this_thread::get_id());
        const EndSeen end = m_window.Ends().back();
        EXPECT_EQ(end.type, c.endType);
        EXPECT_EQ(end.success, 1);
        EXPECT_EQ(end.value, c.successValue);

        win32::DispatchPending();
        const auto progress = m_window.Progress();
        const std::size_t expected = c.progressArg < 0 ? 0 : 2;
        ASSERT_EQ(progress.size() - progressBefore, expected);
        for (std::size_t k = 0; k < expected; ++k) {
            const auto& seen = progress[progressBefore + k];
            EXPECT_EQ(seen.type, c.progressType);
            EXPECT_EQ(seen.percentage, k == 0 ? 25.0 : 75.0);
            EXPECT_EQ(seen.message, u"メッセージ");
        }
        EXPECT_EQ(m_answers, std::vector<ULONG>(expected, 0));

        ASSERT_NO_FATAL_FAILURE(RunJob(c, c.fail));
        EXPECT_EQ(m_window.Ends().back().success, 0);
        EXPECT_EQ(m_window.Ends().back().value, c.failureValue);
        EXPECT_EQ(m_window.Ends().size(), 2 * (&c - Cases().data() + 1));
    }
}

}  // namespace
