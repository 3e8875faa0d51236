// PDF files of one picture, for the print tests: two such files mark their
// pictures alike (the same object number), as files of one maker do.
#pragma once

#include <filesystem>

namespace testsupport {

enum class PictureColour { Red, Blue };
enum class PictureCoding { Jpeg, Flate };

// One 200 x 200 point page whose picture, object 5 of the file, covers
// (10, 10)-(190, 190) in red or blue: 8 x 8 pixels in baseline JPEG or
// compressed (FlateDecode). False when it cannot be written.
bool WriteColourPicture(const std::filesystem::path& path, PictureColour colour,
                        PictureCoding coding);

}  // namespace testsupport
