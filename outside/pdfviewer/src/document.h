// An opened PDF file: what it sets for itself and its pages (its page count,
// its permission to print, each page's turn), the text of the area read
// last, and, once a page is read here, its poppler document, read from the
// file as needed, with its pages kept prepared (the most recently used
// ones, up to a count). The renderers draw the pages and read their sizes
// and texts: a file printed or shown through them is read here only for
// its entries.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_entries.h"
#include "glib_ptr.h"
#include "page_ops.h"
#include "renderer/protocol.h"
#include "turn.h"
#include "win32/unique_fd.h"

namespace pdfviewer {

struct LoadSettings {
    int pagesKept = 10;
};

// A file opened for reading, never waiting in open(2) (as for a FIFO); a
// Failure when it is not a regular file with something in it.
win32::UniqueFd OpenPdfFile(const std::string& path);

// How a file is read: through its path, or, in a renderer, from memory (a
// file cut short while it is mapped ends the process that reads it).
enum class Reading { ThroughPath, FromMemory };

// poppler's document of an opened file; a Failure, naming the file as
// `name`, when it cannot be read as one.
GPtr<PopplerDocument> ReadDocument(const win32::UniqueFd& file, const std::string& name,
                                   const std::optional<std::string>& password,
                                   Reading reading = Reading::ThroughPath);

// Whether a page was tried as for print at a resolution: the failure that
// came of it, or none.
struct PrintTrial {
    bool failed = false;
    std::uint16_t code = 0;
    std::string message;
};

// A page the screen's drawing refused for its time or its memory: the
// failure, and the pixels of the whole page it was refused at (0: at any
// size).
struct ScreenRefusal {
    std::uint16_t code = 0;
    std::string message;
    double pixels = 0;
};

class OpenedDocument {
public:
    ~OpenedDocument();
    OpenedDocument(const OpenedDocument&) = delete;
    OpenedDocument& operator=(const OpenedDocument&) = delete;

    // Raises a Failure when the file cannot be opened as a PDF document.
    static std::unique_ptr<OpenedDocument> Open(const std::string& path,
                                                const std::optional<std::string>& password,
                                                const LoadSettings& settings);

    int PageCount() const { return m_pageCount; }
    // The file as it was opened, whatever names it now, its password, and
    // the number under which the renderers know it.
    const win32::UniqueFd& File() const { return m_file; }
    const std::optional<std::string>& Password() const { return m_password; }
    std::uint64_t Id() const { return m_id; }
    // The pages tried as for print, by page and pixels a thousand points.
    std::map<std::pair<int, long long>, PrintTrial>& PrintTrials() { return m_printTrials; }
    bool MayPrint() const;
    // The refusal of the page drawn on the screen with `pixels` for the
    // whole page, when it was refused before at that size or a smaller one;
    // null otherwise.
    const ScreenRefusal* RefusedOnScreen(int number, double pixels) const;
    // Keeps the refusal; the smallest size refused stays.
    void RefuseOnScreen(int number, ScreenRefusal refusal);

    // Pages are numbered from 1; a number out of range raises a Failure.
    // The page read here, for print (the file is read here for it the
    // first time a page is asked for).
    PopplerPage* Page(int number);
    // The page's size in points as the file shows it (with the file's turn),
    // as a renderer read it: the sizes of a run of pages come at once.
    PageBox ShownBox(int number);
    // The same as this process reads the page, for print, which draws it
    // here or sends it to a print job's renderer.
    PageBox PrintedBox(int number);
    // Keeps the sizes a renderer read of pages from `first` on.
    void KeepShownBoxes(int first, const renderer::PageSize* sizes, std::size_t count);
    // The size as ShownBox gives it when a renderer has read it already;
    // none otherwise (nothing is read).
    std::optional<PageBox> KnownShownBox(int number) const;
    // The texts of an area as read last (the page asked for and the pages
    // read ahead with it), kept so that asking for the length and then for
    // the text reads it once, and a page read ahead is not read again: null
    // when the page or the area differs.
    const std::u16string* KeptText(int number, const PopplerRectangle& area) const;
    void KeepTexts(const PopplerRectangle& area, std::vector<std::pair<int, std::u16string>> texts);
    // How many pages on from the page whose area's text was asked for last
    // this one lies, when the area is the same and that is at most
    // kMaxTextStep; 0 otherwise. Remembers this page and area as asked last.
    static constexpr int kMaxTextStep = 16;
    int TextStep(int number, const PopplerRectangle& area);
    // The page's turn: the file's own until set.
    int Turn(int number);
    void SetTurn(int number, int turn);
    // How far the current turn goes beyond the file's own.
    int ExtraTurn(int number);

private:
    OpenedDocument() = default;
    int Index(int number) const;

    win32::UniqueFd m_file;
    std::string m_path;  // as the file was opened, for the failures of reading it
    std::optional<std::string> m_password;
    std::uint64_t m_id = 0;
    std::map<std::pair<int, long long>, PrintTrial> m_printTrials;
    std::map<int, ScreenRefusal> m_screenRefusals;
    GPtr<PopplerDocument> m_document;  // null until a page is read here
    int m_pageCount = 0;
    std::optional<FileEntries> m_entries;
    std::vector<int> m_turn;  // -1 while the file's own applies
    std::size_t m_pagesKept = 1;
    std::list<std::pair<int, GPtr<PopplerPage>>> m_pages;  // most recently used first
    // By index; none until a renderer read it.
    std::vector<std::optional<renderer::PageSize>> m_shownBoxes;
    PopplerRectangle m_textArea{};                        // of m_texts
    std::vector<std::pair<int, std::u16string>> m_texts;  // by page number
    int m_askedText = 0;  // the page and area whose text was asked for last
    PopplerRectangle m_askedArea{};
};

}  // namespace pdfviewer
