/*
 * These are the shared helpers for the import tests. ImportRecord owns a platform import record
 * and frees it with DeteleImportDoc, and OpenImportRecord creates one from a file path, giving
 * null when the platform refuses the file. ImportTest::SetUp writes the test PDFs and registers
 * the "old" source, which MakeMail pages refer to. ShownPages reads each page of a mail back
 * through the platform's own reads: its kind, its source name, its first content reference and the
 * size of its cached PDF. OldPage and ImportedPage build the values those reads should give.
 */
#include "import/import_fixture.h"

#include "base/tasktext.h"
#include "package/packagecontext.h"
#include "pdf/page_documents.h"
#include "piececore/import.h"
#include "platform_env.h"
#include "win32/text.h"

using namespace piececore;

namespace piececore_test {

// The deleter behind ImportRecord, so a record is freed whenever its owner goes out of scope.
void ImportRecordFree::operator()(void* doc) const {
    DeteleImportDoc(doc);
}

// A null return is wrapped as an empty ImportRecord, and tests assert it is not null before using
// it.
ImportRecord OpenImportRecord(const std::filesystem::path& path) {
    return ImportRecord(CreateImportDoc(SystemPath(path).c_str()));
}

// Lets gtest print a whole page in a failed comparison, not just raw bytes.
void PrintTo(const ShownPage& page, std::ostream* out) {
    *out << "{kind " << page.kind << ", " << win32::Utf16ToUtf8(page.source) << " page "
         << page.pdfPage << ", angle " << page.angle << (page.enlarge ? ", enlarge, " : ", ")
         << page.width << " x " << page.height << "}";
}

// Page sizes are in points as width, height, each with one word. The second page is the only one
// wider than tall.
const std::vector<PdfPage> ImportTest::kThreePages{
    {595, 842, "First"}, {842, 595, "Second"}, {612, 792, "Third"}};

// The base package setup must come first. The PDFs and the "old" source are added to the package
// it opens, and progress is reset so that no earlier state is carried in.
void ImportTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(MailPackageTest::SetUp());
    Progress() = {};
    ASSERT_NO_FATAL_FAILURE(WritePagesPdf(m_dir / "three.pdf", kThreePages));
    ASSERT_NO_FATAL_FAILURE(WritePagesPdf(m_dir / "one.pdf", {{595, 842, "Only"}}));
    m_old = AddSource(u"old");
}

// The platform reads number pages from 1, while Page() takes a 0-based index, which is why number
// - 1 is passed there.
std::vector<ShownPage> ImportTest::ShownPages(LONG mail) {
    std::vector<ShownPage> pages;
    const int count = static_cast<int>(PageIds(mail).size());
    for (int number = 1; number <= count; ++number) {
        ShownPage shown{};
        EXPECT_EQ(Page(mail, number - 1)->GetKind(&shown.kind), S_OK);
        const HeapText name = GetPageSourceName(number, static_cast<int>(mail));
        // "(none)" stands in when the page has no source name, so such a page differs from every
        // expected source.
        shown.source = name ? name.get() : u"(none)";
        PageContentReference reference{};
        EXPECT_TRUE(ReadPageContentReference(number, static_cast<int>(mail), reference));
        shown.pdfPage = reference.pdfPage;
        shown.angle = reference.angle;
        shown.enlarge = reference.enlarge;
        CachedPdf pdf;
        EXPECT_TRUE(AcquireCachedPdf(number, static_cast<int>(mail), pdf));
        // Width and height are read only when a cached document was given back. Otherwise they
        // stay 0 from the value-initialized ShownPage.
        if (pdf.document != nullptr) {
            EXPECT_TRUE(pdf.document->getPageSize(shown.pdfPage, &shown.width, &shown.height));
        }
        pages.push_back(shown);
    }
    return pages;
}

ShownPage ImportTest::OldPage(MAILPAGETYPE kind) {
    // Page 1 of "old", upright and enlarged, at 72 x 72 points times 20, which is 1440 x 1440
    // twips.
    return {kind, u"old", 1, 0.0, true, 1440, 1440};
}

// The size in twips is points times 20, and a landscape page is expected turned 90 degrees. For
// example, page 2 at 842 x 595 gives an angle of 90 and a size of 16840 x 11900.
ShownPage ImportTest::ImportedPage(MAILPAGETYPE kind, const std::u16string& source, int pdfPage) {
    // at() throws on a pdfPage outside 1 to 3, so a wrong table entry shows up as an error rather
    // than a read past the end.
    const PdfPage& page = kThreePages.at(static_cast<std::size_t>(pdfPage - 1));
    return {kind, source,          pdfPage,         page.width > page.height ? 90.0 : 0.0,
            true, page.width * 20, page.height * 20};
}

// Searches the package's PDF sources in order and returns the page count of the first one with
// that name.
LONG ImportTest::SourcePageCount(const std::u16string& name) {
    IPdfSourceListPtr sources;
    LONG count = 0;
    EXPECT_EQ(GetCurrentDocument()->GetPdfSources(&sources), S_OK);
    EXPECT_EQ(sources->GetCount(&count), S_OK);
    for (LONG i = 0; i < count; ++i) {
        IPdfSourcePtr source;
        TaskText held;
        EXPECT_EQ(sources->GetSource(i, &source), S_OK);
        EXPECT_EQ(ReadTaskText([&](WCHAR** out) { return source->GetName(out); }, held), S_OK);
        if (held && win32::WideView(held.get()) == name) {
            // Preset so that a failed GetPageCount shows as -1.
            LONG pages = -1;
            EXPECT_EQ(source->GetPageCount(&pages), S_OK);
            return pages;
        }
    }
    // No source has the name, so the test is failed and -1 is returned.
    ADD_FAILURE() << "no source " << win32::Utf16ToUtf8(name);
    return -1;
}

}  // namespace piececore_test
