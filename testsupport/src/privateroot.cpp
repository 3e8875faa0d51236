/*
 * Gives each test a fresh temporary folder as TOLVANE_ROOT and removes it, with everything in it,
 * on destruction. When a root is already set and TOLVANE_TEST_KEEP_ROOT is present, nothing is
 * created or removed.
 */
#include "testsupport/privateroot.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

PrivateRoot::PrivateRoot() {
    const char* inherited = std::getenv("TOLVANE_ROOT");
    if (inherited != nullptr && std::getenv("TOLVANE_TEST_KEEP_ROOT") != nullptr) return;
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tolvane-test-XXXXXX";
    // mkdtemp fills in the X's in place. On failure m_root stays empty, so the destructor removes
    // nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_ready = false;
        return;
    }
    m_root = pattern;
    ::setenv("TOLVANE_ROOT", m_root.c_str(), 1);
}

PrivateRoot::~PrivateRoot() {
    if (m_root.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

}  // namespace testsupport
