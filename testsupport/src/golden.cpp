/*
 * Checks a rendered picture against a golden PNG with cairo. ImageOf copies the picture's pixels
 * into an RGB24 surface with the top byte cleared. CompareWithGolden then either stores that
 * surface as the new golden, when TOLVANE_UPDATE_GOLDEN is set, or loads the golden and compares
 * the two pixel by pixel. It returns an empty string on a match. Otherwise it returns a message
 * naming the golden and the files kept under the test temporary folder: the picture itself and,
 * when too many pixels differ, an image marking them.
 */
#include "testsupport/golden.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace testsupport {

namespace {

// A pixel differs when a channel differs by more than this; the picture
// differs when more than this share of its pixels do.
constexpr int kChannelTolerance = 24;
// For a 200 x 100 picture, 0.005 of 20000 pixels lets up to 100 pixels differ.
constexpr double kPixelTolerance = 0.005;

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// An RGB image of the picture (or of pixels of the same size).
SurfacePtr ImageOf(const std::uint32_t* pixels, int width, int height, int stride) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // Cairo's rule for touching an image surface's bytes directly: flush before, mark_dirty after.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The surface's row length in bytes may exceed width * 4, while the picture's stride counts
    // pixels.
    const int rowBytes = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * rowBytes);
        for (int x = 0; x < width; ++x)
            row[x] = pixels[static_cast<std::ptrdiff_t>(y) * stride + x] & 0xFFFFFF;
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

std::uint32_t PixelAt(cairo_surface_t* image, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int rowBytes = cairo_image_surface_get_stride(image);
    return reinterpret_cast<const std::uint32_t*>(data +
                                                  static_cast<std::ptrdiff_t>(y) * rowBytes)[x] &
           0xFFFFFF;
}

// One channel past the tolerance is enough: 0x102030 against 0x102050 differs, as blue moves by
// 0x20 = 32 > 24.
bool Differ(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > kChannelTolerance) return true;
    }
    return false;
}

// Differing pixels red, the others a faded copy of the picture.
std::uint32_t DiffPixel(std::uint32_t actual, bool differs) {
    if (differs) return 0xFF0000;
    std::uint32_t faded = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = (actual >> shift) & 0xFF;
        // Maps each channel into 192..255: 0 becomes 192, 200 becomes 242.
        faded |= (192 + c / 4) << shift;
    }
    return faded;
}

std::filesystem::path KeptPath(const std::filesystem::path& golden, const char* suffix) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "golden";
    std::filesystem::create_directories(folder);
    // A golden named button.png keeps its picture as button-actual.png and its differences as
    // button-diff.png, in the golden folder under the test temporary folder.
    return folder / (golden.stem().string() + suffix);
}

}  // namespace

std::string CompareWithGolden(const Picture& picture, const std::filesystem::path& golden) {
    const SurfacePtr actual =
        ImageOf(picture.pixels, picture.width, picture.height, picture.stride);
    if (std::getenv("TOLVANE_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(golden.parent_path());
        if (cairo_surface_write_to_png(actual.get(), golden.c_str()) != CAIRO_STATUS_SUCCESS)
            return "could not write " + golden.string();
        return {};
    }
    // A missing or unreadable golden yields a surface in an error state rather than null, checked
    // below; the picture is saved first so that even then it is there to inspect.
    const SurfacePtr expected(cairo_image_surface_create_from_png(golden.c_str()));
    const std::filesystem::path kept = KeptPath(golden, "-actual.png");
    cairo_surface_write_to_png(actual.get(), kept.c_str());
    if (cairo_surface_status(expected.get()) != CAIRO_STATUS_SUCCESS)
        return "no golden image " + golden.string() + "; the picture is " + kept.string();
    const int width = cairo_image_surface_get_width(expected.get());
    const int height = cairo_image_surface_get_height(expected.get());
    if (width != picture.width || height != picture.height) {
        return "the golden image " + golden.string() + " is " + std::to_string(width) + " x " +
               std::to_string(height) + "; the picture " + kept.string() + " is " +
               std::to_string(picture.width) + " x " + std::to_string(picture.height);
    }
    std::vector<std::uint32_t> diff(static_cast<std::size_t>(width) * height);
    std::size_t differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = PixelAt(actual.get(), x, y);
            const bool differs = Differ(a, PixelAt(expected.get(), x, y));
            differing += differs ? 1 : 0;
            diff[static_cast<std::size_t>(y) * width + x] = DiffPixel(a, differs);
        }
    }
    // On a pass the kept picture is removed, so files are left only for failures.
    if (static_cast<double>(differing) <= kPixelTolerance * static_cast<double>(diff.size())) {
        std::filesystem::remove(kept);
        return {};
    }
    const std::filesystem::path diffPath = KeptPath(golden, "-diff.png");
    const SurfacePtr diffImage = ImageOf(diff.data(), width, height, width);
    cairo_surface_write_to_png(diffImage.get(), diffPath.c_str());
    return std::to_string(differing) + " of " + std::to_string(diff.size()) +
           " pixels differ from " + golden.string() + "; the picture is " + kept.string() +
           ", the differences " + diffPath.string();
}

}  // namespace testsupport
