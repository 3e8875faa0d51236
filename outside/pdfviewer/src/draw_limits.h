// What a page may ask of the drawing: its size, the size of every picture it
// shows (on the page, inline, in the forms it places, in patterns, in the
// glyphs of type-3 fonts and in the looks of its annotations), the cell of
// every tiling pattern, and the memory its drawing takes as a whole.
// Checked before a page is drawn, on the screen and for print alike, so
// that a file cannot make the reader ask for more memory than a page may
// take.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "turn.h"

class QPDF;

namespace pdfviewer {

struct DrawLimits {
    // The largest page side the PDF format allows, in points.
    static constexpr double kMaxPageSide = 14400;
    // The largest picture side a drawing surface holds, in pixels.
    static constexpr long long kMaxPictureSide = 32767;
    // The most one picture may take when drawn, at 4 bytes a pixel.
    static constexpr long long kMaxPictureBytes = 524288000;
    // The most the drawing of one page may take (512 MB), estimated from
    // its content: each operation, each painting operation more, each
    // character of text shown, and every picture's pixels.
    static constexpr long long kPageBudgetBytes = 536870912;
    static constexpr double kOperationBytes = 64;
    static constexpr double kPaintBytes = 2048;
    static constexpr double kGlyphBytes = 32;
    // The most decoded content one content stream may hold.
    static constexpr std::size_t kMaxContentBytes = 67108864;
    // How deep forms, patterns and glyphs may nest.
    static constexpr int kMaxNesting = 64;
};

// Raises a Failure when the page's size is not within the limits.
void CheckPageSize(int number, PageBox box);
// Raises a Failure when a picture of page `number` (or what is drawn as one,
// such as a pattern's cell) is too large to draw.
void CheckPictureSize(int number, double width, double height, const char* what = "a picture");
// Raises the Failure of a page whose drawing would pass the budget.
[[noreturn]] void RaiseOverBudget(int number);

// The pictures of a file's pages, read from the file's structure on their
// own, apart from the reader that draws them.
class PagePictures {
public:
    // The file is opened here and its structure read when a page is first
    // checked, not at open. A file whose structure cannot be read this way
    // leaves its pages unchecked: the reader that draws them is the judge of
    // such files.
    PagePictures(const std::string& path, std::optional<std::string> password);
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    // Raises a Failure when page `number` (from 1), drawn at
    // `pixelsPerPoint`, goes beyond the limits. Each page's content is
    // read once.
    void CheckPage(int number, double pixelsPerPoint);

private:
    struct Pages;
    void ReadPages();

    std::string m_path;
    std::optional<std::string> m_password;
    std::FILE* m_file = nullptr;  // until the structure is read
    bool m_read = false;
    std::unique_ptr<Pages> m_pages;
};

}  // namespace pdfviewer
