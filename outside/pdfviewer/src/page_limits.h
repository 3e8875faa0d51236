// What drawing a page may take. A page is drawn in a renderer process of
// its own (on the screen) or first tried there (for print), so that a page
// beyond these costs that page, never the process that asked for it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "turn.h"

namespace pdfviewer {

// The largest page side the PDF format allows, in points.
constexpr double kMaxPageSide = 14400;
// The largest picture of a page drawn for the screen: pixels a side and
// bytes at 4 bytes a pixel.
constexpr long long kMaxPictureSide = 32767;
constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{500} << 20;

// What one page's drawing may take (resident) beyond what the renderer
// holds before it (the open files, the buffer of pixels): on the screen,
// and as for print, where the page is then drawn again by this process onto
// the printer's surface and may take as much here. Printed scans took: an
// A4 colour scan at 600 dpi about 270 MB, a grey one at 1200 dpi about 360
// MB, eight colour scans at 300 dpi on one page about 300 MB.
constexpr std::uint64_t kScreenBudgetBytes = std::uint64_t{512} << 20;
constexpr std::uint64_t kPrintBudgetBytes = std::uint64_t{512} << 20;
// What a printed sheet that carries this process's own drawing may take
// beyond that (its pictures, a page drawn as a bitmap of the whole sheet
// among them, are unpacked and held by the printed surface).
constexpr std::uint64_t kDrawingBudgetBytes = std::uint64_t{768} << 20;
// The most a renderer process may take as a whole.
constexpr std::uint64_t kRendererMemoryBytes = std::uint64_t{2048} << 20;

// The most text an area's reading gives, in bytes of UTF-16.
constexpr std::uint64_t kMaxAreaTextBytes = std::uint64_t{4} << 20;

// How long one page may take to draw, on the screen and as for print (and
// an area's text to read, as the screen's drawing).
constexpr std::chrono::seconds kScreenTime{20};
constexpr std::chrono::seconds kPrintTime{60};
// How long opening a file in the renderer may take, and letting it go.
constexpr std::chrono::seconds kOpenTime{30};
constexpr std::chrono::seconds kForgetTime{5};

// Renderer processes at most (the screen's drawing thread and a print).
constexpr std::size_t kRenderers = 2;
// Renderer processes of print jobs at most (each job holds one while it
// runs; a job beyond waits for one to end).
constexpr std::size_t kPrintRenderers = 4;
// Files a renderer keeps open at once.
constexpr std::size_t kRendererDocuments = 8;
// The renderer's program, beside the library.
constexpr char kRendererProgram[] = "pdfviewer-renderer";

// Raises a Failure when the page's size (as poppler reads it) is not within
// the limits.
void CheckPageSize(int number, PageBox box);

}  // namespace pdfviewer
