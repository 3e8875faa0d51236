// Hosting of the managed runtime in which the package library runs. On Linux
// the "runtime" is process-wide state of this layer: starting it loads the
// shared library that the application-domain manager's assembly names (by the
// module mapping of compat/win32) and calls its start entry point, which
// registers the library's classes with the COM class registry. The runtime is
// started at most once per process and never stopped.
#pragma once

#include "clrhost/export.h"
#include "com/unknown.h"

struct IStream;

// Result codes of the runtime host.
// The requested runtime version is not one this host provides (only "v4.*").
constexpr HRESULT CLR_E_SHIM_RUNTIMELOAD = static_cast<HRESULT>(0x80131700u);
// The call is not allowed in the runtime's present state (the application-
// domain manager is set after the runtime has started).
constexpr HRESULT HOST_E_INVALIDOPERATION = static_cast<HRESULT>(0x80131022u);
// The assembly does not provide the application-domain manager type asked for.
constexpr HRESULT COR_E_TYPELOAD = static_cast<HRESULT>(0x80131522u);

using METAHOST_POLICY_FLAGS = DWORD;
// The only policy served: the runtime that the request names, by version.
constexpr METAHOST_POLICY_FLAGS METAHOST_POLICY_HIGHCOMPAT = 0;

struct ICLRControl : IUnknown {
    // Names the assembly and type of the application-domain manager; the
    // runtime loads that assembly when it starts. The assembly is a simple
    // name, found as a library by LoadLibraryW ("Name" -> "Name.dll"); a
    // name with a path separator is refused (E_INVALIDARG).
    virtual HRESULT SetAppDomainManagerType(LPCWSTR assembly, LPCWSTR type) = 0;

protected:
    ~ICLRControl() = default;
};

struct ICLRRuntimeHost : IUnknown {
    // S_OK when this call started the runtime, S_FALSE when it was running.
    // Fails, leaving the runtime stopped and the library unloaded, when no
    // manager is named (HOST_E_INVALIDOPERATION), when the manager's library
    // or its start entry point is missing, or when the library refuses the
    // manager type (its own failure code).
    virtual HRESULT Start() = 0;
    virtual HRESULT GetCLRControl(ICLRControl** control) = 0;

protected:
    ~ICLRRuntimeHost() = default;
};

struct ICLRRuntimeInfo : IUnknown {
    virtual HRESULT GetInterface(REFCLSID clsid, REFIID riid, void** object) = 0;
    virtual HRESULT IsStarted(BOOL* started, DWORD* startupFlags) = 0;

protected:
    ~ICLRRuntimeInfo() = default;
};

struct ICLRMetaHostPolicy : IUnknown {
    // binary: the file name of the assembly that needs the runtime; when
    // given, it must resolve to a library as LoadLibraryW would find it
    // (HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) otherwise). version: in, the
    // version asked for; out, the version of the runtime given (*versionSize
    // in characters, terminator included). imageVersion likewise receives the
    // runtime version when given. No configuration stream is read (non-null:
    // E_NOTIMPL); configFlags receives 0.
    virtual HRESULT GetRequestedRuntime(METAHOST_POLICY_FLAGS flags, LPCWSTR binary,
                                        IStream* configStream, LPWSTR version, DWORD* versionSize,
                                        LPWSTR imageVersion, DWORD* imageVersionSize,
                                        DWORD* configFlags, REFIID riid, void** runtime) = 0;

protected:
    ~ICLRMetaHostPolicy() = default;
};

inline constexpr CLSID CLSID_CLRMetaHostPolicy{
    0x6A7C1E2B, 0x4F0D, 0x4B8E, {0x9C, 0x31, 0x5D, 0x2A, 0x70, 0x8E, 0x14, 0xC3}};
inline constexpr IID IID_ICLRMetaHostPolicy{
    0x6A7C1E2C, 0x4F0D, 0x4B8E, {0x9C, 0x31, 0x5D, 0x2A, 0x70, 0x8E, 0x14, 0xC3}};
inline constexpr IID IID_ICLRRuntimeInfo{
    0x6A7C1E2D, 0x4F0D, 0x4B8E, {0x9C, 0x31, 0x5D, 0x2A, 0x70, 0x8E, 0x14, 0xC3}};
inline constexpr CLSID CLSID_CLRRuntimeHost{
    0x6A7C1E2E, 0x4F0D, 0x4B8E, {0x9C, 0x31, 0x5D, 0x2A, 0x70, 0x8E, 0x14, 0xC3}};
inline constexpr IID IID_ICLRRuntimeHost{
    0x6A7C1E2F, 0x4F0D, 0x4B8E, {0x9C, 0x31, 0x5D, 0x2A, 0x70, 0x8E, 0x14, 0xC3}};
inline constexpr IID IID_ICLRControl{
    0x6A7C1E30, 0x4F0D, 0x4B8E, {0x9C, 0x31, 0x5D, 0x2A, 0x70, 0x8E, 0x14, 0xC3}};
TOLVANE_DECLARE_IID(ICLRControl, IID_ICLRControl);
TOLVANE_DECLARE_IID(ICLRRuntimeHost, IID_ICLRRuntimeHost);
TOLVANE_DECLARE_IID(ICLRRuntimeInfo, IID_ICLRRuntimeInfo);
TOLVANE_DECLARE_IID(ICLRMetaHostPolicy, IID_ICLRMetaHostPolicy);

extern "C" {
// The entry object of the runtime host: CLSID_CLRMetaHostPolicy for
// IID_ICLRMetaHostPolicy (or IID_IUnknown).
CLRHOST_API HRESULT CLRCreateInstance(REFCLSID clsid, REFIID riid, void** object);
}
