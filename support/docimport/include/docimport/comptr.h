// The owner of one task-allocator block (a string of the converters).
#pragma once

#include <utility>

#include "com/runtime.h"

namespace Doc2Pdf {

// Frees its block on destruction and when another is assigned. It is moved,
// never copied: two owners of one block would free it twice.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(T* p) : m_p(p) {}
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) *this = other.Detach();
        return *this;
    }
    ~ComPtr() { CoTaskMemFree(m_p); }

    ComPtr& operator=(T* p) {
        if (p != m_p) CoTaskMemFree(std::exchange(m_p, p));
        return *this;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

}  // namespace Doc2Pdf
