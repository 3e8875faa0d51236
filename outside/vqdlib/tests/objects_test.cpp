// The operations of the package objects, as the platform calls them.
#include "com/runtime.h"
#include "fixture.h"
#include "vqdlib/inject.h"

using namespace vqdtest;
using testsupport::TempDir;

namespace {

// Each test gets a new package whose document is filled by BuildSample, with its mail list fetched
// once; TearDown clears any injected failure so that it cannot carry into the next test.
class Objects : public ::testing::Test {
protected:
    void SetUp() override {
        package = NewPackage();
        ASSERT_TRUE(package);
        doc = NewDocument(package);
        BuildSample(doc, dir.path());
        ASSERT_EQ(doc->GetMails(&mails), S_OK);
    }
    void TearDown() override { VqdLibInjectFailure(nullptr, S_OK, 0); }

    // On failure the EXPECT records it and a null pointer is returned.
    IMailPtr Mail(LONG index) {
        IMailPtr mail;
        EXPECT_EQ(mails->GetMail(index, &mail), S_OK);
        return mail;
    }
    // Lists the page ids in page order, so order and count can be compared as one vector.
    std::vector<ULONG> PageIds(const IMailPtr& mail) {
        LONG count = 0;
        EXPECT_EQ(mail->GetPageCount(&count), S_OK);
        std::vector<ULONG> ids;
        for (LONG i = 0; i < count; ++i) {
            IPageBasePtr page;
            EXPECT_EQ(mail->GetPage(i, &page), S_OK);
            ULONG id = 0;
            page->GetId(&id);
            ids.push_back(id);
        }
        return ids;
    }
    // Reaches the content list through the page's IPageContent interface, which the page must
    // support.
    IContentListPtr Contents(const IPageBasePtr& page) {
        IPageContentPtr content;
        EXPECT_EQ(page.QueryInterface(content), S_OK);
        IContentListPtr list;
        EXPECT_EQ(content->GetContents(&list), S_OK);
        return list;
    }

