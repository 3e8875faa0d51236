// A BSTR is preceded by its length in bytes (32 bits) and ends with a zero
// unit that the length does not count.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/runtime.h"
#include "win32/text.h"

namespace {

using Prefix = std::uint32_t;

// The 4-byte length sits just before the first character, so this is the start of the malloc
// block; SysFreeString frees this address, never the BSTR itself.
Prefix* PrefixOf(BSTR text) {
    return reinterpret_cast<Prefix*>(reinterpret_cast<char*>(text) - sizeof(Prefix));
}

}  // namespace

extern "C" {

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // This keeps the byte count plus the terminator within the 32-bit prefix: (4294967295 - 2) / 2
    // = 2147483646 units, so a length of 0x80000000 is refused.
    constexpr std::size_t kMaxLength =
        (std::numeric_limits<Prefix>::max() - sizeof(OLECHAR)) / sizeof(OLECHAR);
    if (length > kMaxLength) return nullptr;
    const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
    auto* block = static_cast<char*>(std::malloc(sizeof(Prefix) + bytes + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    const auto prefix = static_cast<Prefix>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* out = reinterpret_cast<BSTR>(block + sizeof(Prefix));
    if (text != nullptr) {
        std::memcpy(out, text, bytes);
    } else {
        std::memset(out, 0, bytes);
    }
    // The terminator lies past the counted bytes, so SysStringLen never includes it.
    out[length] = 0;
    return out;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) return nullptr;
    const std::size_t length = win32::WideLength(text);
    if (length > std::numeric_limits<UINT>::max()) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(PrefixOf(text));
}

UINT SysStringLen(BSTR text) {
    if (text == nullptr) return 0;
    Prefix bytes = 0;
    std::memcpy(&bytes, PrefixOf(text), sizeof bytes);
    // The prefix holds bytes, so halving gives units: a prefix of 6 yields 3.
    return bytes / sizeof(OLECHAR);
}

}  // extern "C"
