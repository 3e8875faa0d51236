/*
 * Turns an overlay mark from the package into an OverlayDrawing and draws it with Cairo, and clips
 * envelope pages to their printable area. DrawOverlayMark checks the context, the mark, the face
 * name, the font size and both alignments. When one of these fails, it records an error pair and
 * returns false before anything is drawn. It then places the mark on the envelope sheet in
 * PIXEL96, takes its turn from the mark's matrix and scales it to the device resolution.
 */
#include "printing/overlay.h"

#include <cmath>
#include <numbers>

#include "base/errorstate.h"
#include "envelope/sheet_geometry.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "piececore/errors.h"
#include "piececore/markplacement.h"
#include "piececore/units.h"
#include "printing/overlay_draw.h"
#include "win32/text.h"

namespace piececore {

namespace {

// 32 WCHARs with the terminator, so a face name of at most 31 characters fits.
constexpr std::size_t kFaceNameLength = 32;  // terminator included
// The marks are drawn in PIXEL96, which the world transform scales to the
// printer's resolution.
constexpr double kPixel96Dpi = 96.0;

double Px(double mm) {
    return MMTOPIXEL96(mm, false);
}

// A none colour becomes all zeros. Channels scale from 0–255 to 0–1, so 255 gives 1.0 and 51 gives
// 0.2.
OverlayColor ColorOf(const DRAWCOLOR& color) {
    if (color.none != 0) return {0, 0, 0, 0};
    return {color.alpha / 255.0, color.red / 255.0, color.green / 255.0, color.blue / 255.0};
}

// Only 0, 1 and 2 are accepted; align is left untouched otherwise.
bool AlignmentOf(int value, TextAlign& align) {
    if (value < 0 || value > 2) return false;
    align = static_cast<TextAlign>(value);
    return true;
}

// Copies the face name as the font record takes it: the copy's error number
// when it does not fit, else 0.
int CopyFaceName(const DRAWFONTBLOCK& font, std::string& face) {
    std::u16string bounded;
    // At most 32 units are read, stopping at a terminator. Thirty-two non-zero units leave no room
    // for the terminator, so wcscpy_s fails and face stays unchanged.
    for (std::size_t i = 0; i < kFaceNameLength && font.faceName[i] != 0; ++i)
        bounded += font.faceName[i];
    WCHAR copy[kFaceNameLength]{};
    const int error = wcscpy_s(copy, kFaceNameLength, bounded.c_str());
    if (error == 0) face = win32::Utf16ToUtf8(copy);
    return error;
}

}  // namespace

MarkPlacement PlaceOverlayMark(const GRAPHICSOBJECTATTRIBUTE& mark, bool turned,
                               bool perforationOne, int paperCode) {
    // A mark that is not turned stays upright. A turned mark folds under perforation one and sits
    // beside otherwise.
    const PanelLayout layout = !turned          ? PanelLayout::Upright
                               : perforationOne ? PanelLayout::Folded
                                                : PanelLayout::Beside;
    return PlaceMarkOnSheet(EnvelopeSheetOf(static_cast<PAPERSIZETYPE>(paperCode)), layout,
                            mark.region == REGIONTYPE_FRONT, 0,
                            {mark.x, mark.y, mark.width, mark.height}, kPixel96Dpi);
}

int OverlayTurn(int baseTurn, double m11, double m12) {
    // m11 is taken as the cosine of the turn and clamped so rounding cannot push acos outside its
    // domain; a negative m12 takes the other half circle. For example, m11 0 with m12 -1 gives
    // 270, and m11 1 gives 0.
    double theta = std::acos(std::fmax(-1.0, std::fmin(1.0, m11))) * 180.0 / std::numbers::pi;
    if (m12 < 0) theta = 360.0 - theta;
    return TurnedAngle(static_cast<int>(std::lround(theta)), baseTurn);
}

std::u16string OverlayText(const GRAPHICSOBJECTATTRIBUTE& mark) {
    std::u16string text;
    // Prefix, text and suffix join in that order; a null part is skipped.
    for (const WCHAR* part : {mark.prefix, mark.text, mark.suffix}) {
        if (part != nullptr) text += win32::WideView(part);
    }
    return text;
}

bool OverlayAlignmentsValid(const GRAPHICSOBJECTATTRIBUTE& mark) {
    TextAlign unused{};
    return AlignmentOf(mark.horizontalAlignment, unused) &&
           AlignmentOf(mark.verticalAlignment, unused);
}

bool DrawOverlayMark(HDC dc, GRAPHICSOBJECTATTRIBUTE* mark, bool turned, bool perforationOne,
                     PAPERSIZE envelope) {
    if (dc == nullptr || mark == nullptr) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_MISSING_OBJECT);
        return false;
    }
    OverlayDrawing drawing;
    if (const int error = CopyFaceName(mark->font, drawing.font.face); error != 0) {
        SetLastPlatformError(ERRCAT_SYSTEM, static_cast<std::uint32_t>(error));
        return false;
    }
    // The size comes from the package: one that no font height can hold is
    // refused.
    if (!MarkFontHeightFits(mark->font.size, kPixel96Dpi)) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT);
        return false;
    }
    drawing.font.height = MarkFontHeight(mark->font.size, kPixel96Dpi);
    drawing.font.bold = mark->font.bold != 0;
    drawing.font.italic = mark->font.italic != 0;
    drawing.font.underline = mark->font.underline != 0;

    TextAlign horizontal{}, vertical{};
    if (!AlignmentOf(mark->horizontalAlignment, horizontal) ||
        !AlignmentOf(mark->verticalAlignment, vertical)) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT);
        return false;
    }
    drawing.vertical = mark->vertical == 1;
    if (drawing.vertical) {
        drawing.alignment = vertical;
        // Vertical text aligns along its line by the vertical setting and mirrors the horizontal
        // one across lines: 0 becomes 2, 1 stays 1, and 2 becomes 0.
        drawing.lineAlignment = static_cast<TextAlign>(2 - static_cast<int>(horizontal));
    } else {
        drawing.alignment = horizontal;
        drawing.lineAlignment = vertical;
    }

    const MarkPlacement place = PlaceOverlayMark(*mark, turned, perforationOne, envelope.code);
    drawing.left = place.x;
    drawing.top = place.y;
    drawing.width = mark->width;
    drawing.height = mark->height;
    drawing.turnDegrees = OverlayTurn(place.turn, mark->matrix[0], mark->matrix[1]);
    // PIXEL96 units scale to the device, so 600 dpi gives 6.25.
    drawing.scaleX = GetDeviceCaps(dc, LOGPIXELSX) / 96.0;
    drawing.scaleY = GetDeviceCaps(dc, LOGPIXELSY) / 96.0;

    drawing.fill = ColorOf(mark->fillColor);
    drawing.pen = ColorOf(mark->penColor);
    GetLineDashParam(mark->lineStyle, &drawing.dash);
    drawing.penWidth = mark->penWidth;
    drawing.textColor = ColorOf(mark->font.color);
    drawing.text = win32::Utf16ToUtf8(OverlayText(*mark));

    DrawOverlayWithCairo(dc, drawing);
    return true;
}

