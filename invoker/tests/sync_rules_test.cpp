// What the synchronous methods do beyond the common pattern: the package
// handle, the cells of the getters, the calls without a platform function.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "invoker_fixture.h"

namespace {

using invoker_test::InvokerTest;
using invoker_test::kHandle;

TEST_F(InvokerTest, ClosingWithoutAPackageCallsNothingAndPostsNothing) {
    // Without a package, close fails without calling the platform and posts nothing.
    EXPECT_FALSE(m_invoker->ZT7_ClosePackage());
    EXPECT_TRUE(fakeplatform::CallsOf("ClosePackage").empty());

    HoldPackage();
    FAKE_RESULT(ClosePackage, true);
    EXPECT_TRUE(m_invoker->ZT7_ClosePackage());
    // A successful close drops the handle, so the second close calls nothing, leaving one platform
    // call in all.
    EXPECT_FALSE(m_invoker->ZT7_ClosePackage());
    EXPECT_EQ(fakeplatform::CallsOf("ClosePackage").size(), 1u);
    EXPECT_TRUE(PostedErrors().empty());
}

TEST_F(InvokerTest, AFailedCloseKeepsThePackage) {
    HoldPackage();
    // With the pair 7, 5 set and no success forced, the close fails and posts the pair.
    fakeplatform::SetError(7, 5);
    EXPECT_FALSE(m_invoker->ZT7_ClosePackage());
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{7, 5}}));
    FAKE_RESULT(ClosePackage, true);
    EXPECT_TRUE(m_invoker->ZT7_ClosePackage());
    // The retry passes the same handle, which shows that the failed close kept it.
    EXPECT_EQ(fakeplatform::CallsOf("ClosePackage").back().args.front(), invoker_test::P(kHandle));
}

TEST_F(InvokerTest, ClearCoverPostsEveryPairButNothingToClear) {
    const struct {
        unsigned int category;
        unsigned int code;
        bool posted;
    } cases[] = {{1, 5, false}, {1, 6, true}, {0, 5, true}, {7, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << ", " << c.code);
        fakeplatform::SetError(c.category, c.code);
        EXPECT_FALSE(m_invoker->ZT7_ClearCover(REGIONTYPE_FRONT));
        EXPECT_EQ(PostedErrors().size(), c.posted ? 1u : 0u);
        // Every case reads the pair and so clears it, whether it was posted or not.
        EXPECT_EQ(fakeplatform::Error(), std::make_pair(0u, 0u)) << "the pair is read";
    }
}

TEST_F(InvokerTest, TheGettersCellStartsZeroedAndGivesWhatThePlatformWrote) {
    HoldPackage();
    // The platform reads the page-size cell before it writes it.
    PAPERSIZE seen{PAPERSIZETYPE_A4, 1.0, 1.0};
    FAKE_ON_CALL(GetPageSize, ([&](PackageHandle, MAILPAGETYPE, PAPERSIZE* cell) {
                     seen = *cell;
                     return false;
                 }));
    // A failed getter returns the zeroed cell unchanged.
    const PAPERSIZE failed = m_invoker->ZT7_GetPageSize(MAILPAGETYPE_ENVELOPE);
    EXPECT_EQ(seen.code, 0);
    EXPECT_EQ(seen.width, 0.0);
    EXPECT_EQ(seen.height, 0.0);
    EXPECT_EQ(failed.code, 0);
    EXPECT_EQ(failed.width, 0.0);
    EXPECT_EQ(failed.height, 0.0);

    FAKE_ON_CALL(GetPageSize, [](PackageHandle, MAILPAGETYPE, PAPERSIZE* cell) {
        *cell = {PAPERSIZETYPE_ENVELOPE_233X391, 880.5, 1477.8};
        return true;
    });
    const PAPERSIZE size = m_invoker->ZT7_GetPageSize(MAILPAGETYPE_ENVELOPE);
    EXPECT_EQ(size.code, PAPERSIZETYPE_ENVELOPE_233X391);
    EXPECT_EQ(size.width, 880.5);
    EXPECT_EQ(size.height, 1477.8);

    FAKE_ON_CALL(GetMailInputTray, [](PackageHandle, MAILPAGETYPE, INPUTTRAY* cell) {
        *cell = INPUTTRAY_TRAY4;
        return true;
    });
    // The tray getter follows the same cell pattern, with an INPUTTRAY cell.
    EXPECT_EQ(m_invoker->ZT7_GetMailInputTray(MAILPAGETYPE_ENCLOSURE), INPUTTRAY_TRAY4);
}

