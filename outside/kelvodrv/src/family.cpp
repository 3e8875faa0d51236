/*
 * Holds the paper, source and media tables the driver offers, and maps a driver name to its
 * controller family. FamilyForms builds its list once: the standard papers, looked up by code,
 * followed by the driver's own papers. It hands out a span over that static vector, while
 * FamilyBins exposes the bin table directly. BinOfTray and MediaTypeOf turn codes found in a
 * page's settings into a bin and a media type. DefaultComposition builds the 14-byte composition a
 * family reports until configuration replaces it.
 */
#include "family.h"

#include <vector>

#include "kelvodrv/kelvodrv.h"
#include "spooler/forms.h"

namespace kelvodrv {
namespace {

// The driver's own papers (codes from 257 up).
constexpr FamilyForm kDriverForms[] = {
    {257, u"Custom Paper 1", 2100, 1485},
    {258, u"Custom Paper 2", 2100, 990},
    {259, u"Custom Paper 3", 2350, 3320},
    {260, u"Custom Paper 4", 2290, 3240},
    {261, u"Envelope Sheet 233 x 296 mm", 2330, 2960},
    {262, u"Envelope Sheet 233 x 391 mm", 2330, 3910},
    {263, u"Envelope Sheet 243 x 296 mm", 2430, 2960},
};

// Standard papers the families take, in the order they are offered (the
// first is the default).
constexpr SHORT kStandardCodes[] = {
    DMPAPER_A4,         DMPAPER_A3,         DMPAPER_A5,         DMPAPER_A6,
    DMPAPER_B4,         DMPAPER_B5,         DMPAPER_B6_JIS,     DMPAPER_TABLOID,
    DMPAPER_LEGAL,      DMPAPER_LETTER,     DMPAPER_STATEMENT,  DMPAPER_JAPANESE_POSTCARD,
    DMPAPER_JENV_KAKU2, DMPAPER_JENV_KAKU3, DMPAPER_JENV_CHOU3, DMPAPER_JENV_CHOU4,
    DMPAPER_ENV_C4,     DMPAPER_ENV_C5,     DMPAPER_ENV_C6,     DMPAPER_ENV_DL,
    DMPAPER_ENV_9,      DMPAPER_ENV_10,     DMPAPER_JENV_YOU4,
};

// Tray code 0, automatic, leaves the source to the form.
constexpr FamilyBin kBins[] = {
    {DMBIN_AUTO, u"Auto Select", -1},
    {DMBIN_FORMSOURCE, u"Form Source", 0},
    {258, u"Tray 1", 1},
    {259, u"Tray 2", 2},
    {260, u"Tray 3", 3},
    {257, u"Tray 4", 4},
    {261, u"Tray 5", 5},
};

// The media types by media code (index); code 5 is not passed.
constexpr DWORD kMediaTypes[] = {kDefaultMediaType, 258, 257, 259, 263, kDefaultMediaType, 261};

// Standard papers come first, in kStandardCodes order, then the driver's own papers from code 257,
// so index 0 is A4.
std::vector<FamilyForm> BuildForms() {
    std::vector<FamilyForm> forms;
    for (SHORT code : kStandardCodes) {
        const auto* form = FindStandardForm(code);
        forms.push_back({form->code, form->name, form->width, form->length});
    }
    forms.insert(forms.end(), std::begin(kDriverForms), std::end(kDriverForms));
    return forms;
}

// An exact, case-sensitive substring search.
bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

}  // namespace

// Checks QS before QT before QR, so a name holding several markers takes the first one found. The
// Huemark line has QS and QT markers only, so a Huemark name without them falls to Other.
Family FamilyOf(std::u16string_view name) {
    if (Contains(name, u"ORVEX VELTRIM QS") || Contains(name, u"ORVEX Huemark QS")) {
        return Family::QS;
    }
    if (Contains(name, u"ORVEX VELTRIM QT") || Contains(name, u"ORVEX Huemark QT")) {
        return Family::QT;
    }
    if (Contains(name, u"ORVEX VELTRIM QR")) return Family::QR;
    return Family::Other;
}

std::span<const FamilyForm> FamilyForms() {
    // Built on the first call and kept for the program's lifetime, so the returned span stays
    // valid. Initialisation of a static local is thread-safe from C++11 on.
    static const std::vector<FamilyForm> forms = BuildForms();
    return forms;
}

std::span<const FamilyBin> FamilyBins() {
    return kBins;
}

// The trayCode >= 0 test keeps Auto Select (-1) from ever matching. Tray 0 therefore gives Form
// Source, tray 4 gives code 257 and tray 9 gives null.
const FamilyBin* BinOfTray(int trayCode) {
    for (const auto& bin : kBins) {
        if (bin.trayCode >= 0 && bin.trayCode == trayCode) return &bin;
    }
    return nullptr;
}

DWORD MediaTypeOf(int mediaCode) {
    // Guards the table index: media code 3 gives 259, while 7 or -1 gives the default media type.
    if (mediaCode < 0 || mediaCode >= static_cast<int>(std::size(kMediaTypes))) {
        return kDefaultMediaType;
    }
    return kMediaTypes[mediaCode];
}

Composition DefaultComposition(Family family) {
    // Byte 1: target printer; bytes 10 and 11: the composition code.
    Composition composition{};
    // 26 is the code left for Other, since no case changes it.
    int code = 26;
    switch (family) {
        case Family::QS:
            code = 310;
            break;
        case Family::QT:
            code = 510;
            break;
        case Family::QR:
            code = 10;
            break;
        case Family::Other:
            break;
    }
    // Worked example: the QS code 310 is 0x0136, so byte 10 becomes 0x36 and byte 11 becomes 0x01.
    // Other gets target byte 0 and code bytes 0x1A and 0x00.
    composition[1] = family == Family::Other ? 0 : 1;
    composition[10] = static_cast<BYTE>(code & 0xFF);
    composition[11] = static_cast<BYTE>((code >> 8) & 0xFF);
    return composition;
}

}  // namespace kelvodrv
