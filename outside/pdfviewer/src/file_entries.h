// What a PDF file sets for itself and its pages, read with poppler's cpp
// front-end (its glib front-end does not tell a page's turn): the page
// count, whether printing is allowed, and the turn of each page (its
// /Rotate entry), each page's when it is first asked for. This process
// reads the file with it alone unless a page is drawn here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace poppler {
class document;
}

namespace pdfviewer {

class FileEntries {
public:
    // None when the front-end cannot read the document at path (or it is
    // locked by its password).
    static std::optional<FileEntries> Open(const std::string& path, const std::string& password);
    FileEntries(FileEntries&&) noexcept;
    FileEntries& operator=(FileEntries&&) noexcept;
    ~FileEntries();

    int PageCount() const { return static_cast<int>(m_turns.size()); }
    bool MayPrint() const;
    // 0, 90, 180 or 270 for the page at index (from 0; 0 for a page the
    // file does not have).
    int TurnOf(int index);

private:
    explicit FileEntries(std::unique_ptr<poppler::document> document);

    std::unique_ptr<poppler::document> m_document;
    std::vector<signed char> m_turns;  // in quarter turns, -1 until read
};

}  // namespace pdfviewer
