/*
 * Routes the print job calls through a test recorder. The constructor points a global at itself
 * and installs a table of static forwarders, and the destructor removes both. Each forwarder hands
 * its call to Record, which stores the call with its DEVMODE bytes or document name, then either
 * answers an armed failure or runs the real call. Sequence and Resets read the stored calls back.
 */
#include "printing/job_recorder.h"

#include <algorithm>
#include <cstring>

#include "win32/base.h"

namespace piececore_test {
namespace {

// Set only while a recorder lives; the forwarders use it unchecked, so they may run only between
// construction and destruction.
JobRecorder* g_recorder = nullptr;

}  // namespace

struct JobRecorderCalls {
    static HDC Reset(HDC dc, const DEVMODEW* devMode) {
        // The real ResetDC result is folded to 1 or 0 so Record can return an int; an armed result
        // above zero also yields the original device context.
        const int result = g_recorder->Record(JobCall::Reset, dc, devMode, nullptr, [&] {
            return piececore::RealJobCalls().resetDc(dc, devMode) != nullptr ? 1 : 0;
        });
        return result > 0 ? dc : nullptr;
    }
    static int StartDoc(HDC dc, const DOCINFOW* info) {
        return g_recorder->Record(JobCall::StartDoc, dc, nullptr, info,
                                  [&] { return piececore::RealJobCalls().startDoc(dc, info); });
    }
    static int StartPage(HDC dc) {
        return g_recorder->Record(JobCall::StartPage, dc, nullptr, nullptr,
                                  [&] { return piececore::RealJobCalls().startPage(dc); });
    }
    static int EndPage(HDC dc) {
        return g_recorder->Record(JobCall::EndPage, dc, nullptr, nullptr,
                                  [&] { return piececore::RealJobCalls().endPage(dc); });
    }
    static int EndDoc(HDC dc) {
        return g_recorder->Record(JobCall::EndDoc, dc, nullptr, nullptr,
                                  [&] { return piececore::RealJobCalls().endDoc(dc); });
    }
    static int AbortDoc(HDC dc) {
        return g_recorder->Record(JobCall::AbortDoc, dc, nullptr, nullptr,
                                  [&] { return piececore::RealJobCalls().abortDoc(dc); });
    }
};

namespace {

const piececore::PrintJobCalls kRecorderCalls{
    JobRecorderCalls::Reset,   JobRecorderCalls::StartDoc, JobRecorderCalls::StartPage,
    JobRecorderCalls::EndPage, JobRecorderCalls::EndDoc,   JobRecorderCalls::AbortDoc};

}  // namespace

JobRecorder::JobRecorder() {
    g_recorder = this;
    // The pointer is set before the table is installed, and the destructor removes the table
    // first, so any forwarded call finds a recorder.
    piececore::SetJobCallsForTest(&kRecorderCalls);
}

JobRecorder::~JobRecorder() {
    piececore::SetJobCallsForTest(nullptr);
    g_recorder = nullptr;
}

int JobRecorder::Record(JobCall call, HDC dc, const DEVMODEW* devMode, const DOCINFOW* info,
                        const std::function<int()>& real) {
    if (before) before(call, dc);
    RecordedCall recorded{call, {}, {}};
    if (devMode != nullptr) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(devMode);
        // Copies the fixed part and the driver bytes after it, for example 220 + 16 = 236 bytes.
        recorded.devMode.assign(bytes, bytes + devMode->dmSize + devMode->dmDriverExtra);
    }
    if (info != nullptr && info->lpszDocName != nullptr) recorded.documentName = info->lpszDocName;
    m_calls.push_back(std::move(recorded));
    // This call was stored first, so it is counted: the first StartPage gives 1, matching the
    // 1-based occurrence.
    const int occurrence = static_cast<int>(std::count_if(
        m_calls.begin(), m_calls.end(), [&](const auto& c) { return c.call == call; }));
    for (const auto& failure : m_failures) {
        // The first matching failure wins; the real call and the after hook are skipped, but the
        // call stays recorded.
        if (failure.call == call && failure.occurrence == occurrence) {
            SetLastError(failure.error);
            return failure.result;
        }
    }
    const int result = real();
    if (after) after(call, dc);
    return result;
}

std::string JobRecorder::Sequence() const {
    std::string sequence;
    // Indexes the letters by enum value, so Reset, StartDoc, StartPage gives "RDS".
    for (const auto& recorded : m_calls) sequence += "RDSEFA"[static_cast<int>(recorded.call)];
    return sequence;
}

std::vector<const DEVMODEW*> JobRecorder::Resets() const {
    std::vector<const DEVMODEW*> resets;
    for (const auto& recorded : m_calls) {
        if (recorded.call == JobCall::Reset) {
            // Points into the stored bytes, so it lasts no longer than the recorder.
            resets.push_back(reinterpret_cast<const DEVMODEW*>(recorded.devMode.data()));
        }
    }
    return resets;
}

}  // namespace piececore_test
