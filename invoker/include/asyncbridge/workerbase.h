// The invoker's two ways to run work: synchronously on the calling thread or
// queued to its one worker thread. Both run inside one process-wide run lock,
// so no two bodies ever run at the same time. The queue is a stack: the job
// queued last runs first. Layouts are shared with the application.
//
// Lock order: the run lock before the queue lock. A body (run lock held) may
// queue further work; discard bodies run inside the queue lock and must
// neither wait for the worker nor ask for the run lock.
#pragma once

#include "asyncbridge/export.h"
#include "asyncbridge/threadobject.h"
#include "win32/sync.h"

// One unit of work, malloc'ed and freed by whoever runs or discards it. A
// queued body owns pArg only once it can no longer throw: one that throws
// is ended through pfnDelete.
struct RUN_TASK {
    void (*pfnRun)(void* arg);
    void* pArg;
    // Called with pArg when the task is discarded unrun; null when there is
    // nothing to undo.
    void (*pfnDelete)(void* arg);
};

class CTaskScheduler;

// Only one exists at a time (the invoker): its two sections are static.
class ASYNCBRIDGE_API CWorkerBase : public CZT7ThreadObject {
protected:
    void OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) override;

public:
    // Initialises the run lock and starts the worker thread.
    CWorkerBase();
    // Discards the queued tasks, waits for a running one, ends the worker.
    ~CWorkerBase() override;

    // Discards every queued task through its delete body, on the calling
    // thread and inside the queue lock, newest first; then waits until the
    // job that the worker runs, if any, has returned. Not for job bodies.
    void ClearThreadTask();
    // The same for the tasks queued with this owner only (null: none): the
    // others stay queued, and the call waits only when the running task is
    // one of the owner's. Not for job bodies.
    void ClearOwnedThreadTask(const void* owner);
    // The same without waiting for a running task of the owner, which ends
    // on its own (a page that may draw for many seconds).
    void DiscardOwnedThreadTask(const void* owner);

protected:
    // Queues run(arg) for the worker thread, ahead of every queued task, on
    // behalf of owner (may be null). False when it could not be queued (no
    // memory, or no worker thread): the caller then still owns arg.
    bool StartThreadRun(void (*run)(void*), void* arg, void (*del)(void*),
                        const void* owner = nullptr);
    // Runs run(arg) on the calling thread inside the run lock.
    void StartRun(void (*run)(void*), void* arg);

    // Runs a malloc'ed RUN_TASK inside the run lock and frees it. A body
    // that throws leaves its argument alone: the failure is recorded in the
    // platform's error pair and the task ends through its delete body.
    static void RunCritical(void* task);
    // Discards a malloc'ed RUN_TASK through its delete body and frees it.
    static void DeleteRunTask(void* task);
    static int WBEnterCriticalSection();
    static void WBLeaveCriticalSection();
    // 1 from the moment a caller asks for the run lock until its body returned.
    static int IsBusy();

private:
    static void SetIsBusy(int isBusy);
    static void RunLocked(void (*run)(void*), void* arg);

    CTaskScheduler* m_pScheduler;

    // [0] unused (the run lock, held for the whole of every body, is fair
    // and re-entrant, and lives beside the code); [1] guards m_isBusy only.
    static CRITICAL_SECTION m_criticals[2];
    static int m_isBusy;
};
