// Deleting a PDF source from the package, on every path that deletes one,
// drops its document from the PDF document cache: a source added later under
// the same reference name is drawn and read, not the deleted one.
#include <gtest/gtest.h>

#include <functional>

#include "mails/mail_fixture.h"
#include "package/packagecontext.h"
#include "pdf/page_documents.h"
#include "pdf/pdf_fixture.h"
#include "pdf/pdfcache.h"
#include "piececore/formimages.h"
#include "piececore/mails.h"
#include "piececore/pages.h"
#include "platform_env.h"

using namespace piececore;

namespace {

class SourceDeletionTest : public piececore_test::MailPackageTest {
protected:
    // A source of that name whose page is twice as wide as the fixture's.
    IPdfSourcePtr AddWideSource(const char16_t* name) {
        const auto pdf = m_dir / "wide.pdf";
        piececore_test::WriteHalvesPdf(pdf, 144, 72);
        IPdfSourcePtr source;
        EXPECT_EQ(
            GetPdfSourceList()->AddSource(name, piececore_test::SystemPath(pdf).c_str(), &source),
            S_OK);
        return source;
    }

    // Gives the front panel a form image showing page 1 of source.
    static void AddFrontImage(const IPdfSourcePtr& source) {
        IGraphicsHostPtr list;
        IFormImagePtr image;
        IContentListPtr references;
        IContentReferencePtr reference;
        ASSERT_EQ(GetCurrentDocument()->GetFormImages(&list), S_OK);
        ASSERT_EQ(list->AddImage(&image), S_OK);
        ASSERT_EQ(image->SetRegion(REGIONTYPE_FRONT), S_OK);
        ASSERT_EQ(image->GetReferences(&references), S_OK);
        ASSERT_EQ(references->AddReference(source.get(), 1, 0.0, &reference), S_OK);
    }

    // The page width of the document that drawing and reading take.
    static double WidthOf(bool acquired, const CachedPdf& pdf) {
        double width = 0;
        double height = 0;
        EXPECT_TRUE(acquired);
        if (pdf.document == nullptr) return 0;
        EXPECT_TRUE(pdf.document->getPageSize(1, &width, &height));
        return width;
    }
};

TEST_F(SourceDeletionTest, ANameReusedAfterTheDeletionShowsTheNewSource) {
    const struct {
        const char* name;
        MAILPAGETYPE kind;  // of the page showing the deleted source
        bool formImage;     // the deleted source is the front form image's
        std::function<bool()> remove;
    } cases[] = {
        {"DeleteAllEnclosure", MAILPAGETYPE_ENCLOSURE, false, [] { return DeleteAllEnclosure(0); }},
        {"DeleteAllEnvelopeAndPDF", MAILPAGETYPE_ENVELOPE, false,
         [] { return DeleteAllEnvelopeAndPDF(); }},
        {"DeleteVmPage", MAILPAGETYPE_ENCLOSURE, false, [] { return DeleteVmPage(1, true); }},
        {"DeleteVariableMailPDF", MAILPAGETYPE_ENCLOSURE, false,
         [] { return DeleteVariableMailPDF(); }},
        {"DeleteFormImagePDF", MAILPAGETYPE_ENCLOSURE, true,
         [] { return DeleteFormImagePDF(REGIONTYPE_FRONT); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ClosePackage(m_handle));
        m_handle = CreatePackage();
        ASSERT_NE(m_handle, nullptr);
        const IPdfSourcePtr deleted = AddSource(u"pdf_1");
        MakeMail({c.kind}, deleted);
        CachedPdf before;
        double oldWidth = 0;
        if (c.formImage) {
            ASSERT_NO_FATAL_FAILURE(AddFrontImage(deleted));
            oldWidth = WidthOf(AcquireCachedPdf(REGIONTYPE_FRONT, before), before);
        } else {
            oldWidth = WidthOf(AcquireCachedPdf(1, 0, before), before);
        }
        ASSERT_GT(oldWidth, 0);

        EXPECT_TRUE(c.remove());
        EXPECT_EQ(FindOpenPdf(u"pdf_1"), nullptr);
        MakePage(0, MAILPAGETYPE_ENCLOSURE, AddWideSource(u"pdf_1"));
        CachedPdf after;
        EXPECT_EQ(WidthOf(AcquireCachedPdf(GetMailPageCount(0), 0, after), after), 2 * oldWidth);
    }
}

}  // namespace
