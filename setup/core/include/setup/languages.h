// The setup's language table, shared by every part of the setup, and the
// user-interface language probe. A row's index is the language index that
// the language dialog returns and the install steps take.
#pragma once

#include <optional>
#include <string_view>

#include "win32/base.h"

namespace setup {

struct LanguageRow {
    int code;           // the setup language code of GetUILanguageCode
    WORD languageId;    // under which the setup's strings are loaded
    const WCHAR* lcid;  // passed to the runtime installer, compared with the installed language
    WORD transform;     // payload id of the installer transform; 0: none
};

inline constexpr int kLanguageRows = 10;
// Rows 0 to 3 (Japanese, English, French, Spanish) can be installed.
inline constexpr int kOfferedRows = 4;
inline constexpr int kEnglishRow = 1;

const LanguageRow& LanguageAt(int row);
std::optional<int> RowOfCode(int code);
// The row whose LCID text, read as a number, is the language.
std::optional<int> RowOfLcid(DWORD language);

// The setup language code of a language identifier (primary language in the
// low 10 bits, sublanguage in the high 6).
int GetUILanguageCode(WORD languageId);
// The language identifier of a POSIX locale name ("ja_JP.UTF-8", "en_GB",
// "C"); LANG_NEUTRAL (0) for a language the setup does not know.
WORD LanguageIdOfLocale(std::string_view locale);
// The user's interface language, from LC_ALL, LC_MESSAGES or LANG.
WORD UserUILanguage();
// The row the language dialog selects first: the code's row when it is one
// of the offered ones, else row 0.
int PreselectedRow(int code);

}  // namespace setup
