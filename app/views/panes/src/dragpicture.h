// The navigation list's drag image from the page-image cache's thumbnail.
#pragma once

#include <wx/bitmap.h>

#include "gdi/types.h"

namespace views {

// The picture of a thumbnail bitmap (100 x 148) of the drawing layer, its
// black transparent; the bitmap is deleted. Invalid for a null bitmap.
wxBitmap ThumbnailBitmap(HBITMAP bitmap);

}  // namespace views
