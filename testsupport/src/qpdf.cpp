/*
 * Runs the qpdf command-line tool to make rotated, print-forbidden or password-protected copies of
 * PDFs for tests. The current test fails through a gtest assertion when qpdf exits with any status
 * other than 0 or 3.
 */
#include "testsupport/qpdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/runprogram.h"

namespace testsupport {
namespace {

void Qpdf(std::vector<std::string> args) {
    args.insert(args.begin(), "qpdf");
    // 0: done; 3: done with warnings.
    const int status = RunProgram(args);
    // ASSERT_TRUE returns only from Qpdf, so a caller carries on after a failure unless it checks
    // for a fatal failure itself.
    ASSERT_TRUE(status == 0 || status == 3) << "qpdf failed with " << status;
}

}  // namespace

void RotatePage(const std::filesystem::path& in, const std::filesystem::path& out, int page,
                int degrees) {
    Qpdf({in.string(), "--rotate=" + std::to_string(degrees) + ":" + std::to_string(page),
          out.string()});
}

void ForbidPrinting(const std::filesystem::path& in, const std::filesystem::path& out) {
    // The empty user password lets anyone open the file, while the owner password and 256-bit
    // encryption carry the print=none restriction.
    Qpdf({"--encrypt", "", "owner-secret", "256", "--print=none", "--", in.string(), out.string()});
}

void RequirePassword(const std::filesystem::path& in, const std::filesystem::path& out,
                     const char* password) {
    Qpdf({"--encrypt", password, "owner-secret", "256", "--", in.string(), out.string()});
}

}  // namespace testsupport
