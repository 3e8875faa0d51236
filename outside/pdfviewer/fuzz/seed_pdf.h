// One-page PDF files for the draw seeds and the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdfviewerfuzz {

// A file of one 200 x 200 point page: objects 1 to 4 are the catalogue, the
// page tree, the page (with `resources` and `pageKeys`) and its content;
// `more` are the objects 5, 6, ...
std::string OnePage(const std::string& resources, std::string_view content,
                    const std::vector<std::string>& more = {}, const std::string& pageKeys = "");

}  // namespace pdfviewerfuzz