// Without a context the error is recorded. With enable 0 the clip is left as it is and true is
// returned; option is ignored.
bool ClipEnvelopePage(HDC dc, BOOL enable, int /*option*/, PAPERSIZE envelope) {
    if (dc == nullptr) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_MISSING_OBJECT);
        return false;
    }
    if (enable == 0) return true;
    const EnvelopeSheet& p = EnvelopeSheetOf(envelope.code);
    const double dpiX = GetDeviceCaps(dc, LOGPIXELSX) / 96.0;
    const double dpiY = GetDeviceCaps(dc, LOGPIXELSY) / 96.0;
    const auto device = [](double px, double scale) {
        // Adds 0.5 and truncates: 37.8 px at scale 6.25 gives 236.25 + 0.5, so 236.
        return static_cast<int>(px * scale + 0.5);  // NOLINT(bugprone-incorrect-roundings)
    };
    // The printable area takes the place of any clip the page had.
    const HRGN area = CreateRectRgn(device(Px(p.sideMargin), dpiX), device(Px(p.topMargin), dpiY),
                                    device(Px(p.sideMargin + p.panelWidth), dpiX),
                                    device(Px(p.topMargin + p.printableLength), dpiY));
    if (area != nullptr) {
        // SelectClipRgn takes a copy of the region, so the handle is deleted right after. If the
        // region cannot be created, the page keeps its clip and true is still returned.
        SelectClipRgn(dc, area);
        DeleteObject(area);
    }
    return true;
}

}  // namespace piececore
