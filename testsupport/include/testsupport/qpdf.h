// Variants of a PDF file made with qpdf; each fails the calling test when
// qpdf does not succeed.
#pragma once

#include <filesystem>

namespace testsupport {

// Turns one page (numbered from 1) by degrees, a multiple of 90.
void RotatePage(const std::filesystem::path& in, const std::filesystem::path& out, int page,
                int degrees);
// Encrypted with an empty user password and printing forbidden.
void ForbidPrinting(const std::filesystem::path& in, const std::filesystem::path& out);
// Encrypted so that opening takes the password.
void RequirePassword(const std::filesystem::path& in, const std::filesystem::path& out,
                     const char* password);

}  // namespace testsupport
