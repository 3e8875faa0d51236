// Values and records that the package library stores and that the platform
// passes through it. Enumerations have a 32-bit underlying type: the library
// stores any value it is given and returns it unchanged.
#pragma once

#include <cstddef>

#include "com/guid.h"

// Paper codes (DEVMODE numbering; the three envelope sheets are our own).
enum PAPERSIZETYPE : int {
    PAPERSIZETYPE_LETTER = 1,
    PAPERSIZETYPE_LEGAL = 5,
    PAPERSIZETYPE_A4 = 9,
    PAPERSIZETYPE_B5 = 13,
    PAPERSIZETYPE_ENVELOPE_233X296 = 261,
    PAPERSIZETYPE_ENVELOPE_233X391 = 262,
    PAPERSIZETYPE_ENVELOPE_243X296 = 263,
};

// A sheet: its code and its size in PIXEL96 (pixels at 96 dots per inch).
struct PAPERSIZE {
    PAPERSIZETYPE code;
    double width;
    double height;
};
static_assert(sizeof(PAPERSIZE) == 24 && offsetof(PAPERSIZE, width) == 8 &&
              offsetof(PAPERSIZE, height) == 16);

enum INPUTTRAY : int {
    INPUTTRAY_AUTO = 0,
    INPUTTRAY_TRAY1 = 1,
    INPUTTRAY_TRAY2 = 2,
    INPUTTRAY_TRAY3 = 3,
    INPUTTRAY_TRAY4 = 4,
};

enum MEDIATYPE : int {
    MEDIATYPE_0 = 0,
    MEDIATYPE_1 = 1,
    MEDIATYPE_2 = 2,
    MEDIATYPE_3 = 3,
    MEDIATYPE_4 = 4,
    MEDIATYPE_5 = 5,
};

enum DUPLEXTYPE : int {
    DUPLEXTYPE_NONE = 0,
    DUPLEXTYPE_1 = 1,
    DUPLEXTYPE_2 = 2,
};

enum ORIENTATION : int {
    ORIENTATION_PORTRAIT = 0,
    ORIENTATION_LANDSCAPE = 1,
};

enum PERFORATION : int {
    PERFORATION_0 = 0,
    PERFORATION_1 = 1,
    PERFORATION_2 = 2,
};

enum DOCPATTERNTYPE : int {
    DOCPATTERNTYPE_VARIABLE_MAIL = 0,
    DOCPATTERNTYPE_ENVELOPE_PAGES = 1,
    DOCPATTERNTYPE_ADDRESS_LIST = 2,
};

enum VARIABLEPATTERNTYPE : int {
    VARIABLEPATTERNTYPE_NONE = 0,
    VARIABLEPATTERNTYPE_HEAD1 = 1,
    VARIABLEPATTERNTYPE_TAIL1 = 2,
    VARIABLEPATTERNTYPE_HEAD1_TAIL1 = 3,
    VARIABLEPATTERNTYPE_HEAD2 = 4,
    VARIABLEPATTERNTYPE_TAIL2 = 5,
    VARIABLEPATTERNTYPE_HEAD2_TAIL1 = 6,
    VARIABLEPATTERNTYPE_HEAD1_TAIL2 = 7,
    VARIABLEPATTERNTYPE_HEAD2_TAIL2 = 8,
};

enum MAILPAGETYPE : int {
    MAILPAGETYPE_UNASSIGNED = 0,
    MAILPAGETYPE_ENVELOPE = 1,
    MAILPAGETYPE_ENCLOSURE = 2,
};

enum REGIONTYPE : int {
    REGIONTYPE_FRONT = 2,
    REGIONTYPE_BACK = 3,
    REGIONTYPE_WHOLE_SHEET = 4,
    REGIONTYPE_OTHER = 5,
};

enum PASTINGTYPE : int {
    PASTINGTYPE_NONE = 0,
    PASTINGTYPE_1 = 1,
    PASTINGTYPE_2 = 2,
};

struct POINT_2D {
    double x;
    double y;
};

struct DBLSIZE {
    double width;
    double height;
};

struct DBLRECT {
    double x;
    double y;
    double width;
    double height;
};

// Encoding codes of a stored address CSV.
enum CSVENCODING : int {
    CSVENCODING_ANSI = 0x160,
    CSVENCODING_UTF16LE = 0x161,
    CSVENCODING_UTF16BE = 0x162,
    CSVENCODING_UTF8 = 0x163,
};

// The parameters a page takes when it is imported into an output page
// sequence: a mode, the page size and a scale.
struct PAGEIMPORTPARAM {
    int mode;
    DBLSIZE size;
    double scale;
};
static_assert(sizeof(PAGEIMPORTPARAM) == 32 && offsetof(PAGEIMPORTPARAM, size) == 8);

// A colour as the package keeps it: alpha, red, green, blue and a none flag
// (-1 when the colour is off, 0 when on).
struct PKGCOLOR {
    BYTE alpha;
    BYTE red;
    BYTE green;
    BYTE blue;
    SHORT none;
};

// The transform of a graphics object in the element order m11, m12, m21,
// m22, dx, dy.
struct PKGMATRIX {
    double m11;
    double m12;
    double m21;
    double m22;
    double dx;
    double dy;
};

// The font of a graphics object's text. Flags are -1 (true) or 0 (false).
// Read: face comes from the task allocator and the caller frees it. Write:
// face is only read.
struct PKGFONT {
    WCHAR* face;
    double size;
    PKGCOLOR color;
    SHORT bold;
    SHORT italic;
    SHORT underline;
};

// Failure codes of the package library beyond the common ones.
// The file is not a package, of an unknown format version, or damaged.
constexpr HRESULT VQD_E_BADFORMAT = static_cast<HRESULT>(0x80131537u);
// No element answers the look-up (a region without a form image, an unknown
// id or name).
constexpr HRESULT VQD_E_NOTFOUND = static_cast<HRESULT>(0x8002802Bu);
// The package file is open in another process (or through another package).
constexpr HRESULT VQD_E_INUSE = static_cast<HRESULT>(0x80070020u);
// A name that is already taken in its list.
constexpr HRESULT VQD_E_EXISTS = static_cast<HRESULT>(0x800700B7u);
