#include "piececore/lifecycle.h"

#include "base/appprofile.h"
#include "base/errorstate.h"
#include "com/runtime.h"
#include "package/packagecontext.h"
#include "pdf/pdfcache.h"
#include "piececore/errors.h"
#include "pkghost/pkghost.h"
#include "printing/printcontext.h"
#include "win32/module.h"

namespace piececore {

namespace {

HMODULE g_buildInfo = nullptr;
// Successful COM initialisations of Initialize that Finalize has not matched
// yet: Finalize never uninitialises COM that somebody else initialised.
int g_comInitialized = 0;

bool LoadBuildInfo() {
    if (g_buildInfo == nullptr) {
        g_buildInfo = LoadLibraryW(u"buildinfo.dll");
        if (g_buildInfo == nullptr) {
            SetLastSystemError();
            return false;
        }
    }
    return true;
}

// The build information library's entry point of that name, or null with the
// error pair recorded.
FARPROC BuildInfoEntry(const char* name) {
    if (!LoadBuildInfo()) return nullptr;
    FARPROC entry = GetProcAddress(g_buildInfo, name);
    if (entry == nullptr) SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_NO_ENTRY_POINT);
    return entry;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool Initialize() {
    if (FAILED(CoInitialize(nullptr))) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_COM_INIT);
        return false;
    }
    ++g_comInitialized;
    if (OrvexPackageVqdLib::CLRInitialize() == 0) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_RUNTIME_START);
        return false;
    }
    if (!LoadBuildInfo()) return false;
    CreatePrintContext();
    return true;
}

void Finalize() {
    if (g_buildInfo != nullptr) {
        FreeLibrary(g_buildInfo);
        g_buildInfo = nullptr;
    }
    ReleasePrintContext();
    FreeOpenPdfCache();
    FreeAppIniPath();
    // The package objects go before the runtime and COM they live in.
    ReleasePackageRoot();
    OrvexPackageVqdLib::CLRUnInitialize();
    for (; g_comInitialized > 0; --g_comInitialized) CoUninitialize();
}

bool GetSystemVersion(int& major, int& minor, int& build, int& revision) {
    using Entry = void (*)(int*, int*, int*, int*);
    const auto entry = reinterpret_cast<Entry>(BuildInfoEntry("GetSystemVersion"));
    if (entry == nullptr) return false;
    entry(&major, &minor, &build, &revision);
    return true;
}

WCHAR* GetCopyright() {
    using Entry = WCHAR* (*)();
    const auto entry = reinterpret_cast<Entry>(BuildInfoEntry("GetCopyright"));
    return entry == nullptr ? nullptr : entry();
}

}  // extern "C"
