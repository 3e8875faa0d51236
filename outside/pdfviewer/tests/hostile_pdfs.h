// PDF files that ask too much of the drawing, written byte by byte.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pdfviewertest {

// Where a hostile picture sits.
enum class PictureAt { Page, Form, Annotation, SoftMask };

// One 612 x 792 point page covered by a grey picture that claims
// width x height pixels and holds 4 bytes.
void WritePictureClaiming(const std::filesystem::path& path, long long width, long long height,
                          PictureAt at);

// One empty page of width x height points.
void WritePageOf(const std::filesystem::path& path, double width, double height);

// One page that fills a small square `times` times through a form that
// fills it `perForm` times: times x perForm drawing operations from a file
// of a few kilobytes.
void WriteOperatorFlood(const std::filesystem::path& path, long long times, long long perForm);

// One page that shows one picture of side x side pixels `times` times.
void WriteRepeatedPicture(const std::filesystem::path& path, long long side, long long times);

// One page whose content, compressed to a small stream, fills a small square
// again and again for `decodedBytes` bytes.
void WriteContentBomb(const std::filesystem::path& path, std::size_t decodedBytes);

// Pictures that the page's resources do not name.
enum class HiddenPicture {
    Inline,       // in the page's content (BI ... ID ... EI)
    TilingCell,   // an image in the cell of a tiling pattern
    Type3Glyph,   // an image in a glyph of a type-3 font
    Type3Inline,  // an inline image in a glyph of a type-3 font
};
void WriteHiddenPicture(const std::filesystem::path& path, long long width, long long height,
                        HiddenPicture at);

// One page filled with a tiling pattern whose cell is side x side points.
void WriteTilingCell(const std::filesystem::path& path, double side);

// Pages aimed at a check that reads the content apart from the drawing.
enum class Trap {
    SelfMask,     // a picture whose /SMask is the picture itself
    SelfStencil,  // a picture whose /Mask is the picture itself
    AfterInline,  // content after an inline image's first EI, before a later one
    MaskGroups,   // a soft mask set by a graphics state, its group a large picture
    Type3AfterQ,  // a type-3 font set inside q ... Q, text shown after Q
    Type3InForm,  // a form that shows text in the type-3 font of the page
    HugeMesh,     // a shading of many triangles, painted again and again
};
// `picture` is the side in pixels of the picture the page hides (where it
// hides one); `times` how often the page draws what it hides.
void WriteTrap(const std::filesystem::path& path, Trap trap, long long picture, int times);

}  // namespace pdfviewertest
