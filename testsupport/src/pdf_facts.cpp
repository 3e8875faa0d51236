#include "testsupport/pdf_facts.h"

#include <poppler.h>

#include <memory>
#include <string>

#include "testsupport/tempdir.h"

namespace testsupport {

PdfFacts ReadPdf(const std::filesystem::path& path) {
    PdfFacts facts;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) return facts;
    const std::unique_ptr<PopplerDocument, decltype(&g_object_unref)> document(
        poppler_document_new_from_file(uri, nullptr, nullptr), g_object_unref);
    g_free(uri);
    if (!document) return facts;
    facts.pages = poppler_document_get_n_pages(document.get());
    for (int i = 0; i < facts.pages; ++i) {
        const std::unique_ptr<PopplerPage, decltype(&g_object_unref)> page(
            poppler_document_get_page(document.get(), i), g_object_unref);
        double width = 0;
        double height = 0;
        poppler_page_get_size(page.get(), &width, &height);
        facts.sizes.emplace_back(width, height);
        gchar* text = poppler_page_get_text(page.get());
        facts.texts.emplace_back(text != nullptr ? text : "");
        g_free(text);
    }
    return facts;
}

int ImageObjects(const std::filesystem::path& path) {
    const std::string file = ReadFile(path);
    const std::string key = "/Subtype /Image";
    int count = 0;
    for (auto at = file.find(key); at != std::string::npos; at = file.find(key, at + 1)) ++count;
    return count;
}

}  // namespace testsupport
