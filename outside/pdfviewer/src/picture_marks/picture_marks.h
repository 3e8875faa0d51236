// The marks that let a printed PDF store a picture once. When poppler draws
// a page for print it marks each picture's surface with an id made from
// the picture's object number alone, and a PDF surface stores the first
// picture under an id for the whole output: pages of two files, or two
// sheets' own drawings, would show one picture. A program that prints
// pages of files links this part, which adds the picture's content to
// every such id, so that a picture repeated within a file is still stored
// once and two different pictures never share one. While a thread draws
// the pages of a known file, the file names its pictures instead of their
// pixels, which are then not read.
#pragma once

#include <cstdint>

namespace pdfviewer {

// Whether the marks of this process are made as above.
bool PictureMarksInForce();

// While one is held, the pictures this thread draws are pictures of the
// file `file` (an id no other file of the process has, above 0): their
// marks are the file and their object number. The one held before comes
// back when it goes.
class DrawnFile {
public:
    explicit DrawnFile(std::uint64_t file);
    ~DrawnFile();
    DrawnFile(const DrawnFile&) = delete;
    DrawnFile& operator=(const DrawnFile&) = delete;

private:
    std::uint64_t m_before;
};

}  // namespace pdfviewer
