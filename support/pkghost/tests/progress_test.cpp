/*
 * Tests the free entry points _OpenProgress and _SaveProgress, which relay to the callbacks last
 * given to AttachEvent and answer 0 while none is attached. Attaching answers 1, or 0 for an empty
 * package, and each attachment replaces both callbacks. The attachment is shared by the whole
 * process, so the fixture detaches after every test.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "pkghost/pkghost.h"

namespace {

using namespace pkghost_test;
namespace host = OrvexPackageVqdLib;

class ProgressEntryPoints : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    void TearDown() override { host::DettachEvent(m_package); }

    const IPackagePtr m_package = MakePackage();
};

TEST_F(ProgressEntryPoints, AnswerZeroWithoutCallbacks) {
    EXPECT_EQ(_OpenProgress(10.0), 0u);
    EXPECT_EQ(_SaveProgress(10.0), 0u);
    EXPECT_EQ(host::AttachEvent(IPackagePtr(), RecordOpen, RecordSave), 0u);
    EXPECT_EQ(_OpenProgress(20.0), 0u);  // a refused attachment stores nothing
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ProgressEntryPoints, RelayToTheAttachedCallbacksUntilDetached) {
    ASSERT_EQ(host::AttachEvent(m_package, RecordOpen, nullptr), 1u);
    EXPECT_EQ(_OpenProgress(12.5), kOpenAnswer);
    EXPECT_EQ(_SaveProgress(30.0), 0u);

    // The save attachment replaces the open callback with its null one.
    ASSERT_EQ(host::AttachEvent(m_package, nullptr, RecordSave), 1u);
    // The open callback is now null, so open answers 0.
    EXPECT_EQ(_OpenProgress(40.0), 0u);
    EXPECT_EQ(_SaveProgress(100.0), kSaveAnswer);

    host::DettachEvent(m_package);
    EXPECT_EQ(_SaveProgress(100.0), 0u);
    host::DettachEvent(m_package);  // not attached: nothing to do
    EXPECT_EQ((g_calls), (std::vector<Call>{{'o', 12.5}, {'s', 100.0}}));
}

TEST_F(ProgressEntryPoints, DetachWithAnyPointerEndsTheAttachment) {
    ASSERT_EQ(host::AttachEvent(m_package, RecordOpen, RecordSave), 1u);
    // Even an empty pointer ends the attachment.
    host::DettachEvent(IPackagePtr());
    EXPECT_EQ(_OpenProgress(1.0), 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
