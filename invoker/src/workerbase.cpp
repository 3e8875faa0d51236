#include "asyncbridge/workerbase.h"

#include <cstdlib>
#include <new>

#include "allocation.h"
#include "fairlock.h"
#include "piececore/caughterror.h"
#include "taskscheduler.h"

CRITICAL_SECTION CWorkerBase::m_criticals[2];
int CWorkerBase::m_isBusy = 0;

namespace {
constexpr int kBusyLock = 1;

// Never destroyed: worker threads may still leave it while the process ends.
asyncbridge::FairLock& RunLock() {
    static auto* const lock = new asyncbridge::FairLock;
    return *lock;
}
}  // namespace

CWorkerBase::CWorkerBase() : m_pScheduler(nullptr) {
    InitCriticalSections();
    m_pScheduler = new (std::nothrow) CTaskScheduler();
    if (m_pScheduler != nullptr) m_pScheduler->Start();
}

CWorkerBase::~CWorkerBase() {
    delete m_pScheduler;
    m_pScheduler = nullptr;
}

void CWorkerBase::OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) {
    sections = m_criticals;
    count = 2;
}

void CWorkerBase::ClearThreadTask() {
    if (m_pScheduler != nullptr) m_pScheduler->Clear();
}

void CWorkerBase::ClearOwnedThreadTask(const void* owner) {
    if (m_pScheduler != nullptr && owner != nullptr) m_pScheduler->ClearOwned(owner);
}

void CWorkerBase::DiscardOwnedThreadTask(const void* owner) {
    if (m_pScheduler != nullptr && owner != nullptr) m_pScheduler->ClearOwned(owner, false);
}

bool CWorkerBase::StartThreadRun(void (*run)(void*), void* arg, void (*del)(void*),
                                 const void* owner) {
    if (m_pScheduler == nullptr || asyncbridge::AllocationFails()) return false;
    auto* task = static_cast<RUN_TASK*>(std::malloc(sizeof(RUN_TASK)));
    if (task == nullptr) return false;
    *task = RUN_TASK{run, arg, del};
    if (m_pScheduler->Push(RUN_TASK{&RunCritical, task, &DeleteRunTask}, owner)) return true;
    std::free(task);
    return false;
}

void CWorkerBase::StartRun(void (*run)(void*), void* arg) {
    RunLocked(run, arg);
}

void CWorkerBase::RunCritical(void* task) {
    if (task == nullptr) return;
    struct Body {
        RUN_TASK* task;
        bool threw;
    } body{static_cast<RUN_TASK*>(task), false};
    RunLocked(
        [](void* arg) {
            auto& running = *static_cast<Body*>(arg);
            try {
                if (running.task->pfnRun != nullptr) running.task->pfnRun(running.task->pArg);
            } catch (...) {
                // A body that could not go on (no memory for what the package
                // asks, or any other failure) leaves its cause in the error
                // pair, inside the run lock like every platform failure.
                SetLastZT7ErrorOfCaught();
                running.threw = true;
            }
        },
        &body);
    // Its argument is still the delete body's: the task ends as if discarded.
    if (body.threw) {
        DeleteRunTask(body.task);
        return;
    }
    std::free(body.task);
}

void CWorkerBase::DeleteRunTask(void* task) {
    if (task == nullptr) return;
    auto* runTask = static_cast<RUN_TASK*>(task);
    if (runTask->pfnDelete != nullptr) runTask->pfnDelete(runTask->pArg);
    std::free(runTask);
}

int CWorkerBase::WBEnterCriticalSection() {
    SetIsBusy(1);
    RunLock().Lock();
    return 1;
}

void CWorkerBase::WBLeaveCriticalSection() {
    SetIsBusy(0);
    RunLock().Unlock();
}

int CWorkerBase::IsBusy() {
    win32::CriticalSectionLock lock(m_criticals[kBusyLock]);
    return m_isBusy;
}

void CWorkerBase::SetIsBusy(int isBusy) {
    win32::CriticalSectionLock lock(m_criticals[kBusyLock]);
    m_isBusy = isBusy;
}

// The synchronous calls run this directly, so they need no allocation. The
// run lock is left also when the body throws.
void CWorkerBase::RunLocked(void (*run)(void*), void* arg) {
    struct Held {
        Held() { WBEnterCriticalSection(); }
        ~Held() { WBLeaveCriticalSection(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    } held;
    if (run != nullptr) run(arg);
}
