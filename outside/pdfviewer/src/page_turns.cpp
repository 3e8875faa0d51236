/*
 * Reads each page's turn with poppler's cpp front-end, trying the password as both owner and user
 * password. A file that does not load or stays locked gives none. Otherwise each page gets 0, 90,
 * 180 or 270 from its orientation.
 */
#include "page_turns.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <memory>

namespace pdfviewer {
namespace {

int TurnOf(const poppler::document& document, int index) {
    const std::unique_ptr<poppler::page> page(document.create_page(index));
    // A page the document cannot create counts as unturned.
    if (!page) return 0;
    switch (page->orientation()) {
        case poppler::page::landscape:
            return 90;
        case poppler::page::upside_down:
            return 180;
        case poppler::page::seascape:
            return 270;
        case poppler::page::portrait:
            break;
    }
    return 0;
}

}  // namespace

std::optional<std::vector<int>> ReadPageTurns(const std::string& path, const std::string& password,
                                              int pageCount) {
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(path, password, password));
    if (!document || document->is_locked()) return std::nullopt;
    // A negative page count gives an empty vector rather than a huge allocation.
    std::vector<int> turns(static_cast<std::size_t>(std::max(pageCount, 0)));
    for (int index = 0; index < pageCount; ++index) turns[index] = TurnOf(*document, index);
    return turns;
}

}  // namespace pdfviewer
