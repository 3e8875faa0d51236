// Start of the managed runtime for the package library, as its registration
// names it.
#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "clrhost/runtimehost.h"
#include "com/ptr.h"
#include "pkghost/pkghost.h"
#include "pkghost/registration.h"
#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"

namespace OrvexPackageVqdLib {
namespace {

constexpr WCHAR kAppDomainManagerType[] = u"Orvex.Packaging.Vqd.OrvexAppDomainManager";
constexpr DWORD kVersionBufferSize = 256;
// Far beyond any version or assembly display name.
constexpr DWORD kMaxValueBytes = 64 * 1024;

// Process-wide, no lock: the platform calls under its run lock.
com::ptr<ICLRRuntimeHost> g_runtimeHost;
// Set from IsStarted; once it is non-zero, CLRInitialize returns 0 without doing anything.
int g_started = 0;

// A REG_SZ value up to its first terminator; nothing when the value is
// missing, of another type or implausibly large.
std::optional<std::u16string> ReadStringValue(HKEY key, const WCHAR* name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query reads only the size in bytes, so the buffer can be sized before the value is
    // read.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if (type != REG_SZ || size > kMaxValueBytes) return {};
    // Rounds an odd byte count up; 9 bytes gives 5 characters.
    std::u16string text((size + 1) / sizeof(WCHAR), u'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    // Keeps only the characters the second query wrote, which may be fewer than the first size.
    text.resize(std::min<std::size_t>(text.size(), size / sizeof(WCHAR)));
    // Cuts at the first terminator; when there is none, find gives npos and the size is kept.
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

struct Registration {
    std::u16string runtimeVersion;
    std::u16string assemblyName;  // the simple name: the display name up to its first comma
};

std::optional<Registration> ReadRegistration() {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, pkghost::kPackageClassKey, 0, KEY_READ, key.out()) !=
        ERROR_SUCCESS) {
        return {};
    }
    std::optional<std::u16string> version =
        ReadStringValue(key.get(), pkghost::kRuntimeVersionValue);
    if (!version) return {};
    std::optional<std::u16string> assembly = ReadStringValue(key.get(), pkghost::kAssemblyValue);
    if (!assembly) return {};
    // The simple name runs up to the first comma, so "Name, Version=1.0" gives "Name"; with no
    // comma, the whole value is kept.
    assembly->resize(std::min(assembly->size(), assembly->find(u',')));
    if (assembly->empty()) return {};
    return Registration{std::move(*version), std::move(*assembly)};
}

int StartRuntime(const Registration& registration) {
    // The runtime policy is asked about the assembly's file, which is the simple name plus ".dll".
    const std::u16string assemblyFile = win32::Format(u"%s.dll", registration.assemblyName.c_str());

    com::ptr<ICLRMetaHostPolicy> policy;
    if (FAILED(CLRCreateInstance(CLSID_CLRMetaHostPolicy, IID_ICLRMetaHostPolicy,
                                 reinterpret_cast<void**>(&policy)))) {
        return 0;
    }
    WCHAR version[kVersionBufferSize] = {};
    // At most 255 characters are copied into the zeroed buffer, so the buffer stays terminated and
    // a longer version is cut.
    registration.runtimeVersion.copy(version, kVersionBufferSize - 1);
    DWORD versionSize = kVersionBufferSize;
    DWORD imageVersionSize = 0;
    com::ptr<ICLRRuntimeInfo> info;
    if (FAILED(policy->GetRequestedRuntime(METAHOST_POLICY_HIGHCOMPAT, assemblyFile.c_str(),
                                           nullptr, version, &versionSize, nullptr,
                                           &imageVersionSize, nullptr, IID_ICLRRuntimeInfo,
                                           reinterpret_cast<void**>(&info)))) {
        return 0;
    }
    // The host stays stored even when a later step fails.
    g_runtimeHost = nullptr;
    if (FAILED(info->GetInterface(CLSID_CLRRuntimeHost, IID_ICLRRuntimeHost,
                                  reinterpret_cast<void**>(&g_runtimeHost)))) {
        return 0;
    }
    com::ptr<ICLRControl> control;
    if (FAILED(g_runtimeHost->GetCLRControl(&control)) || !control ||
        FAILED(control->SetAppDomainManagerType(registration.assemblyName.c_str(),
                                                kAppDomainManagerType))) {
        return 0;
    }
    if (FAILED(g_runtimeHost->Start())) return 0;
    BOOL started = FALSE;
    DWORD startupFlags = 0;
    // Whether the runtime runs is taken from IsStarted, not from Start's result.
    if (FAILED(info->IsStarted(&started, &startupFlags))) return 0;
    g_started = started;
    return g_started;
}

}  // namespace

int CLRInitialize() {
    // After one successful start, every later call returns 0.
    if (g_started != 0) return 0;
    try {
        const std::optional<Registration> registration = ReadRegistration();
        return registration ? StartRuntime(*registration) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void CLRUnInitialize() {
    // g_started keeps its value here, so a later CLRInitialize still returns 0.
    g_runtimeHost = nullptr;
}

}  // namespace OrvexPackageVqdLib
