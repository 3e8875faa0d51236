// Strings on the run-time heap, as the platform keeps and hands them out.
#pragma once

#include <cstdlib>
#include <memory>

#include "win32/base.h"

namespace piececore {

struct FreeHeapBlock {
    void operator()(void* block) const noexcept { std::free(block); }
};
using HeapText = std::unique_ptr<WCHAR, FreeHeapBlock>;

// A run-time heap copy of text into out; false with (6, run-time error
// number) when it cannot be made (22 for null text).
bool CopyHeapText(const WCHAR* text, HeapText& out);

}  // namespace piececore
