// Start-up and shut-down of the drawing classes. Each start-up hands out a
// token; the layer stays started while a token is outstanding.
#pragma once

#include <cstdint>

#include "gdiplus/export.h"
#include "gdiplus/types.h"

namespace Gdiplus {

using DebugEventProc = void (*)(int level, char* message);

struct GdiplusStartupInput {
    std::uint32_t GdiplusVersion = 1;
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Only version 1 is known; any other gives UnsupportedGdiplusVersion. A
// suppressed background thread needs `output`.
GDIPLUSCOMPAT_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                        GdiplusStartupOutput* output);
// A token that is not outstanding is ignored.
GDIPLUSCOMPAT_API void GdiplusShutdown(ULONG_PTR token);

// Whether any start-up token is outstanding.
GDIPLUSCOMPAT_API bool GdiplusStarted() noexcept;

}  // namespace Gdiplus
