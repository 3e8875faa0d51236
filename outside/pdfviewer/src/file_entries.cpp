/*
 * Reads, through poppler's cpp front-end, the page count, the print permission and each page's
 * turn. Open gives none when the document cannot be loaded or stays locked. Turns are read lazily,
 * one page at a time, and kept as quarter turns.
 */
#include "file_entries.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <utility>

namespace pdfviewer {
namespace {

int QuartersOf(const poppler::document& document, int index) {
    const std::unique_ptr<poppler::page> page(document.create_page(index));
    if (!page) return 0;
    switch (page->orientation()) {
        case poppler::page::landscape:
            return 1;
        case poppler::page::upside_down:
            return 2;
        case poppler::page::seascape:
            return 3;
        case poppler::page::portrait:
            break;
    }
    return 0;
}

}  // namespace

std::optional<FileEntries> FileEntries::Open(const std::string& path, const std::string& password) {
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(path, password, password));
    if (!document || document->is_locked()) return std::nullopt;
    return FileEntries(std::move(document));
}

FileEntries::FileEntries(std::unique_ptr<poppler::document> document)
    : m_document(std::move(document)),
      m_turns(static_cast<std::size_t>(std::max(m_document->pages(), 0)), -1) {}

FileEntries::FileEntries(FileEntries&&) noexcept = default;
FileEntries& FileEntries::operator=(FileEntries&&) noexcept = default;
FileEntries::~FileEntries() = default;

bool FileEntries::MayPrint() const {
    return m_document->has_permission(poppler::perm_print);
}

int FileEntries::TurnOf(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_turns.size()) return 0;
    signed char& quarters = m_turns[static_cast<std::size_t>(index)];
    // A landscape page stores 1 and returns 90, and later calls return 90 without creating the
    // page again. A page that cannot be created stores 0.
    if (quarters < 0) quarters = static_cast<signed char>(QuartersOf(*m_document, index));
    return quarters * 90;
}

}  // namespace pdfviewer
