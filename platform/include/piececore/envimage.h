// The envelope image: one page showing the envelope sheet with the pasted
// pieces of its form images, printed to the PDF driver's printer, which
// writes it as "tmpEnvImage.pdf" into the folder the first piece names.
// Lengths are PIXEL96.
#pragma once

#include <cstddef>
#include <vector>

#include "piececore/callbacks.h"
#include "piececore/export.h"
#include "vqdlib/types.h"
#include "win32/base.h"

// One piece of the envelope image. The records are read in place from the
// caller's vector. Layout: the fields up to saveFolder keep their binding
// byte offsets (asserted below); from the pointer on, the fields keep their
// order but not their 32-bit offsets.
struct COMPOSEENVIMAGEATTRIBUTE {
    ORIENTATION orientation;  // of the sheet; the first record's sets the page's
    REGIONTYPE region;        // 5: no piece, the record is skipped
    DBLRECT cutRect;          // the part of page 1 of the region's form image pasted
    PASTINGTYPE pastingType;  // carried with the piece, not read
    POINT_2D offset;          // shift of the piece from its region's centre
    // The folder the PDF driver writes into; read from the first record only.
    // The caller's, alive until PrintEnvImage returns.
    const WCHAR* saveFolder;
    PERFORATION perforation;  // the envelope's perforation
    DBLRECT pasteRect;        // width and height: the pasted size (left and top unused)
    PAPERSIZETYPE paperSize;  // the envelope paper; the first record's sets the page's
};
static_assert(offsetof(COMPOSEENVIMAGEATTRIBUTE, region) == 4 &&
              offsetof(COMPOSEENVIMAGEATTRIBUTE, cutRect) == 8 &&
              offsetof(COMPOSEENVIMAGEATTRIBUTE, pastingType) == 40 &&
              offsetof(COMPOSEENVIMAGEATTRIBUTE, offset) == 48 &&
              offsetof(COMPOSEENVIMAGEATTRIBUTE, saveFolder) == 64);

extern "C" {
// Prints the envelope image through printerName, a printer of the PDF
// driver: the first record gives the page's paper, orientation and the save
// folder; each record whose region is not 5 is pasted by ComposeEnvImage.
// printerName is a run-time heap string that this function frees, on every
// outcome. progress is never called and the print-cancel flag is neither
// read nor set. False with the error pair: (1, 4) for an empty or missing
// list, the print-setting library's pair when the printer cannot be opened,
// (9, 7) without a DEVMODE, (1, 6) when the print job fails, and the pair of
// a piece that cannot be pasted.
PIECECORE_API bool PrintEnvImage(PrintProgressCallback progress, WCHAR* printerName,
                                 const std::vector<COMPOSEENVIMAGEATTRIBUTE>* items);
// Pastes the piece of one record onto the envelope sheet in dc: cutRect of
// page 1 of the region's form image, rendered at dc's resolution, stretched
// to the pasted size and centred in the region's place on the sheet, moved
// by offset. A portrait sheet's back panel piece is turned by 180 degrees
// (its offset subtracted); a landscape sheet with perforation 1 swaps the
// panels. 1 when pasted; 0 on failure (no error for a region other than 2,
// 3 and 4; else the pair of the form image's look-up or of the viewer).
PIECECORE_API int ComposeEnvImage(HDC dc, PAPERSIZETYPE paperSize, ORIENTATION orientation,
                                  REGIONTYPE region, DBLRECT cutRect, DBLRECT pasteRect,
                                  PASTINGTYPE pastingType, POINT_2D offset,
                                  PERFORATION perforation);
}
