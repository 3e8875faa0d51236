// PDF files that ask too much of the drawing, written byte by byte.
#pragma once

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

}  // namespace pdfviewertest
