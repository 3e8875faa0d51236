/*
 * Tests CWorkerBase through a subclass that makes StartRun, StartThreadRun and IsBusy public. Each
 * Job logs "run" or "discard" to a shared Journal along with the thread it ran on. Blocker holds
 * the worker thread inside one job until released, so jobs queued meanwhile stay pending and their
 * order can be checked. The tests cover several cases: synchronous calls never overlap; queued
 * jobs run newest first on one worker thread; ClearThreadTask discards on the caller's thread
 * under the queue lock and waits for the running job; destruction discards, waits and ends the
 * worker thread.
 */
#include "asyncbridge/workerbase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The protected interface, as the invoker uses it.
class Worker final : public CWorkerBase {
public:
    using CWorkerBase::IsBusy;
    using CWorkerBase::StartRun;
    using CWorkerBase::StartThreadRun;
};

// What ran or was discarded, where, in order.
struct Journal {
    // The thread is kept so tests can check where each body ran.
    struct Entry {
        std::string what;
        std::thread::id thread;
    };
    // Jobs log from the worker and clearing threads while the test thread reads, so every access
    // takes the mutex.
    void Add(std::string what) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back({std::move(what), std::this_thread::get_id()});
    }
    // Returns a copy made under the lock, so the caller can compare it without racing new entries.
    std::vector<std::string> Names() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> names;
        for (const Entry& entry : entries) names.push_back(entry.what);
        return names;
    }
    std::vector<Entry> Entries() {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    std::mutex mutex;
    std::vector<Entry> entries;
};

// One job's argument: logs "run <name>" or "discard <name>"; optionally
// reports its start and waits for a release first; optionally runs extra work
// from inside its body.
struct Job {
    Job(Journal* journal, std::string name) : journal(journal), name(std::move(name)) {}

    Journal* journal;
    std::string name;
    std::promise<void>* started = nullptr;
    std::shared_future<void> release;
    std::function<void()> inside;

    // The order is: signal start, wait for release, run inside, then log. Work done inside is
    // therefore logged before this job's own "run" entry. For example, B's nested synchronous call
    // appears before "run B".
    static void Run(void* arg) {
        auto* job = static_cast<Job*>(arg);
        if (job->started != nullptr) job->started->set_value();
        if (job->release.valid()) job->release.wait();
        if (job->inside) job->inside();
        job->journal->Add("run " + job->name);
    }
    // Neither signals nor waits, because a discard body runs on the thread that drops the job, not
    // on the worker.
    static void Discard(void* arg) {
        auto* job = static_cast<Job*>(arg);
        if (job->inside) job->inside();
        job->journal->Add("discard " + job->name);
    }
};

// Occupies the worker until Release(), so that later jobs stay queued.
class Blocker {
public:
    // The constructor returns only after the blocker job has started. Jobs queued after that
    // cannot run before Release.
    Blocker(Worker& worker, Journal& journal) : m_job{&journal, "blocker"} {
        m_job.started = &m_started;
        m_job.release = m_release.get_future().share();
        EXPECT_TRUE(worker.StartThreadRun(&Job::Run, &m_job, nullptr));
        m_started.get_future().wait();
    }
    void Release() { m_release.set_value(); }

private:
    std::promise<void> m_started;
    std::promise<void> m_release;
    Job m_job;
};

// Waits until the journal holds `count` entries. A job queued to mark the
// end would run first (the queue is a stack), so tests count entries instead.
bool WaitForEntries(Journal& journal, std::size_t count) {
    // Gives up with false after 10 s instead of hanging a test that loses entries.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (journal.Names().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Set when a thread that ran MarkThreadExit has ended.
std::atomic<bool> g_markedThreadEnded{false};
struct ExitMarker {
    ~ExitMarker() { g_markedThreadEnded = true; }
};
void MarkThreadExit() {
    // Constructed on the first call in a thread and destroyed when that thread exits, which sets
    // the flag.
    thread_local ExitMarker marker;
    (void)marker;
}

}  // namespace

