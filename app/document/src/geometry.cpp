/*
 * Geometry and text helpers for the document, working in 96-dpi pixels. They cover overlap tests
 * on rectangles rounded to whole pixels and point transforms through a six-value affine matrix in
 * GDI+ single precision. They also pull a rectangle back onto its bounds, snap and format lengths
 * by millimetre or inch steps, rotate by quarter turns and split text. Envelope and panel
 * rectangles come from the piececore sheet tables in millimetres and are converted to pixels, with
 * an unknown paper giving an empty rectangle. No function keeps state between calls.
 */
#include "document/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "gdiplus/matrix.h"
#include "piececore/envelopesheet.h"
#include "piececore/units.h"
#include "win32/text.h"

namespace {

// A rectangle's edges as whole pixels: each plus a half, truncated.
struct EdgeRect {
    long left;
    long top;
    long right;
    long bottom;
};

long RoundEdge(double value) {
    // The cast truncates toward zero, so negative values round up: 2.5 gives 3, but -1.7 gives -1.
    return static_cast<long>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

EdgeRect Edges(const DBLRECT& r) {
    return {RoundEdge(r.x), RoundEdge(r.y), RoundEdge(r.x + r.width), RoundEdge(r.y + r.height)};
}

// Strict comparisons mean that rectangles whose rounded edges only touch do not meet.
bool Meet(const EdgeRect& a, const EdgeRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Half away from zero to a multiple of step.
double RoundToStep(double value, double step) {
    // With step 0.1, the value 12.34 becomes 123.4, which rounds to 123, giving 12.3 up to binary
    // error.
    return std::round(value / step) * step;
}

struct PaperMillimetres {
    PAPERSIZETYPE code;
    double width;
    double height;
};
// Sizes in millimetres for the codes GetPaperSizePixel96 knows. A code not listed gets a zero
// size.
constexpr PaperMillimetres kPapers[] = {
    {PAPERSIZETYPE_LETTER, 215.9, 279.4},
    {PAPERSIZETYPE_LEGAL, 215.9, 355.6},
    {PAPERSIZETYPE_A4, 210, 297},
    {PAPERSIZETYPE_B5, 182, 257},
    {PAPERSIZETYPE_ENVELOPE_233X296, 233, 296},
    {PAPERSIZETYPE_ENVELOPE_233X391, 233, 391},
    {PAPERSIZETYPE_ENVELOPE_243X296, 243, 296},
};

}  // namespace

int GetAngleFromCosSin(double cosine, double sine) {
    // A matrix that is not a pure rotation may carry a cosine beyond 1.
    double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / std::numbers::pi;
    // acos only gives 0 to 180 degrees, so a negative sine mirrors the angle into the lower half.
    // For example, cosine 0 and sine -1 give 90, which becomes 270.
    if (sine < 0) angle = 360.0 - angle;
    // The angle is never negative here, so this rounds half up. Note that 359.6 gives 360, not 0.
    return static_cast<int>(angle > 0 ? std::floor(angle + 0.5) : std::ceil(angle - 0.5));
}

namespace {

Gdiplus::Matrix SingleMatrix(const double matrix[6]) {
    // The six values are taken in Gdiplus::Matrix order m11, m12, m21, m22, dx, dy and narrowed to
    // float, so every transform carries single precision.
    return {static_cast<Gdiplus::REAL>(matrix[0]), static_cast<Gdiplus::REAL>(matrix[1]),
            static_cast<Gdiplus::REAL>(matrix[2]), static_cast<Gdiplus::REAL>(matrix[3]),
            static_cast<Gdiplus::REAL>(matrix[4]), static_cast<Gdiplus::REAL>(matrix[5])};
}

POINT_2D Through(const Gdiplus::Matrix& m, POINT_2D point) {
    Gdiplus::PointF p{static_cast<Gdiplus::REAL>(point.x), static_cast<Gdiplus::REAL>(point.y)};
    m.TransformPoints(&p, 1);
    return {p.X, p.Y};
}

}  // namespace

POINT_2D TransformPoint(const double matrix[6], POINT_2D point) {
    return Through(SingleMatrix(matrix), point);
}

bool InverseTransformPoint(const double matrix[6], POINT_2D& point) {
    Gdiplus::Matrix inverse = SingleMatrix(matrix);
    // A singular matrix returns false and leaves point unchanged.
    if (inverse.Invert() != Gdiplus::Ok) return false;
    point = Through(inverse, point);
    return true;
}

DBLRECT KeepRectInBounds(const DBLRECT& bounds, const DBLRECT& rect) {
    // A rectangle that overlaps the bounds by at least a whole pixel stays where it is. Otherwise
    // each axis is corrected on its own.
    if (Meet(Edges(bounds), Edges(rect))) return rect;
    DBLRECT moved = rect;
    // Before the near edge, the rectangle's near edge is put on the bounds. Past the far edge, its
    // far edge is aligned with the bounds' far edge: bounds at x 0 width 100 and a rect at x 150
    // width 20 moves the rect to x 80.
    if (bounds.x > rect.x) {
        moved.x = bounds.x;
    } else if (rect.x > bounds.x + bounds.width) {
        moved.x = bounds.x + bounds.width - rect.width;
    }
    if (bounds.y > rect.y) {
        moved.y = bounds.y;
    } else if (rect.y > bounds.y + bounds.height) {
        moved.y = bounds.y + bounds.height - rect.height;
    }
    return moved;
}

void SnapSizeToUnitStep(DBLRECT& rect, BOOL millimetres) {
    // Both modes convert through millimetres, so the non-millimetre step is a hundredth of a
    // millimetre, not of an inch.
    const double step = millimetres ? 0.1 : 0.01;
    rect.width = MMTOPIXEL96(RoundToStep(PIXEL96TOMM(rect.width, true), step), true);
    rect.height = MMTOPIXEL96(RoundToStep(PIXEL96TOMM(rect.height, true), step), true);
}

DBLSIZE GetPaperSizePixel96(PAPERSIZETYPE code) {
    for (const PaperMillimetres& paper : kPapers) {
        if (paper.code == code) {
            return {MMTOPIXEL96(paper.width, true), MMTOPIXEL96(paper.height, true)};
        }
    }
    return {0, 0};
}

void FormatLength(BOOL millimetres, std::u16string& text, double length) {
    const double step = millimetres ? 0.1 : 0.01;
    double value = millimetres ? PIXEL96TOMM(length, true) : PIXEL96TOINCH(length, true);
    // Values just below zero, which would print as -0.0 or -0.00, are set to zero. For example,
    // -0.04 mm prints 0.0.
    if (value > -step && value < 0) value = 0;
    text = win32::Format(millimetres ? u"%.1f" : u"%.2f", value);
}

POINT RotatePoint(int x, int y, double centreX, double centreY, int angle) {
    double radians = 0;
    // Only 90, 180 and 270 rotate. Any other angle, including 360 or a negative one, leaves the
    // point where it is.
    if (angle == 90) radians = std::numbers::pi / 2;
    if (angle == 180) radians = std::numbers::pi;
    if (angle == 270) radians = 3 * std::numbers::pi / 2;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double dx = x - centreX;
    const double dy = y - centreY;
    // The results are truncated toward zero, not rounded.
    return {static_cast<LONG>(dx * c - dy * s + centreX),
            static_cast<LONG>(dx * s + dy * c + centreY)};
}

BOOL IsAllDigits(const WCHAR* text) {
    // A null or empty text counts as all digits.
    for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) {
        if (*p < u'0' || *p > u'9') return FALSE;
    }
    return TRUE;
}

void SplitString(const std::u16string& delimiter, std::vector<std::u16string>& pieces,
                 const WCHAR* text) {
    pieces.clear();
    if (text == nullptr) return;
    const std::u16string_view whole = win32::WideView(text);
    // Only a one-character delimiter splits. Any other length gives the whole text as one piece,
    // or no piece when the text is empty.
    if (delimiter.size() != 1) {
        if (!whole.empty()) pieces.emplace_back(whole);
        return;
    }
    std::size_t start = 0;
    while (start <= whole.size()) {
        std::size_t end = whole.find(delimiter[0], start);
        if (end == std::u16string_view::npos) end = whole.size();
        // Empty pieces are dropped, so "a,,b," gives only "a" and "b".
        if (end > start) pieces.emplace_back(whole.substr(start, end - start));
        start = end + 1;
    }
}

namespace {

DBLRECT ToDisplayPixels(const std::optional<DBLRECT>& mm) {
    // No area gives an all-zero rectangle.
    if (!mm) return {};
    return {MMTOPIXEL96(mm->x, true), MMTOPIXEL96(mm->y, true), MMTOPIXEL96(mm->width, true),
            MMTOPIXEL96(mm->height, true)};
}

}  // namespace

DBLRECT EnvelopeAreaRect(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation) {
    const piececore::EnvelopeSheet& sheet = piececore::EnvelopeSheetOf(paper);
    // A sheet code of zero gives an empty rectangle.
    if (sheet.code == 0) return {};
    std::optional<DBLRECT> area =
        piececore::RegionAreaMm(sheet, region, orientation != ORIENTATION_PORTRAIT);
    // Only the area's size is kept; it is moved to the origin.
    if (area) area->x = area->y = 0;
    return ToDisplayPixels(area);
}

DBLRECT PanelRectOnSheet(PAPERSIZETYPE paper, REGIONTYPE panel, ORIENTATION orientation,
                         PERFORATION perforation) {
    const piececore::EnvelopeSheet& sheet = piececore::EnvelopeSheetOf(paper);
    if (sheet.code == 0) return {};
    return ToDisplayPixels(piececore::PanelOnSheetMm(sheet, panel, orientation, perforation));
}
