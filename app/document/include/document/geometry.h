// Geometry and unit helpers shared by the drawing objects, the mouse tools,
// the views and the ribbon. Lengths are display pixels: millimetres and
// inches go through the platform's converters with the display's DPI.
#pragma once

#include <string>
#include <vector>

#include "vqdlib/types.h"
#include "win32/base.h"

// The angle of a rotation matrix from its cosine (m11) and sine (m12), in
// whole degrees 0 to 360 (360 for a negative sine with a cosine of about 1).
int GetAngleFromCosSin(double cosine, double sine);

// A point through the matrix m11, m12, m21, m22, dx, dy, in single precision
// as the drawing classes transform.
POINT_2D TransformPoint(const double matrix[6], POINT_2D point);
// The point back through the matrix, in the same precision; false, with the
// point unchanged, for a matrix that cannot be inverted.
bool InverseTransformPoint(const double matrix[6], POINT_2D& point);

// The rectangle back against the bounds when, rounded to whole pixels, it no
// longer meets them; otherwise unchanged.
DBLRECT KeepRectInBounds(const DBLRECT& bounds, const DBLRECT& rect);

// Width and height rounded in millimetres, to 0.1 mm when the unit shown is
// millimetres and to 0.01 mm when it is inches; x and y are kept.
void SnapSizeToUnitStep(DBLRECT& rect, BOOL millimetres);

// The page size of a paper code in display pixels; 0 x 0 for a code not known.
DBLSIZE GetPaperSizePixel96(PAPERSIZETYPE code);

// The size of an envelope area (front panel 2, back panel 3, whole sheet 4)
// of the envelope paper at {0, 0}, in display pixels; empty for another
// area or paper.
DBLRECT EnvelopeAreaRect(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation);
// Where a panel (region 2 or 3) lies in the whole sheet's form layout, in
// display pixels at zoom 1; empty for another region or paper.
DBLRECT PanelRectOnSheet(PAPERSIZETYPE paper, REGIONTYPE panel, ORIENTATION orientation,
                         PERFORATION perforation);

// A length in display pixels as the unit shows it: "%.1f" millimetres or
// "%.2f" inches, a value that rounds to 0 never shown as "-0".
void FormatLength(BOOL millimetres, std::u16string& text, double length);

// The point turned about the centre by 90, 180 or 270 degrees (any other
// angle: not turned), each coordinate truncated toward zero.
POINT RotatePoint(int x, int y, double centreX, double centreY, int angle);

// TRUE for null, empty, or only the digits 0 to 9.
BOOL IsAllDigits(const WCHAR* text);

// The non-empty pieces of text between occurrences of a one-character
// delimiter; any other delimiter leaves the text whole (no piece when empty).
void SplitString(const std::u16string& delimiter, std::vector<std::u16string>& pieces,
                 const WCHAR* text);
