// Font families and fonts, found by family name through fontconfig. The
// Japanese and sans-serif faces the system names by their usual desktop names
// stand for the installed Japanese or sans-serif face.
#pragma once

#include <cstdint>
#include <string>

#include "gdiplus/export.h"
#include "gdiplus/logfont.h"
#include "gdiplus/types.h"

namespace Gdiplus {

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

using UINT16 = std::uint16_t;

class FontCollection;

class GDIPLUSCOMPAT_API FontFamily {
public:
    FontFamily() = default;
    // FontFamilyNotFound when no installed face has this name.
    explicit FontFamily(const WCHAR* name, const FontCollection* collection = nullptr);

    FontFamily* Clone() const { return new FontFamily(*this); }
    Status GetLastStatus() const noexcept { return m_status; }
    bool IsAvailable() const noexcept { return m_status == Ok; }
    // The name asked for, cut to LF_FACESIZE - 1 characters.
    Status GetFamilyName(WCHAR name[LF_FACESIZE], WORD language = 0) const;
    // The installed face that draws this family (UTF-8), as fontconfig names it.
    const std::string& FaceName() const noexcept { return m_face; }

    // Design metrics of the face in a style (FontStyle), in font units: the
    // em square, and the cell above and below the baseline (the face's
    // clipping ascent and descent, else its ascender and descender). 0 when
    // the family is not available.
    UINT16 GetEmHeight(INT style) const;
    UINT16 GetCellAscent(INT style) const;
    UINT16 GetCellDescent(INT style) const;

private:
    std::u16string m_name;
    std::string m_face;
    Status m_status = FontFamilyNotFound;
};

class GDIPLUSCOMPAT_API Font {
public:
    // `emSize` in `unit` (UnitDisplay is refused); `style` combines FontStyle.
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular,
         Unit unit = UnitPoint);
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* collection = nullptr);
    // The font a GDI font record describes, in pixels of the device context:
    // a positive height is the cell height, a negative one the em size (0 is
    // refused); a weight from FW_SEMIBOLD up is bold. Escapement, orientation,
    // character set and the precisions are not used.
    Font(HDC dc, const LOGFONTW* logfont);

    Font* Clone() const { return new Font(*this); }
    Status GetLastStatus() const noexcept { return m_status; }
    Status GetFamily(FontFamily* family) const;
    REAL GetSize() const noexcept { return m_size; }
    INT GetStyle() const noexcept { return m_style; }
    Unit GetUnit() const noexcept { return m_unit; }
    bool IsAvailable() const noexcept { return m_status == Ok; }

private:
    FontFamily m_family;
    REAL m_size;
    INT m_style;
    Unit m_unit;
    Status m_status;
};

}  // namespace Gdiplus
