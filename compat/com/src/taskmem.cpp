// The task allocator is the C run-time heap, which every deliverable shares.
#include <cstdlib>
#include <cstring>

#include "com/runtime.h"
#include "win32/text.h"

extern "C" {

void* CoTaskMemAlloc(std::size_t size) {
    return std::malloc(size != 0 ? size : 1);
}

void* CoTaskMemRealloc(void* block, std::size_t size) {
    if (block != nullptr && size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size != 0 ? size : 1);
}

void CoTaskMemFree(void* block) {
    std::free(block);
}

}  // extern "C"

namespace com {

WCHAR* TaskStringDup(const WCHAR* text) {
    if (text == nullptr) return nullptr;
    const std::size_t bytes = (win32::WideLength(text) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
    if (copy != nullptr) std::memcpy(copy, text, bytes);
    return copy;
}

}  // namespace com
