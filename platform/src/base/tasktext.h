// Strings from the COM task allocator, as the package library hands them out.
#pragma once

#include <memory>

#include "com/runtime.h"
#include "win32/base.h"

namespace piececore {

struct TaskFree {
    void operator()(WCHAR* text) const noexcept { CoTaskMemFree(text); }
};
using TaskText = std::unique_ptr<WCHAR, TaskFree>;

// Calls read(WCHAR**) and keeps the string it gives in text; the result of
// the call.
template <typename Read>
HRESULT ReadTaskText(Read read, TaskText& text) {
    WCHAR* received = nullptr;
    const HRESULT result = read(&received);
    text.reset(received);
    return result;
}

}  // namespace piececore
