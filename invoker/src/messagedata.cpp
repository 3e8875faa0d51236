/*
 * Implements the three data objects the invoker posts by address: progress percentage and text,
 * error code and text, and an end's success flag and data block. Each field is read and written
 * under its object's critical section, and the texts go through the held-message helpers, so every
 * reader gets its own copy to free. The end data owns its block: setting a new block frees the old
 * one, and the destructor frees the last.
 */
#include "asyncbridge/messagedata.h"

#include <cstdlib>

#include "heldmessage.h"

CZT7ProgressData::CZT7ProgressData() : m_percentage(0.0), m_message(nullptr) {}

CZT7ProgressData::~CZT7ProgressData() {
    std::free(m_message);
}

double CZT7ProgressData::GetPersentage() {
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_percentage;
}

void CZT7ProgressData::SetPersentage(double percentage) {
    win32::CriticalSectionLock lock(m_criticalSection);
    m_percentage = percentage;
}

// The caller frees the returned copy; null when no message was ever set.
WCHAR* CZT7ProgressData::GetMessageW() {
    return asyncbridge::CopyHeldMessage(m_criticalSection, m_message);
}

void CZT7ProgressData::SetMessage(const WCHAR* message) {
    asyncbridge::ReplaceHeldMessage(m_criticalSection, m_message, message);
}

CZT7ErrorData::CZT7ErrorData() : m_criticalSection(), m_errorCode(0), m_message(nullptr) {
    InitCriticalSections();
}

CZT7ErrorData::~CZT7ErrorData() {
    std::free(m_message);
}

int CZT7ErrorData::GetErrorCode() {
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_errorCode;
}

void CZT7ErrorData::SetErrorCode(int errorCode) {
    win32::CriticalSectionLock lock(m_criticalSection);
    m_errorCode = errorCode;
}

WCHAR* CZT7ErrorData::GetMessageW() {
    return asyncbridge::CopyHeldMessage(m_criticalSection, m_message);
}

void CZT7ErrorData::SetMessage(const WCHAR* message) {
    asyncbridge::ReplaceHeldMessage(m_criticalSection, m_message, message);
}

void CZT7ErrorData::OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) {
    sections = &m_criticalSection;
    count = 1;
}

CZT7ProgressEndData::CZT7ProgressEndData() : m_criticalSection(), m_data(nullptr), m_isSuccess(0) {
    InitCriticalSections();
}

CZT7ProgressEndData::~CZT7ProgressEndData() {
    std::free(m_data);
}

void CZT7ProgressEndData::OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) {
    sections = &m_criticalSection;
    count = 1;
}

// From here on the block belongs to this object, so a caller must not free data it has passed in.
void CZT7ProgressEndData::SetData(void* data) {
    void* previous = nullptr;
    {
        win32::CriticalSectionLock lock(m_criticalSection);
        previous = m_data;
        m_data = data;
    }
    // Freed outside the lock, after the swap, so a reader never holds the section while memory is
    // released.
    std::free(previous);
}

void* CZT7ProgressEndData::GetData() {
    // Returns the held pointer, not a copy; it stays valid only until the next SetData or
    // ReleaseData.
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_data;
}

void CZT7ProgressEndData::ReleaseData() {
    std::free(m_data);
    m_data = nullptr;
}

int CZT7ProgressEndData::GetIsSuccess() {
    win32::CriticalSectionLock lock(m_criticalSection);
    return m_isSuccess;
}

void CZT7ProgressEndData::SetIsSuccess(int isSuccess) {
    win32::CriticalSectionLock lock(m_criticalSection);
    m_isSuccess = isSuccess;
}
