// The marks that let a printed PDF store a picture once. When poppler draws
// a page for print it marks each picture's surface with an id made from
// the picture's object number alone, and a PDF surface stores the first
// picture under an id for the whole output: pages of two files, or two
// sheets' own drawings, would show one picture. A program that prints
// pages of files links this part, which adds the picture's content to
// every such id, so that a picture repeated within a file is still stored
// once and two different pictures never share one.
#pragma once

namespace pdfviewer {

// Whether the marks of this process are made as above.
bool PictureMarksInForce();

}  // namespace pdfviewer
