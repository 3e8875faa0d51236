// The worker thread and its queue of tasks (a stack: newest first). Entries
// are RUN_TASKs run with pfnRun(pArg) on the worker thread or discarded with
// pfnDelete(pArg) on the clearing thread.
#pragma once

#include <list>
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
    bool Push(const RUN_TASK& entry);
    // Discards every queued entry (newest first) inside the lock, then waits
    // until the entry that the worker runs has returned.
    void Clear();

private:
    void WorkerLoop();

    CRITICAL_SECTION m_lock;      // guards m_queue, m_started, m_stop; taken after the run lock
    std::list<RUN_TASK> m_queue;  // front = newest
    bool m_started = false;       // a worker thread runs the queue
    int m_stop = 0;
    asyncbridge::ManualResetEvent m_work{false};  // set while the queue holds entries
    asyncbridge::ManualResetEvent m_idle{true};   // clear while an entry runs
    std::thread m_thread;
};
