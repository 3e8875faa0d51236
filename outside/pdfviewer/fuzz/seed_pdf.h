// PDF files written object by object, for the draw seeds and the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdfviewerfuzz {

// A file of the objects 1, 2, ... with its cross-reference table; object 1
// is the catalogue.
std::string FileOf(const std::vector<std::string>& objects);

// A stream object; `dictionary` without its brackets and length.
std::string Stream(const std::string& dictionary, std::string_view data);
// The same with the data compressed (FlateDecode).
std::string FlateStream(const std::string& dictionary, std::string_view data);

// A file of one 200 x 200 point page: objects 1 to 4 are the catalogue, the
// page tree, the page (with `resources` and `pageKeys`) and its content;
// `more` are the objects 5, 6, ...
std::string OnePage(const std::string& resources, std::string_view content,
                    const std::vector<std::string>& more = {}, const std::string& pageKeys = "");

}  // namespace pdfviewerfuzz
