/*
 * Translates between language identifiers. The user's locale environment becomes a language id
 * with the primary language in the low 10 bits, that id becomes a code, and the code is looked up
 * in the row table. Each row carries that code, its LCID as decimal text and its transform payload
 * id, 0 meaning none.
 */
#include "setup/languages.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace setup {
namespace {

constexpr LanguageRow kRows[kLanguageRows] = {
    {18, 0x0411, u"1041", 134},  // Japanese
    {1, 0x0409, u"1033", 0},     // English: the base package
    {4, 0x040C, u"1036", 136},   // French
    {6, 0x0C0A, u"1034", 137},   // Spanish
    {3, 0x0407, u"1031", 0},     // German
    {21, 0x0412, u"1042", 0},    // Korean
    {25, 0x041E, u"1054", 0},    // Thai
    {19, 0x0804, u"2052", 0},    // Chinese (simplified)
    {20, 0x0404, u"1028", 0},    // Chinese (traditional)
    {15, 0x0419, u"1049", 0},    // Russian
};

struct PrimaryCode {
    WORD primary;
    int code;
};
constexpr PrimaryCode kCodes[] = {
    {0x01, 23}, {0x05, 29}, {0x07, 3},  {0x08, 16}, {0x0A, 6},  {0x0C, 4},  {0x10, 5},  {0x11, 18},
    {0x12, 21}, {0x13, 8},  {0x15, 13}, {0x16, 7},  {0x19, 15}, {0x1D, 12}, {0x1E, 25}, {0x1F, 14},
};

struct LocaleLanguage {
    const char* letters;
    WORD primary;
};
constexpr LocaleLanguage kLocales[] = {
    {"ar", 0x01}, {"zh", 0x04}, {"cs", 0x05}, {"de", 0x07}, {"el", 0x08}, {"en", 0x09},
    {"es", 0x0A}, {"fr", 0x0C}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13},
    {"pl", 0x15}, {"pt", 0x16}, {"ru", 0x19}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F},
};

constexpr WORD kLangEnglish = 0x09;
constexpr WORD kLangChinese = 0x04;

WORD MakeLanguageId(WORD primary, WORD sublanguage) {
    // French gives 0x0C | 1 << 10 = 0x040C; English with territory GB gives 0x09 | 2 << 10 =
    // 0x0809.
    return static_cast<WORD>(primary | sublanguage << 10);
}

WORD SublanguageOf(WORD primary, std::string_view territory) {
    if (primary == kLangEnglish && territory == "GB") return 2;
    // Chinese without a territory, or with any territory other than TW, HK or MO, gets sublanguage
    // 2.
    if (primary == kLangChinese)
        return territory == "TW" || territory == "HK" || territory == "MO" ? 1 : 2;
    return 1;
}

}  // namespace

const LanguageRow& LanguageAt(int row) {
    // Out-of-range rows are clamped: -1 gives row 0 and 12 gives row 9.
    return kRows[std::clamp(row, 0, kLanguageRows - 1)];
}

std::optional<int> RowOfCode(int code) {
    for (int row = 0; row < kLanguageRows; ++row) {
        if (kRows[row].code == code) return row;
    }
    return std::nullopt;
}

std::optional<int> RowOfLcid(DWORD language) {
    for (int row = 0; row < kLanguageRows; ++row) {
        DWORD value = 0;
        // Decimal text to number: "1036" becomes 1036. No row gives 0, so language 0 finds
        // nothing.
        for (const WCHAR* digit = kRows[row].lcid; *digit != 0; ++digit)
            value = value * 10 + static_cast<DWORD>(*digit - u'0');
        if (value == language) return row;
    }
    return std::nullopt;
}

int GetUILanguageCode(WORD languageId) {
    const WORD primary = languageId & 0x3FF;
    const WORD sublanguage = languageId >> 10;
    // English with sublanguage 2 gives code 2, which no row carries, so PreselectedRow falls back
    // to row 0.
    if (primary == kLangChinese) return sublanguage == 1 ? 20 : 19;
    if (primary == kLangEnglish) return sublanguage == 2 ? 2 : 1;
    for (const PrimaryCode& entry : kCodes) {
        if (entry.primary == primary) return entry.code;
    }
    // Id 0, from an unknown locale, has primary 0, which is in neither table, and gives code 1.
    return 1;
}

WORD LanguageIdOfLocale(std::string_view locale) {
    // The codeset and modifier are dropped: "fr_CA.UTF-8@euro" gives letters "fr" and territory
    // "CA", hence 0x040C.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t underscore = name.find('_');
    const std::string_view letters = name.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    if (letters == "C" || letters == "POSIX" || letters.empty())
        return MakeLanguageId(kLangEnglish, 1);
    for (const LocaleLanguage& entry : kLocales) {
        if (letters == entry.letters)
            return MakeLanguageId(entry.primary, SublanguageOf(entry.primary, territory));
    }
    // Unknown letters give 0 rather than English.
    return 0;
}

WORD UserUILanguage() {
    // The first non-empty variable decides, even if its locale is unknown. With none set, "C"
    // gives 0x0409.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return LanguageIdOfLocale(value);
    }
    return LanguageIdOfLocale("C");
}

int PreselectedRow(int code) {
    const auto row = RowOfCode(code);
    // Unknown codes and rows at or beyond kOfferedRows both fall back to row 0; code 4 gives row
    // 2.
    return row && *row < kOfferedRows ? *row : 0;
}

}  // namespace setup
