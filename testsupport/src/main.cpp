// Test main: every test program runs under a private machine root, so no test
// touches the real home folder or another program's stores.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string root;
    const char* inherited = std::getenv("TOLVANE_ROOT");
    if (inherited == nullptr || std::getenv("TOLVANE_TEST_KEEP_ROOT") == nullptr) {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/tolvane-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return 2;
        root = pattern;
        ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    }
    const int result = RUN_ALL_TESTS();
    if (!root.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    return result;
}
