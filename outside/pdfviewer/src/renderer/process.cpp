#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>
#include <vector>

#include "cancel.h"
#include "channel.h"
#include "sanitizer.h"

extern char** environ;

namespace pdfviewer::renderer {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The shared buffer grows in steps of this.
constexpr std::size_t kPixelStep = std::size_t{4} << 20;

// A job's time is the renderer's processor time, so that a busy machine
// does not cost a page; waiting stops at this many times the allowance.
constexpr int kWaitFactor = 4;

// The processor time a process has used, by the clock of its time; the
// wall clock when it cannot be read.
Clock::duration ProcessorTime(clockid_t clock) {
    timespec used{};
    if (::clock_gettime(clock, &used) != 0) return Clock::now().time_since_epoch();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(used.tv_sec) +
                                                       std::chrono::nanoseconds(used.tv_nsec));
}

// A descriptor moved above the ones the renderer is given, so that placing
// one of them cannot overwrite the other.
win32::UniqueFd Above(win32::UniqueFd fd) {
    if (!fd) return fd;
    return win32::UniqueFd(::fcntl(fd.get(), F_DUPFD_CLOEXEC, kPixelsFd + 1));
}

// The renderer's environment: this process's, and in a sanitizer build the
// sanitizer's memory limits for it.
std::vector<std::string> Environment(std::uint64_t memoryLimitBytes) {
    std::vector<std::string> entries;
    std::string sanitizer;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.starts_with("ASAN_OPTIONS=")) {
            sanitizer = text.substr(std::strlen("ASAN_OPTIONS="));
        } else {
            entries.emplace_back(text);
        }
    }
    if (PDFVIEWER_ADDRESS_SANITIZER) {
        const std::uint64_t mb = memoryLimitBytes >> 20;
        sanitizer += (sanitizer.empty() ? "" : ":") + std::string("hard_rss_limit_mb=") +
                     std::to_string(mb) + ":max_allocation_size_mb=" + std::to_string(mb) +
                     ":allocator_may_return_null=1:quarantine_size_mb=16";
    }
    if (!sanitizer.empty()) entries.push_back("ASAN_OPTIONS=" + sanitizer);
    return entries;
}

// Waits until the process has ended and reaps it; false at the deadline.
bool Reap(pid_t pid, Clock::time_point deadline, int& status) {
    milliseconds pause{1};
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) {
            status = 0;
            return true;  // not ours to reap any longer
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, milliseconds{20});
    }
}

}  // namespace

std::unique_ptr<RendererProcess> RendererProcess::Start(const std::string& program,
                                                        std::uint64_t memoryLimitBytes) {
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
    win32::UniqueFd ours(ends[0]);
    const win32::UniqueFd theirs = Above(win32::UniqueFd(ends[1]));
    win32::UniqueFd pixels =
        Above(win32::UniqueFd(static_cast<int>(::memfd_create("pdfviewer-pixels", MFD_CLOEXEC))));
    if (!theirs || !pixels) return nullptr;

    const std::string limit = std::to_string(memoryLimitBytes);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(limit.c_str()),
                               nullptr};
    const std::vector<std::string> environment = Environment(memoryLimitBytes);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), kSocketFd);
    posix_spawn_file_actions_adddup2(&actions, pixels.get(), kPixelsFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        errno = failed;
        return nullptr;
    }
    std::unique_ptr<RendererProcess> process(new RendererProcess);
    process->m_pid = pid;
    if (::clock_getcpuclockid(pid, &process->m_clock) != 0) process->m_clock = CLOCK_MONOTONIC;
    process->m_socket = std::move(ours);
    process->m_pixels = std::move(pixels);
    return process;
}

RendererProcess::~RendererProcess() {
    Stop(milliseconds{3000});
    Unmap();
}

