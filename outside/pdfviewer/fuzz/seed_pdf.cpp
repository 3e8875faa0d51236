/*
 * Builds a complete one-page PDF file as a string for the fuzz seeds and tests, from the page's
 * resources, content, extra page keys and any further objects.
 */
#include "seed_pdf.h"

#include "testsupport/pdf_objects.h"

namespace pdfviewerfuzz {

std::string OnePage(const std::string& resources, std::string_view content,
                    const std::vector<std::string>& more, const std::string& pageKeys) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources +
            " >> /Contents 4 0 R " + pageKeys + " >>",
        testsupport::pdf::Stream("", content),
    };
    // The extra objects come after the four fixed ones, so the first is numbered 5.
    objects.insert(objects.end(), more.begin(), more.end());
    return testsupport::pdf::FileOf(objects);
}

}  // namespace pdfviewerfuzz