// Two threads make 500 synchronous calls each. Each body reads the counter, sleeps, then writes,
// so any overlap would lose an increment, leave the total under 1000 and push mostInside above 1.
TEST(WorkerBase, SynchronousCallsFromTwoThreadsNeverOverlap) {
    Worker worker;
    struct Shared {
        std::atomic<int> inside{0};
        std::atomic<int> mostInside{0};
        int counter = 0;  // unguarded but for the run lock
    } shared;
    auto body = [](void* arg) {
        auto* s = static_cast<Shared*>(arg);
        const int now = ++s->inside;
        if (now > s->mostInside) s->mostInside = now;
        const int before = s->counter;
        std::this_thread::sleep_for(20us);
        s->counter = before + 1;
        --s->inside;
    };
    auto caller = [&] {
        for (int i = 0; i < 500; ++i) worker.StartRun(body, &shared);
    };
    std::thread other(caller);
    caller();
    other.join();
    EXPECT_EQ(shared.counter, 1000);
    EXPECT_EQ(shared.mostInside.load(), 1);
    // IsBusy is called without an object; it reports 0 once every call has returned.
    EXPECT_EQ(Worker::IsBusy(), 0);
}

TEST(WorkerBase, SynchronousCallWaitsForTheRunningJob) {
    Worker worker;
    Journal journal;
    Blocker blocker(worker, journal);
    // The blocker's job is running, so the worker reports busy.
    EXPECT_EQ(Worker::IsBusy(), 1);

    Job sync{&journal, "sync"};
    auto call = std::async(std::launch::async, [&] { worker.StartRun(&Job::Run, &sync); });
    // StartRun is still pending after 100 ms, so a synchronous call waits for the job the worker
    // is running.
    EXPECT_EQ(call.wait_for(100ms), std::future_status::timeout);
    blocker.Release();
    ASSERT_EQ(call.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"run blocker", "run sync"}));
}

// A, B and C are queued behind the blocker. C runs first because it is newest. B's body queues D
// and makes a synchronous call that runs "nested" before "run B" is logged. D is then newer than
// A, so D runs before A. That makes six entries with the blocker.
TEST(WorkerBase, QueuedJobsRunNewestFirstOnOneWorkerThread) {
    auto owner = std::make_unique<Worker>();
    Worker& worker = *owner;
    Journal journal;
    Blocker blocker(worker, journal);

    Job a{&journal, "A"}, c{&journal, "C"}, d{&journal, "D"}, nested{&journal, "nested"};
    Job b{&journal, "B"};
    // A body may queue more work and make a synchronous call of its own.
    b.inside = [&] {
        EXPECT_TRUE(worker.StartThreadRun(&Job::Run, &d, nullptr));
        worker.StartRun(&Job::Run, &nested);
    };
    for (Job* job : {&a, &b, &c}) ASSERT_TRUE(worker.StartThreadRun(&Job::Run, job, nullptr));
    blocker.Release();
    EXPECT_TRUE(WaitForEntries(journal, 6));
    owner.reset();  // whatever is still queued now is dropped, not run

    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"run blocker", "run C", "run nested",
                                                         "run B", "run D", "run A"}));
    const std::vector<Journal::Entry> entries = journal.Entries();
    for (const Journal::Entry& entry : entries) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(entry.thread, entries.front().thread);
        // Every entry, "nested" included, ran on one thread that is not the test thread. So a
        // synchronous call from inside a job runs on the worker thread without waiting on itself.
        EXPECT_NE(entry.thread, std::this_thread::get_id());
    }
}

