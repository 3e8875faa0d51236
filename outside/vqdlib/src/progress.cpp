/*
 * Finds the host's progress callback by name and forwards percentages to it, when present.
 */
#include "progress.h"

#include <dlfcn.h>

namespace vqd {

Progress::Progress(const char* entry) {
    m_entry = reinterpret_cast<Entry>(::dlsym(RTLD_DEFAULT, entry));
}

bool Progress::Report(double percent) const {
    return m_entry != nullptr && m_entry(percent) == 1;
}

}  // namespace vqd
