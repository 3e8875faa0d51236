// A reference-counted implementation of one interface (and IUnknown). An
// object starts with the one reference its maker owns.
#pragma once

#include <atomic>
#include <new>
#include <utility>

#include "com/unknown.h"

namespace com {

template <typename Interface>
class Object : public Interface {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == InterfaceId<Interface>::value) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }

protected:
    Object() = default;
    virtual ~Object() = default;

private:
    std::atomic<ULONG> m_refs{1};
};

// Makes a T and queries it for riid into *object. The maker's reference is
// dropped, so the object lives only when the query succeeded.
template <typename T, typename... Args>
HRESULT CreateObject(REFIID riid, void** object, Args&&... args) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = made->QueryInterface(riid, object);
    made->Release();
    return hr;
}

}  // namespace com
