// The invoker on the fake platform, with an error window, for the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "asyncbridge/invoker.h"
#include "fakeplatform.h"
#include "testsupport/fakewindow.h"

namespace invoker_test {

// The handle the fake gives for a created or opened package.
inline const PackageHandle kHandle = reinterpret_cast<PackageHandle>(0x5A5A);

// Stand-ins the calls pass on to the platform, compared as pointers.
inline const HDC kDc = reinterpret_cast<HDC>(0xDC);
inline void* const kDoc = reinterpret_cast<void*>(0xD0C);
inline RECT g_rect{10, 20, 30, 40};

class InvokerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the invoker hold kHandle, then forgets the calls that took.
    void HoldPackage();
    // The error messages that reached the error window, as (category, code).
    std::vector<std::pair<int, int>> PostedErrors();

    testsupport::FakeWindow m_errors{u"TolvaneTestErrors"};
    CZT7Invoker* m_invoker = nullptr;
};

// Each fake call argument as it was recorded.
fakeplatform::Value N(long long value);
fakeplatform::Value D(double value);
fakeplatform::Value P(const void* pointer);
fakeplatform::Value T(const char16_t* text);
inline const fakeplatform::Value kAny{};  // any argument (not compared)

// The single call of a platform function, its arguments compared with
// expected (kAny matching anything).
void ExpectOneCall(const char* name, const std::vector<fakeplatform::Value>& expected);

}  // namespace invoker_test
