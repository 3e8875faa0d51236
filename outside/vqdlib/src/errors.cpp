/*
 * Shared failure and string helpers: Fail records a description in the thread's COM error
 * information and passes hr back, and GiveString copies text into task-allocator memory for the
 * caller to free.
 */
#include <cstring>

#include "com/runtime.h"
#include "comobject.h"

namespace vqd {

HRESULT Fail(HRESULT hr, std::u16string_view description) {
    const std::u16string text(description);
    com::SetErrorDescription(text.c_str());
    return hr;
}

HRESULT BadIndex() {
    return Fail(E_INVALIDARG, u"The index is out of range");
}
HRESULT BadPointer() {
    return Fail(E_POINTER, u"A required pointer is null");
}

HRESULT GiveString(const std::u16string& text, LPWSTR* out) {
    if (out == nullptr) return BadPointer();
    // The copy includes the terminator: for "abc", 4 WCHARs or 8 bytes are allocated and copied.
    auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy == nullptr) return Fail(E_OUTOFMEMORY, u"Out of memory");
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    *out = copy;
    return S_OK;
}

HRESULT GiveString(const OptionalText& text, LPWSTR* out) {
    if (out == nullptr) return BadPointer();
    *out = nullptr;
    // With no text, *out stays null and the call still returns S_OK.
    return text ? GiveString(*text, out) : S_OK;
}

OptionalText TextArgument(LPCWSTR text) {
    if (text == nullptr) return std::nullopt;
    return std::u16string(text);
}

}  // namespace vqd
