// The private machine root of a test program: a fresh folder named by
// TOLVANE_ROOT for the program's run (unless TOLVANE_TEST_KEEP_ROOT keeps an
// inherited one), removed at the end, so no test touches the real home folder
// or another program's stores.
#pragma once

#include <string>

namespace testsupport {

class PrivateRoot {
public:
    PrivateRoot();
    ~PrivateRoot();
    PrivateRoot(const PrivateRoot&) = delete;
    PrivateRoot& operator=(const PrivateRoot&) = delete;

    // False when the folder could not be made.
    bool IsReady() const noexcept { return m_ready; }

private:
    std::string m_root;  // empty: inherited, not ours to remove
    bool m_ready = true;
};

}  // namespace testsupport
