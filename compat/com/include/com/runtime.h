// COM run-time services: per-thread initialisation, activation through a
// process-wide class registry, the task allocator and error information.
// Classes are registered by the library that implements them (in-process
// servers only); activation of an unregistered class fails with
// REGDB_E_CLASSNOTREG.
#pragma once

#include <cstddef>

#include "com/unknown.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL = 0x17;
constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
// Registration flags; every registration serves any number of activations.
constexpr DWORD REGCLS_SINGLEUSE = 0x0;
constexpr DWORD REGCLS_MULTIPLEUSE = 0x1;

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};
TOLVANE_DECLARE_IID(IClassFactory, IID_IClassFactory);

// Error information of the calling thread.
struct IErrorInfo : IUnknown {
    virtual HRESULT GetDescription(BSTR* description) = 0;

protected:
    ~IErrorInfo() = default;
};
inline constexpr IID IID_IErrorInfo{
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
TOLVANE_DECLARE_IID(IErrorInfo, IID_IErrorInfo);

extern "C" {
// S_OK the first time on a thread, S_FALSE when already initialised (each
// success is matched by one CoUninitialize); RPC_E_CHANGED_MODE when the
// thread was initialised with the other concurrency model.
COMCOMPAT_API HRESULT CoInitialize(void* reserved);
COMCOMPAT_API HRESULT CoInitializeEx(void* reserved, DWORD flags);
COMCOMPAT_API void CoUninitialize();
// Activation needs no initialisation of the calling thread: the class
// registry is process-wide. context must include CLSCTX_INPROC_SERVER.
COMCOMPAT_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                                       void** object);
// Registers a class factory for the process (the registry holds its
// IClassFactory, released when the class is revoked). cookie identifies the
// registration. A class already registered: CO_E_OBJISREG.
COMCOMPAT_API HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context,
                                            DWORD flags, DWORD* cookie);
// E_INVALIDARG for a cookie that names no registration.
COMCOMPAT_API HRESULT CoRevokeClassObject(DWORD cookie);
// Puts an object into its running state; in-process objects run once made.
COMCOMPAT_API HRESULT OleRun(IUnknown* object);

COMCOMPAT_API void* CoTaskMemAlloc(std::size_t size);
COMCOMPAT_API void* CoTaskMemRealloc(void* block, std::size_t size);
COMCOMPAT_API void CoTaskMemFree(void* block);

COMCOMPAT_API BSTR SysAllocString(const OLECHAR* text);
COMCOMPAT_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
COMCOMPAT_API void SysFreeString(BSTR text);
COMCOMPAT_API UINT SysStringLen(BSTR text);

// Sets (or clears, with null) the calling thread's error information; the
// layer keeps a reference.
COMCOMPAT_API HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);
// Hands the thread's error information to the caller (S_FALSE when none) and
// clears it.
COMCOMPAT_API HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info);
}

namespace com {
// Sets the calling thread's error information to a description.
COMCOMPAT_API void SetErrorDescription(const OLECHAR* description);
// A task-allocator copy of a UTF-16 string (null for null).
COMCOMPAT_API WCHAR* TaskStringDup(const WCHAR* text);
}  // namespace com
