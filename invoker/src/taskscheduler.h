// The worker thread and its queue of tasks (a stack: newest first). Entries
// are RUN_TASKs run with pfnRun(pArg) on the worker thread or discarded with
// pfnDelete(pArg) on the clearing thread; each may carry an owner, so that
// one owner's entries can be discarded alone.
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "asyncbridge/threadobject.h"
#include "asyncbridge/workerbase.h"
#include "manualevent.h"

class CTaskScheduler : public CZT7ThreadObject {
protected:
    void OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) override;

public:
    CTaskScheduler();
    // Clears the queue, waits for a running entry, stops and joins the worker.
    ~CTaskScheduler() override;

    // Starts the worker thread; false when it cannot be started.
    bool Start();
    // Puts the entry at the head of the queue; false when no memory can be
    // had or there is no worker to run it.
    bool Push(const RUN_TASK& entry, const void* owner);
    // Discards every queued entry (newest first) inside the lock, then waits
    // until the entry that the worker runs has returned.
    void Clear();
    // Discards the queued entries of owner (newest first) inside the lock,
    // then, when asked, waits until no entry of owner runs.
    void ClearOwned(const void* owner, bool waitForRunning = true);

private:
    struct Entry {
        RUN_TASK task;
        const void* owner;
    };

    void WorkerLoop();
    void SetRunningOwner(const void* owner);

    CRITICAL_SECTION m_lock;   // guards m_queue, m_started, m_stop; taken after the run lock
    std::list<Entry> m_queue;  // front = newest
    bool m_started = false;    // a worker thread runs the queue
    int m_stop = 0;
    asyncbridge::ManualResetEvent m_work{false};  // set while the queue holds entries
    asyncbridge::ManualResetEvent m_idle{true};   // clear while an entry runs
    // The owner of the running entry; taken after m_lock.
    std::mutex m_runningLock;
    std::condition_variable m_runningEnded;
    const void* m_runningOwner = nullptr;  // null: none runs, or it has no owner
    std::thread m_thread;
};
