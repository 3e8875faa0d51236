/*
 * Maps desktop face names to installed fonts through fontconfig and reads their design metrics
 * through pango and harfbuzz. FontFamily resolves its name once, when it is constructed, and keeps
 * the resolved face and a status. Each metric query then loads that face afresh and reads its
 * values in the face's own units. Font is built either from a family and an em size or from a GDI
 * font record, whose positive height is a cell height that it turns into an em size using those
 * metrics. Failures stay in the status that GetLastStatus and GetFamily report.
 */
#include "gdiplus/font.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "gdi/dc.h"
#include "pango_ptr.h"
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
// A name listed here is matched through a generic fontconfig pattern instead of its own family,
// and the match is accepted without checking its family name.
constexpr Stand kStands[] = {
    {"MS PGothic", "sans-serif:lang=ja"},   {"MS Gothic", "monospace:lang=ja"},
    {"MS UI Gothic", "sans-serif:lang=ja"}, {"Meiryo", "sans-serif:lang=ja"},
    {"MS PMincho", "serif:lang=ja"},        {"MS Mincho", "serif:lang=ja"},
    {"Microsoft Sans Serif", "sans-serif"}, {"Arial", "sans-serif"},
};

// Case-insensitive, and the sizes must agree first, so that "Arial" does not match "Arial Black"
// through a shared prefix.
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
    // A kStands name parses its pattern, a generic family with an optional language; any other
    // name gets an empty pattern to which its family is added.
    PatternPtr pattern(stand ? FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()))
                             : FcPatternCreate());
    if (!pattern) return {};
    if (!stand)
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(name.c_str()));
    // Config and default substitution fill in the fields that FcFontMatch relies on before
    // matching.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr font(FcFontMatch(nullptr, pattern.get(), &result));
    // fontconfig returns its closest font even for an unknown name, so for a name outside kStands
    // the match counts only if that name is among its families.
    if (!font || (!stand && !HasFamily(font.get(), name))) return {};
    FcChar8* family = nullptr;
    if (FcPatternGetString(font.get(), FC_FAMILY, 0, &family) != FcResultMatch) return {};
    // The match's first family is returned; for a kStands name this is whichever face fontconfig
    // chose for the generic pattern.
    return reinterpret_cast<const char*>(family);
}

struct CellMetrics {
    UINT16 em = 0;
    UINT16 ascent = 0;
    UINT16 descent = 0;
};

// The sign is dropped before clamping to 0..65535, since a descender can read negative: -212
// becomes 212, and 70000 becomes 65535.
UINT16 DesignUnits(hb_position_t value) {
    return static_cast<UINT16>(std::min<hb_position_t>(std::abs(value), 0xFFFF));
}

// The design metrics of the installed face in a style.
CellMetrics MetricsOf(const std::string& face, INT style) {
    if (face.empty()) return {};
    PangoFontMap* map = pango_cairo_font_map_get_default();  // the thread's own
    const PangoPtr<PangoContext> context(pango_font_map_create_context(map));
    const PangoPtr<PangoFontDescription> description(pango_font_description_new());
    pango_font_description_set_family(description.get(), face.c_str());
    pango_font_description_set_weight(
        description.get(), (style & FontStyleBold) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), (style & FontStyleItalic) != 0
                                                            ? PANGO_STYLE_ITALIC
                                                            : PANGO_STYLE_NORMAL);
    // The load size does not affect the result, because only the face is taken from this font and
    // its metrics are read through a separate font at the face's own scale.
    pango_font_description_set_absolute_size(description.get(), 100.0 * PANGO_SCALE);
    const PangoPtr<PangoFont> font(pango_font_map_load_font(map, context.get(), description.get()));
    hb_font_t* shaping = font ? pango_font_get_hb_font(font.get()) : nullptr;
    if (shaping == nullptr) return {};
    // A font of the face at its own scale reads the metrics in design units.
    hb_face_t* hbFace = hb_font_get_face(shaping);
    const PangoPtr<hb_font_t> design(hb_font_create(hbFace));
    const auto read = [&](hb_ot_metrics_tag_t tag) {
        hb_position_t value = 0;
        return hb_ot_metrics_get_position(design.get(), tag, &value) ? value : 0;
    };
    CellMetrics metrics;
    metrics.em = DesignUnits(static_cast<hb_position_t>(hb_face_get_upem(hbFace)));
    hb_position_t ascent = read(HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT);
    hb_position_t descent = read(HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT);
    // If either clipping value reads as zero, both fall back to the ascender and descender, so the
    // pair always comes from one source.
    if (ascent == 0 || descent == 0) {
        ascent = read(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER);
        descent = read(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER);
    }
    metrics.ascent = DesignUnits(ascent);
    metrics.descent = DesignUnits(descent);
    return metrics;
}

