/*
 * Keeps a malloc'ed wide-text copy behind a caller's critical section. Copies are made outside the
 * lock, only the pointer swap or the copy-out runs inside it, and the replaced text is freed
 * afterwards.
 */
#include "heldmessage.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace asyncbridge {

WCHAR* CopyWideString(const WCHAR* text) {
    if (text == nullptr) return nullptr;
    // Counts the terminator too: a 3-unit text with 2-byte units takes 8 bytes.
    const std::size_t bytes = (std::char_traits<WCHAR>::length(text) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(std::malloc(bytes));
    if (copy != nullptr) std::memcpy(copy, text, bytes);
    return copy;
}

void ReplaceHeldMessage(CRITICAL_SECTION& lock, WCHAR*& held, const WCHAR* text) {
    if (text == nullptr) return;
    WCHAR* copy = CopyWideString(text);
    WCHAR* previous = nullptr;
    {
        win32::CriticalSectionLock guard(lock);
        previous = held;
        held = copy;
    }
    std::free(previous);
}

WCHAR* CopyHeldMessage(CRITICAL_SECTION& lock, WCHAR* const& held) {
    win32::CriticalSectionLock guard(lock);
    return CopyWideString(held);
}

}  // namespace asyncbridge