    TempDir dir;
    IPackagePtr package;
    IDocumentPtr doc;
    IMailListPtr mails;
};

TEST_F(Objects, MailsMoveDeleteAndKnowTheirIndex) {
    const IMailPtr first = Mail(0);
    const IMailPtr last = Mail(2);
    // With mails [A, B, C], moving 0 to 2 gives [B, C, A]: A is at index 2 and C at index 1.
    ASSERT_EQ(mails->MoveMail(0, 2), S_OK);
    LONG index = -1;
    EXPECT_EQ(mails->IndexOfMail(first.get(), &index), S_OK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(mails->IndexOfMail(last.get(), &index), S_OK);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(mails->DeleteMail(2), S_OK);
    // A deleted mail's object stays usable but is no longer in the list.
    EXPECT_EQ(mails->IndexOfMail(first.get(), &index), VQD_E_NOTFOUND);
    // The deleted mail still reports its two pages.
    LONG pages = 0;
    EXPECT_EQ(first->GetPageCount(&pages), S_OK);
    EXPECT_EQ(pages, 2);
    // After the delete two mails remain, so index 2 is out of range, as is -1.
    for (LONG bad : {-1, 2}) {
        SCOPED_TRACE(bad);
        IMailPtr mail;
        EXPECT_EQ(mails->GetMail(bad, &mail), E_INVALIDARG);
        EXPECT_FALSE(mail);
        EXPECT_EQ(mails->MoveMail(0, bad), E_INVALIDARG);
    }
    LONG total = 0;
    EXPECT_EQ(mails->GetTotalPageCount(VARIANT_FALSE, &total), S_OK);
    EXPECT_EQ(total, 2);  // mail 1 (two pages) and the empty mail 2
    ASSERT_EQ(mails->DeleteAllMails(), S_OK);
    EXPECT_EQ(mails->GetCount(&total), S_OK);
    EXPECT_EQ(total, 0);
}

TEST_F(Objects, TotalPageCountPadsOddMailsWhenTwoSided) {
    IMailPtr extra;
    ASSERT_EQ(mails->AddMail(&extra), S_OK);
    IPageBasePtr page;
    ASSERT_EQ(extra->AddPage(MAILPAGETYPE_ENCLOSURE, &page), S_OK);
    LONG oneSided = 0, twoSided = 0;
    ASSERT_EQ(mails->GetTotalPageCount(VARIANT_FALSE, &oneSided), S_OK);
    ASSERT_EQ(mails->GetTotalPageCount(VARIANT_TRUE, &twoSided), S_OK);
    // When two-sided, the mail of one page is counted as two and the empty mail stays at zero: 2 +
    // 2 + 0 + 2 = 6.
    EXPECT_EQ(oneSided, 5);  // 2 + 2 + 0 + 1
    EXPECT_EQ(twoSided, 6);
}

TEST_F(Objects, PagesAreCopiedMovedAndDeletedByIdOrNumber) {
    // The sample's mail 2 is empty, so after the copy it holds only the copy.
    const IMailPtr source = Mail(1);
    const IMailPtr target = Mail(2);
    IPageBasePtr original;
    ASSERT_EQ(source->GetPage(1, &original), S_OK);
    IPageBasePtr copy;
    ASSERT_EQ(target->InsertPageCopy(original.get(), &copy), S_OK);
    ULONG originalId = 0, copyId = 0;
    original->GetId(&originalId);
    copy->GetId(&copyId);
    EXPECT_NE(copyId, originalId);
    EXPECT_EQ(PageIds(target), std::vector<ULONG>{copyId});
    // The copy's references are its own.
    IContentListPtr copied = Contents(copy);
    ASSERT_EQ(copied->RemoveReference(0), S_OK);
    LONG count = 0;
    Contents(original)->GetCount(&count);
    EXPECT_EQ(count, 2);

    const std::vector<ULONG> before = PageIds(source);
    // With two pages, moving page 1 to 0 swaps them.
    ASSERT_EQ(source->MovePage(1, 0), S_OK);
    EXPECT_EQ(PageIds(source), (std::vector<ULONG>{before[1], before[0]}));
    LONG index = -1;
    EXPECT_EQ(source->IndexOfPage(before[0], &index), S_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(source->DeletePageNumber(1), S_OK);  // 1-based: the moved page
    EXPECT_EQ(PageIds(source), std::vector<ULONG>{before[0]});
    // Page numbers start at 1, so 0 is refused.
    EXPECT_EQ(source->DeletePageNumber(0), E_INVALIDARG);
    // This page was already deleted by number above.
    EXPECT_EQ(source->DeletePageById(before[1]), VQD_E_NOTFOUND);
    EXPECT_EQ(source->DeletePageById(before[0]), S_OK);
    EXPECT_EQ(source->IndexOfPage(before[0], &index), VQD_E_NOTFOUND);
}

// Thirty pages are looked up forward, backward and in jumps, so each search starts from wherever
// the previous one ended.
TEST_F(Objects, PagesAreFoundByIdWhereverTheLastSearchEnded) {
    IMailPtr mail;
    ASSERT_EQ(mails->AddMail(&mail), S_OK);
    constexpr LONG kPages = 30;
    for (LONG i = 0; i < kPages; ++i) {
        IPageBasePtr page;
        ASSERT_EQ(mail->AddPage(MAILPAGETYPE_ENCLOSURE, &page), S_OK);
    }
    const std::vector<ULONG> ids = PageIds(mail);
    std::vector<LONG> order;
    for (LONG i = 0; i < kPages; ++i) order.push_back(i);
    for (LONG i = kPages - 1; i >= 0; --i) order.push_back(i);
    order.insert(order.end(), {0, 29, 1, 28, 15, 0, 14, 29, 2, 27});
    for (const LONG expected : order) {
        SCOPED_TRACE(expected);
        LONG index = -1;
        EXPECT_EQ(mail->IndexOfPage(ids[expected], &index), S_OK);
        EXPECT_EQ(index, expected);
    }
    // The last search ended far beyond the pages that are left.
    LONG index = -1;
    // This search ends at index 29; deleting page numbers 30 down to 11 then leaves ten pages,
    // indexes 0 to 9.
    ASSERT_EQ(mail->IndexOfPage(ids[29], &index), S_OK);
    for (LONG number = kPages; number > 10; --number) {
        ASSERT_EQ(mail->DeletePageNumber(number), S_OK);
    }
    EXPECT_EQ(mail->IndexOfPage(ids[29], &index), VQD_E_NOTFOUND);
    EXPECT_EQ(mail->IndexOfPage(ids[0], &index), S_OK);
    EXPECT_EQ(index, 0);
    // Deleting by id removes the tenth page, so the ninth is still found at index 8.
    EXPECT_EQ(mail->DeletePageById(ids[9]), S_OK);
    EXPECT_EQ(mail->IndexOfPage(ids[8], &index), S_OK);
    EXPECT_EQ(index, 8);
    // Id 0 matches no page.
    EXPECT_EQ(mail->IndexOfPage(0, &index), VQD_E_NOTFOUND);
}

TEST_F(Objects, PagesOfAKindAreDeletedTogether) {
    const IMailPtr mail = Mail(0);
    IPageBasePtr page;
    ASSERT_EQ(mail->AddPage(MAILPAGETYPE_ENVELOPE, &page), S_OK);
    // A kind value outside the named ones is accepted.
    ASSERT_EQ(mail->AddPage(static_cast<MAILPAGETYPE>(7), &page), S_OK);
    MAILPAGETYPE kind{};
    EXPECT_EQ(page->GetKind(&kind), S_OK);
    EXPECT_EQ(kind, 7);  // stored unchanged
    // The mail holds four pages here, the sample's two and the two just added; two remain after
    // the enclosure pages go and one after the envelope pages go.
    ASSERT_EQ(mail->DeleteEnclosurePages(), S_OK);
    EXPECT_EQ(PageIds(mail).size(), 2u);
    ASSERT_EQ(mail->DeleteEnvelopePages(), S_OK);
    EXPECT_EQ(PageIds(mail).size(), 1u);
}

TEST_F(Objects, EnclosureTrays) {
    struct Case {
        LONG number;
        LONG stored;
        INPUTTRAY tray;
    };
    // Number 2 reads back as stored number 0 with the automatic tray, and tray value 9 is returned
    // as stored.
    for (const Case& c : {Case{1, 1, INPUTTRAY_TRAY2}, Case{2, 0, INPUTTRAY_AUTO},
                          Case{3, 3, static_cast<INPUTTRAY>(9)}}) {
        SCOPED_TRACE(c.number);
        ITrayEntryPtr entry;
        ASSERT_EQ(mails->GetEnclosureTray(c.number, &entry), S_OK);
        LONG number = -1;
        INPUTTRAY tray{};
        entry->GetNumber(&number);
        entry->GetTray(&tray);
        EXPECT_EQ(number, c.stored);
        EXPECT_EQ(tray, c.tray);
    }
    // Tray numbers start at 1.
    EXPECT_EQ(mails->SetEnclosureTray(0, INPUTTRAY_TRAY1), E_INVALIDARG);
    // The entry for number 3 is removed, so it then reads back as number 0.
    ASSERT_EQ(mails->DeleteTraysAbove(2), S_OK);
    ITrayEntryPtr entry;
    ASSERT_EQ(mails->GetEnclosureTray(3, &entry), S_OK);
    LONG number = -1;
    entry->GetNumber(&number);
    EXPECT_EQ(number, 0);
}

TEST_F(Objects, SourcesAreKeptByNameAndWrittenBack) {
    IPdfSourceListPtr sources;
    ASSERT_EQ(doc->GetPdfSources(&sources), S_OK);
    const auto file = dir / "again.pdf";
    testsupport::WriteFile(file, "%PDF-1.4 again");
    IPdfSourcePtr source;
    // A name already in use is refused, a missing file is not found, and a directory is refused as
    // access denied; none of these adds a source.
    EXPECT_EQ(sources->AddSource(u"pdf_0", Wide(file).c_str(), &source), VQD_E_EXISTS);
    EXPECT_EQ(sources->AddSource(u"pdf_9", Wide(dir / "none.pdf").c_str(), &source),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(sources->AddSource(u"pdf_9", Wide(dir.path()).c_str(), &source), E_ACCESSDENIED);
    EXPECT_EQ(sources->DeleteSource(u"pdf_9"), VQD_E_NOTFOUND);
    ASSERT_EQ(sources->AddSource(u"pdf_9", Wide(file).c_str(), &source), S_OK);
    // The package keeps the bytes itself: SaveAs still writes them after the original file is
    // removed.
    std::filesystem::remove(file);
    const auto out = dir / "out.pdf";
    ASSERT_EQ(source->SaveAs(Wide(out).c_str()), S_OK);
    EXPECT_EQ(testsupport::ReadFile(out), "%PDF-1.4 again");
    EXPECT_EQ(source->SetPageCount(-1), E_INVALIDARG);
    // A reference needs a source of the same document.
    const auto otherPackage = NewPackage();
    IDocumentPtr other = NewDocument(otherPackage);
    IMailListPtr otherMails;
    other->GetMails(&otherMails);
    IMailPtr otherMail;
    otherMails->AddMail(&otherMail);
    IPageBasePtr page;
    otherMail->AddPage(MAILPAGETYPE_ENCLOSURE, &page);
    IContentReferencePtr ref;
    EXPECT_EQ(Contents(page)->AddReference(source.get(), 1, 0, &ref), E_INVALIDARG);
    IPageBasePtr foreign;
    Mail(0)->GetPage(0, &foreign);
    // Copying a page from another document is refused the same way.
    EXPECT_EQ(otherMail->InsertPageCopy(foreign.get(), &page), E_INVALIDARG);
}

TEST_F(Objects, TheAddressCsvIsOneReplaceableItem) {
    ICsvHolderPtr holder;
    ASSERT_EQ(doc->GetAddressCsv(&holder), S_OK);
    EXPECT_EQ(holder->RemoveCsv(u"csv_1"), VQD_E_NOTFOUND);
    // Only csv_0 is held; once it is removed the holder has no current item.
    ASSERT_EQ(holder->RemoveCsv(u"csv_0"), S_OK);
    ICsvItemPtr item;
    ASSERT_EQ(holder->GetCurrentItem(&item), S_OK);
    EXPECT_FALSE(item);
    // The link follows the stored CSV: gone with it, back with a new link.
    IGraphicsHostPtr host;
    doc->GetFormImages(&host);
    IAddressLinkPtr link;
    host->GetAddressLink(&link);
    ICsvItemPtr linked;
    ASSERT_EQ(link->GetSource(&linked), S_OK);
    EXPECT_FALSE(linked);
    const auto file = dir / "list.csv";
    testsupport::WriteFile(file, "a,b\n");
    ASSERT_EQ(holder->AddCsv(u"csv_1", Wide(file).c_str(), &item), S_OK);
    ASSERT_EQ(link->SetSource(item.get()), S_OK);
    ASSERT_EQ(link->GetSource(&linked), S_OK);
    WCHAR* name = nullptr;
    // The name is allocated for the caller, which frees it with CoTaskMemFree.
    ASSERT_EQ(linked->GetName(&name), S_OK);
    EXPECT_EQ(std::u16string(name), u"csv_1");
    CoTaskMemFree(name);
}

TEST_F(Objects, FormImagesAreFoundByRegion) {
    IGraphicsHostPtr host;
    ASSERT_EQ(doc->GetFormImages(&host), S_OK);
    IFormImagePtr image;
    // The sample has no back image; a failed find leaves the pointer null.
    EXPECT_EQ(host->FindImage(REGIONTYPE_BACK, &image), VQD_E_NOTFOUND);
    EXPECT_FALSE(image);
    ASSERT_EQ(host->FindImage(REGIONTYPE_FRONT, &image), S_OK);
    DBLRECT cut{};
    image->GetCutRect(&cut);
    EXPECT_EQ(cut.width, 300.25);
    EXPECT_EQ(host->DeleteImageOfRegion(REGIONTYPE_BACK), VQD_E_NOTFOUND);
    // Deleting the front image leaves one image, the one of the other region.
    ASSERT_EQ(host->DeleteImageOfRegion(REGIONTYPE_FRONT), S_OK);
    LONG count = 0;
    host->GetCount(&count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(host->FindImage(REGIONTYPE_OTHER, &image), S_OK);
}

TEST_F(Objects, GraphicsObjectsKeepNullTextsAndCopyColours) {
    IGraphicsHostPtr host;
    doc->GetFormImages(&host);
    IGraphicsCollectionPtr front;
    ASSERT_EQ(host->GetFrontGraphics(&front), S_OK);
    IGraphicsObjectPtr object;
    ASSERT_EQ(front->GetObject(0, &object), S_OK);
    ULONG id = 0;
    object->GetId(&id);
    IGraphicsObjectPtr found;
    ASSERT_EQ(front->FindObject(id, &found), S_OK);
    IGraphicsTextPtr text;
    ASSERT_EQ(found.QueryInterface(text), S_OK);
    // The prefix starts non-null so the check below proves GetPrefix writes a null text rather
    // than leaving the pointer alone.
    WCHAR* prefix = reinterpret_cast<WCHAR*>(&id);
    ASSERT_EQ(text->GetPrefix(&prefix), S_OK);
    EXPECT_EQ(prefix, nullptr);
    // Colours are values: changing the one handed out changes nothing stored.
    IGraphicsColorPtr pen;
    ASSERT_EQ(object->GetPenColor(&pen), S_OK);
    ASSERT_EQ(pen->SetColor({1, 2, 3, 4, -1}), S_OK);
    IGraphicsColorPtr again;
    object->GetPenColor(&again);
    PKGCOLOR stored{};
    again->GetColor(&stored);
    EXPECT_EQ(stored.alpha, 0xFF);
    EXPECT_EQ(stored.blue, 0xFF);
    EXPECT_EQ(object->SetPenColor(nullptr), E_INVALIDARG);
    // 1 is not an accepted argument for NewColor here.
    EXPECT_EQ(front->NewColor(1, &pen), E_INVALIDARG);
    // After deletion the id is no longer found.
    ASSERT_EQ(front->DeleteObject(id), S_OK);
    EXPECT_EQ(front->FindObject(id, &found), VQD_E_NOTFOUND);
}

TEST_F(Objects, AnInjectedFailureFailsTheChosenOperationOnce) {
    const IMailPtr mail = Mail(2);
    const HRESULT code = static_cast<HRESULT>(0x8007000Eu);
    // With a count of 1, one call passes before the failure; only the next call fails, and later
    // calls succeed again.
    VqdLibInjectFailure("Mail.AddPage", code, 1);
    IPageBasePtr page;
    EXPECT_EQ(mail->AddPage(MAILPAGETYPE_ENCLOSURE, &page), S_OK);
    EXPECT_EQ(mail->AddPage(MAILPAGETYPE_ENCLOSURE, &page), code);
    // The failed call hands back no page, and the empty sample mail ends with the two pages of the
    // successful calls.
    EXPECT_FALSE(page);
    EXPECT_EQ(ErrorDescription(), "Injected failure");
    EXPECT_EQ(mail->AddPage(MAILPAGETYPE_ENCLOSURE, &page), S_OK);
    EXPECT_EQ(PageIds(mail).size(), 2u);
}

}  // namespace
