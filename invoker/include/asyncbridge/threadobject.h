// Lock-owning objects of the invoker, and the base of the application's own
// (buffer maps, page buffers). The member order and the order of the virtual
// functions are shared with the application: change neither.
#pragma once

#include "asyncbridge/export.h"
#include "win32/sync.h"

// Owns a table of critical sections that the most derived class supplies.
// Every derived constructor calls InitCriticalSections once its own members
// are set, so that the derived OnInitCriticalSections is the one called.
class ASYNCBRIDGE_API CZT7ThreadObject {
protected:
    // The most derived class hands back its own contiguous array of sections
    // and their number.
    virtual void OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) = 0;

public:
    virtual ~CZT7ThreadObject();

    CZT7ThreadObject(const CZT7ThreadObject&) = delete;
    CZT7ThreadObject& operator=(const CZT7ThreadObject&) = delete;

protected:
    CZT7ThreadObject();
    // Initialises the sections that OnInitCriticalSections names (with the
    // extended initialiser). Sections of an earlier call are deleted first.
    void InitCriticalSections();

private:
    void DeleteCriticalSections();

    int m_nCriticalSections = 0;                      // 0 until InitCriticalSections
    CRITICAL_SECTION* m_pCriticalSections = nullptr;  // owned by the derived object
};

// One lock and a cancel flag. A derived class may enter and leave the lock
// itself to guard members of its own.
class ASYNCBRIDGE_API CZT7ThreadControler : public CZT7ThreadObject {
public:
    CZT7ThreadControler();

    int GetIsCancel();
    void SetIsCancel(int isCancel);

protected:
    void OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) override;

    CRITICAL_SECTION m_criticalSection;

private:
    int m_isCancel;  // guarded by m_criticalSection
};
