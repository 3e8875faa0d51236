// Graphics objects: the marks on the front and back of the envelope, stored in
// the package's graphics collections. GRAPHICSOBJECTATTRIBUTE is the flat
// record that carries one mark between the application, the invoker and the
// platform; every offset is binding. The 64-bit build keeps the fields and
// their order; the three string pointers take 8 bytes and are aligned by the
// explicit unused fields, so the text part ends at 256 (not 240), the
// serial-number record at 264 and the page-number record at 272.
#pragma once

#include <cstddef>

#include "piececore/export.h"
#include "vqdlib/types.h"
#include "win32/base.h"

// The kind of a mark; the package stores kind k as package kind k + 4.
enum GRAPHICSOBJECTTYPE : int {
    GRAPHICSOBJECTTYPE_TEXTBLOCK = 0,
    GRAPHICSOBJECTTYPE_PAGENUMBER = 1,
    GRAPHICSOBJECTTYPE_SERIALNUMBER = 2,
    GRAPHICSOBJECTTYPE_DATE = 3,
    GRAPHICSOBJECTTYPE_WATERMARK = 4,
    GRAPHICSOBJECTTYPE_ADDRESS = 5,
};

// The line style of an outline; any other value is drawn solid.
enum LINEDASHTYPE : int {
    LINEDASHTYPE_SOLID = 0,
    LINEDASHTYPE_ROUND_DOT = 1,
    LINEDASHTYPE_SQUARE_DOT = 2,
    LINEDASHTYPE_DASH = 3,
    LINEDASHTYPE_LONG_DASH = 4,
    LINEDASHTYPE_DASH_DOT = 5,
    LINEDASHTYPE_LONG_DASH_DOT = 6,
    LINEDASHTYPE_LONG_DASH_DOT_DOT = 7,
};

// An ARGB colour spelled from its most significant byte, then the none byte
// (1 when the colour is off).
struct DRAWCOLOR {
    BYTE alpha;
    BYTE red;
    BYTE green;
    BYTE blue;
    BYTE none;
};
static_assert(sizeof(DRAWCOLOR) == 5 && alignof(DRAWCOLOR) == 1);

// The font of a text mark. size is the cell height in PIXEL96; the flags are
// 0 or 1.
struct DRAWFONTBLOCK {
    WCHAR faceName[32];  // zero-terminated
    double size;
    DRAWCOLOR color;
    BYTE bold;
    BYTE italic;
    BYTE underline;
};
static_assert(sizeof(DRAWFONTBLOCK) == 80 && offsetof(DRAWFONTBLOCK, size) == 64 &&
              offsetof(DRAWFONTBLOCK, color) == 72 && offsetof(DRAWFONTBLOCK, bold) == 77 &&
              offsetof(DRAWFONTBLOCK, underline) == 79);

// One mark: the common part (offsets 0 to 127, all a plain rectangle writes)
// and the text part. x, y, width and height are display pixels; the matrix,
// pen width and font size pass unconverted. Strings are UTF-16 on the
// run-time heap (malloc), owned by whoever received the record.
struct GRAPHICSOBJECTATTRIBUTE {
    UINT id;         // the package's id, filled in by AddGraphicsObject
    UINT auxiliary;  // carried through unchanged
    GRAPHICSOBJECTTYPE type;
    REGIONTYPE region;
    double x;
    double y;
    double width;  // never negative
    double height;
    DRAWCOLOR fillColor;  // none: no fill
    DRAWCOLOR penColor;   // none: no outline
    BYTE unused1[6];
    double matrix[6];  // m11, m12, m21, m22, dx, dy
    double penWidth;
    LINEDASHTYPE lineStyle;
    BYTE unused2[4];

    DRAWFONTBLOCK font;
    int horizontalAlignment;  // 0 left, 1 centre, 2 right
    int verticalAlignment;    // 0 top, 1 middle, 2 bottom
    int vertical;             // nonzero: the text runs top to bottom
    BYTE unused3[4];
    WCHAR* text;
    int transparency;  // alpha 0 to 255 of the pen, fill and text colours
    BYTE unused4[4];
    WCHAR* prefix;
    WCHAR* suffix;
};
static_assert(offsetof(GRAPHICSOBJECTATTRIBUTE, x) == 16 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, height) == 40 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, fillColor) == 48 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, penColor) == 53 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, matrix) == 64 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, penWidth) == 112 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, lineStyle) == 120 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, font) == 128 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, horizontalAlignment) == 208 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, vertical) == 216 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, text) == 224 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, transparency) == 232 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, prefix) == 240 &&
              offsetof(GRAPHICSOBJECTATTRIBUTE, suffix) == 248 &&
              sizeof(GRAPHICSOBJECTATTRIBUTE) == 256);

// The record of a serial-number mark.
struct SERIALNUMBERATTRIBUTE {
    GRAPHICSOBJECTATTRIBUTE attribute;
    int serialNumber;  // 1 for a new mark
    BYTE unused[4];
};
static_assert(offsetof(SERIALNUMBERATTRIBUTE, serialNumber) == 256 &&
              sizeof(SERIALNUMBERATTRIBUTE) == 264);

// How a pen draws a line style: dash style, line caps (start and end), dash
// cap, the custom dash lengths in pen widths and how many of them are used.
struct LINEDASHPARAM {
    int dashStyle;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 5 custom
    int lineCap;    // always flat (0)
    int dashCap;    // 0 flat, 2 round
    float pattern[6];
    int count;  // 0, 4 or 6
};
static_assert(sizeof(LINEDASHPARAM) == 40);

extern "C" {
// The region is REGIONTYPE_FRONT or REGIONTYPE_BACK; any other is (1, 4). A
// package failure is (7, result). With no current document, or when the
// package fails while the collection is looked up, the functions fail and
// leave the error pair as it was.

// 0 also when the collection cannot be counted (without an error).
PIECECORE_API int GetGraphicsObjectCount(REGIONTYPE region);
// Adds an object of the record's kind (outside 0 to 5: (1, 4), nothing
// added) and writes the new id into the record. The add and the set read the
// common and text parts, and convert the record's rectangle to PIXEL96 in
// place.
PIECECORE_API bool AddGraphicsObject(REGIONTYPE region, GRAPHICSOBJECTATTRIBUTE* record);
// The object of the record's id in the collection of the record's region.
PIECECORE_API bool SetGraphicsObjectAttribute(GRAPHICSOBJECTATTRIBUTE* record);
PIECECORE_API bool DeleteGraphicsObject(GRAPHICSOBJECTATTRIBUTE* record);
// Reads the object at index (from 0) into the common and text parts of the
// caller's record. The text is always given, the prefix and suffix when the
// package holds them (else the caller's fields stay); the caller frees them
// with free. Transparency and the tails are not read. On failure no string
// is given and the fields read so far stay.
PIECECORE_API bool GetGraphicsObjectAttribute(REGIONTYPE region, UINT index,
                                              GRAPHICSOBJECTATTRIBUTE* record);
// The same read for the region the caller set in the record.
PIECECORE_API bool GetSerialNumberObjectAttribute(UINT index, SERIALNUMBERATTRIBUTE* record);
// The pen settings of a line style; any value outside 1 to 7 gives solid.
PIECECORE_API void GetLineDashParam(int lineStyle, LINEDASHPARAM* param);
}
