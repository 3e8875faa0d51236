// What the drawing entries share: the colours of the drawing tools, the
// rounding of lengths, fills, and the guides and mark painter of the
// document as it stands.
#pragma once

#include "gdi/types.h"
#include "views/envelopeguides.h"
#include "views/markpainter.h"
#include "views/memorydc.h"

class CFennocDoc;

namespace views::draw {

constexpr COLORREF kWindowBackground = RGB(0x8D, 0xB2, 0xE3);
constexpr COLORREF kSelection = RGB(0xFF, 0xDA, 0x67);
constexpr COLORREF kSelectionPen = RGB(0xDF, 0xBA, 0x47);
constexpr COLORREF kPage = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kOutline = RGB(0, 0, 0);

// The page kinds the geometry takes besides the region types.
constexpr int kEnclosurePage = 0;
constexpr int kEnvelopePage = 1;

// The head-or-tail marker is a square bitmap of this side.
constexpr int kMarkerSide = 32;

inline SIZE SizeOf(const RECT& rect) {
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Lengths become whole pixels half up, then toward zero.
inline int Round(double value) {
    return static_cast<int>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// Fills a rectangle of logical pixels with a colour.
void Fill(HDC dc, const RECT& rect, COLORREF colour);
// One-pixel lines through the pixels given (end pixels included), or a
// width-2 line, in logical pixels.
void Line(HDC dc, double x1, double y1, double x2, double y2, COLORREF colour, double width);
// The outline of the pixels of a rectangle: its columns left and right and
// rows top and bottom, each end included.
void Outline(HDC dc, const RECT& rect, COLORREF colour);
// A text centred in a rectangle of logical pixels, in the dialog font.
void CentredText(HDC dc, const std::u16string& text, const RECT& box);

// A composition of size pixels compatible with target, filled with colour;
// false when it could not be made.
bool Begin(CMemoryDc& memory, HDC target, SIZE size, COLORREF colour);

// The envelope guides of the document at a zoom.
CEnvelopeGuides GuidesOf(const CFennocDoc& document, double zoom, DBLSIZE envelopePage);

}  // namespace views::draw
