// Critical sections: recursive pthread mutexes. A section is plain storage
// until InitializeCriticalSection, as on Windows, so it can live in arrays and
// statics that are initialised later.
#pragma once

#include <pthread.h>

#include "win32/base.h"

struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

extern "C" {
WIN32COMPAT_API void InitializeCriticalSection(LPCRITICAL_SECTION section);
// Spin count and flags have no meaning here; always TRUE.
WIN32COMPAT_API BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION section, DWORD spinCount,
                                                 DWORD flags);
WIN32COMPAT_API void EnterCriticalSection(LPCRITICAL_SECTION section);
WIN32COMPAT_API BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
WIN32COMPAT_API void LeaveCriticalSection(LPCRITICAL_SECTION section);
WIN32COMPAT_API void DeleteCriticalSection(LPCRITICAL_SECTION section);
}

namespace win32 {

// Holds a section for one scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CRITICAL_SECTION& section) : m_section(section) {
        EnterCriticalSection(&m_section);
    }
    ~CriticalSectionLock() { LeaveCriticalSection(&m_section); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

}  // namespace win32
