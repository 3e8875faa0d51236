// The pictures of the ribbon buttons that no stock picture shows: the
// envelope's areas, the mails' envelope images, the form image and the
// view's tools, drawn at 32 pixels.
#pragma once

#include <wx/bitmap.h>

namespace shell {

// The button's picture, side pixels square; an invalid bitmap for a button
// without one.
wxBitmap RibbonPicture(int commandId, int side);
// The side of the pictures of the resource's buttons.
inline constexpr int kRibbonPictureSide = 24;

}  // namespace shell
