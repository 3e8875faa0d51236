// The turn that a PDF file sets for each of its pages (its /Rotate entry).
// poppler's glib front-end does not tell it, so the turns are read with the
// cpp front-end once, when the document opens; that reading keeps nothing
// but the turns.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pdfviewer {

// 0, 90, 180 or 270 for each of the first pageCount pages of the file at
// path (0 for a page the file does not have); none when the front-end
// cannot read the document.
std::optional<std::vector<int>> ReadPageTurns(const std::string& path, const std::string& password,
                                              int pageCount);

}  // namespace pdfviewer
