// An import job under the progress dialog, over an import record of the
// file, as the document and its parts run them.
#pragma once

#include <string>

#include "document/docservices.h"

namespace docjobs {

// The platform's last error pair posted to the frame, which shows it when
// the message arrives.
void PostLastPlatformError();

// Runs task over an import record of path, which record is set to while the
// job runs (param holds it); a failure's error pair posted. resultData gets
// the end message's data. False when the file was refused (reported
// already) or the job failed.
bool RunImportRecord(IProgressRunner& progress, const std::u16string& path, PROGRESSTASK task,
                     void* param, void*& record, void** resultData);

// The same with param's document member as the record.
template <typename Param>
bool RunImportTask(IProgressRunner& progress, const std::u16string& path, PROGRESSTASK task,
                   Param param, void** resultData) {
    return RunImportRecord(progress, path, task, &param, param.document, resultData);
}

}  // namespace docjobs
