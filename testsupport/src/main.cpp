// Test main: every test program runs under a private machine root.
#include <gtest/gtest.h>

#include "testsupport/privateroot.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const testsupport::PrivateRoot root;
    if (!root.IsReady()) return 2;
    return RUN_ALL_TESTS();
}
