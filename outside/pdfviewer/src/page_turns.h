// The turn that a PDF file sets for each of its pages (its /Rotate entry),
// read with poppler's cpp front-end, since the glib front-end does not
// tell it.
#pragma once

#include <memory>
#include <string>

namespace poppler {
class document;
}

namespace pdfviewer {

class PageTurns {
public:
    ~PageTurns();
    PageTurns(const PageTurns&) = delete;
    PageTurns& operator=(const PageTurns&) = delete;

    // From the bytes of a file (which must outlive the object) or from a
    // file. Null when the front-end cannot read the document.
    static std::unique_ptr<PageTurns> FromData(const char* data, int size,
                                               const std::string& password);
    static std::unique_ptr<PageTurns> FromFile(const std::string& path,
                                               const std::string& password);

    // 0, 90, 180 or 270 for the page of a 0-based index.
    int TurnOf(int index) const;

private:
    struct Document;
    explicit PageTurns(std::unique_ptr<Document> document);
    static std::unique_ptr<PageTurns> Adopt(poppler::document* loaded);
    std::unique_ptr<Document> m_document;
};

}  // namespace pdfviewer
