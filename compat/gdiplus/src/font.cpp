#include "gdiplus/font.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "win32/text.h"

namespace Gdiplus {

namespace {

struct PatternRelease {
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternRelease>;

// Desktop face names that the system uses, and what stands for them here.
struct Stand {
    std::string_view name;
    std::string_view pattern;
};
constexpr Stand kStands[] = {
    {"MS PGothic", "sans-serif:lang=ja"},   {"MS Gothic", "monospace:lang=ja"},
    {"MS UI Gothic", "sans-serif:lang=ja"}, {"Meiryo", "sans-serif:lang=ja"},
    {"MS PMincho", "serif:lang=ja"},        {"MS Mincho", "serif:lang=ja"},
    {"Microsoft Sans Serif", "sans-serif"}, {"Arial", "sans-serif"},
};

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Whether the font carries `name` among its family names.
bool HasFamily(const FcPattern* font, std::string_view name) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (SameName(reinterpret_cast<const char*>(family), name)) return true;
    }
    return false;
}

// The installed face that draws `name`; empty when there is none.
std::string ResolveFace(const std::string& name) {
    std::string query;
    bool stand = false;
    for (const Stand& s : kStands) {
        if (SameName(s.name, name)) {
            query = s.pattern;
            stand = true;
        }
    }
    PatternPtr pattern(stand ? FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()))
                             : FcPatternCreate());
    if (!pattern) return {};
    if (!stand)
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr font(FcFontMatch(nullptr, pattern.get(), &result));
    if (!font || (!stand && !HasFamily(font.get(), name))) return {};
    FcChar8* family = nullptr;
    if (FcPatternGetString(font.get(), FC_FAMILY, 0, &family) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(family);
}

bool KnownFontUnit(Unit unit) {
    return unit >= UnitWorld && unit <= UnitMillimeter && unit != UnitDisplay;
}

}  // namespace

FontFamily::FontFamily(const WCHAR* name, const FontCollection* /*collection*/) {
    if (!name) {
        m_status = InvalidParameter;
        return;
    }
    m_name = name;
    m_face = ResolveFace(win32::Utf16ToUtf8(m_name));
    m_status = m_face.empty() ? FontFamilyNotFound : Ok;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], WORD /*language*/) const {
    if (!name) return InvalidParameter;
    const std::size_t count = std::min<std::size_t>(m_name.size(), LF_FACESIZE - 1);
    m_name.copy(name, count);
    name[count] = 0;
    return m_status;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()),
      m_size(emSize),
      m_style(style),
      m_unit(unit),
      m_status(Ok) {
    if (!family || !(emSize > 0) || !std::isfinite(emSize) || !KnownFontUnit(unit)) {
        m_status = InvalidParameter;
    } else {
        m_status = m_family.GetLastStatus();
    }
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit,
           const FontCollection* collection)
    : Font(std::make_unique<FontFamily>(familyName, collection).get(), emSize, style, unit) {}

Status Font::GetFamily(FontFamily* family) const {
    if (!family) return InvalidParameter;
    *family = m_family;
    return m_status;
}

}  // namespace Gdiplus
