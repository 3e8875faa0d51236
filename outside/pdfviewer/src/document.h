// An opened PDF file: its poppler document, read from the file as needed,
// its pages kept prepared (the most recently used ones, up to a count), the
// characters of the area whose text was read last, and the turn of each
// page.
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "glib_ptr.h"
#include "page_ops.h"
#include "page_turns.h"
#include "turn.h"

namespace pdfviewer {

struct LoadSettings {
    int pagesKept = 10;
};

class OpenedDocument {
public:
    // Raises a Failure when the file cannot be opened as a PDF document.
    static std::unique_ptr<OpenedDocument> Open(const std::string& path,
                                                const std::optional<std::string>& password,
                                                const LoadSettings& settings);

    int PageCount() const { return m_pageCount; }
    bool MayPrint() const;

    // Pages are numbered from 1; a number out of range raises a Failure.
    PopplerPage* Page(int number);
    // The page's size in points as the file shows it (with the file's turn).
    PageBox ShownBox(int number);
    // The characters of an area of the page, read from poppler once while
    // they stay the ones read last.
    const PageCharacters& Characters(int number, const PopplerRectangle& area);
    // The page's turn: the file's own until set.
    int Turn(int number);
    void SetTurn(int number, int turn);
    // How far the current turn goes beyond the file's own.
    int ExtraTurn(int number);

private:
    OpenedDocument() = default;
    int Index(int number) const;

    GPtr<PopplerDocument> m_document;
    int m_pageCount = 0;
    std::optional<PageTurns> m_fileTurn;  // as the file sets it
    std::vector<int> m_turn;              // -1 while the file's own applies
    std::size_t m_pagesKept = 1;
    std::list<std::pair<int, GPtr<PopplerPage>>> m_pages;  // most recently used first
    int m_charactersIndex = -1;                            // the page and area of m_characters
    PopplerRectangle m_charactersArea{};
    PageCharacters m_characters;
};

}  // namespace pdfviewer
