#include "importrun.h"

#include "asyncbridge/invoker.h"

namespace docjobs {

void PostLastPlatformError() {
    CZT7Invoker* invoker = CZT7Invoker::GetInstanse();
    if (invoker == nullptr) {
        CZT7Invoker::OnSendLastError();  // no job runs without the invoker
        return;
    }
    const PLATFORMERROR last = invoker->ZT7_TakeLastError();
    CZT7Invoker::OnSendErrorMessage(static_cast<int>(last.category), static_cast<int>(last.detail));
}

bool RunImportRecord(IProgressRunner& progress, const std::u16string& path, PROGRESSTASK task,
                     void* param, void*& record, void** resultData) {
    CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
    std::u16string name = path;
    record = invoker.ZT7_CreateImportDoc(name.data());
    // A file the platform cannot take was reported already: no job runs.
    if (record == nullptr) return false;
    const bool imported = progress.Run(task, param, false, true, resultData);
    if (!imported) PostLastPlatformError();
    invoker.ZT7_DeteleImportDoc(record);
    return imported;
}

}  // namespace docjobs
