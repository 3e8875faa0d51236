// The DEVMODE record: 220 bytes of standard fields followed by dmDriverExtra
// bytes that belong to the printer's driver. The layout is binding (drivers
// and the print-setting library read fields by byte offset).
#pragma once

#include <cstddef>

#include "win32/base.h"

// These are character counts, not bytes: with 2-byte WCHARs each name field takes 64 bytes.
constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;

// The fields fall with natural alignment and no padding. The 64-byte name puts dmSpecVersion at
// 64, and the thirteen SHORTs from 76 end at 102, where dmFormName starts. dmLogPixels fills 166
// to 168, so the DWORDs start aligned and the last one ends at 220.
struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    // The count of driver bytes that follow the record's dmSize bytes.
    WORD dmDriverExtra;
    // Each set bit, one of the DM_ constants below, marks the field it names as holding a value.
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength;
    SHORT dmPaperWidth;
    SHORT dmScale;
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmPrintQuality;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
using PDEVMODEW = DEVMODEW*;
using LPDEVMODEW = DEVMODEW*;

// These asserts catch any change of field order, field type or WCHAR width that would move the
// offsets drivers read.
static_assert(sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEW, dmSpecVersion) == 64);
static_assert(offsetof(DEVMODEW, dmSize) == 68);
static_assert(offsetof(DEVMODEW, dmDriverExtra) == 70);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmOrientation) == 76);
static_assert(offsetof(DEVMODEW, dmPaperSize) == 78);
static_assert(offsetof(DEVMODEW, dmPaperLength) == 80);
static_assert(offsetof(DEVMODEW, dmPaperWidth) == 82);
static_assert(offsetof(DEVMODEW, dmScale) == 84);
static_assert(offsetof(DEVMODEW, dmCopies) == 86);
static_assert(offsetof(DEVMODEW, dmDefaultSource) == 88);
static_assert(offsetof(DEVMODEW, dmPrintQuality) == 90);
static_assert(offsetof(DEVMODEW, dmDuplex) == 94);
static_assert(offsetof(DEVMODEW, dmYResolution) == 96);
static_assert(offsetof(DEVMODEW, dmCollate) == 100);
static_assert(offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEW, dmBitsPerPel) == 168);
static_assert(offsetof(DEVMODEW, dmMediaType) == 196);

// The size of the standard part.
constexpr WORD DEVMODE_STANDARD_SIZE = sizeof(DEVMODEW);
constexpr WORD DM_SPECVERSION = 0x0401;

// dmFields bits.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
// The bits are not contiguous. No constant here uses 0x20 to 0x80, or the bits between DM_FORMNAME
// and DM_MEDIATYPE.
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_TTOPTION = 0x00004000;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr DWORD DM_FORMNAME = 0x00010000;
constexpr DWORD DM_MEDIATYPE = 0x02000000;

// Field values.
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMDUP_SIMPLEX = 1;
constexpr SHORT DMDUP_VERTICAL = 2;
constexpr SHORT DMDUP_HORIZONTAL = 3;
constexpr SHORT DMCOLLATE_FALSE = 0;
constexpr SHORT DMCOLLATE_TRUE = 1;
constexpr SHORT DMCOLOR_MONOCHROME = 1;
constexpr SHORT DMCOLOR_COLOR = 2;

// Paper codes (dmPaperSize) the printers of this system report.
constexpr SHORT DMPAPER_LETTER = 1;
constexpr SHORT DMPAPER_TABLOID = 3;
constexpr SHORT DMPAPER_LEGAL = 5;
constexpr SHORT DMPAPER_STATEMENT = 6;
constexpr SHORT DMPAPER_EXECUTIVE = 7;
constexpr SHORT DMPAPER_A3 = 8;
constexpr SHORT DMPAPER_A4 = 9;
constexpr SHORT DMPAPER_A5 = 11;
constexpr SHORT DMPAPER_B4 = 12;
constexpr SHORT DMPAPER_B5 = 13;
constexpr SHORT DMPAPER_ENV_9 = 19;
constexpr SHORT DMPAPER_ENV_10 = 20;
constexpr SHORT DMPAPER_ENV_DL = 27;
constexpr SHORT DMPAPER_ENV_C5 = 28;
constexpr SHORT DMPAPER_ENV_C4 = 30;
constexpr SHORT DMPAPER_ENV_C6 = 31;
constexpr SHORT DMPAPER_JAPANESE_POSTCARD = 43;
constexpr SHORT DMPAPER_A6 = 70;
constexpr SHORT DMPAPER_JENV_KAKU2 = 71;
constexpr SHORT DMPAPER_JENV_KAKU3 = 72;
constexpr SHORT DMPAPER_JENV_CHOU3 = 73;
constexpr SHORT DMPAPER_JENV_CHOU4 = 74;
constexpr SHORT DMPAPER_B6_JIS = 88;
constexpr SHORT DMPAPER_JENV_YOU4 = 105;
// Codes from 256 up are the driver's own papers rather than standard ones; FindStandardForm
// returns null for them.
constexpr SHORT DMPAPER_USER = 256;

// Bin codes (dmDefaultSource).
constexpr SHORT DMBIN_UPPER = 1;
constexpr SHORT DMBIN_LOWER = 2;
constexpr SHORT DMBIN_MIDDLE = 3;
constexpr SHORT DMBIN_MANUAL = 4;
constexpr SHORT DMBIN_ENVELOPE = 5;
constexpr SHORT DMBIN_AUTO = 7;
constexpr SHORT DMBIN_LARGECAPACITY = 11;
constexpr SHORT DMBIN_FORMSOURCE = 15;
// Bin codes from 256 up are the driver's own paper sources.
constexpr SHORT DMBIN_USER = 256;

// Media type codes (dmMediaType).
constexpr DWORD DMMEDIA_STANDARD = 1;
constexpr DWORD DMMEDIA_TRANSPARENCY = 2;
constexpr DWORD DMMEDIA_GLOSSY = 3;
// Media type codes from 256 up are the driver's own media.
constexpr DWORD DMMEDIA_USER = 256;

// The whole record's size as its header states it.
inline std::size_t DevModeTotalSize(const DEVMODEW& dm) {
    // The sum is taken as size_t, so two WORDs near their maximum do not wrap; dmSize 220 with
    // dmDriverExtra 40 gives 260. The result is what the header states, not a measured size.
    return static_cast<std::size_t>(dm.dmSize) + dm.dmDriverExtra;
}
