// The context category's values from the selected marks or region frame.
#include "fennocshell/commands/ribbonrefresh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "document/marks.h"
#include "fennocshell/commands/fontsizes.h"
#include "win32/text.h"

namespace commands {
namespace {

// The line width list in hundredths of a point.
constexpr long long kLineWidths[] = {25, 50, 75, 100, 150, 225, 300, 450, 600};

// The attributes that differ among the selected marks.
struct Differs {
    bool face = false;
    bool size = false;
    bool textColour = false;
    bool fill = false;
    bool line = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool horzAlign = false;
    bool vertAlign = false;
    bool vertical = false;
    bool dash = false;
    bool lineWidth = false;
    bool rotation = false;
    // Index 0 holds the first page number or the serial number, and index 1 holds the second page
    // number.
    bool numbers[2] = {false, false};
    bool prefix = false;
    bool suffix = false;
    bool place = false;  // x, y, width and height
};

bool SameColour(const DRAWCOLOR& a, const DRAWCOLOR& b) {
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue &&
           a.none == b.none;
}

std::u16string_view FaceName(const DRAWFONTBLOCK& font) {
    return win32::WideView(font.faceName);
}

// Flags only go from false to true.
void Compare(const RibbonObjectInfo& a, const RibbonObjectInfo& b, Differs& d) {
    d.face |= FaceName(a.font) != FaceName(b.font);
    d.size |= a.font.size != b.font.size;
    d.textColour |= !SameColour(a.font.color, b.font.color);
    d.fill |= !SameColour(a.fill, b.fill);
    d.line |= !SameColour(a.line, b.line);
    d.bold |= a.font.bold != b.font.bold;
    d.italic |= a.font.italic != b.font.italic;
    d.underline |= a.font.underline != b.font.underline;
    d.horzAlign |= a.horzAlign != b.horzAlign;
    d.vertAlign |= a.vertAlign != b.vertAlign;
    d.vertical |= a.vertical != b.vertical;
    d.dash |= a.dashStyle != b.dashStyle;
    d.lineWidth |= a.lineWidth != b.lineWidth;
    // Only the first two matrix entries are compared. These are the entries RotationText reads the
    // angle from.
    d.rotation |= a.matrix[0] != b.matrix[0] || a.matrix[1] != b.matrix[1];
    d.numbers[0] |= a.numbers[0] != b.numbers[0];
    d.numbers[1] |= a.numbers[1] != b.numbers[1];
    d.prefix |= a.prefix != b.prefix;
    d.suffix |= a.suffix != b.suffix;
    // Any second mark marks the place as differing, so position and size show only for a single
    // mark.
    d.place = true;
}

long ColourValue(const DRAWCOLOR& colour, bool differs) {
    // If the colour differs or has its none field set, the result is kNoColour. Otherwise red
    // 0x99, green 0x66 and blue 0x33 give 0x336699.
    if (differs || colour.none != 0) return kNoColour;
    return static_cast<long>(colour.red) | (static_cast<long>(colour.green) << 8) |
           (static_cast<long>(colour.blue) << 16);
}

template <typename T>
std::optional<T> Unless(bool differs, T value) {
    // A differing attribute yields an empty optional, which leaves that ribbon field blank.
    if (differs) return std::nullopt;
    return value;
}

}  // namespace

bool CaptureObjectAttributes(const CDrawObj& object, RibbonObjectInfo& info) {
    // The info is reset first, so fields an object lacks keep their defaults.
    info = RibbonObjectInfo{};
    info.kind = object.GetKind();
    info.bounds = object.GetRect();
    info.fill = object.GetFillColor();
    info.line = object.GetPenColor();
    object.GetMatrix(info.matrix);
    info.lineWidth = object.GetPenWidth();
    info.dashStyle = object.GetDashStyle();
    if (const auto* text = dynamic_cast<const CDrawTextBlock*>(&object)) {
        info.font = text->GetFontBlock();
        info.horzAlign = text->GetHorzAlign();
        info.vertAlign = text->GetVertAlign();
        info.vertical = text->IsVerticalText();
        info.transparency = text->GetTransparency();
    }
    // A page number fills both numbers, while a serial number fills only the first.
    if (const auto* number = dynamic_cast<const CDrawPageNumber*>(&object)) {
        info.numbers[0] = number->GetFirstNumber();
        info.numbers[1] = number->GetSecondNumber();
    } else if (const auto* serial = dynamic_cast<const CDrawSerialNumber*>(&object)) {
        info.numbers[0] = serial->GetSerialNumber();
    }
    const auto* address = dynamic_cast<const CDrawAddressMark*>(&object);
    // The function returns true only for address marks, the only ones with a prefix and suffix.
    // The callers shown ignore the result.
    if (address == nullptr) return false;
    info.prefix = address->GetPrefix();
    info.suffix = address->GetSuffix();
    return true;
}

int LineWidthIndex(double pixels) {
    // The pixel width is converted to hundredths of a point and rounded. It must then equal a list
    // entry exactly, or the result is kNoItem.
    const long long hundredths = std::llround(pixels * kPointsPerPixel * 100);
    const auto* found = std::find(std::begin(kLineWidths), std::end(kLineWidths), hundredths);
    if (found == std::end(kLineWidths)) return kNoItem;
    return static_cast<int>(found - std::begin(kLineWidths));
}

std::u16string RotationText(const double matrix[6]) {
    const int angle = GetAngleFromCosSin(matrix[0], matrix[1]);
    // An angle below 1 shows as 0. Otherwise the angle is reversed, so 90 shows as "270".
    return win32::Format(u"%d", angle < 1 ? 0 : 360 - angle);
}

ContextValues ValuesOfMarks(std::span<const CDrawObj* const> marks, POINT_2D position) {
    ContextValues values;
    // An empty span or a null first mark leaves every value at its default.
    if (marks.empty() || marks.front() == nullptr) return values;
    RibbonObjectInfo a;
    CaptureObjectAttributes(*marks.front(), a);
    Differs d;
    // The first mark is the reference for the others, and null marks later in the span are
    // skipped.
    for (const CDrawObj* mark : marks.subspan(1)) {
        if (mark == nullptr) continue;
        RibbonObjectInfo b;
        CaptureObjectAttributes(*mark, b);
        Compare(a, b, d);
    }
    values.fontFace = Unless(d.face, std::u16string(FaceName(a.font)));
    values.fontSize = Unless(d.size, FontSizeText(a.font.size));
    values.textColour = ColourValue(a.font.color, d.textColour);
    values.fillColour = ColourValue(a.fill, d.fill);
    values.lineColour = ColourValue(a.line, d.line);
    // Bold, italic and underline show as set only when all marks agree and the value is exactly 1.
    values.bold = !d.bold && a.font.bold == 1;
    values.italic = !d.italic && a.font.italic == 1;
    values.underline = !d.underline && a.font.underline == 1;
    values.alignment = d.horzAlign || d.vertAlign ? kNoItem : a.horzAlign + 3 * a.vertAlign;
    values.vertical = d.vertical ? kNoItem : a.vertical;
    // A line colour that is absent or differs also blanks the line style and width.
    const bool noLine = values.lineColour == kNoColour;
    values.lineStyle = d.dash || noLine ? kNoItem : a.dashStyle;
    values.lineWidth = d.lineWidth || noLine ? kNoItem : LineWidthIndex(a.lineWidth);
    values.width = Unless(d.place, a.bounds.width);
    values.height = Unless(d.place, a.bounds.height);
    values.x = Unless(d.place, position.x);
    values.y = Unless(d.place, position.y);
    // When marks differ in rotation, the rotation value is left unset.
    if (!d.rotation) values.rotation = RotationText(a.matrix);
    values.prefix = Unless(d.prefix, a.prefix);
    values.suffix = Unless(d.suffix, a.suffix);
    return values;
}

// A region frame reports only its size and position.
ContextValues ValuesOfRegion(const CDrawObj& region, POINT_2D position) {
    RibbonObjectInfo info;
    CaptureObjectAttributes(region, info);
    ContextValues values;
    values.width = info.bounds.width;
    values.height = info.bounds.height;
    values.x = position.x;
    values.y = position.y;
    return values;
}

void UpdateContextCategory(IContextRibbon& ribbon, std::span<const CDrawObj* const> marks,
                           std::span<const CDrawObj* const> regions, const CFennocDoc* document) {
    // Marks take precedence over regions. With neither, the context categories are hidden.
    const bool ofMarks = !marks.empty();
    if (!ofMarks && regions.empty()) {
        ribbon.HideContextCategories();
        return;
    }
    const CDrawObj* first = ofMarks ? marks.front() : regions.front();
    if (first == nullptr) return;
    const POINT_2D position =
        document != nullptr ? document->MarkSet().GetObjectDisplayPos(first) : POINT_2D{0, 0};
    ribbon.ShowValues(ofMarks ? ValuesOfMarks(marks, position) : ValuesOfRegion(*first, position));
    // The active category keeps its layout: only its values change.
    if (!ribbon.IsContextCategoryActive()) ribbon.ShowContextCategory(!ribbon.IsMinimized());
}

}  // namespace commands