int RendererProcess::Stop(milliseconds wait) {
    if (m_pid <= 0) return 0;
    m_socket.Close();  // the renderer ends when its socket does
    int status = 0;
    if (!Reap(m_pid, Clock::now() + wait, status)) {
        ::kill(m_pid, SIGKILL);
        Reap(m_pid, Clock::now() + milliseconds{5000}, status);
    }
    m_pid = -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void RendererProcess::End(Outcome& outcome, bool kill) {
    if (m_pid <= 0) return;
    if (kill) ::kill(m_pid, SIGKILL);
    m_socket.Close();
    int status = 0;
    if (!Reap(m_pid, Clock::now() + milliseconds{5000}, status)) {
        ::kill(m_pid, SIGKILL);
        Reap(m_pid, Clock::now() + milliseconds{5000}, status);
    }
    m_pid = -1;
    m_documents.clear();
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
}

Outcome RendererProcess::Call(const Request& request, int fd, Clock::time_point deadline) {
    Outcome outcome;
    if (!Send(request, fd, outcome)) return outcome;
    return Await(deadline);
}

bool RendererProcess::Send(const Request& request, int fd, Outcome& outcome) {
    if (m_pid <= 0) return false;
    if (SendRecord(m_socket.get(), &request, SentBytes(request), fd)) return true;
    outcome.end = Outcome::End::Died;
    End(outcome, true);
    return false;
}

Outcome RendererProcess::Await(Clock::time_point deadline) {
    Outcome outcome;
    if (m_pid <= 0) return outcome;
    return Conclude(Receive(outcome, deadline - Clock::now()), outcome);
}

Clock::duration RendererProcess::Used() const {
    return ProcessorTime(m_clock);
}

Outcome RendererProcess::AwaitSince(Clock::duration since, Clock::duration allowance) {
    Outcome outcome;
    if (m_pid <= 0) return outcome;
    return Conclude(Receive(outcome, allowance, since), outcome);
}

// How the wait for a reply ended, into the outcome; a renderer that did
// not answer is ended.
Outcome RendererProcess::Conclude(Received received, Outcome& outcome) {
    switch (received) {
        case Received::Record:
            outcome.end = Outcome::End::Replied;
            break;
        case Received::TimedOut:
            End(outcome, true);
            break;
        case Received::Closed:
            outcome.end = Outcome::End::Died;
            End(outcome, false);
            break;
        case Received::Failed:
            outcome.end = Outcome::End::Lost;
            End(outcome, true);
            break;
    }
    return outcome;
}

// The reply within the allowance of the renderer's processor time. Waiting
// stops sooner when the renderer uses none of it for kStallTime, at
// kWaitFactor times the allowance, and when the thread's watch says its work
// is cancelled: a timed-out outcome says which.
Received RendererProcess::Receive(Outcome& outcome, Clock::duration allowance,
                                  std::optional<Clock::duration> since) {
    const Clock::time_point started = Clock::now();
    const Clock::duration startedUsing = since ? *since : ProcessorTime(m_clock);
    const Clock::time_point last = started + allowance * kWaitFactor;
    Clock::duration used{0};
    Clock::time_point progressed = started;
    // A thread that watches for a cancel waits in slices of kCancelPoll and
    // asks after each: a reply within the first is never cancelled.
    const bool watched = CancelWatched();
    // The first wait starts from none used (or what was used since the
    // request, read by Used): the renderer's clock is read again only when
    // a wait ends without the reply.
    for (bool first = true;; first = false) {
        const Clock::time_point now = first ? started : Clock::now();
        const Clock::duration usedNow =
            first && !since ? Clock::duration{0} : ProcessorTime(m_clock) - startedUsing;
        if (usedNow > used) progressed = now;
        used = usedNow;
        const bool spent = used >= allowance;
        if (spent || now >= last || now - progressed >= kStallTime) {
            outcome.end = spent ? Outcome::End::TimedOut : Outcome::End::NotAnswering;
            outcome.used = std::chrono::duration_cast<milliseconds>(used);
            outcome.waited = std::chrono::duration_cast<milliseconds>(now - started);
            return Received::TimedOut;
        }
        Clock::time_point deadline =
            std::min({last, now + (allowance - used), progressed + kStallTime});
        if (watched) deadline = std::min(deadline, now + kCancelPoll);
        std::size_t length = 0;
        const Received received =
            ReceiveRecord(m_socket.get(), &outcome.reply, sizeof outcome.reply,
                          offsetof(Reply, text), length, nullptr, &deadline);
        if (received == Received::Record) KeepArrived(outcome.reply, length);
        if (received != Received::TimedOut) return received;
        if (watched && CancelAsked()) {
            outcome.end = Outcome::End::Cancelled;
            outcome.waited = std::chrono::duration_cast<milliseconds>(Clock::now() - started);
            return Received::TimedOut;
        }
    }
}

unsigned char* RendererProcess::Pixels(std::size_t bytes, std::size_t used) {
    const std::size_t size =
        std::max(kPixelStep, (bytes + kPixelStep - 1) / kPixelStep * kPixelStep);
    // The buffer is kept while it holds the bytes and is at most four times
    // the size it would be made at (mapped anew, each of its pages would
    // cost a fault again on both sides).
    if (m_map == nullptr || bytes > m_mapBytes || m_mapBytes / 4 > size) {
        Unmap();
        if (::ftruncate(m_pixels.get(), static_cast<off_t>(size)) != 0) return nullptr;
        void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_pixels.get(), 0);
        if (map == MAP_FAILED) return nullptr;
        m_map = static_cast<unsigned char*>(map);
        m_mapBytes = size;
    }
    m_mapped.Reach(m_map, 0, std::min(used, m_mapBytes), MappedAhead::Access::Write);
    return m_map;
}

void RendererProcess::Unmap() {
    if (m_map != nullptr) ::munmap(m_map, m_mapBytes);
    m_map = nullptr;
    m_mapBytes = 0;
    m_mapped.Forget();
}

}  // namespace pdfviewer::renderer
