/*
 * Guards a page buffer's job state with one critical section, so a drawing worker and the UI
 * thread can both read and set it. EndJob records how the job ended and marks the buffer ready in
 * one step, and UnmapBuffer will not unmap before that.
 */
#include "views/pagebuffer.h"

#include "win32/sync.h"

CSyncPageBufferDC::CSyncPageBufferDC(CPageBufferFolder* folder) : CFileMappedMemDc(folder) {}

int CSyncPageBufferDC::GetReady() {
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_nReady;
}

void CSyncPageBufferDC::EndJob(JobEnd end) {
    win32::CriticalSectionLock lock(m_criticalSection);
    m_end = end;
    // Ready is set under the same lock as the end, so a reader that sees ready also sees how the
    // job ended.
    m_nReady = 1;
}

CSyncPageBufferDC::JobEnd CSyncPageBufferDC::GetJobEnd() {
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_end;
}

bool CSyncPageBufferDC::HasPicture() {
    const JobEnd end = GetJobEnd();
    return end == JobEnd::Drawn || end == JobEnd::Missing;
}

int CSyncPageBufferDC::GetStretch() {
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_nStretch;
}

void CSyncPageBufferDC::SetStretch(int stretch) {
    win32::CriticalSectionLock lock(m_criticalSection);
    m_nStretch = stretch;
}

void CSyncPageBufferDC::UnmapBuffer() {
    // The worker may still be drawing into a buffer that is not ready.
    if (GetReady() == 0) return;
    CFileMappedMemDc::UnmapBuffer();
}
