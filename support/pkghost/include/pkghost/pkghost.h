// The package host: starts the managed runtime for the package library and
// relays the library's open and save progress to the platform's callbacks.
#pragma once

#include "pkghost/export.h"
#include "pkghost/progress.h"
#include "vqdlib/fwd.h"
#include "vqdlib/progress.h"

namespace OrvexPackageVqdLib {

// Starts the runtime named by the package library's registration with the
// library's application-domain manager. Non-zero when the runtime runs; 0 on
// any failure, and 0 for every call after one that started the runtime.
PKGHOST_API int CLRInitialize();
// Releases the runtime host; the runtime itself keeps running.
PKGHOST_API void CLRUnInitialize();

// Stores both callbacks (a null one clears the earlier one) for the progress
// entry points. 0 when package is null, else 1.
PKGHOST_API ULONG AttachEvent(const IPackagePtr& package, ProgressCallback openProgress,
                              ProgressCallback saveProgress);
// Clears both callbacks when attached.
PKGHOST_API void DettachEvent(const IPackagePtr& package);
PKGHOST_API void DebugErrorMessage(long code);

// An event sink of the package library's progress interface, relaying
// dispatch id 1 to the open callback and 2 to the save callback. Made with a
// reference count of 0; the last Release deletes it.
class PKGHOST_API ProgressEventListener final : public IProgressEvent {
public:
    ProgressEventListener() = default;
    ProgressEventListener(ProgressCallback openProgress, ProgressCallback saveProgress);
    ProgressEventListener(const ProgressEventListener&) = default;
    ProgressEventListener& operator=(const ProgressEventListener&) = default;
    ~ProgressEventListener() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // The callback's answer, or 1 when there is no callback.
    ULONG OpenProgress(double percent);
    ULONG SaveProgress(double percent);

private:
    ProgressCallback m_openProgress = nullptr;
    ProgressCallback m_saveProgress = nullptr;
    int m_refCount = 0;
};

}  // namespace OrvexPackageVqdLib

extern "C" {
// The package library's progress reports: the attached callback's answer,
// or 0 (go on) when none is attached.
PKGHOST_API ULONG _OpenProgress(double percent);
PKGHOST_API ULONG _SaveProgress(double percent);
}
