// The queued jobs: a job kind is a small class naming its argument copies,
// its platform call and its messages; the templates below queue it, run it
// on the worker thread with its progress callback, and end it with exactly
// one end message, also when it is discarded unrun or cannot be queued.
//
// A kind declares:
//   Args                       the copies of the method's arguments
//   kEndType                   the type of its end message
//   static JobEnd Run(Job&)    the platform call, inside the run lock
// and, deriving from JobKind, may change:
//   kProgressType, kCancellable, kScale   its progress messages
//   static JobEnd Failed()     the end of a job that never ran
#pragma once

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "allocation.h"
#include "asyncbridge/invoker.h"
#include "invokeraccess.h"

namespace asyncbridge {

// How a job ended: its end message's success flag and data (a malloc'ed
// block or null, which the end data takes over).
struct JobEnd {
    int success = 0;
    void* data = nullptr;
    // After the end message: a set cancel flag is recorded as (2, 0).
    bool thenRecordCancel = false;
};

struct JobKind {
    static constexpr ZT7_INVOKE_TYPE kProgressType = ZT7_INVOKE_OPEN_PACKAGE;
    static constexpr bool kCancellable = false;
    static constexpr double kScale = 1.0;
    static JobEnd Failed() { return {}; }
};

template <class Kind>
struct Job {
    HWND window;  // of the job's messages; may be null
    CZT7Invoker* invoker;
    typename Kind::Args args;
};

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
// A malloc'ed copy of a text, null for a null text.
using TextCopy = std::unique_ptr<WCHAR, FreeDeleter>;
// Throws std::bad_alloc when no memory can be had.
TextCopy CopyText(const WCHAR* text);

// A malloc'ed int holding value, or null.
void* IntBlock(int value);

void PostJobEnd(HWND window, ZT7_INVOKE_TYPE type, const JobEnd& end);
// Stores the percentage and the fixed message in the progress data and posts
// WM_ZT7_PROGRESS; true when posted.
bool PostProgress(HWND window, ZT7_INVOKE_TYPE type, double percentage);
// What a progress callback answers (1: stop): nothing is posted without a
// window; a job that can be cancelled stops when the cancel flag is set
// before or after the post; every job stops when the post fails.
ULONG ReportProgress(HWND window, ZT7_INVOKE_TYPE type, double percentage, bool cancellable);
bool IsCancelled();
void ClearCancel();
// Records (2, 0), a job cancelled by the user, without posting it.
void RecordCancel();

// The window of the running job of a kind, for its progress callback: the
// platform's callbacks carry no argument of their own. The package library
// may call them from a thread of its own.
template <class Kind>
struct ProgressSlot {
    static inline std::atomic<HWND> window{nullptr};
};

template <class Kind>
ULONG PercentProgress(double percent) {
    return ReportProgress(ProgressSlot<Kind>::window.load(), Kind::kProgressType,
                          percent * Kind::kScale, Kind::kCancellable);
}

template <class Kind>
ULONG PageProgress(int done, int total) {
    const double percentage = total > 0 ? static_cast<double>(done) / total * 100.0 : 0.0;
    return ReportProgress(ProgressSlot<Kind>::window.load(), Kind::kProgressType, percentage,
                          Kind::kCancellable);
}

// While a job's platform call runs, its progress callback knows the job's
// window; after it, also when it throws, none.
template <class Kind>
class ProgressWindow {
public:
    explicit ProgressWindow(HWND window) { ProgressSlot<Kind>::window = window; }
    ~ProgressWindow() { ProgressSlot<Kind>::window = nullptr; }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
};

// The job is taken over once its platform call returned: a call that throws
// leaves it to DiscardJob (the worker's rule for a body that throws).
template <class Kind>
void RunJob(void* arg) {
    auto* running = static_cast<Job<Kind>*>(arg);
    if (Kind::kCancellable) ClearCancel();
    const JobEnd end = [&] {
        const ProgressWindow<Kind> slot(running->window);
        return Kind::Run(*running);
    }();
    const std::unique_ptr<Job<Kind>> job(running);
    PostJobEnd(job->window, Kind::kEndType, end);
    if (end.thenRecordCancel && IsCancelled()) RecordCancel();
}

// The delete body: a job discarded unrun, or whose platform call threw, ends
// as failed.
template <class Kind>
void DiscardJob(void* arg) {
    std::unique_ptr<Job<Kind>> job(static_cast<Job<Kind>*>(arg));
    PostJobEnd(job->window, Kind::kEndType, Kind::Failed());
}

// Queues a job of Kind with the copies makeArgs() makes. A job that cannot be
// made or queued ends at once as failed, its copies freed.
template <class Kind, class MakeArgs>
void QueueJob(CZT7Invoker& invoker, HWND window, MakeArgs makeArgs) {
    Job<Kind>* job = nullptr;
    if (!AllocationFails()) {
        try {
            job = new Job<Kind>{window, &invoker, makeArgs()};
        } catch (const std::bad_alloc&) {
            job = nullptr;
        }
    }
    if (job == nullptr) {
        PostJobEnd(window, Kind::kEndType, Kind::Failed());
        return;
    }
    if (!InvokerAccess::Queue(invoker, &RunJob<Kind>, job, &DiscardJob<Kind>, nullptr)) {
        DiscardJob<Kind>(job);
    }
}

}  // namespace asyncbridge
