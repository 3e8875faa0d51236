// Open and save progress through the package host's entry points, found by
// name in the process (see vqdlib/progress.h).
#pragma once

#include "win32/base.h"

namespace vqd {

class Progress {
public:
    // entry: "_OpenProgress" or "_SaveProgress".
    explicit Progress(const char* entry);
    // Reports a percentage; true when the receiver asks to stop.
    bool Report(double percent) const;

private:
    using Entry = ULONG (*)(double);
    Entry m_entry = nullptr;
};

}  // namespace vqd
