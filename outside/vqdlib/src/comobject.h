// The common frame of the library's interface objects: reference counting,
// QueryInterface over the interfaces an object implements, and the guard
// through which every operation runs (failure injection, no exception leaves
// the library, failures described in the thread's COM error information).
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "com/unknown.h"
#include "inject.h"
#include "model.h"

namespace vqd {

template <typename First, typename... Rest>
class ComObject : public First, public Rest... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        const bool found = riid == IID_IUnknown
                               ? Offer<First>(object)
                               : (Offer<First>(riid, object) || ... || Offer<Rest>(riid, object));
        if (!found) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    template <typename Interface>
    bool Offer(void** object) {
        *object = static_cast<Interface*>(this);
        return true;
    }
    template <typename Interface>
    bool Offer(REFIID riid, void** object) {
        return riid == InterfaceId<Interface>::value && Offer<Interface>(object);
    }

    std::atomic<ULONG> m_refs{1};
};

// Sets the thread's error description and returns hr.
HRESULT Fail(HRESULT hr, std::u16string_view description);

// Runs one operation: the injection point of its name, then body, whose
// exceptions become failures.
template <typename Body>
HRESULT Guard(const char* operation, Body&& body) noexcept {
    try {
        if (const HRESULT injected = inject::Check(operation); injected != S_OK) {
            return Fail(injected, u"Injected failure");
        }
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        return Fail(E_OUTOFMEMORY, u"Out of memory");
    } catch (...) {
        return Fail(E_UNEXPECTED, u"Unexpected failure in the package library");
    }
}

// Hands a new object (one reference) to an out-pointer.
template <typename Interface, typename Object>
HRESULT Give(Object* object, Interface** out) {
    *out = static_cast<Interface*>(object);
    return S_OK;
}

// Checks an out-pointer and clears it (pointers only).
template <typename T>
bool ClearOut(T** out) {
    if (out == nullptr) return false;
    *out = nullptr;
    return true;
}

HRESULT BadPointer();

// An operation that only hands out an object made by maker.
template <typename Interface, typename Maker>
HRESULT GiveNew(const char* operation, Interface** out, Maker&& maker) noexcept {
    return Guard(operation, [&] {
        if (!ClearOut(out)) return BadPointer();
        return Give(maker(), out);
    });
}

inline bool InRange(LONG index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}
HRESULT BadIndex();

// The plain property accessors.
template <typename T>
HRESULT GetValue(const char* operation, const T& field, T* out) noexcept {
    return Guard(operation, [&] {
        if (out == nullptr) return BadPointer();
        *out = field;
        return S_OK;
    });
}
template <typename T>
HRESULT SetValue(const char* operation, T& field, const T& value) noexcept {
    return Guard(operation, [&] {
        field = value;
        return S_OK;
    });
}

// A task-allocator copy of a string for an out-pointer (null for no text).
HRESULT GiveString(const std::u16string& text, LPWSTR* out);
HRESULT GiveString(const OptionalText& text, LPWSTR* out);
// The text of an argument; null gives no text.
OptionalText TextArgument(LPCWSTR text);

}  // namespace vqd
