/*
 * Gives a thread object a set of Win32 critical sections that a derived class supplies through
 * OnInitCriticalSections. InitCriticalSections initialises them all together, and
 * DeleteCriticalSections or the destructor deletes them. CZT7ThreadControler supplies its one
 * section and uses it to guard the cancel flag that different threads read and write.
 */
#include "asyncbridge/threadobject.h"

CZT7ThreadObject::CZT7ThreadObject() = default;

CZT7ThreadObject::~CZT7ThreadObject() {
    DeleteCriticalSections();
}

void CZT7ThreadObject::InitCriticalSections() {
    // A second call would otherwise initialise live sections again.
    DeleteCriticalSections();
    CRITICAL_SECTION* sections = nullptr;
    int count = 0;
    OnInitCriticalSections(sections, count);
    if (sections == nullptr || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        // The extended initialiser is the one this system offers.
        InitializeCriticalSectionEx(&sections[i], 0, 0);
    }
    m_pCriticalSections = sections;
    m_nCriticalSections = count;
}

void CZT7ThreadObject::DeleteCriticalSections() {
    for (int i = 0; i < m_nCriticalSections; ++i) DeleteCriticalSection(&m_pCriticalSections[i]);
    m_nCriticalSections = 0;
    m_pCriticalSections = nullptr;
}

CZT7ThreadControler::CZT7ThreadControler() : m_criticalSection(), m_isCancel(0) {
    // Called in this constructor and not the base one, so the virtual call reaches this class's
    // override and its own section.
    InitCriticalSections();
}

int CZT7ThreadControler::GetIsCancel() {
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_isCancel;
}

void CZT7ThreadControler::SetIsCancel(int isCancel) {
    win32::CriticalSectionLock lock(m_criticalSection);
    m_isCancel = isCancel;
}

void CZT7ThreadControler::OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) {
    sections = &m_criticalSection;
    count = 1;
}
