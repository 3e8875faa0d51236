// Office documents for conversion tests, written as flat OpenDocument XML
// that LibreOffice reads. Every page has a fixed size and a known text.
// Free of GoogleTest, so that benchmark programs can use it; a file that
// cannot be written throws std::runtime_error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A4 portrait pages; page n reads "<label> page n".
void WriteTextDocument(const std::filesystem::path& path, int pages,
                       std::string_view label = "Text");
// One sheet per A4 landscape page; sheet n reads "<label> sheet n".
void WriteSpreadsheet(const std::filesystem::path& path, int sheets,
                      std::string_view label = "Table");
// Slides of 280 x 157.5 mm; slide n reads "<label> slide n".
void WritePresentation(const std::filesystem::path& path, int slides,
                       std::string_view label = "Show");
// An OpenDocument text package whose manifest declares its content
// encrypted, as in a document saved with a password (the content bytes are
// random: LibreOffice asks for the password before reading them).
void WritePasswordDocument(const std::filesystem::path& path);

// Whether the converter's program, soffice, is on the search path.
bool HasOfficeConverter();

// Runs soffice --headless --convert-to format on in, with the profile folder
// given, writing into outdir; the converted file's path, empty on failure.
std::filesystem::path SofficeConvert(const std::filesystem::path& in, const std::string& format,
                                     const std::filesystem::path& outdir,
                                     const std::filesystem::path& profile);

}  // namespace testsupport
