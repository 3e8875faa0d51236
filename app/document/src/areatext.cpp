/*
 * Reads the text inside a rectangle of a page through the package invoker and normalises it. Line
 * feeds are removed everywhere and white space is trimmed at both ends.
 */
#include "areatext.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "asyncbridge/invoker.h"

namespace docjobs {

std::u16string NormaliseAreaText(std::u16string text) {
    // Line feeds go from the middle too, so "a\nb" becomes "ab"; other white space inside the text
    // stays.
    std::erase(text, u'\n');
    constexpr std::u16string_view kSpace = u" \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::u16string::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::optional<std::u16string> ReadAreaText(unsigned int pdfPage, unsigned int page, RECT area,
                                           PAPERSIZETYPE paper, int mail) {
    WCHAR* text = nullptr;
    const long read = CZT7Invoker::GetInstanse()->ZT7_GetPDFTextSpecifyArea(pdfPage, page, area,
                                                                            &text, paper, mail);
    // The package's buffer is freed with std::free on every path, including a failed read.
    const std::unique_ptr<WCHAR, decltype(&std::free)> owned(text, &std::free);
    // A count of zero or less, or no buffer, gives none rather than an empty string.
    if (read <= 0 || text == nullptr) return std::nullopt;
    return NormaliseAreaText(text);
}

}  // namespace docjobs
