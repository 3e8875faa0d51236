// The host's interface objects; each is a view of the process-wide runtime.
#include <filesystem>
#include <string>

#include "com/object.h"
#include "runtime.h"
#include "win32/module.h"
#include "win32/text.h"

namespace clrhost {
namespace {

// The reported version without its terminator: size() is 10 for "v4.0.30319", so each written
// buffer needs 11 characters.
constexpr std::u16string_view kVersion = kRuntimeVersion;

class Control final : public com::Object<ICLRControl> {
public:
    HRESULT SetAppDomainManagerType(LPCWSTR assembly, LPCWSTR type) override {
        // Null names stop here; the empty-type and simple-name checks happen in Runtime.
        if (assembly == nullptr || type == nullptr) return E_POINTER;
        return Runtime::Instance().SetAppDomainManager(win32::WideView(assembly),
                                                       win32::WideView(type));
    }
};

class RuntimeHost final : public com::Object<ICLRRuntimeHost> {
public:
    // Every host forwards to the one process-wide Runtime, so a host made later sees a start made
    // through an earlier one and gets S_FALSE.
    HRESULT Start() override { return Runtime::Instance().Start(); }
    HRESULT GetCLRControl(ICLRControl** control) override {
        // Each call makes a new Control, but all of them set the same manager held by Runtime.
        return com::CreateObject<Control>(IID_ICLRControl, reinterpret_cast<void**>(control));
    }
};

class RuntimeInfo final : public com::Object<ICLRRuntimeInfo> {
public:
    HRESULT GetInterface(REFCLSID clsid, REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // Only the runtime-host class is served; for it, a riid other than IUnknown or
        // ICLRRuntimeHost fails with E_NOINTERFACE from CreateObject.
        if (clsid != CLSID_CLRRuntimeHost) return CLASS_E_CLASSNOTAVAILABLE;
        return com::CreateObject<RuntimeHost>(riid, object);
    }
    HRESULT IsStarted(BOOL* started, DWORD* startupFlags) override {
        if (started == nullptr) return E_POINTER;
        *started = Runtime::Instance().IsStarted() ? TRUE : FALSE;
        if (startupFlags != nullptr) *startupFlags = 0;
        return S_OK;
    }
};

// The text of a caller's buffer up to its terminator or its size.
std::u16string_view BufferText(const WCHAR* buffer, DWORD size) {
    std::u16string_view text(buffer, size);
    // The search is bounded by size, so an unterminated buffer is read only up to size characters:
    // "v4.0.30319" with a size of 10 yields "v4.0.3031".
    return text.substr(0, text.find(u'\0'));
}

bool BinaryExists(const WCHAR* binary) {
    const std::string path = win32::ResolveModulePath(win32::WideView(binary));
    std::error_code ec;
    // An empty resolved path and a path that is not a regular file both count as missing; the
    // error_code overload keeps filesystem errors from throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool Fits(const DWORD* size) {
    // Strictly greater, since the terminator needs one more slot: a size of 10 fails and 11 fits.
    return *size > kVersion.size();
}

void WriteVersion(WCHAR* buffer, DWORD* size) {
    // copy writes no terminator, so it is added next; *size then counts the written characters
    // including it.
    kVersion.copy(buffer, kVersion.size());
    buffer[kVersion.size()] = 0;
    *size = static_cast<DWORD>(kVersion.size() + 1);
}

class MetaHostPolicy final : public com::Object<ICLRMetaHostPolicy> {
public:
    HRESULT GetRequestedRuntime(METAHOST_POLICY_FLAGS flags, LPCWSTR binary, IStream* configStream,
                                LPWSTR version, DWORD* versionSize, LPWSTR imageVersion,
                                DWORD* imageVersionSize, DWORD* configFlags, REFIID riid,
                                void** runtime) override {
        // Pointer checks come first, then flags, stream, version and binary, so the first broken
        // rule decides the code.
        if (runtime == nullptr || version == nullptr || versionSize == nullptr) return E_POINTER;
        *runtime = nullptr;
        if (imageVersion != nullptr && imageVersionSize == nullptr) return E_POINTER;
        if (flags != METAHOST_POLICY_HIGHCOMPAT) return E_INVALIDARG;
        if (configStream != nullptr) return E_NOTIMPL;
        // Only the text within *versionSize is compared: "v4.5" passes, while "v2.0.50727" or an
        // empty buffer fails.
        if (!BufferText(version, *versionSize).starts_with(u"v4.")) return CLR_E_SHIM_RUNTIMELOAD;
        if (binary != nullptr && binary[0] != 0 && !BinaryExists(binary)) {
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
        // Both sizes are checked before either buffer is written: on ERROR_INSUFFICIENT_BUFFER no
        // text is written, each too-small size becomes 11, and a large enough size keeps its
        // value.
        const bool versionFits = Fits(versionSize);
        const bool imageFits = imageVersion == nullptr || Fits(imageVersionSize);
        if (!versionFits || !imageFits) {
            if (!versionFits) *versionSize = static_cast<DWORD>(kVersion.size() + 1);
            if (!imageFits) *imageVersionSize = static_cast<DWORD>(kVersion.size() + 1);
            return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
        }
        // Made before any version is written, so a failed query such as E_NOINTERFACE leaves the
        // buffers and sizes untouched.
        const HRESULT hr = com::CreateObject<RuntimeInfo>(riid, runtime);
        if (FAILED(hr)) return hr;
        WriteVersion(version, versionSize);
        if (imageVersion != nullptr) WriteVersion(imageVersion, imageVersionSize);
        if (configFlags != nullptr) *configFlags = 0;
        return S_OK;
    }
};

}  // namespace
}  // namespace clrhost

extern "C" HRESULT CLRCreateInstance(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_CLRMetaHostPolicy) return CLASS_E_CLASSNOTAVAILABLE;
    // Any riid other than IUnknown or ICLRMetaHostPolicy fails with E_NOINTERFACE and leaves
    // *object null.
    return com::CreateObject<clrhost::MetaHostPolicy>(riid, object);
}
