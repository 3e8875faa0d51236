// The process-wide class registry: in-process class factories registered by
// the libraries that implement them.
#include <mutex>
#include <new>
#include <vector>

#include "com/ptr.h"
#include "com/runtime.h"

namespace {

// There is one entry per class id. factory holds the reference taken at registration, and that
// reference goes away when the entry is revoked.
struct Registration {
    CLSID clsid;
    DWORD context;
    DWORD cookie;
    com::ptr<IClassFactory> factory;
};

class ClassRegistry {
public:
    // Duplicates are refused before anything is stored. The entry is pushed with m_lastCookie + 1
    // and the counter only advances once push_back succeeds, so a failed allocation uses up no
    // cookie. Cookies start at 1, so the 0 that CoRegisterClassObject writes first never names a
    // registration.
    HRESULT Add(REFCLSID clsid, com::ptr<IClassFactory> factory, DWORD context, DWORD& cookie) {
        std::lock_guard lock(m_mutex);
        for (const Registration& r : m_entries) {
            if (r.clsid == clsid) return CO_E_OBJISREG;
        }
        try {
            m_entries.push_back({clsid, context, m_lastCookie + 1, std::move(factory)});
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        cookie = ++m_lastCookie;
        return S_OK;
    }

    // The removed factory is handed out so that it is released outside the lock.
    com::ptr<IClassFactory> Remove(DWORD cookie) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->cookie == cookie) {
                com::ptr<IClassFactory> factory = std::move(it->factory);
                m_entries.erase(it);
                return factory;
            }
        }
        return nullptr;
    }

    com::ptr<IClassFactory> Find(REFCLSID clsid, DWORD context) const {
        std::lock_guard lock(m_mutex);
        for (const Registration& r : m_entries) {
            // The registered and requested contexts must share a bit: CLSCTX_INPROC_SERVER (1)
            // registered and CLSCTX_LOCAL_SERVER (4) requested gives 1 & 4 = 0, hence
            // REGDB_E_CLASSNOTREG.
            if (r.clsid == clsid && (r.context & context) != 0) return r.factory;
        }
        return nullptr;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Registration> m_entries;
    // The last cookie handed out; 0 until the first registration.
    DWORD m_lastCookie = 0;
};

// Never destroyed: factories belong to libraries whose own statics may be
// gone by the time this library's destructors would run at exit.
ClassRegistry& Registry() {
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

}  // namespace

extern "C" {

// flags is ignored because every registration serves any number of activations. *cookie is zeroed
// before the later checks, so every failure after the null checks leaves 0.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD /*flags*/,
                              DWORD* cookie) {
    if (factory == nullptr || cookie == nullptr) return E_INVALIDARG;
    *cookie = 0;
    if ((context & CLSCTX_INPROC_SERVER) == 0) return E_INVALIDARG;
    com::ptr<IClassFactory> classFactory;
    const HRESULT hr =
        factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&classFactory));
    if (FAILED(hr)) return hr;
    // This guards against a QueryInterface that reports success but yields null.
    if (!classFactory) return E_NOINTERFACE;
    return Registry().Add(clsid, std::move(classFactory), context, *cookie);
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    com::ptr<IClassFactory> factory = Registry().Remove(cookie);
    // Success is judged by whether a factory came back, and the factory is released as it leaves
    // this scope, after the registry lock has been dropped.
    return factory ? S_OK : E_INVALIDARG;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // The factory is taken from under the registry lock and CreateInstance runs outside it.
    // *object was nulled above, so any failure leaves null.
    const com::ptr<IClassFactory> factory = Registry().Find(clsid, context);
    if (!factory) return REGDB_E_CLASSNOTREG;
    return factory->CreateInstance(outer, riid, object);
}

HRESULT OleRun(IUnknown* object) {
    return object != nullptr ? S_OK : E_INVALIDARG;
}

}  // extern "C"
