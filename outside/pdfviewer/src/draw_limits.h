// What a page may ask of the drawing: its size, and the size of every
// picture it shows (on the page, in the forms it places and in the looks of
// its annotations). Checked before a page is drawn, on the screen and for
// print alike, so that a file cannot make the reader ask for more memory
// than a picture can take.
#pragma once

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
};

// Raises a Failure when the page's size is not within the limits.
void CheckPageSize(int number, PageBox box);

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

    // Raises a Failure when page `number` (from 1) shows a picture beyond
    // the limits. Each page is looked at once.
    void CheckPage(int number);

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
