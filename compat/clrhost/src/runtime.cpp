/*
 * Keeps the process-wide runtime: SetAppDomainManager records a manager assembly and type, and
 * Start loads that assembly's library and runs its start entry point while holding the same mutex,
 * so the manager cannot change while a start is loading it. A successful start is final: later
 * starts return S_FALSE and later manager changes return HOST_E_INVALIDOPERATION. A failed start
 * leaves m_started false, so the caller may name another manager and start again.
 */
#include "runtime.h"

#include "clrhost/appdomain.h"
#include "win32/module.h"

namespace clrhost {
namespace {

// An assembly's simple name names a library in the loader's own folders, never a path.
bool IsSimpleName(std::u16string_view name) {
    // Refuses '/', '\' and ':' anywhere and the names "." and "..", so "../lib/TestPkgAssembly"
    // gives E_INVALIDARG before any lock is taken or library loaded.
    return !name.empty() && name.find_first_of(u"/\\:") == std::u16string_view::npos &&
           name != u"." && name != u"..";
}

HRESULT LastErrorOr(DWORD fallback) {
    // Callers clear the last error first, so a failure that sets no code still maps to the
    // fallback rather than to HRESULT_FROM_WIN32(0), which would be S_OK.
    const DWORD error = GetLastError();
    return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : fallback);
}

}  // namespace

Runtime& Runtime::Instance() {
    // A function-local static is built on first use, and C++ makes that initialisation
    // thread-safe, so every host object shares this one instance.
    static Runtime runtime;
    return runtime;
}

HRESULT Runtime::SetAppDomainManager(std::u16string_view assembly, std::u16string_view type) {
    if (!IsSimpleName(assembly) || type.empty()) return E_INVALIDARG;
    // The arguments are checked without the lock; only the started flag and the stored names need
    // it.
    std::lock_guard lock(m_mutex);
    if (m_started) return HOST_E_INVALIDOPERATION;
    m_managerAssembly = assembly;
    m_managerType = type;
    return S_OK;
}

HRESULT Runtime::Start() {
    std::lock_guard lock(m_mutex);
    // Checked before the manager, so a running runtime answers S_FALSE even though no manager may
    // be set again.
    if (m_started) return S_FALSE;
    if (m_managerAssembly.empty()) return HOST_E_INVALIDOPERATION;
    const HRESULT hr = LoadManagerAssembly();
    // On failure m_started stays false and the manager names are kept, so a second Start retries
    // the same manager.
    if (FAILED(hr)) return hr;
    m_started = true;
    return S_OK;
}

// Loads the manager's library and runs its start entry point; the library is
// unloaded again when it cannot start.
HRESULT Runtime::LoadManagerAssembly() {
    const std::u16string moduleName = m_managerAssembly + u".dll";
    // Cleared so LastErrorOr can tell an error the loader set from none, falling back to
    // ERROR_MOD_NOT_FOUND.
    SetLastError(ERROR_SUCCESS);
    HMODULE module = LoadLibraryW(moduleName.c_str());
    if (module == nullptr) return LastErrorOr(ERROR_MOD_NOT_FOUND);
    const auto start =
        reinterpret_cast<TolvaneAppDomainStartProc>(GetProcAddress(module, kAppDomainStartEntry));
    if (start == nullptr) {
        // Freed before returning so a library without the entry point stays unloaded and a later
        // start with another manager begins clean.
        FreeLibrary(module);
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }
    // The entry point registers its classes here; it is called with the lock held, so it must not
    // call back into Runtime.
    const HRESULT hr = start(m_managerType.c_str());
    if (FAILED(hr)) {
        FreeLibrary(module);
        return hr;
    }
    // Stored only on success; the handle is never freed, so the registered class objects stay
    // valid.
    m_module = module;
    return S_OK;
}

bool Runtime::IsStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

}  // namespace clrhost
