// The leak trace names a leaked object by its bytes and the stack that
// allocated it, in a child process whose exit the leak checker fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "testsupport/freshprocess.h"

namespace {

constexpr char kLost[] = "a string the trace names";
constexpr std::uintptr_t kHide = 0xffff;
// Holds the only pointer to the string where the leak checker cannot read it.
volatile std::uintptr_t g_hidden = 0;

__attribute__((noinline)) void LoseAString() {
    g_hidden = reinterpret_cast<std::uintptr_t>(strdup(kLost)) ^ kHide;
}

// In the child, whose test main started the trace.
void Lose() {
    LoseAString();
}

const testsupport::FreshCase kCases[] = {{"Lose", &Lose}};
[[maybe_unused]] const bool kInChild = testsupport::RegisterFreshCase(kCases, std::size(kCases));

TEST(LeakTrace, NamesTheLeakedBytesAndTheFunctionThatAllocatedThem) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the leak trace needs the address sanitizer";
#endif
    std::string output;
    const std::string size = "TOLVANE_LEAK_TRACE=" + std::to_string(sizeof kLost);
    EXPECT_FALSE(testsupport::RunFreshCase("Lose", output, {size}))
        << "the leak checker let the lost string pass:\n"
        << output;
    EXPECT_NE(output.find(std::string("bytes: \"") + kLost + "."), std::string::npos) << output;
    const std::size_t named = output.find("leak trace:");
    ASSERT_NE(named, std::string::npos) << output;
    EXPECT_NE(output.find("LoseAString", named), std::string::npos) << output;
}

}  // namespace
