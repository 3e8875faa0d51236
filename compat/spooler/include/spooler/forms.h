// The standard paper forms: code, name and size. Drivers build their paper
// tables from these; CUPS media are matched to them by size.
#pragma once

#include "spooler/devmode.h"

struct SPOOLER_STANDARD_FORM {
    SHORT code;
    const WCHAR* name;
    LONG width;   // 0.1 mm
    LONG length;  // 0.1 mm
};

inline constexpr SPOOLER_STANDARD_FORM SPOOLER_STANDARD_FORMS[] = {
    {DMPAPER_LETTER, u"Letter", 2159, 2794},
    {DMPAPER_TABLOID, u"Tabloid", 2794, 4318},
    {DMPAPER_LEGAL, u"Legal", 2159, 3556},
    {DMPAPER_STATEMENT, u"Statement", 1397, 2159},
    {DMPAPER_EXECUTIVE, u"Executive", 1842, 2667},
    {DMPAPER_A3, u"A3", 2970, 4200},
    {DMPAPER_A4, u"A4", 2100, 2970},
    {DMPAPER_A5, u"A5", 1480, 2100},
    {DMPAPER_B4, u"B4 (JIS)", 2570, 3640},
    {DMPAPER_B5, u"B5 (JIS)", 1820, 2570},
    {DMPAPER_ENV_9, u"Envelope #9", 984, 2254},
    {DMPAPER_ENV_10, u"Envelope #10", 1048, 2413},
    {DMPAPER_ENV_DL, u"Envelope DL", 1100, 2200},
    {DMPAPER_ENV_C5, u"Envelope C5", 1620, 2290},
    {DMPAPER_ENV_C4, u"Envelope C4", 2290, 3240},
    {DMPAPER_ENV_C6, u"Envelope C6", 1140, 1620},
    {DMPAPER_JAPANESE_POSTCARD, u"Japanese Postcard", 1000, 1480},
    {DMPAPER_A6, u"A6", 1050, 1480},
    {DMPAPER_JENV_KAKU2, u"Japanese Envelope Kaku #2", 2400, 3320},
    {DMPAPER_JENV_KAKU3, u"Japanese Envelope Kaku #3", 2160, 2770},
    {DMPAPER_JENV_CHOU3, u"Japanese Envelope Chou #3", 1200, 2350},
    {DMPAPER_JENV_CHOU4, u"Japanese Envelope Chou #4", 900, 2050},
    {DMPAPER_B6_JIS, u"B6 (JIS)", 1280, 1820},
    {DMPAPER_JENV_YOU4, u"Japanese Envelope You #4", 1050, 2350},
};

// The standard form of a code; null when the code is not a standard one.
inline const SPOOLER_STANDARD_FORM* FindStandardForm(SHORT code) {
    for (const auto& form : SPOOLER_STANDARD_FORMS) {
        if (form.code == code) return &form;
    }
    return nullptr;
}

// The standard form of a size within a tolerance (0.1 mm); null when none.
inline const SPOOLER_STANDARD_FORM* FindStandardFormBySize(LONG width, LONG length,
                                                           LONG tolerance) {
    for (const auto& form : SPOOLER_STANDARD_FORMS) {
        const LONG dw = form.width > width ? form.width - width : width - form.width;
        const LONG dl = form.length > length ? form.length - length : length - form.length;
        if (dw <= tolerance && dl <= tolerance) return &form;
    }
    return nullptr;
}
