// PDF files written object by object, for the tests, the fuzz seeds and the
// benchmarks: the objects' texts are given, the file's frame and its
// cross-reference table are written around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport::pdf {

// A file of the objects 1, 2, ... with its cross-reference table; object 1
// is the catalogue.
std::string FileOf(const std::vector<std::string>& objects);

// A stream object; `dictionary` without its brackets and length.
std::string Stream(const std::string& dictionary, std::string_view data);
// The same with the data compressed (FlateDecode).
std::string FlateStream(const std::string& dictionary, std::string_view data);

}  // namespace testsupport::pdf
