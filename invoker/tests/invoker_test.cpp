// The singleton and its messages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "invoker_fixture.h"
#include "jobwindow.h"
#include "testsupport/fakewindow.h"
#include "testsupport/langpack.h"
#include "win32/folders.h"
#include "win32/module.h"

namespace {

using invoker_test::InvokerTest;

// The invoker's message data, as a receiving window reaches them.
struct MessageData : CZT7Invoker {
    using CZT7Invoker::m_errorData;
    using CZT7Invoker::m_progressEndData;
};

// Plain TEST without the fixture, so it resets and cleans up the global state itself.
TEST(InvokerLife, OneSingletonFromInitializeToFinalizeWithThePlatformAroundIt) {
    fakeplatform::Reset();
    EXPECT_EQ(CZT7Invoker::GetInstanse(), nullptr);
    // Before InitializeInvoker these free functions report failure.
    EXPECT_FALSE(ZT7_GetContentsImage(1, 1.0, u"page.png"));
    EXPECT_FALSE(ZT7_GetCoverImage(REGIONTYPE_FRONT, 1.0, u"cover.png"));

    testsupport::FakeWindow first, second;
    CZT7Invoker::InitializeInvoker(first.hwnd());
    CZT7Invoker* invoker = CZT7Invoker::GetInstanse();
    ASSERT_NE(invoker, nullptr);
    // A second InitializeInvoker keeps the first instance and the first window, and does not call
    // the platform's Initialize again.
    CZT7Invoker::InitializeInvoker(second.hwnd());
    EXPECT_EQ(CZT7Invoker::GetInstanse(), invoker);
    EXPECT_EQ(CZT7Invoker::m_errorHandleUi.load(), first.hwnd());
    EXPECT_EQ(fakeplatform::CallsOf("Initialize").size(), 1u);
    EXPECT_TRUE(fakeplatform::CallsOf("Finalize").empty());

    CZT7Invoker::FinalizeInvoker();
    EXPECT_EQ(CZT7Invoker::GetInstanse(), nullptr);
    EXPECT_EQ(fakeplatform::CallsOf("Finalize").size(), 1u);
    EXPECT_EQ(CZT7Invoker::m_errorHandleUi.load(), first.hwnd()) << "kept after the end";
    // Cleared by hand because no fixture TearDown runs here.
    CZT7Invoker::m_errorHandleUi = nullptr;
    fakeplatform::Reset();
}

TEST_F(InvokerTest, AnErrorIsRecordedWithBothHalvesCutAndACancellationIsNotPosted) {
    // Each half is cut to 16 bits before being packed as (category << 16) + code. For example,
    // {0x10007, 3} is recorded as 0x70003, and code 65536 + 9029 keeps 9029. The posted pair stays
    // uncut. Category 2 with code 0 is recorded but not posted.
    const struct {
        int category;
        int code;
        int recorded;
        bool posted;
    } cases[] = {
        {2, 0, 0x20000, false},
        {2, 1, 0x20001, true},
        {0, 0, 0, true},
        {7, 65536 + 9029, (7 << 16) + 9029, true},
        {0x10007, 3, (7 << 16) + 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << ", " << c.code);
        // A nonzero return means a message was posted.
        EXPECT_EQ(CZT7Invoker::OnSendErrorMessage(c.category, c.code) != 0, c.posted);
        EXPECT_EQ(MessageData::m_errorData.GetErrorCode(), c.recorded);
        const auto posted = PostedErrors();
        if (c.posted) {
            EXPECT_EQ(posted, (std::vector<std::pair<int, int>>{{c.category, c.code}}));
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
}

// The main frame and an area-marking window share the class that the
// language library names; the area window was made first.
class ErrorWindowTest : public InvokerTest {
protected:
    void SetUp() override {
        m_langpack =
            LoadLibraryW(win32::FromLinuxPath(testsupport::LangpackPath().string()).c_str());
        ASSERT_NE(m_langpack, nullptr);
        InvokerTest::SetUp();
        // InvokerTest::SetUp stored the fixture's window; clearing it makes the invoker search by
        // window class.
        CZT7Invoker::m_errorHandleUi = nullptr;
    }
    void TearDown() override {
        InvokerTest::TearDown();
        // The library is freed only after the invoker has been finalised.
        FreeLibrary(m_langpack);
    }

    HMODULE m_langpack = nullptr;
    // Members are built in declaration order, so m_area exists before m_frame, and the class
    // search meets it first.
    testsupport::FakeWindow m_area{testsupport::kLangpackMainWindowClass};
    testsupport::FakeWindow m_frame{testsupport::kLangpackMainWindowClass};
};

TEST_F(ErrorWindowTest, ErrorsGoToTheWindowTheApplicationNamed) {
    // A named window wins even though m_area was made first.
    CZT7Invoker::m_errorHandleUi = m_frame.hwnd();
    EXPECT_NE(CZT7Invoker::OnSendErrorMessage(7, 3), 0);
    win32::DispatchPending();
    EXPECT_EQ(m_frame.Messages(WM_ZT7_ERROR).size(), 1u);
    EXPECT_TRUE(m_area.Messages(WM_ZT7_ERROR).empty());
}

// The search finds the first window of the class, whichever that is.
TEST_F(ErrorWindowTest, WithoutANamedWindowTheMainWindowClassIsLookedFor) {
    // No window is named, so the message goes to m_area, the first window of the class.
    EXPECT_NE(CZT7Invoker::OnSendErrorMessage(7, 3), 0);
    win32::DispatchPending();
    EXPECT_EQ(m_area.Messages(WM_ZT7_ERROR).size(), 1u);
    EXPECT_TRUE(m_frame.Messages(WM_ZT7_ERROR).empty());
}

TEST_F(InvokerTest, WithNoWindowToFindTheErrorIsOnlyRecorded) {
    CZT7Invoker::m_errorHandleUi = nullptr;  // and no language library is loaded
    // Zero: nothing was posted, yet the error is still recorded.
    EXPECT_EQ(CZT7Invoker::OnSendErrorMessage(7, 4), 0);
    EXPECT_EQ(MessageData::m_errorData.GetErrorCode(), (7 << 16) + 4);
    EXPECT_TRUE(PostedErrors().empty());
}

TEST_F(InvokerTest, EachEndMessageReplacesTheDataOfTheLast) {
    invoker_test::JobWindow window;
    // The block is passed through OnSendEndProcesMessage, and the invoker's end data holds it
    // until the next end message.
    auto* first = static_cast<int*>(std::malloc(sizeof(int)));
    *first = 1;
    EXPECT_NE(CZT7Invoker::OnSendEndProcesMessage(window.context(),
                                                  ZT7_INVOKE_GET_IMPORT_PAGE_COUNT, 1, first),
              0);
    // Waits until the window has received the first end message before the stored data is checked.
    ASSERT_TRUE(window.WaitForEnds(1));
    EXPECT_EQ(MessageData::m_progressEndData.GetData(), first);
    // The first block is freed here (the leak checker sees it otherwise).
    EXPECT_NE(
        CZT7Invoker::OnSendEndProcesMessage(window.context(), ZT7_INVOKE_SAVE_PACKAGE, 0, nullptr),
        0);
    ASSERT_TRUE(window.WaitForEnds(2));
    // The second message's null data replaced the first block.
    EXPECT_EQ(MessageData::m_progressEndData.GetData(), nullptr);
    // Ends are kept in arrival order.
    const auto ends = window.Ends();
    EXPECT_EQ(ends[0].type, ZT7_INVOKE_GET_IMPORT_PAGE_COUNT);
    EXPECT_EQ(ends[0].success, 1);
    EXPECT_EQ(ends[0].value, 1);
    EXPECT_EQ(ends[1].type, ZT7_INVOKE_SAVE_PACKAGE);
    EXPECT_EQ(ends[1].success, 0);
}

TEST_F(InvokerTest, AProgressMessageCarriesItsTypePercentageAndText) {
    invoker_test::JobWindow window;
    EXPECT_NE(CZT7Invoker::OnSendProgressMessage(window.context(), ZT7_INVOKE_PRINT_ENV_IMAGE, 42.5,
                                                 u"half"),
              0);
    // Pumps messages until a progress entry arrives, for at most ten seconds.
    ASSERT_TRUE(
        win32::PumpUntil([&] { return !window.Progress().empty(); }, std::chrono::seconds(10)));
    const auto seen = window.Progress().front();
    EXPECT_EQ(seen.type, ZT7_INVOKE_PRINT_ENV_IMAGE);
    EXPECT_EQ(seen.percentage, 42.5);
    EXPECT_EQ(seen.message, u"half");
}

}  // namespace
