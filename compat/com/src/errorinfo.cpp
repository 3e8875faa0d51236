// Error information of each thread: one IErrorInfo held until it is taken.
#include <new>
#include <string>

#include "com/object.h"
#include "com/ptr.h"
#include "com/runtime.h"
#include "win32/text.h"

namespace {

// One slot per thread: setting replaces the previous information, and GetErrorInfo empties the
// slot, so each piece of information is handed out once.
thread_local com::ptr<IErrorInfo> t_errorInfo;

// The error information that SetErrorDescription makes: a description only.
class DescriptionErrorInfo final : public com::Object<IErrorInfo> {
public:
    explicit DescriptionErrorInfo(std::u16string description)
        : m_description(std::move(description)) {}

    HRESULT GetDescription(BSTR* description) override {
        if (description == nullptr) return E_POINTER;
        *description =
            SysAllocStringLen(m_description.data(), static_cast<UINT>(m_description.size()));
        return *description != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::u16string m_description;
};

}  // namespace

extern "C" {

HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info) {
    if (reserved != 0) return E_INVALIDARG;
    // A null info empties the slot; otherwise, per the header, the layer keeps its own reference.
    t_errorInfo = com::ptr<IErrorInfo>(info);
    return S_OK;
}

HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (reserved != 0) return E_INVALIDARG;
    *info = t_errorInfo.Detach();
    return *info != nullptr ? S_OK : S_FALSE;
}

}  // extern "C"

namespace com {

void SetErrorDescription(const OLECHAR* description) {
    try {
        t_errorInfo = com::ptr<IErrorInfo>::Attach(
            new DescriptionErrorInfo(std::u16string(win32::WideView(description))));
    } catch (const std::bad_alloc&) {
        // When allocation fails the thread is left with no error information, rather than an older
        // one.
        t_errorInfo = nullptr;
    }
}

}  // namespace com
