/*
 * A dispatch sink for the package library's progress interface: Invoke sends dispatch id 1 to the
 * stored open callback and id 2 to the save callback, passing the first argument as the percentage
 * and returning the callback's answer. Reference counting starts at 0 and Release deletes the
 * object when the count returns to 0.
 */
#include "pkghost/pkghost.h"

namespace OrvexPackageVqdLib {
namespace {

ULONG CallOrOne(ProgressCallback callback, double percent) {
    // Answers 1 without a callback, whereas the exported _OpenProgress and _SaveProgress relays
    // answer 0.
    return callback != nullptr ? callback(percent) : 1;
}

// The first argument when it is a double, else 0.0.
double PercentArgument(const DISPPARAMS* params) {
    // A missing or empty argument list reads as 0.0.
    if (params == nullptr || params->rgvarg == nullptr || params->cArgs == 0) return 0.0;
    const VARIANTARG& arg = params->rgvarg[0];
    // Only VT_R8 is accepted; other variant types are not converted.
    return arg.vt == VT_R8 ? arg.dblVal : 0.0;
}

}  // namespace

ProgressEventListener::ProgressEventListener(ProgressCallback openProgress,
                                             ProgressCallback saveProgress)
    : m_openProgress(openProgress), m_saveProgress(saveProgress) {}

HRESULT ProgressEventListener::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    // All three interfaces are served by the same pointer, and a successful query adds the
    // reference the caller must later release.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IProgressEvent) {
        *object = static_cast<IProgressEvent*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ProgressEventListener::AddRef() {
    return static_cast<ULONG>(++m_refCount);
}

ULONG ProgressEventListener::Release() {
    // The count is kept in a local, because after delete this the member must not be read.
    const int count = --m_refCount;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

HRESULT ProgressEventListener::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ProgressEventListener::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT ProgressEventListener::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT ProgressEventListener::Invoke(DISPID id, REFIID riid, LCID, WORD, DISPPARAMS* params,
                                      VARIANT* result, EXCEPINFO*, UINT*) {
    // IDispatch requires riid to be IID_NULL.
    if (riid != IID_NULL) return E_INVALIDARG;
    ULONG answer = 0;
    const bool known = id == DISPID_OPENPROGRESS || id == DISPID_SAVEPROGRESS;
    if (known) {
        const ProgressCallback callback =
            id == DISPID_OPENPROGRESS ? m_openProgress : m_saveProgress;
        answer = CallOrOne(callback, PercentArgument(params));
    }
    // For an unknown id, no callback runs and S_OK is still returned.
    if (result != nullptr) {
        result->vt = VT_UI4;
        if (known) result->ulVal = answer;
    }
    return S_OK;
}

ULONG ProgressEventListener::OpenProgress(double percent) {
    return CallOrOne(m_openProgress, percent);
}

ULONG ProgressEventListener::SaveProgress(double percent) {
    return CallOrOne(m_saveProgress, percent);
}

}  // namespace OrvexPackageVqdLib
