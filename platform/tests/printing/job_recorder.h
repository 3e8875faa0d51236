// Records the job calls of the print paths (ResetDCW, StartDocW, StartPage,
// EndPage, EndDoc, AbortDoc) while it lives, with the DEVMODE bytes of each
// ResetDCW and the document name of each StartDocW, and passes each call on
// to the real one unless a failure is armed for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printing/printdevice.h"

namespace piececore_test {

enum class JobCall { Reset, StartDoc, StartPage, EndPage, EndDoc, AbortDoc };

struct RecordedCall {
    JobCall call;
    std::vector<unsigned char> devMode;  // Reset: dmSize + dmDriverExtra bytes
    std::u16string documentName;         // StartDoc
};

// A failure: the call answers result with the last error set to error,
// without reaching the real call.
struct ArmedFailure {
    JobCall call;
    int occurrence;  // 1 for the first call of that kind
    int result;
    DWORD error;
};

class JobRecorder {
public:
    JobRecorder();
    ~JobRecorder();
    JobRecorder(const JobRecorder&) = delete;
    JobRecorder& operator=(const JobRecorder&) = delete;

    void Fail(const ArmedFailure& failure) { m_failures.push_back(failure); }
    // Runs before each call, armed ones included (for example to look at the
    // page that an EndPage is about to end).
    std::function<void(JobCall, HDC)> before;
    // Runs after each call that reached the real one (for example to draw
    // nothing more, or to look at the device context).
    std::function<void(JobCall, HDC)> after;

    const std::vector<RecordedCall>& Calls() const { return m_calls; }
    // The calls as letters, for compact tables: R reset, D StartDoc,
    // S StartPage, E EndPage, F EndDoc (finish), A AbortDoc.
    std::string Sequence() const;
    // The DEVMODEs of the resets, in order.
    std::vector<const DEVMODEW*> Resets() const;

private:
    friend struct JobRecorderCalls;
    int Record(JobCall call, HDC dc, const DEVMODEW* devMode, const DOCINFOW* info,
               const std::function<int()>& real);

    std::vector<RecordedCall> m_calls;
    std::vector<ArmedFailure> m_failures;
};

}  // namespace piececore_test
