/*
 * Checks that OutputDebugStringW writes UTF-8 to standard error, adds a newline only when one is
 * missing and writes nothing for null.
 */
#include <gtest/gtest.h>

#include "win32/debug.h"

namespace {

TEST(OutputDebugString, WritesEachMessageAsAUtf8LineToStandardError) {
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"印刷 failed.\n");
    OutputDebugStringW(nullptr);
    OutputDebugStringW(u"no page 4");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "印刷 failed.\nno page 4\n");
}

}  // namespace
