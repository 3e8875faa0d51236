// Font families and fonts, found by family name through fontconfig. The
// Japanese and sans-serif faces the system names by their usual desktop names
// stand for the installed Japanese or sans-serif face.
#pragma once

#include <string>

#include "gdiplus/export.h"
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

constexpr int LF_FACESIZE = 32;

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
