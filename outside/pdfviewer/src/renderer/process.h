// One renderer process as the library sees it: started with an argument
// list (never a shell), spoken to over a socket of packets, sharing a
// buffer of pixels; ended, and told apart how it ended, when it dies or
// runs over its time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "channel.h"
#include "mapped_ahead.h"
#include "protocol.h"
#include "win32/unique_fd.h"

namespace pdfviewer::renderer {

// The wall time after which a renderer that used no processor time in it
// is taken for one that does not answer.
constexpr std::chrono::seconds kStallTime{5};

// How a job ended.
struct Outcome {
    enum class End {
        Replied,       // the renderer answered: the reply says how the job went
        TimedOut,      // the renderer ran over its processor time and was killed
        NotAnswering,  // the renderer made no progress (stopped, frozen) and was killed
        Died,          // the renderer ended (signal or exit status in `status`)
        Lost,          // the renderer could not be reached
        Cancelled,     // the waiting thread's work was cancelled: the renderer was killed
    };
    End end = End::Lost;
    int signal = 0;  // that ended the renderer, or 0
    int exitStatus = 0;
    // The processor time the renderer used on the job and the time waited
    // for it, when it did not answer.
    std::chrono::milliseconds used{0};
    std::chrono::milliseconds waited{0};
    Reply reply{};
};

// What the print jobs on a renderer leave for the next one there: the
// script device whose definitions (its fonts) the renderer keeps. The print
// jobs define it (remote_print.cpp).
struct PrintScript;
struct PrintScriptRelease {
    void operator()(PrintScript* script) const noexcept;
};
using KeptPrintScript = std::unique_ptr<PrintScript, PrintScriptRelease>;

class RendererProcess {
public:
    // Starts the program; memoryLimitBytes bounds what any of its jobs may
    // take. Null when it cannot be started (errno says why).
    static std::unique_ptr<RendererProcess> Start(const std::string& program,
                                                  std::uint64_t memoryLimitBytes);
    // Asks the renderer to end and waits a moment for it; kills it then.
    ~RendererProcess();
    RendererProcess(const RendererProcess&) = delete;
    RendererProcess& operator=(const RendererProcess&) = delete;

    // Sends the request (with fd when not -1) and waits for the reply: the
    // time until the deadline is what the renderer may use of the processor.
    // Waiting stops at a few times that on a busy machine, and once the
    // renderer has used no processor time for kStallTime (stopped by a
    // signal, frozen), and, on a thread that watches for a cancel, within
    // kCancelPoll of the cancel. A renderer that does not answer in time, or
    // whose wait was cancelled, or dies, is killed and reaped here and is no
    // longer alive.
    Outcome Call(const Request& request, int fd, std::chrono::steady_clock::time_point deadline);
    // Call in two steps, for work done here while the renderer answers:
    // sends the request (false, and how the renderer ended in `outcome`,
    // when it cannot), then waits for the reply as Call does. Requests sent
    // in between are answered after it, in order.
    bool Send(const Request& request, int fd, Outcome& outcome);
    Outcome Await(std::chrono::steady_clock::time_point deadline);
    // The renderer's processor time so far. A reply read later than its
    // request was sent (AwaitSince) counts the renderer's time from this,
    // read when the request went.
    std::chrono::steady_clock::duration Used() const;
    // Await for a request sent when the renderer had used `since`: the
    // renderer may use `allowance` of the processor from then; the other
    // bounds of waiting count from now.
    Outcome AwaitSince(std::chrono::steady_clock::duration since,
                       std::chrono::steady_clock::duration allowance);
    bool Alive() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The shared buffer, made to hold at least `bytes` (it grows, and
    // shrinks when far larger than asked); null when it cannot. The first
    // `used` bytes are mapped here at once, for a drawing read back.
    unsigned char* Pixels(std::size_t bytes, std::size_t used = 0);
    std::size_t PixelBytes() const { return m_mapBytes; }

    // The documents the renderer was last seen to hold open, most recently
    // used first (a hint: the renderer may have let one go).
    std::list<std::uint64_t>& Documents() { return m_documents; }

    // Asks the renderer to end, waits for it at most `wait`, kills it after
    // that. Its exit status (or 128 + the signal that ended it).
    int Stop(std::chrono::milliseconds wait);

    // The script that the last print job on the renderer, ended well, left
    // for the next; null when there is none.
    KeptPrintScript& PrintScriptKept() { return m_printScript; }

private:
    RendererProcess() = default;
    // Kills the process and reaps it; how it ended goes into the outcome.
    void End(Outcome& outcome, bool kill);
    // The reply within the allowance of the renderer's processor time from
    // `since` (from now without it).
    Received Receive(Outcome& outcome, std::chrono::steady_clock::duration allowance,
                     std::optional<std::chrono::steady_clock::duration> since = std::nullopt);
    // How the wait ended, into the outcome; a renderer that did not answer
    // is ended.
    Outcome Conclude(Received received, Outcome& outcome);
    void Unmap();

    pid_t m_pid = -1;
    clockid_t m_clock = CLOCK_MONOTONIC;  // of the renderer's processor time
    win32::UniqueFd m_socket;
    win32::UniqueFd m_pixels;
    unsigned char* m_map = nullptr;
    std::size_t m_mapBytes = 0;
    MappedAhead m_mapped;
    std::list<std::uint64_t> m_documents;
    KeptPrintScript m_printScript;
};

}  // namespace pdfviewer::renderer