TEST(WorkerBase, ClearDiscardsNewestFirstOnTheCallingThreadInsideTheQueueLock) {
    auto owner = std::make_unique<Worker>();
    Worker& worker = *owner;
    Journal journal;
    worker.ClearThreadTask();  // empty queue, idle worker: returns at once
    Blocker blocker(worker, journal);

    Job a{&journal, "A"}, unrunnable{&journal, "no delete body"}, b{&journal, "B"};
    Job late{&journal, "late"};
    std::atomic<bool> lateQueued{false};
    // Starts true, so the check below fails if B's discard body never runs.
    bool lateQueuedDuringDiscard = true;
    std::thread lateQueuer;
    b.inside = [&] {
        // Another thread cannot queue while the discard bodies run.
        lateQueuer = std::thread([&] {
            EXPECT_TRUE(worker.StartThreadRun(&Job::Run, &late, nullptr));
            lateQueued = true;
        });
        std::this_thread::sleep_for(100ms);
        lateQueuedDuringDiscard = lateQueued;
    };
    // The middle job has no discard body, so clearing drops it without any log entry. Only two
    // discard entries are expected.
    ASSERT_TRUE(worker.StartThreadRun(&Job::Run, &a, &Job::Discard));
    ASSERT_TRUE(worker.StartThreadRun(&Job::Run, &unrunnable, nullptr));
    ASSERT_TRUE(worker.StartThreadRun(&Job::Run, &b, &Job::Discard));

    std::thread::id clearingThread;
    auto clear = std::async(std::launch::async, [&] {
        clearingThread = std::this_thread::get_id();
        worker.ClearThreadTask();
    });
    // The discard bodies have run, but the running job has not returned yet.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits for "discard B" and "discard A".
    while (journal.Names().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(journal.Names().size(), 2u) << "the discard bodies did not run";
    // The discards are done but ClearThreadTask has not returned, because it still waits for the
    // blocker job.
    EXPECT_EQ(clear.wait_for(100ms), std::future_status::timeout);
    blocker.Release();
    ASSERT_EQ(clear.wait_for(10s), std::future_status::ready);
    clear.get();
    // Late's StartThreadRun completes only after the clear releases the queue lock; the join
    // ensures it is queued before counting.
    lateQueuer.join();
    // Four entries: the two discards, the blocker, and late, which was queued after the clear and
    // so is run.
    EXPECT_TRUE(WaitForEntries(journal, 4));
    owner.reset();

    EXPECT_FALSE(lateQueuedDuringDiscard);
    EXPECT_EQ(journal.Names(),
              (std::vector<std::string>{"discard B", "discard A", "run blocker", "run late"}));
    const std::vector<Journal::Entry> entries = journal.Entries();
    // Entries 0 and 1 show the discard bodies ran on the clearing thread.
    EXPECT_EQ(entries[0].thread, clearingThread);
    EXPECT_EQ(entries[1].thread, clearingThread);
}

TEST(WorkerBase, DestructionDiscardsQueuedJobsWaitsForTheRunningOneAndEndsTheWorker) {
    // Reset so a repeated run of this test starts from false.
    g_markedThreadEnded = false;
    auto worker = std::make_unique<Worker>();
    Journal journal;
    Job marker{&journal, "marker"};
    marker.inside = MarkThreadExit;
    ASSERT_TRUE(worker->StartThreadRun(&Job::Run, &marker, nullptr));
    // Waits for the marker job to finish, so the worker thread already holds the thread_local
    // whose destructor reports its end.
    ASSERT_TRUE(WaitForEntries(journal, 1));
    Blocker blocker(*worker, journal);
    Job a{&journal, "A"}, unrunnable{&journal, "no delete body"};
    ASSERT_TRUE(worker->StartThreadRun(&Job::Run, &a, &Job::Discard));
    ASSERT_TRUE(worker->StartThreadRun(&Job::Run, &unrunnable, nullptr));

    auto destroy = std::async(std::launch::async, [&] { worker.reset(); });
    // Destruction is still blocked on the running blocker job, and the worker thread has not ended
    // yet.
    EXPECT_EQ(destroy.wait_for(100ms), std::future_status::timeout);
    EXPECT_FALSE(g_markedThreadEnded.load());
    blocker.Release();
    ASSERT_EQ(destroy.wait_for(10s), std::future_status::ready);

    EXPECT_TRUE(g_markedThreadEnded.load()) << "the worker thread outlived its scheduler";
    // "discard A" comes before "run blocker", so queued jobs were discarded while the destructor
    // waited. The job without a discard body left no trace.
    EXPECT_EQ(journal.Names(),
              (std::vector<std::string>{"run marker", "discard A", "run blocker"}));

    // The next worker starts afresh with the run lock free.
    Worker next;
    Job after{&journal, "after"};
    // StartRun is synchronous, so the entry is already there when it returns.
    next.StartRun(&Job::Run, &after);
    EXPECT_EQ(journal.Names().back(), "run after");
}
