/*
 * Runs queued tasks one at a time on a single worker thread, newest first. Push adds at the front
 * under m_lock and sets m_work; the worker wakes on m_work, takes the front entry under the lock,
 * records its owner, runs it outside the lock and then sets m_idle. Clear and ClearOwned unlink
 * entries and call their delete functions inside the lock, then wait on m_idle or on the running
 * owner changing. Push accepts nothing before Start succeeds or after m_stop is set.
 */
#include "taskscheduler.h"

#include <iterator>
#include <new>
#include <system_error>

CTaskScheduler::CTaskScheduler() : m_lock() {
    InitCriticalSections();
}

CTaskScheduler::~CTaskScheduler() {
    Clear();
    {
        win32::CriticalSectionLock lock(m_lock);
        // Set under the lock and paired with m_work so the waiting worker wakes, sees m_stop and
        // breaks.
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
        // If the thread cannot be created m_started stays false, so every Push is refused.
        m_thread = std::thread(&CTaskScheduler::WorkerLoop, this);
    } catch (const std::system_error&) {
        return false;
    }
    m_started = true;
    return true;
}

bool CTaskScheduler::Push(const RUN_TASK& entry, const void* owner) {
    win32::CriticalSectionLock lock(m_lock);
    if (!m_started || m_stop != 0) return false;
    try {
        m_queue.push_front(Entry{entry, owner});
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_work.Set();
    return true;
}

void CTaskScheduler::Clear() {
    {
        win32::CriticalSectionLock lock(m_lock);
        std::list<Entry> dropped;
        dropped.swap(m_queue);
        m_work.Reset();
        for (const Entry& entry : dropped) {
            if (entry.task.pfnDelete != nullptr) entry.task.pfnDelete(entry.task.pArg);
        }
        // The lock is re-entrant: whatever a delete body queued stays queued.
        if (!m_queue.empty()) m_work.Set();
    }
    // Waited outside m_lock, so a running entry that calls Push can still take the lock and
    // finish.
    m_idle.Wait();
}

void CTaskScheduler::ClearOwned(const void* owner, bool waitForRunning) {
    {
        win32::CriticalSectionLock lock(m_lock);
        std::list<Entry> dropped;
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            const auto next = std::next(it);
            // next is saved first because splice moves the node into dropped; splice relinks it
            // without allocating.
            if (it->owner == owner) dropped.splice(dropped.end(), m_queue, it);
            it = next;
        }
        if (m_queue.empty()) m_work.Reset();
        for (const Entry& entry : dropped) {
            if (entry.task.pfnDelete != nullptr) entry.task.pfnDelete(entry.task.pArg);
        }
        if (!m_queue.empty()) m_work.Set();
    }
    if (!waitForRunning) return;
    std::unique_lock<std::mutex> running(m_runningLock);
    // Waits until the worker records a different owner, which SetRunningOwner announces with
    // notify_all.
    m_runningEnded.wait(running, [&] { return m_runningOwner != owner; });
}

void CTaskScheduler::SetRunningOwner(const void* owner) {
    {
        std::lock_guard<std::mutex> running(m_runningLock);
        m_runningOwner = owner;
    }
    m_runningEnded.notify_all();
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
                entry = m_queue.front().task;
                // Set under the lock, so that a Clear or ClearOwned that found
                // the queue without this entry waits for it.
                SetRunningOwner(m_queue.front().owner);
                m_queue.pop_front();
                taken = true;
                m_idle.Reset();
            }
            // Reset only when empty, so the next Wait blocks until a Push sets it again.
            if (m_queue.empty()) m_work.Reset();
        }
        if (taken) {
            // Run outside m_lock so Push and the clearing calls can proceed while the entry runs.
            if (entry.pfnRun != nullptr) entry.pfnRun(entry.pArg);
            SetRunningOwner(nullptr);
            m_idle.Set();
        }
    }
    m_idle.Set();
}
