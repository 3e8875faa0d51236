// An owned handle, closed when it goes out of scope. Traits name the handle
// type, its empty value and the function that closes it.
#pragma once

#include <utility>

namespace win32 {

template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    explicit UniqueHandle(Handle handle = Traits::kEmpty) : m_handle(handle) {}
    ~UniqueHandle() {
        if (*this) Traits::Close(m_handle);
    }
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        UniqueHandle(std::move(other)).swap(*this);
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Traits::kEmpty; }
    // Where a function that opens a handle stores it; one held before is
    // closed first.
    Handle* out() {
        UniqueHandle().swap(*this);
        return &m_handle;
    }
    // Gives the handle up without closing it.
    Handle Release() { return std::exchange(m_handle, Traits::kEmpty); }
    // Closes now, passing on the close function's result.
    auto Close() { return Traits::Close(Release()); }
    void swap(UniqueHandle& other) noexcept { std::swap(m_handle, other.m_handle); }

private:
    Handle m_handle;
};

}  // namespace win32
