// Results, colours, points, rectangles and units of the drawing classes.
#pragma once

#include <cstdint>

#include "gdi/types.h"

namespace Gdiplus {

using REAL = float;
using ARGB = std::uint32_t;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// Units of a graphics' page transform and of font sizes. UnitDisplay counts
// as a device pixel.
enum Unit {
    // Graphics::SetPageUnit refuses UnitWorld and Font refuses UnitDisplay; both accept the other
    // units up to millimetres.
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// A 32-bit colour, alpha in the top byte.
class Color {
public:
    Color() noexcept = default;
    // Not explicit, so Black and the other ARGB enumerators can be passed where a Color is
    // expected.
    explicit(false) Color(ARGB argb) noexcept : m_argb(argb) {}
    Color(BYTE r, BYTE g, BYTE b) noexcept : Color(255, r, g, b) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) noexcept : m_argb(MakeARGB(a, r, g, b)) {}

    // Each byte takes its own 8 bits, and the getters shift back and truncate: MakeARGB(0x80,
    // 0x12, 0x34, 0x56) is 0x80123456, and GetG of that is 0x34.
    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) noexcept {
        return (ARGB{a} << 24) | (ARGB{r} << 16) | (ARGB{g} << 8) | ARGB{b};
    }
    BYTE GetA() const noexcept { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const noexcept { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const noexcept { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const noexcept { return static_cast<BYTE>(m_argb); }
    ARGB GetValue() const noexcept { return m_argb; }
    void SetValue(ARGB argb) noexcept { m_argb = argb; }
    // The alpha byte is dropped, so Transparent converts to white.
    COLORREF ToCOLORREF() const noexcept { return RGB(GetR(), GetG(), GetB()); }

    // Transparent keeps white's colour bytes with a zero alpha.
    enum : ARGB { Black = 0xFF000000, White = 0xFFFFFFFF, Transparent = 0x00FFFFFF };

private:
    // A default-constructed colour is opaque black.
    ARGB m_argb = Black;
};

struct PointF {
    REAL X = 0;
    REAL Y = 0;
};

struct SizeF {
    REAL Width = 0;
    REAL Height = 0;
};

struct RectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;

    RectF() noexcept = default;
    RectF(REAL x, REAL y, REAL width, REAL height) noexcept
        : X(x), Y(y), Width(width), Height(height) {}
    REAL GetLeft() const noexcept { return X; }
    REAL GetTop() const noexcept { return Y; }
    // Edges are origin plus size with no normalising, so RectF(10, 0, -4, 2).GetRight() is 6, left
    // of X.
    REAL GetRight() const noexcept { return X + Width; }
    REAL GetBottom() const noexcept { return Y + Height; }
};

struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

}  // namespace Gdiplus
