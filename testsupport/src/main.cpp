// Test main: every test program runs under a private machine root and in
// the neutral locale, with the leak trace when asked for
// (testsupport/leaktrace.h).
#include <gtest/gtest.h>

#include "testsupport/leaktrace.h"
#include "testsupport/neutral_locale.h"
#include "testsupport/privateroot.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::StartLeakTrace();
    if (!testsupport::UseNeutralLocale()) return 2;
    const testsupport::PrivateRoot root;
    if (!root.IsReady()) return 2;
    return RUN_ALL_TESTS();
}
