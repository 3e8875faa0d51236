#include "piececore/units.h"

#include "gdi/dc.h"
#include "gdi/desktop.h"

namespace piececore {

namespace {

// Read once from the desktop device context; 0 until then.
unsigned int g_displayDpi = 0;

// 96 also when the display's resolution cannot be read, so that no
// conversion divides by zero.
double Dpi(bool displayDpi) {
    const unsigned int dpi = displayDpi ? GetDisplayDpi() : 0;
    return dpi != 0 ? static_cast<double>(dpi) : 96.0;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

unsigned int GetDisplayDpi() {
    if (g_displayDpi == 0) {
        HDC desktop = GetDC(nullptr);
        const int dpi = GetDeviceCaps(desktop, LOGPIXELSX);
        ReleaseDC(nullptr, desktop);
        if (dpi > 0) g_displayDpi = static_cast<unsigned int>(dpi);
    }
    return g_displayDpi;
}

double MMTOPIXEL96(double mm, bool displayDpi) {
    return mm / 25.4 * Dpi(displayDpi);
}
double PIXEL96TOMM(double px, bool displayDpi) {
    return px / Dpi(displayDpi) * 25.4;
}
double PIXEL96TOINCH(double px, bool displayDpi) {
    return px / Dpi(displayDpi);
}
double TWIPTOPIXEL96(double twip, bool displayDpi) {
    return twip / (1440.0 / Dpi(displayDpi));
}
double PIXEL96TOTWIP(double px, bool displayDpi) {
    return px * 1440.0 / Dpi(displayDpi);
}

}  // extern "C"
