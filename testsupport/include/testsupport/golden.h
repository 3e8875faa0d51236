// Golden images: a picture compared with a PNG kept in the source tree,
// within a small tolerance (antialiasing may differ by a few levels at a few
// pixels). With TOLVANE_UPDATE_GOLDEN set in the environment the picture is
// written as the golden image instead, to be looked at before it is
// committed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// 32-bit pixels 0x..RRGGBB (the top byte is not read), rows top-down.
struct Picture {
    const std::uint32_t* pixels;
    int width;
    int height;
    int stride;  // pixels from one row to the next
};

// Empty when the picture matches the golden image. Otherwise what differs,
// with the paths of the picture and of a diff image (differing pixels red
// over a faded copy) kept in the test's temporary folder.
std::string CompareWithGolden(const Picture& picture, const std::filesystem::path& golden);

}  // namespace testsupport
