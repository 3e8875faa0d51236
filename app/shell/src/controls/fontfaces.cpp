/*
 * Finds TrueType fonts through fontconfig and reads their name table with HarfBuzz. Listing and
 * lookup both narrow a pattern with TrueTypeFonts and turn each result into a FontFace with
 * ToFace. LoadNameTable by name tries an exact family before fontconfig's substitute, then passes
 * the table bytes to CFontInfo. FamilyName prefers the name from that table over fontconfig's
 * family.
 */
#include "fennocshell/fontfaces.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <algorithm>
#include <memory>
#include <set>

#include "win32/text.h"

namespace shell {

namespace {

// Overloads let one deleter serve each fontconfig type an FcPtr holds, so every early return
// releases what was made.
struct FcRelease {
    void operator()(FcPattern* p) const noexcept { FcPatternDestroy(p); }
    void operator()(FcObjectSet* p) const noexcept { FcObjectSetDestroy(p); }
    void operator()(FcFontSet* p) const noexcept { FcFontSetDestroy(p); }
};
struct HbRelease {
    void operator()(hb_blob_t* p) const noexcept { hb_blob_destroy(p); }
    void operator()(hb_face_t* p) const noexcept { hb_face_destroy(p); }
};
template <typename T>
using FcPtr = std::unique_ptr<T, FcRelease>;
template <typename T>
using HbPtr = std::unique_ptr<T, HbRelease>;

// Points into the pattern's own storage, so it is valid only while the pattern lives; nullptr when
// the nth value is absent.
const char* String(const FcPattern* font, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, object, n, &value) != FcResultMatch) return nullptr;
    return reinterpret_cast<const char*>(value);
}

// Adds the format to the caller's pattern in place; the typed nullptr ends the variadic object
// list.
FcPtr<FcFontSet> TrueTypeFonts(const FcPtr<FcPattern>& pattern) {
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    const FcPtr<FcObjectSet> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, static_cast<char*>(nullptr)));
    return FcPtr<FcFontSet>(FcFontList(nullptr, pattern.get(), objects.get()));
}

// A font without family or file is rejected; a missing index leaves 0, the file's first face.
bool ToFace(const FcPattern* font, FontFace& face) {
    const char* family = String(font, FC_FAMILY);
    const char* file = String(font, FC_FILE);
    if (family == nullptr || file == nullptr) return false;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    face = {family, file, index};
    return true;
}

}  // namespace

// The empty pattern matches all installed fonts, so every TrueType family can appear. Only the
// first font listed for each family is kept, then the list is sorted by family bytes; a failed
// listing gives an empty vector.
std::vector<FontFace> ListTrueTypeFaces() {
    const FcPtr<FcPattern> pattern(FcPatternCreate());
    const FcPtr<FcFontSet> fonts = TrueTypeFonts(pattern);
    std::vector<FontFace> faces;
    if (!fonts) return faces;
    std::set<std::string> seen;
    for (int i = 0; i < fonts->nfont; ++i) {
        FontFace face;
        if (ToFace(fonts->fonts[i], face) && seen.insert(face.family).second) {
            faces.push_back(std::move(face));
        }
    }
    std::sort(faces.begin(), faces.end(),
              [](const FontFace& a, const FontFace& b) { return a.family < b.family; });
    return faces;
}

// Only an installed TrueType font of exactly that family counts, and the first one listed is
// taken.
bool FindFace(const std::u16string& family, FontFace& face) {
    const std::string name = win32::Utf16ToUtf8(family);
    const FcPtr<FcPattern> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    const FcPtr<FcFontSet> fonts = TrueTypeFonts(pattern);
    return fonts && fonts->nfont > 0 && ToFace(fonts->fonts[0], face);
}

// Applies fontconfig's rules and defaults, then takes the nearest font, which may be of another
// family.
bool FindSubstituteFace(const std::u16string& family, FontFace& face) {
    const std::string name = win32::Utf16ToUtf8(family);
    const FcPtr<FcPattern> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    if (FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern) == FcFalse) return false;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FcPtr<FcPattern> match(FcFontMatch(nullptr, pattern.get(), &result));
    return match && result == FcResultMatch && ToFace(match.get(), face);
}

// False when the file can't be read or its name table is missing or empty.
bool LoadNameTable(CFontInfo& info, const FontFace& face) {
    const HbPtr<hb_blob_t> file(hb_blob_create_from_file_or_fail(face.file.c_str()));
    if (!file) return false;
    const HbPtr<hb_face_t> font(hb_face_create(file.get(), static_cast<unsigned int>(face.index)));
    const HbPtr<hb_blob_t> table(hb_face_reference_table(font.get(), HB_TAG('n', 'a', 'm', 'e')));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(table.get(), &length);
    if (data == nullptr || length == 0) return false;
    return info.LoadNameTable(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), length));
}

bool LoadNameTable(CFontInfo& info, const std::u16string& faceName) {
    if (faceName.empty()) return false;
    FontFace face;
    if (!FindFace(faceName, face) && !FindSubstituteFace(faceName, face)) return false;
    return LoadNameTable(info, face);
}

// Falls back to fontconfig's family, converted from UTF-8, when the table fails to load or has no
// name to show.
std::u16string FamilyName(const FontFace& face, std::uint16_t languageId) {
    CFontInfo info;
    if (LoadNameTable(info, face)) {
        if (auto name = ShownFamilyName(info, languageId)) return *name;
    }
    return win32::Utf8ToUtf16(face.family);
}

}  // namespace shell
