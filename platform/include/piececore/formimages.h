// Form images: cut-outs of PDF pages pasted onto regions of the envelope
// sheet, kept in the current document's form-image list. A region argument
// is stored as REGIONTYPE_FRONT, _BACK or _WHOLE_SHEET and as
// REGIONTYPE_OTHER for every other value; a pasting type as 1 or 2, else 0.
// Points and rectangles are PIXEL96, stored and returned unchanged. Getters
// write their out argument only on success. With no current document every
// function fails without recording an error of its own.
#pragma once

#include "piececore/export.h"
#include "vqdlib/types.h"
#include "win32/base.h"

extern "C" {
// A package failure, the form-image list included, is recorded as (7, result).
PIECECORE_API bool AddImage(REGIONTYPE region);
PIECECORE_API bool DeleteImage(int index);
PIECECORE_API bool DeleteImage_2(REGIONTYPE region);
PIECECORE_API bool DeleteAllImage();
// Removes the PDF source of the region's image (its reference 0) from the
// package and the reference from the image. True when the region has no
// image; false without an error when the reference shows no source.
PIECECORE_API bool DeleteFormImagePDF(REGIONTYPE region);
// id 0 and true when the region has no image; false without an error when
// the id cannot be read.
PIECECORE_API bool GetFormImageId(REGIONTYPE region, UINT& id);
// True when the region has an image.
PIECECORE_API bool IsExistImage(REGIONTYPE region);

// The functions below record no error when the form-image list cannot be had.
// The count of images: 0 when the list or its count fails, -1 without a
// current document.
PIECECORE_API int GetFormImageCount();
// The region's image's references. count -1 and false when the list fails;
// -1 and true when the region has no image; 0 and true when the references
// cannot be counted. Records no error.
PIECECORE_API bool GetFormImageReferenceCount(REGIONTYPE region, int& count);
// Index from 0. SetTargetRegion records no error when there is no image at
// index.
PIECECORE_API bool SetTargetRegion(REGIONTYPE region, int index);
PIECECORE_API bool GetTargetRegion(REGIONTYPE& region, int index);
// The region's image's attributes; a failing look-up or call is (7, result),
// except a failing read of the paste rectangle, which records nothing.
PIECECORE_API bool SetCutRect(REGIONTYPE region, DBLRECT rect);
PIECECORE_API bool GetCutRect(REGIONTYPE region, DBLRECT& rect);
PIECECORE_API bool SetPastingType(REGIONTYPE region, PASTINGTYPE type);
PIECECORE_API bool GetPastingType(REGIONTYPE region, PASTINGTYPE& type);
PIECECORE_API bool SetOffset(REGIONTYPE region, POINT_2D offset);
PIECECORE_API bool GetOffset(REGIONTYPE region, POINT_2D& offset);
PIECECORE_API bool SetPasteRect(REGIONTYPE region, DBLRECT rect);
PIECECORE_API bool GetPasteRect(REGIONTYPE region, DBLRECT& rect);
}
