#include "package/packageroot.h"

#include <mutex>

#include "com/runtime.h"
#include "vqdlib/activation.h"
#include "vqdlib/package.h"

namespace piececore {

namespace {

// Guards the two below, so that two threads arriving together make one
// root. Plain pointer: nothing of the package library runs at process exit.
std::mutex g_rootMutex;
IPackage* g_root = nullptr;
bool g_rootMade = false;

HRESULT ActivateRoot(IPackagePtr& root) {
    com::ptr<IUnknown> object;
    HRESULT hr = CoCreateInstance(CLSID_OrvexPackage, nullptr, CLSCTX_ALL, IID_IUnknown,
                                  reinterpret_cast<void**>(&object));
    if (SUCCEEDED(hr)) hr = OleRun(object.get());
    if (SUCCEEDED(hr)) hr = object.QueryInterface(root);
    if (FAILED(hr)) root = nullptr;
    return hr;
}

}  // namespace

HRESULT AcquirePackageRoot(IPackagePtr& root) {
    std::lock_guard lock(g_rootMutex);
    if (!g_rootMade) {
        IPackagePtr made;
        const HRESULT hr = ActivateRoot(made);
        if (FAILED(hr) && hr != E_NOINTERFACE) return hr;
        g_root = made.Detach();
        g_rootMade = true;
    }
    root = IPackagePtr(g_root);
    return S_OK;
}

void DropPackageRoot() {
    IPackage* released = nullptr;
    {
        std::lock_guard lock(g_rootMutex);
        released = g_root;
        g_root = nullptr;
        g_rootMade = false;
    }
    if (released != nullptr) released->Release();
}

}  // namespace piececore
