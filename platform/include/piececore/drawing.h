// Drawing one page image into a device context the caller prepared: the PDF
// content alone, without background or marks. zoom scales the drawing (1.0 =
// natural size at the device context's resolution); page is the page number
// within the mail (from 1), mail the mail index (from 0), rotation the view's
// turn of the page in degrees (0, 90, 180 or 270). rect is not read. Each
// function gives false on failure with the error pair of the failing step;
// whatever was drawn before a failure stays in dc.
#pragma once

#include "piececore/export.h"
#include "piececore/package.h"
#include "vqdlib/types.h"
#include "win32/base.h"

extern "C" {
// An enclosure page fitted into the enclosure paper size (its sides swapped
// for rotation 90 and 270). handle goes to GetPageSize, which refuses null.
PIECECORE_API bool DrawEnclosure(PackageHandle handle, HDC dc, double zoom, int page, RECT* rect,
                                 int mail, int rotation);
// An envelope page fitted into the envelope paper size, turned by the
// rotation, the document pattern and the perforation; plainTurn turns it by
// 90 degrees whatever they are.
PIECECORE_API bool DrawEnvelop(PackageHandle handle, HDC dc, double zoom, int page, RECT* rect,
                               int mail, bool plainTurn, int rotation);
// Page 1 of the region's form image fitted into width x height device pixels
// of dc. handle and page are not read.
PIECECORE_API bool DrawFormImage(PackageHandle handle, HDC dc, double zoom, int page, RECT* rect,
                                 double width, double height, REGIONTYPE region);
// The pasted piece of region's form image at its place in the form layout
// of viewRegion (4: the whole sheet; else the panel area). paperSize,
// perforation, cutRect, offset, pasteRect and pastingType are the fields of
// the region's FORMLAYOUTATTRIBUTE. handle, page, pastingType and the left
// and top of pasteRect are not read. False without an error for a region
// other than 2, 3 and 4.
PIECECORE_API bool DrawFormLayout(PackageHandle handle, HDC dc, double zoom, int page,
                                  PAPERSIZETYPE paperSize, ORIENTATION orientation,
                                  REGIONTYPE viewRegion, REGIONTYPE region, PERFORATION perforation,
                                  DBLRECT cutRect, POINT_2D offset, DBLRECT pasteRect,
                                  PASTINGTYPE pastingType, RECT* rect);
// A watch of the calling thread's drawings: while set, a drawing that waits
// for its page renderer asks cancelled(context) every few hundredths of a
// second, and once it answers true the renderer's work ends at once and the
// drawing fails with (ERRCAT_PDFVIEWER, 14). A null cancelled ends the watch.
PIECECORE_API void WatchDrawingCancel(bool (*cancelled)(void*), void* context);
// Drawing one mail page for printing, into a device context the print path
// prepared, with the paper box and the turn the print path chose: page (from
// 1) of mail (from 0) fitted and centred into a box of paper's width x height
// (PIXEL96; the paper code is not read) at the top-left of dc, scaled by zoom.
// A page whose orientation differs from the box's is turned by 90 degrees when
// envelopeTurn, else 270, and then by a further 180 degrees when envelopeTurn
// and perforation is 0; halfTurn turns it by 180 degrees instead.
PIECECORE_API bool DrawLetter(HDC dc, double zoom, int page, PAPERSIZE paper, int mail,
                              bool halfTurn, bool envelopeTurn, int perforation);
}
