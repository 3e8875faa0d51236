#include "taskscheduler.h"

#include <new>
#include <system_error>

CTaskScheduler::CTaskScheduler() : m_lock() {
    InitCriticalSections();
}

CTaskScheduler::~CTaskScheduler() {
    Clear();
    {
        win32::CriticalSectionLock lock(m_lock);
        m_stop = 1;
        m_work.Set();
    }
    if (m_thread.joinable()) m_thread.join();
    // Entries queued while the worker was stopping are discarded, not leaked.
    Clear();
}

void CTaskScheduler::OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) {
    sections = &m_lock;
    count = 1;
}

bool CTaskScheduler::Start() {
    win32::CriticalSectionLock lock(m_lock);
    try {
        m_thread = std::thread(&CTaskScheduler::WorkerLoop, this);
    } catch (const std::system_error&) {
        return false;
    }
    m_started = true;
    return true;
}

bool CTaskScheduler::Push(const RUN_TASK& entry) {
    win32::CriticalSectionLock lock(m_lock);
    if (!m_started || m_stop != 0) return false;
    try {
        m_queue.push_front(entry);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_work.Set();
    return true;
}

void CTaskScheduler::Clear() {
    {
        win32::CriticalSectionLock lock(m_lock);
        std::list<RUN_TASK> dropped;
        dropped.swap(m_queue);
        m_work.Reset();
        for (const RUN_TASK& entry : dropped) {
            if (entry.pfnDelete != nullptr) entry.pfnDelete(entry.pArg);
        }
        // The lock is re-entrant: whatever a delete body queued stays queued.
        if (!m_queue.empty()) m_work.Set();
    }
    m_idle.Wait();
}

void CTaskScheduler::WorkerLoop() {
    for (;;) {
        m_work.Wait();
        RUN_TASK entry{};
        bool taken = false;
        {
            win32::CriticalSectionLock lock(m_lock);
            if (m_stop != 0) break;
            if (!m_queue.empty()) {
                entry = m_queue.front();
                m_queue.pop_front();
                taken = true;
                // Reset under the lock, so that a Clear that found the queue
                // without this entry waits for it.
                m_idle.Reset();
            }
            if (m_queue.empty()) m_work.Reset();
        }
        if (taken) {
            if (entry.pfnRun != nullptr) entry.pfnRun(entry.pArg);
            m_idle.Set();
        }
    }
    m_idle.Set();
}
