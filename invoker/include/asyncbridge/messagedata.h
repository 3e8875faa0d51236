// What the invoker reports to windows: the posted message carries the address
// of one of these objects and the receiving window reads it through the
// accessors, each of which takes the object's own lock (never two at once).
// Layouts are shared with the application.
#pragma once

#include "asyncbridge/export.h"
#include "asyncbridge/threadobject.h"
#include "win32/base.h"

// Percentage and cancel flag of the running job.
class ASYNCBRIDGE_API CZT7ProgressData : public CZT7ThreadControler {
public:
    CZT7ProgressData();
    ~CZT7ProgressData() override;

    double GetPersentage();
    void SetPersentage(double percentage);
    // A malloc'ed copy of the held message, which the caller frees; null when
    // there is none.
    WCHAR* GetMessageW();
    // Keeps a copy of the text; a null text is ignored.
    void SetMessage(const WCHAR* message);

private:
    double m_percentage;  // 0 to 100
    WCHAR* m_message;     // malloc'ed, owned
};

// The last error reported, as (category << 16) | (code & 0xFFFF).
class ASYNCBRIDGE_API CZT7ErrorData : public CZT7ThreadObject {
public:
    CZT7ErrorData();
    ~CZT7ErrorData() override;

    int GetErrorCode();
    void SetErrorCode(int errorCode);
    WCHAR* GetMessageW();
    void SetMessage(const WCHAR* message);

protected:
    void OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) override;

private:
    CRITICAL_SECTION m_criticalSection;
    int m_errorCode;
    WCHAR* m_message;  // malloc'ed, owned
};

// Success flag and result block of a finished job.
class ASYNCBRIDGE_API CZT7ProgressEndData : public CZT7ThreadObject {
public:
    CZT7ProgressEndData();
    ~CZT7ProgressEndData() override;

    // Takes ownership of a malloc'ed block (or null) and frees the held one.
    void SetData(void* data);
    // The held block, still owned here: valid until the next SetData.
    void* GetData();
    // Frees the held block without taking the lock.
    void ReleaseData();
    int GetIsSuccess();
    void SetIsSuccess(int isSuccess);

protected:
    void OnInitCriticalSections(CRITICAL_SECTION*& sections, int& count) override;

private:
    CRITICAL_SECTION m_criticalSection;
    void* m_data;  // malloc'ed, owned
    int m_isSuccess;
};
