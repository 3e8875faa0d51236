// A smart interface pointer that holds one reference, as the system's code
// holds the package library's objects.
#pragma once

#include <utility>

#include "com/unknown.h"

namespace com {

template <typename T>
class ptr {
public:
    ptr() = default;
    ptr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ptr(T* p) : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    ptr(const ptr& other) : ptr(other.m_p) {}
    ptr(ptr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~ptr() { Release(); }
    ptr& operator=(const ptr& other) {
        if (this == &other) return *this;
        ptr(other).swap(*this);
        return *this;
    }
    ptr& operator=(ptr&& other) noexcept {
        ptr(std::move(other)).swap(*this);
        return *this;
    }
    ptr& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    // Adopts a reference the caller already owns.
    static ptr Attach(T* p) {
        ptr out;
        out.m_p = p;
        return out;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }
    void Release() {
        if (T* p = std::exchange(m_p, nullptr)) p->Release();
    }
    // The out-pointer form: releases what is held and lends the slot.
    T** operator&() {
        Release();
        return &m_p;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }

    // QueryInterface into another smart pointer type.
    template <typename U>
    HRESULT QueryInterface(ptr<U>& out) const {
        if (!m_p) return E_POINTER;
        return m_p->QueryInterface(InterfaceId<U>::value, reinterpret_cast<void**>(&out));
    }

    void swap(ptr& other) noexcept { std::swap(m_p, other.m_p); }

private:
    T* m_p = nullptr;
};

}  // namespace com
