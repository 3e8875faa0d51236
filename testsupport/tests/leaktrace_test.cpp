// The leak trace names a leaked object by its bytes and the stack that
// allocated it, in a child process whose exit the leak checker fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/freshprocess.h"
#include "testsupport/leaktrace.h"

namespace {

constexpr char kLost[] = "a string the trace names";
constexpr std::uintptr_t kHide = 0xffff;
// Holds the only pointer to the string where the leak checker cannot read it.
volatile std::uintptr_t g_hidden = 0;
char* g_held = nullptr;

__attribute__((noinline)) void LoseAString() {
    g_hidden = reinterpret_cast<std::uintptr_t>(strdup(kLost)) ^ kHide;
}

// In the child, whose test main started the trace.
void Lose() {
    LoseAString();
}

// Out of the leak checker's reach only until two checks made while running
// have looked since it was lost; the exit finds it held again. The string is
// made on a thread that then ends, so that no stale copy of its address on
// this thread's stack or in its registers keeps it in reach.
void LoseForAMoment() {
    std::thread(LoseAString).join();
    const unsigned before = testsupport::LeakChecksMade();
    for (int waited = 0; testsupport::LeakChecksMade() < before + 2 && waited < 6000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(testsupport::LeakChecksMade(), before + 2) << "no check was made while running";
    g_held = reinterpret_cast<char*>(g_hidden ^ kHide);
}

// A second traced size, whose objects lie in a region of their own: their
// addresses and the strings' meet in the trace's slots.
constexpr std::size_t kOtherSize = 100;

// Strings lost one in a few thousand among many objects of both sizes, the
// others freed in no order: each lost one keeps its stack however the
// records of the freed ones went.
void LoseAmongMany() {
    constexpr std::size_t kMade = 100000;
    constexpr std::size_t kLostEvery = 2000;
    std::vector<void*> freed;
    freed.reserve(2 * kMade);
    for (std::size_t i = 0; i < kMade; ++i) {
        if (i % kLostEvery == 0) {
            std::thread(LoseAString).join();
        } else {
            freed.push_back(strdup(kLost));
        }
        freed.push_back(malloc(kOtherSize));
    }
    std::shuffle(freed.begin(), freed.end(), std::mt19937(47));
    for (void* object : freed) free(object);
}

const testsupport::FreshCase kCases[] = {
    {"Lose", &Lose}, {"LoseForAMoment", &LoseForAMoment}, {"LoseAmongMany", &LoseAmongMany}};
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

TEST(LeakTrace, NamesEachOfManyLeakedObjectsAmongFreedOnesOfTheirSize) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the leak trace needs the address sanitizer";
#endif
    std::string output;
    const std::string sizes =
        "TOLVANE_LEAK_TRACE=" + std::to_string(sizeof kLost) + "," + std::to_string(kOtherSize);
    EXPECT_FALSE(testsupport::RunFreshCase("LoseAmongMany", output, {sizes}));
    EXPECT_NE(output.find("LoseAString"), std::string::npos) << output;
    EXPECT_EQ(output.find("no stack kept"), std::string::npos) << output;
}

// What is out of reach only for a moment (as a string in flight can be when
// a busy program ends) is named by a check while running, and the exit's
// check, which meets it held again, passes.
TEST(LeakTrace, ChecksWhileRunningNameWhatIsOutOfReachForAMoment) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the leak trace needs the address sanitizer";
#endif
    std::string output;
    const std::string size = "TOLVANE_LEAK_TRACE=" + std::to_string(sizeof kLost);
    EXPECT_TRUE(testsupport::RunFreshCase("LoseForAMoment", output,
                                          {size, "TOLVANE_LEAK_TRACE_EVERY_MS=20"}))
        << output;
    const std::size_t named = output.find(std::string("bytes: \"") + kLost + ".");
    ASSERT_NE(named, std::string::npos) << output;
    EXPECT_NE(output.find("LoseAString", named), std::string::npos) << output;
}

}  // namespace
