#include "page_turns.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

namespace pdfviewer {

struct PageTurns::Document {
    std::unique_ptr<poppler::document> document;
};

PageTurns::PageTurns(std::unique_ptr<Document> document) : m_document(std::move(document)) {}
PageTurns::~PageTurns() = default;

std::unique_ptr<PageTurns> PageTurns::Adopt(poppler::document* loaded) {
    std::unique_ptr<poppler::document> owned(loaded);
    if (!owned || owned->is_locked()) return nullptr;
    return std::unique_ptr<PageTurns>(
        new PageTurns(std::make_unique<Document>(Document{std::move(owned)})));
}

std::unique_ptr<PageTurns> PageTurns::FromData(const char* data, int size,
                                               const std::string& password) {
    return Adopt(poppler::document::load_from_raw_data(data, size, password, password));
}

std::unique_ptr<PageTurns> PageTurns::FromFile(const std::string& path,
                                               const std::string& password) {
    return Adopt(poppler::document::load_from_file(path, password, password));
}

int PageTurns::TurnOf(int index) const {
    const std::unique_ptr<poppler::page> page(m_document->document->create_page(index));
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

}  // namespace pdfviewer
