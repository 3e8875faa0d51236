// The current document's form-image list and its images by region, as the
// form-image exports reach them.
#pragma once

#include "vqdlib/vqdlib.h"

namespace piececore {

enum class FormImageListState { NoDocument, Failed, Found };

struct FormImageList {
    FormImageListState state;
    IGraphicsHostPtr list;  // set when Found
};

// Makes the package context first. NoDocument leaves the error pair as the
// document look-up left it; Failed records (7, result) when recordFailure.
FormImageList TakeFormImageList(bool recordFailure);

// A region as the package stores it: front, back or whole sheet, else other.
REGIONTYPE StoredRegion(REGIONTYPE region);
// A pasting type as the package stores it: 1 or 2, else none.
PASTINGTYPE StoredPastingType(PASTINGTYPE type);

// The first image of the region as stored; the package library's result.
HRESULT FindRegionImage(IGraphicsHost& list, REGIONTYPE region, IFormImagePtr& image);

}  // namespace piececore
