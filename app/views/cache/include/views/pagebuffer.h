// One cached page picture of the page-image cache, shared by the UI thread
// and the invoker's worker thread. The worker draws into it while its job
// runs; the job's callback marks it ready (drawn, or skipped without a
// picture). Only the UI thread creates, moves and copies a buffer; it
// deletes it only once its job has ended. A buffer whose cache went while
// its job ran is deleted by that job when it ends.
#pragma once

#include "asyncbridge/threadobject.h"
#include "views/memorydc.h"

class CSyncPageBufferDC : public CZT7ThreadControler, public CFileMappedMemDc {
public:
    // How the buffer's draw job ended.
    enum class JobEnd {
        Pending,    // queued or running
        Drawn,      // the picture is there
        Missing,    // the job found no page to draw
        Discarded,  // dropped unrun, or cancelled by the cache
    };

    explicit CSyncPageBufferDC(CPageBufferFolder* folder = nullptr);

    // The ready flag: 1 once the job has ended.
    int GetReady();
    // Called once by the job's callback (any thread).
    void EndJob(JobEnd end);
    JobEnd GetJobEnd();
    // A picture that can be copied: drawn, or ended with the white page.
    bool HasPicture();

    int GetStretch();
    void SetStretch(int stretch);

    // Unmaps only a buffer whose job has ended.
    void UnmapBuffer() override;

private:
    // Guarded by m_criticalSection.
    int m_nReady = 0;
    int m_nStretch = 0;
    JobEnd m_end = JobEnd::Pending;
};