TEST_F(InvokerTest, ReferencesReceiveWhatThePlatformWrote) {
    FAKE_ON_CALL(GetSystemVersion, [](int& major, int& minor, int& build, int& revision) {
        major = 1;
        minor = 2;
        build = 3;
        revision = 4;
        return true;
    });
    int major = 0, minor = 0, build = 0, revision = 0;
    EXPECT_TRUE(m_invoker->ZT7_GetSystemVersion(major, minor, build, revision));
    EXPECT_EQ((std::vector<int>{major, minor, build, revision}), (std::vector<int>{1, 2, 3, 4}));

    // The new id comes back through the ULONG reference.
    FAKE_ON_CALL(MovePageToOtherMail, [](int, UINT, int, UINT, ULONG& newId) {
        newId = 77;
        return true;
    });
    ULONG newId = 0;
    EXPECT_TRUE(m_invoker->ZT7_MovePageToOtherMail(0, 1, 2, 1, newId));
    EXPECT_EQ(newId, 77u);
}

TEST_F(InvokerTest, MarginAndSpineWidthHaveNoPlatformCall) {
    // Reset clears the recorded calls, so the check below sees only the calls made here.
    fakeplatform::Reset();
    MARGIN margin{TRUE, 3};
    // Both setters fail and both getters give zeros; none of the four touches the platform.
    EXPECT_FALSE(m_invoker->ZT7_SetMargin(margin));
    EXPECT_FALSE(m_invoker->ZT7_SetSpineWidth(12.5));
    EXPECT_EQ(m_invoker->ZT7_GetSpineWidth(), 0.0);
    const MARGIN read = m_invoker->ZT7_GetMargin();
    EXPECT_EQ(read.on, FALSE);
    EXPECT_EQ(read.galleryIndex, 0);
    EXPECT_TRUE(fakeplatform::Calls().empty());
}

TEST_F(InvokerTest, ThePrintingAttributeIsCopiedAndStaysTheCallers) {
    PrintAttribute attribute{};
    attribute.jobCount = 2;
    attribute.pageTrays = {{1, 2}, {3, 4}};
    attribute.jobMailNumbers[1] = {1, 2, 3};
    // The fake takes the attribute by value and empties its copy, so the caller's containers must
    // keep their sizes afterwards.
    FAKE_ON_CALL(SetPrintingAttribute, [](PrintAttribute copy) {
        EXPECT_EQ(copy.jobCount, 2);
        EXPECT_EQ(copy.pageTrays.size(), 2u);
        copy.pageTrays.clear();
        copy.jobMailNumbers.clear();
    });
    m_invoker->ZT7_SetPrintingAttribute(&attribute);
    EXPECT_EQ(fakeplatform::CallsOf("SetPrintingAttribute").size(), 1u);
    EXPECT_EQ(attribute.pageTrays.size(), 2u);
    EXPECT_EQ(attribute.jobMailNumbers.at(1).size(), 3u);
}

TEST_F(InvokerTest, TheHandleOfAFailedCreateIsNone) {
    HoldPackage();
    fakeplatform::SetError(7, 1);
    // A failed create replaces the held handle with none, so the next close calls nothing.
    m_invoker->ZT7_CreatePackage();
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{7, 1}}));
    EXPECT_FALSE(m_invoker->ZT7_ClosePackage());
    EXPECT_TRUE(fakeplatform::CallsOf("ClosePackage").empty());
}

}  // namespace
