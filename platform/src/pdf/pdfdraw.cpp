// Drawing one PDF page fitted into a box.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

#include "base/errorstate.h"
#include "gdi/dc.h"
#include "pdf/pdfwrapper.h"
#include "piececore/errors.h"
#include "win32/debug.h"

namespace piececore {

namespace {

constexpr double kTwipsPerPixel96 = 15.0;

// True when one of the two is upright and the other lies on its side.
bool OrientationDiffers(double boxWidth, double boxHeight, double pageWidth, double pageHeight) {
    return (boxWidth > boxHeight && pageHeight > pageWidth) ||
           (boxHeight > boxWidth && pageWidth > pageHeight);
}

// The page's scale in the box: shrunk to fit when larger, natural when as
// large in one direction, enlarged to fit when smaller and asked to.
double FitScale(double boxWidth, double boxHeight, double pageWidth, double pageHeight,
                bool enlarge) {
    // A page without size (the viewer could not read one) is drawn as it is,
    // so that the viewer reports its own error.
    if (pageWidth <= 0 || pageHeight <= 0) return 1.0;
    const double fit = std::min(boxWidth / pageWidth, boxHeight / pageHeight);
    if (pageWidth > boxWidth || pageHeight > boxHeight) return fit;
    if (pageWidth == boxWidth || pageHeight == boxHeight) return 1.0;
    return enlarge ? fit : 1.0;
}

// The free space on one side of a centred page, none when it does not fit.
double CentringOffset(double box, double page) {
    return std::max((box - page) / 2, 0.0);
}

// Box sizes come from the package file: a position beyond the device's
// range is held at its edge rather than overflowing.
LONG ToDevice(double pixel96, int dpi) {
    const double device = pixel96 * dpi / 96 + 0.5;
    if (std::isnan(device)) return 0;
    return static_cast<LONG>(std::clamp<double>(device, std::numeric_limits<LONG>::min(),
                                                std::numeric_limits<LONG>::max()));
}

}  // namespace

bool PdfDocumentWrapper::DrawPdfPage(int page, double turnAngle, HDC dc, const POINT* origin,
                                     double boxWidth, double boxHeight, bool halfTurn, bool enlarge,
                                     float zoom, int keepTurn, bool extraHalfTurn) {
    const int entryTurn = getPageRotation(page);
    double width = 0;
    double height = 0;
    getPageSize(page, &width, &height);

    const bool turned = OrientationDiffers(boxWidth, boxHeight, width, height);
    if (turned) setPageRotation(page, static_cast<int>(turnAngle) + entryTurn);
    const int turn = getPageRotation(page);
    if (halfTurn || (turned && keepTurn == 0 && extraHalfTurn)) {
        setPageRotation(page, turn < 180 ? turn + 180 : turn - 180);
    }
    if (turned) getPageSize(page, &width, &height);
    const double pageWidth = width / kTwipsPerPixel96;
    const double pageHeight = height / kTwipsPerPixel96;

    const double scale = FitScale(boxWidth, boxHeight, pageWidth, pageHeight, enlarge);
    const double offsetX = CentringOffset(boxWidth, pageWidth * scale);
    const double offsetY = CentringOffset(boxHeight, pageHeight * scale);
    const POINT at{0, 0};
    const POINT& base = origin != nullptr ? *origin : at;
    const POINT device{ToDevice(zoom * offsetX + base.x, GetDeviceCaps(dc, LOGPIXELSX)),
                       ToDevice(zoom * offsetY + base.y, GetDeviceCaps(dc, LOGPIXELSY))};
    drawPage(page, dc, device, static_cast<float>(zoom * scale), false);
    setPageRotation(page, entryTurn);

    const std::optional<std::uint16_t> fatal = DrainViewerErrors();
    if (!fatal) return true;
    SetLastPlatformError(ERRCAT_PDFVIEWER, *fatal);
    return false;
}

std::optional<std::uint16_t> PdfDocumentWrapper::DrainViewerErrors() {
    std::optional<std::uint16_t> fatal;
    while (hasError()) {
        const int length = std::max(getErrorMessage(nullptr, 0), 0);
        m_lastMessage.reset(new (std::nothrow) WCHAR[static_cast<std::size_t>(length) + 1]);
        if (m_lastMessage) {
            const int copied = getErrorMessage(m_lastMessage.get(), length + 1);
            m_lastMessage[std::clamp(copied, 0, length)] = 0;
            OutputDebugStringW(m_lastMessage.get());
        }
        if (isFatalError()) fatal = getErrorCode();
        abandonError();
    }
    return fatal;
}

}  // namespace piececore
