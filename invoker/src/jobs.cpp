/*
 * Gives the job templates their helpers: text and int copies in malloc'ed blocks, progress and end
 * messages posted through the invoker with a context that holds only the window, and the cancel
 * flag kept in the shared progress data.
 */
#include "jobs.h"

#include "heldmessage.h"
#include "piececore/errors.h"

namespace asyncbridge {
namespace {

// The text every progress message carries.
constexpr WCHAR kProgressMessage[] = u"メッセージ";

}  // namespace

TextCopy CopyText(const WCHAR* text) {
    if (text == nullptr) return nullptr;
    TextCopy copy(CopyWideString(text));
    // A null copy of a non-null text means no memory was available; throwing lets QueueJob end the
    // job as failed.
    if (copy == nullptr) throw std::bad_alloc();
    return copy;
}

void* IntBlock(int value) {
    auto* block = static_cast<int*>(std::malloc(sizeof(int)));
    if (block != nullptr) *block = value;
    return block;
}

void PostJobEnd(HWND window, ZT7_INVOKE_TYPE type, const JobEnd& end) {
    WORKER_CONTEXT context{window, nullptr};
    CZT7Invoker::OnSendEndProcesMessage(context, type, end.success, end.data);
}

bool PostProgress(HWND window, ZT7_INVOKE_TYPE type, double percentage) {
    WORKER_CONTEXT context{window, nullptr};
    return CZT7Invoker::OnSendProgressMessage(context, type, percentage, kProgressMessage) != 0;
}

ULONG ReportProgress(HWND window, ZT7_INVOKE_TYPE type, double percentage, bool cancellable) {
    if (window == nullptr) return 0;
    // The flag is checked again after the post, so a cancel set while the post ran also stops the
    // job.
    if (cancellable && IsCancelled()) return 1;
    if (!PostProgress(window, type, percentage)) return 1;
    return cancellable && IsCancelled() ? 1 : 0;
}

bool IsCancelled() {
    return InvokerAccess::ProgressData().GetIsCancel() != 0;
}

void ClearCancel() {
    InvokerAccess::ProgressData().SetIsCancel(0);
}

void RecordCancel() {
    CZT7Invoker::OnSendErrorMessage(ERRCAT_CANCELLED, 0);
}

}  // namespace asyncbridge
