#include <gtest/gtest.h>

#include "win32/debug.h"

namespace {

TEST(OutputDebugString, WritesTheTextAsUtf8ToStandardError) {
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"印刷 failed.\n");
    OutputDebugStringW(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "印刷 failed.\n");
}

}  // namespace
