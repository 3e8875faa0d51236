// Import records and the mail pages an import makes, read back through the
// platform, for the import tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mails/mail_fixture.h"
#include "pdf/pdf_fixture.h"
#include "vqdlib/vqdlib.h"

namespace piececore_test {

struct ImportRecordFree {
    void operator()(void* doc) const;
};
using ImportRecord = std::unique_ptr<void, ImportRecordFree>;

// An import record on the file at path (null when refused).
ImportRecord OpenImportRecord(const std::filesystem::path& path);

// What a mail page shows: its kind and the PDF page of its first reference,
// with the page's size (twips) as the platform's cached document has it.
struct ShownPage {
    MAILPAGETYPE kind;
    std::u16string source;
    int pdfPage;
    double angle;
    bool enlarge;
    double width;
    double height;
    bool operator==(const ShownPage&) const = default;
};
void PrintTo(const ShownPage& page, std::ostream* out);

// The test's PDFs: "three.pdf" (A4 portrait, A4 landscape, letter portrait,
// each with a word) and "one.pdf" (one A4 page); the pages of mails made
// with MakeMail show page 1 of "source.pdf" (72 x 72 points) under "old".
class ImportTest : public MailPackageTest {
protected:
    static const std::vector<PdfPage> kThreePages;

    void SetUp() override;

    // The pages of a mail, in order.
    static std::vector<ShownPage> ShownPages(LONG mail);
    // The page of kind that an old page / page pdfPage of "three.pdf"
    // imported as source shows.
    static ShownPage OldPage(MAILPAGETYPE kind);
    static ShownPage ImportedPage(MAILPAGETYPE kind, const std::u16string& source, int pdfPage);
    // The page count the package keeps for the source of that name.
    static LONG SourcePageCount(const std::u16string& name);

    IPdfSourcePtr m_old;
};

}  // namespace piececore_test
