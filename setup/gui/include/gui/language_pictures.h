// The pictures of the four installation languages: each shows the
// language's name, 274 x 19 pixels, black on white or, highlighted, white
// on the selection colour.
#pragma once

#include <wx/bitmap.h>

namespace setup::gui {

inline constexpr int kPictureWidth = 274;
inline constexpr int kPictureHeight = 19;

// row: 0 to 3 (Japanese, English, French, Spanish).
wxBitmap LanguagePicture(int row, bool highlighted);

}  // namespace setup::gui
