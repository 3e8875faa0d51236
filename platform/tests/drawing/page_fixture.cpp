/*
 * Builds mails, pages, PDF sources and form images in the current package document, and turns
 * pixels of a drawn DIB into named inks. AddHalvesSource writes a halves PDF and registers it as a
 * source. Its result goes to AppendSourcePage or AddFormImage, which each attach a content
 * reference to that source. Canvas gives a white DIB at a chosen resolution. InkAt and
 * ExpectProbes then check its pixels.
 */
#include "drawing/page_fixture.h"

#include <gtest/gtest.h>

#include <string>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "piececore/formimages.h"
#include "platform_env.h"

using namespace piececore;

namespace piececore_test {

void AppendSourcePage(LONG mail, const IPdfSourcePtr& source, MAILPAGETYPE kind, USHORT pdfPage,
                      LONG fitFlag) {
    IMailListPtr mails;
    ASSERT_EQ(GetCurrentDocument()->GetMails(&mails), S_OK);
    LONG count = 0;
    ASSERT_EQ(mails->GetCount(&count), S_OK);
    IMailPtr owner;
    // Adds mails until the index mail exists: with one mail present and mail 3 asked for, three
    // mails are added. With mail below the count, none are added.
    for (; count <= mail; ++count) ASSERT_EQ(mails->AddMail(&owner), S_OK);
    ASSERT_EQ(mails->GetMail(mail, &owner), S_OK);
    IPageBasePtr page;
    IPageContentPtr content;
    IContentListPtr list;
    IContentReferencePtr reference;
    // A failing ASSERT here returns from this helper only, so callers keep running unless they
    // check for a fatal failure.
    ASSERT_EQ(owner->AddPage(kind, &page), S_OK);
    ASSERT_EQ(page.QueryInterface(content), S_OK);
    ASSERT_EQ(content->GetContents(&list), S_OK);
    ASSERT_EQ(list->AddReference(source.get(), pdfPage, 0.0, &reference), S_OK);
    ASSERT_EQ(reference->SetFlag(fitFlag), S_OK);
}

IPdfSourcePtr AddHalvesSource(const std::filesystem::path& folder, const char16_t* name,
                              double width, double height) {
    const std::filesystem::path pdf = folder / "source.pdf";
    WriteHalvesPdf(pdf, width, height);
    IPdfSourcePtr source;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(GetPdfSourceList()->AddSource(name, SystemPath(pdf).c_str(), &source), S_OK);
    return source;
}

void AddFormImage(REGIONTYPE region, const IPdfSourcePtr& source) {
    // The region's image must exist before FindImage can return it.
    ASSERT_TRUE(AddImage(region));
    IGraphicsHostPtr list;
    IFormImagePtr image;
    IContentListPtr references;
    IContentReferencePtr reference;
    ASSERT_EQ(GetCurrentDocument()->GetFormImages(&list), S_OK);
    ASSERT_EQ(list->FindImage(region, &image), S_OK);
    ASSERT_EQ(image->GetReferences(&references), S_OK);
    ASSERT_EQ(references->AddReference(source.get(), 1, 0.0, &reference), S_OK);
}

// A channel above 200 counts as full and below 60 as absent. Red is tested first, then blue, then
// white, so a mixed colour such as (150, 20, 20) gives Other.
Ink InkOf(int r, int g, int b) {
    if (r > 200 && g < 60 && b < 60) return Ink::Red;
    if (b > 200 && r < 60 && g < 60) return Ink::Blue;
    if (r > 200 && g > 200 && b > 200) return Ink::White;
    return Ink::Other;
}

Ink InkAt(const gditest::Dib& dib, int x, int y) {
    const COLORREF c = dib.At(x, y);
    return InkOf(GetRValue(c), GetGValue(c), GetBValue(c));
}

void ExpectProbes(const gditest::Dib& dib, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        // Labels any failing probe with its coordinates.
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_EQ(InkAt(dib, p.x, p.y), p.ink);
    }
}

Canvas::Canvas(int width, int height, int dpi) : dib(width, height) {
    EXPECT_TRUE(dib.ok());
    EXPECT_TRUE(gdi::SetDcResolution(dib.dc(), dpi, dpi));
    // Fills the whole DIB white after setting the resolution, so pixels nothing was drawn on read
    // as Ink::White.
    EXPECT_TRUE(PatBlt(dib.dc(), 0, 0, width, height, WHITENESS));
}

}  // namespace piececore_test
