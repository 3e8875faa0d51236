// The desktop device context and the display resolution it reports.
#include "gdi/desktop.h"

#include <atomic>

#include "dc.h"
#include "gdi/dc.h"

using namespace gdi::detail;

namespace {

std::atomic<int> g_displayDpi{kDefaultDpi};

}  // namespace

namespace gdi {

void SetDisplayResolution(int dpi) noexcept {
    // Values below 1 fall back to the default, so a DPI of zero or a negative DPI is never
    // reported.
    g_displayDpi = dpi < 1 ? kDefaultDpi : dpi;
}

int DisplayResolution() noexcept {
    return g_displayDpi;
}

}  // namespace gdi

HDC GetDC(HWND window) {
    // Only the whole-screen device context (null window) is supported.
    if (window != nullptr) return Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    return Guarded<HDC>(nullptr, [] {
        const int dpi = gdi::DisplayResolution();
        // Each call makes a fresh memory device context at the display resolution.
        return static_cast<HDC>(
            Register(std::make_shared<Dc>(std::make_unique<MemoryBackend>(), dpi, dpi)));
    });
}

int ReleaseDC(HWND window, HDC dc) {
    if (window != nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    // Releasing deletes that context, so every GetDC needs its own ReleaseDC.
    return DeleteDC(dc) ? 1 : 0;
}