INT StyleOf(const LOGFONTW& logfont) {
    // Weights of 600 and above count as bold, so semibold and bold both do, while 500 stays
    // regular.
    INT style = logfont.lfWeight >= FW_SEMIBOLD ? FontStyleBold : FontStyleRegular;
    if (logfont.lfItalic != 0) style |= FontStyleItalic;
    if (logfont.lfUnderline != 0) style |= FontStyleUnderline;
    if (logfont.lfStrikeOut != 0) style |= FontStyleStrikeout;
    return style;
}

// The face name of the record, which need not be terminated.
std::u16string FaceOf(const LOGFONTW& logfont) {
    const WCHAR* name = logfont.lfFaceName;
    // The copy stops at the first null or after 32 characters, so a full, unterminated name is
    // never read past the array.
    return {name, std::find(name, name + LF_FACESIZE, u'\0')};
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
    // The status records whether the name resolved; a null name leaves both the name and the face
    // empty.
    m_status = m_face.empty() ? FontFamilyNotFound : Ok;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], WORD /*language*/) const {
    if (!name) return InvalidParameter;
    // At most 31 characters are copied and the buffer is always terminated, so longer names are
    // cut. The family's status is returned, so an unresolved family still fills the buffer but
    // reports FontFamilyNotFound.
    const std::size_t count = std::min<std::size_t>(m_name.size(), LF_FACESIZE - 1);
    m_name.copy(name, count);
    name[count] = 0;
    return m_status;
}

UINT16 FontFamily::GetEmHeight(INT style) const {
    return MetricsOf(m_face, style).em;
}
UINT16 FontFamily::GetCellAscent(INT style) const {
    return MetricsOf(m_face, style).ascent;
}
UINT16 FontFamily::GetCellDescent(INT style) const {
    return MetricsOf(m_face, style).descent;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()),
      m_size(emSize),
      m_style(style),
      m_unit(unit),
      m_status(Ok) {
    // The negated comparison also refuses NaN. A refused font still keeps a copy of the family, or
    // a default FontFamily when none was given.
    if (!family || !(emSize > 0) || !std::isfinite(emSize) || !KnownFontUnit(unit)) {
        m_status = InvalidParameter;
    } else {
        m_status = m_family.GetLastStatus();
    }
}

// The temporary family lives until the end of the full-expression, long enough for the delegated
// constructor to copy it.
Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit,
           const FontCollection* collection)
    : Font(std::make_unique<FontFamily>(familyName, collection).get(), emSize, style, unit) {}

Font::Font(HDC dc, const LOGFONTW* logfont)
    : m_size(0), m_style(FontStyleRegular), m_unit(UnitPixel), m_status(InvalidParameter) {
    // A zero height, or a device without a vertical resolution, leaves the font invalid; the
    // resolution is only checked here and never enters the size.
    if (!logfont || logfont->lfHeight == 0 || GetDeviceCaps(dc, LOGPIXELSY) <= 0) return;
    m_family = FontFamily(FaceOf(*logfont).c_str());
    m_style = StyleOf(*logfont);
    m_status = m_family.GetLastStatus();
    if (m_status != Ok) return;
    // A negative height is the em size itself, in device pixels, matching m_unit.
    if (logfont->lfHeight < 0) {
        m_size = -static_cast<REAL>(logfont->lfHeight);
        return;
    }
    const CellMetrics metrics = MetricsOf(m_family.FaceName(), m_style);
    const int cell = metrics.ascent + metrics.descent;
    if (metrics.em == 0 || cell == 0) {
        m_status = GenericError;
        return;
    }
    // A positive height is the cell, ascent plus descent, so it is scaled by em over cell: a
    // 20-pixel cell of a face with em 2048, ascent 1854 and descent 434 gives 20 × 2048 / 2288 ≈
    // 17.9.
    m_size = static_cast<REAL>(static_cast<double>(logfont->lfHeight) * metrics.em / cell);
}

// The family is copied even when the font is invalid, and the font's status, not Ok, is returned.
Status Font::GetFamily(FontFamily* family) const {
    if (!family) return InvalidParameter;
    *family = m_family;
    return m_status;
}

}  // namespace Gdiplus
