// The turn that a PDF file sets for each of its pages (its /Rotate entry).
// poppler's glib front-end does not tell it, so the turns are read with the
// cpp front-end, each page's when it is first asked for; that reading keeps
// nothing but the turns.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace poppler {
class document;
}

namespace pdfviewer {

class PageTurns {
public:
    // None when the front-end cannot read the document at path.
    static std::optional<PageTurns> Open(const std::string& path, const std::string& password,
                                         int pageCount);
    PageTurns(PageTurns&&) noexcept;
    PageTurns& operator=(PageTurns&&) noexcept;
    ~PageTurns();

    // 0, 90, 180 or 270 for the page at index (from 0; 0 for a page the
    // file does not have).
    int Of(int index);

private:
    PageTurns(std::unique_ptr<poppler::document> document, int pageCount);

    std::unique_ptr<poppler::document> m_document;
    std::vector<signed char> m_turns;  // in quarter turns, -1 until read
};

}  // namespace pdfviewer
