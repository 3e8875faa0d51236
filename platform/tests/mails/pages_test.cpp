// The page exports as the invoker calls them, on the real package library;
// package failures come through its injection points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errorstate.h"
#include "mails/mail_fixture.h"
#include "mails/pages.h"
#include "package/packagecontext.h"
#include "piececore/errors.h"
#include "piececore/pages.h"
#include "platform_env.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kInvalidArgument;
using piececore_test::kInvalidIndex;
using piececore_test::kNoError;
using piececore_test::kNotFound;
using piececore_test::kPackageFailure;
using piececore_test::TakeError;

using piececore_test::ENC;
using piececore_test::ENV;
using piececore_test::NEW;

using KindList = std::vector<MAILPAGETYPE>;
using IdList = std::vector<ULONG>;
using Names = std::vector<std::u16string>;

// Deleter for Attribute: frees the object through DeletePageAttributeObj and fails the running
// test if that export reports false, so each attribute made here is also a check that deletion
// works.
struct AttributeFree {
    void operator()(PageAttributeObj* object) const { EXPECT_TRUE(DeletePageAttributeObj(object)); }
};
using Attribute = std::unique_ptr<PageAttributeObj, AttributeFree>;

// The object is bound to the current package context and to a page number; the returned owner
// frees it when it leaves scope, which for a temporary is the end of the full expression that uses
// it.
Attribute MakeAttribute(UINT number) {
    return Attribute(CreatePageAttributeObj(CurrentPackageContext(), number));
}

// Reads the page that `number` names in mail `mail`; numbers are one-based, so number 2 in mail 1
// reads that mail's second page. `reserved` starts at 7 so the check shows the export writes 0 on
// success and leaves the value alone on failure.
bool ReadAttribute(UINT number, int mail, UINT& id, MAILPAGETYPE& kind) {
    int reserved = 7;
    // The temporary attribute lives until the end of this statement, so it stays valid for the
    // whole call and is deleted right after it.
    const bool read = GetPageAttributeM(MakeAttribute(number).get(), id, reserved, kind, mail);
    EXPECT_EQ(reserved, read ? 0 : 7);
    return read;
}

// Mail fixture with helpers that build a known pair of mails and read page ids and source names
// back.
class PagesTest : public piececore_test::MailPackageTest {
protected:
    // Mail 0: three enclosure pages of "letters"; mail 1: an envelope page of
    // "envelopes" and an unassigned page.
    void MakeTwoMails() {
        // Mail 0 gets its three pages in one call; mail 1 gets one envelope page here and a second
        // page through MakePage.
        MakeMail({ENC, ENC, ENC}, AddSource(u"letters"));
        MakeMail({ENV}, AddSource(u"envelopes"));
        // Adds a page of kind NEW with no source as page 2 of mail 1.
        MakePage(1, NEW, nullptr);
    }
    // The page ids of every mail, in order.
    static std::vector<IdList> AllPageIds() {
        // Mail indices run from 0 to MailCount() - 1.
        std::vector<IdList> mails;
        for (LONG i = 0; i < MailCount(); ++i) mails.push_back(PageIds(i));
        return mails;
    }
    // The reference name behind a page, "" for none.
    static std::u16string SourceOf(LONG mail, LONG index) {
        TaskText name;
        // A failed read is turned into "", so a page without a source and a page whose name cannot
        // be read compare the same.
        if (!ReadPageSourceName(*Page(mail, index), SourceNameFailure::Quiet, name)) return u"";
        return name.get();
    }
};

// With the package root released, each export returns false, and the pair seeded before each call
// is still the one taken afterwards, so none of them writes an error of its own.
TEST_F(PagesTest, WithoutADocumentEveryExportFailsAndRecordsNothing) {
    ReleasePackageRoot();
    const Attribute object = MakeAttribute(1);
    UINT id = 0;
    ULONG newId = 0;
    int reserved = 0;
    int index = 0;
    MAILPAGETYPE kind{};
    REGIONTYPE region{};
    const std::vector<std::pair<const char*, std::function<bool()>>> cases{
        {"GetPageAttributeM",
         [&] { return GetPageAttributeM(object.get(), id, reserved, kind, index); }},
        {"SetPageAttributeM", [&] { return SetPageAttributeM(object.get(), 0, ENV); }},
        {"GetFormImageAttribute",
         [&] { return GetFormImageAttribute(object.get(), id, reserved, region, index); }},
        {"SetPageType", [] { return SetPageType(0, 1, ENV); }},
        {"DeletePage", [] { return DeletePage(1); }},
        {"DeletePageOfMail", [] { return DeletePageOfMail(0, 1); }},
        {"DeleteVmPage", [] { return DeleteVmPage(1, true); }},
        {"MovePage", [] { return MovePage(1, 1); }},
        {"GetPageNumber", [] { return GetPageNumber(1) != -1; }},
        {"GetPageNumberOfMail", [] { return GetPageNumberOfMail(0, 1) != -1; }},
        {"MovePageToOtherMail", [&] { return MovePageToOtherMail(0, 1, 1, 1, newId); }},
        {"CopyPageToOtherMail", [&] { return CopyPageToOtherMail(0, 1, 1, 1, newId); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        // Seeds a known pair before each call; TakeError reads it back, and the later checks show
        // taking it clears it.
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_NOT_FOUND);
        EXPECT_FALSE(call());
        EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_NOT_FOUND));
    }
}

// Page numbers name one-based pages within the given mail: number 2 of mail 1 is its NEW page,
// number 1 its envelope page.
TEST_F(PagesTest, AttributeObjectReadsIdAndKindOfAPageOfAMail) {
    MakeTwoMails();
    UINT id = 0;
    MAILPAGETYPE kind = ENC;
    EXPECT_TRUE(ReadAttribute(2, 1, id, kind));
    EXPECT_EQ(id, PageIds(1)[1]);
    EXPECT_EQ(kind, NEW);
    EXPECT_TRUE(ReadAttribute(1, 1, id, kind));
    EXPECT_EQ(id, PageIds(1)[0]);
    EXPECT_EQ(kind, ENV);
    EXPECT_EQ(TakeError(), kNoError);

    // Mail 1 has two pages, so number 3 is past its end.
    EXPECT_FALSE(ReadAttribute(3, 1, id, kind));
    EXPECT_EQ(TakeError(), kInvalidIndex);
    int reserved = 7;
    int mail = 0;
    EXPECT_FALSE(GetPageAttributeM(nullptr, id, reserved, kind, mail));
    EXPECT_EQ(TakeError(), kInvalidArgument);
    // Deleting a null attribute object is accepted and reports true.
    EXPECT_TRUE(DeletePageAttributeObj(nullptr));

    // A stored kind the platform does not know is refused.
    ASSERT_EQ(Page(0, 0)->SetKind(static_cast<MAILPAGETYPE>(7)), S_OK);
    kind = ENV;
    EXPECT_FALSE(ReadAttribute(1, 0, id, kind));
    EXPECT_EQ(TakeError(), kInvalidArgument);
    EXPECT_EQ(kind, ENV);
}

// Mail 1 page 2 takes each of ENV, NEW and ENC; the loop ends on ENC, which is why mail 1 reads
// {ENV, ENC} after the refused values.
TEST_F(PagesTest, KindsOutsideTheirValuesAreRefusedAndLeaveThePage) {
    MakeTwoMails();
    for (const MAILPAGETYPE kind : {ENV, NEW, ENC}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(SetPageType(1, 2, kind));
        EXPECT_EQ(Kinds(1), (KindList{ENV, kind}));
    }
    for (const int kind : {3, -1}) {
        SCOPED_TRACE(kind);
        // Values 3 and -1 are refused by both setters and the page keeps its last kind.
        EXPECT_FALSE(SetPageType(1, 2, static_cast<MAILPAGETYPE>(kind)));
        EXPECT_EQ(TakeError(), kInvalidArgument);
        EXPECT_FALSE(SetPageAttributeM(MakeAttribute(2).get(), 0, static_cast<MAILPAGETYPE>(kind)));
        EXPECT_EQ(TakeError(), kInvalidArgument);
    }
    EXPECT_EQ(Kinds(1), (KindList{ENV, ENC}));
    EXPECT_EQ(Kinds(0), (KindList{ENC, ENC, ENC}));

    // The attribute object's page is a page of mail 0.
    EXPECT_TRUE(SetPageAttributeM(MakeAttribute(2).get(), 99, ENV));
    EXPECT_EQ(Kinds(0), (KindList{ENC, ENV, ENC}));
    EXPECT_FALSE(SetPageAttributeM(nullptr, 0, ENV));
    EXPECT_EQ(TakeError(), kInvalidArgument);
    // Page number 0 is below the first page, so it is an invalid index, not a missing page.
    EXPECT_FALSE(SetPageType(0, 0, ENV));
    EXPECT_EQ(TakeError(), kInvalidIndex);
}

// Form images are indexed from zero, unlike page numbers: with two images, index 1 reads the
// second and index 2 is past the end.
TEST_F(PagesTest, FormImageAttributeReadsIdAndRegion) {
    IGraphicsHostPtr list;
    ASSERT_EQ(GetCurrentDocument()->GetFormImages(&list), S_OK);
    UINT id = 0;
    int reserved = 7;
    REGIONTYPE region = REGIONTYPE_FRONT;
    int index = 3;
    // An empty list gets an image, which is reported whatever the index.
    EXPECT_TRUE(GetFormImageAttribute(nullptr, id, reserved, region, index));
    LONG count = 0;
    ASSERT_EQ(list->GetCount(&count), S_OK);
    ASSERT_EQ(count, 1);
    IFormImagePtr first;
    ULONG firstId = 0;
    ASSERT_EQ(list->GetImage(0, &first), S_OK);
    ASSERT_EQ(first->GetId(&firstId), S_OK);
    EXPECT_EQ(id, firstId);
    EXPECT_EQ(region, REGIONTYPE_OTHER);
    EXPECT_EQ(reserved, 0);

    IFormImagePtr second;
    ASSERT_EQ(list->AddImage(&second), S_OK);
    // A second image with a back region lets index 1 be told apart from the first image.
    ASSERT_EQ(second->SetRegion(REGIONTYPE_BACK), S_OK);
    index = 1;
    EXPECT_TRUE(GetFormImageAttribute(nullptr, id, reserved, region, index));
    EXPECT_EQ(region, REGIONTYPE_BACK);
    EXPECT_NE(id, firstId);

    index = 2;
    EXPECT_FALSE(GetFormImageAttribute(nullptr, id, reserved, region, index));
    EXPECT_EQ(TakeError(), kInvalidIndex);
    // A region value stored directly on the image is refused, and the caller's region keeps its
    // earlier value.
    ASSERT_EQ(second->SetRegion(static_cast<REGIONTYPE>(1)), S_OK);
    index = 1;
    EXPECT_FALSE(GetFormImageAttribute(nullptr, id, reserved, region, index));
    EXPECT_EQ(TakeError(), kInvalidArgument);
    EXPECT_EQ(region, REGIONTYPE_BACK);
}

// Page numbers from GetPageNumber are one-based positions within mail 0: the first id is page 1,
// the third page 3.
TEST_F(PagesTest, PagesAreFoundMovedAndDeletedById) {
    MakeTwoMails();
    const IdList ids = PageIds(0);
    EXPECT_EQ(GetPageNumber(ids[0]), 1);
    EXPECT_EQ(GetPageNumber(ids[2]), 3);
    EXPECT_EQ(GetPageNumberOfMail(1, PageIds(1)[1]), 2);

    // Moving the first page to number 3 puts it last: {ids[1], ids[2], ids[0]}.
    EXPECT_TRUE(MovePage(ids[0], 3));
    EXPECT_EQ(PageIds(0), (IdList{ids[1], ids[2], ids[0]}));
    EXPECT_TRUE(DeletePage(ids[2]));
    EXPECT_EQ(PageIds(0), (IdList{ids[1], ids[0]}));
    // Removing mail 1's envelope page leaves only its NEW page.
    EXPECT_TRUE(DeletePageOfMail(1, PageIds(1)[0]));
    EXPECT_EQ(Kinds(1), KindList{NEW});
    EXPECT_EQ(TakeError(), kNoError);

    // Ids of another mail or of no page are not found in mail 0.
    EXPECT_EQ(GetPageNumber(PageIds(1)[0]), -1);
    EXPECT_EQ(TakeError(), kNotFound);
    EXPECT_FALSE(MovePage(ids[2], 1));
    EXPECT_EQ(TakeError(), kNotFound);
    EXPECT_FALSE(DeletePage(ids[2]));
    EXPECT_EQ(TakeError(), kNotFound);
    // Target number 0 is refused as an invalid index even for a page that exists, and the order
    // stays as it was.
    EXPECT_FALSE(MovePage(ids[0], 0));
    EXPECT_EQ(TakeError(), kInvalidIndex);
    EXPECT_EQ(PageIds(0), (IdList{ids[1], ids[0]}));
}

// Arguments are source mail, source page, target mail, target page; mails count from 0 and pages
// from 1.
TEST_F(PagesTest, MoveToOtherMailPutsThePageAtTheTargetNumber) {
    MakeTwoMails();
    const IdList first = PageIds(0);
    const IdList second = PageIds(1);
    ULONG newId = 0;
    // A target number 0 returns false without recording any error and changes neither mail.
    EXPECT_FALSE(MovePageToOtherMail(1, 1, 0, 0, newId));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(PageIds(0), first);
    EXPECT_EQ(PageIds(1), second);

    // Page 1 of mail 1 becomes page 2 of mail 0 under a new id; its kind ENV and its source
    // "envelopes" go with it.
    EXPECT_TRUE(MovePageToOtherMail(1, 1, 0, 2, newId));
    EXPECT_EQ(PageIds(1), IdList{second[1]});
    EXPECT_EQ(PageIds(0), (IdList{first[0], newId, first[1], first[2]}));
    EXPECT_EQ(Kinds(0), (KindList{ENC, ENV, ENC, ENC}));
    EXPECT_EQ(SourceOf(0, 1), u"envelopes");

    // Within one mail the page moves and no id is written.
    const IdList before = PageIds(0);
    newId = 0;
    // Mail 0 now has four pages, so 4 is its last position: page 1 goes to the end.
    EXPECT_TRUE(MovePageToOtherMail(0, 1, 0, 4, newId));
    EXPECT_EQ(newId, 0u);
    EXPECT_EQ(PageIds(0), (IdList{before[1], before[2], before[3], before[0]}));

    // The number after the target's last page puts the page at its end.
    EXPECT_TRUE(MovePageToOtherMail(0, 1, 1, 2, newId));
    EXPECT_EQ(PageIds(1), (IdList{second[1], newId}));
    EXPECT_EQ(PageIds(0), (IdList{before[2], before[3], before[0]}));
}

// A copy gets a new id in the target and leaves the source mail as it was.
TEST_F(PagesTest, CopyToOtherMailKeepsTheSourcePage) {
    MakeTwoMails();
    const IdList first = PageIds(0);
    const IdList second = PageIds(1);
    ULONG newId = 0;
    // Page 3 of mail 0 is copied in as page 1 of mail 1, taking its "letters" source along.
    EXPECT_TRUE(CopyPageToOtherMail(0, 3, 1, 1, newId));
    EXPECT_EQ(PageIds(0), first);
    EXPECT_EQ(PageIds(1), (IdList{newId, second[0], second[1]}));
    EXPECT_EQ(SourceOf(1, 0), u"letters");

    newId = 0;
    // Copying within one mail acts as a move: page 1 goes to position 3, the count stays at three
    // and no id is written.
    EXPECT_TRUE(CopyPageToOtherMail(0, 1, 0, 3, newId));
    EXPECT_EQ(newId, 0u);
    EXPECT_EQ(PageIds(0), (IdList{first[1], first[2], first[0]}));

    // The number after the target's last page puts the copy at its end.
    const IdList copied = PageIds(1);
    // Page 3 of mail 1 is now its NEW page; mail 0 has three pages, so number 4 appends the copy.
    EXPECT_TRUE(CopyPageToOtherMail(1, 3, 0, 4, newId));
    EXPECT_EQ(PageIds(0), (IdList{first[1], first[2], first[0], newId}));
    EXPECT_EQ(PageIds(1), copied);
}

using TransferExport = bool (*)(int, UINT, int, UINT, ULONG&);
// Both transfer exports share one signature, so the following two tests run every case against
// each of them.
const std::pair<const char*, TransferExport> kTransfers[] = {
    {"MovePageToOtherMail", MovePageToOtherMail},
    {"CopyPageToOtherMail", CopyPageToOtherMail},
};

// Each refused transfer leaves every mail's ids as they were and newId at its seeded 77.
TEST_F(PagesTest, TransfersRefusedByTheirArgumentsChangeNothing) {
    MakeTwoMails();
    const std::vector<IdList> before = AllPageIds();
    const struct {
        const char* name;
        int fromMail;
        UINT fromPage;
        int toMail;
        UINT toPage;
        // Expected pair after the call; target number 0 is refused without recording anything.
        ErrorPair error;
    } cases[] = {
        {"target number 0", 0, 1, 1, 0, kNoError},
        {"target past the end", 0, 1, 1, 4, kInvalidIndex},
        {"largest target number", 0, 1, 1, 0xFFFFFFFFu, kInvalidIndex},
        {"source page 0", 0, 0, 1, 1, kInvalidIndex},
        {"source page past the end", 0, 4, 1, 1, kInvalidIndex},
        {"no source mail", 2, 1, 1, 1, kInvalidIndex},
        {"no target mail", 0, 1, 2, 1, kInvalidIndex},
        {"within a mail past the end", 1, 1, 1, 3, kInvalidIndex},
    };
    for (const auto& [transfer, call] : kTransfers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(transfer) + ": " + c.name);
            // Seeded so the check can show the output is left alone on failure.
            ULONG newId = 77;
            EXPECT_FALSE(call(c.fromMail, c.fromPage, c.toMail, c.toPage, newId));
            EXPECT_EQ(TakeError(), c.error);
            EXPECT_EQ(AllPageIds(), before);
            EXPECT_EQ(newId, 77u);
        }
    }
}

// Each package call of a transfer between mails fails in turn (the first,
// the second, ... call of that operation) until the transfer gets through.
TEST_F(PagesTest, AFailingStepOfATransferChangesNothing) {
    // Package calls a transfer between mails goes through; each one is made to fail at each of its
    // first five uses.
    const char* const points[] = {"MailList.GetMail",    "Mail.GetPage",   "Mail.GetPageCount",
                                  "Mail.InsertPageCopy", "PageBase.GetId", "Mail.MovePage",
                                  "Mail.DeletePageById"};
    for (const auto& [transfer, call] : kTransfers) {
        for (const char* point : points) {
            const bool moves = call == MovePageToOtherMail;
            // A copy leaves its source page, so it never deletes one and this point does not apply
            // to it.
            if (!moves && std::string(point) == "Mail.DeletePageById") continue;
            // `after` is how many calls of the point succeed before the injected failure.
            for (int after = 0; after < 5; ++after) {
                SCOPED_TRACE(std::string(transfer) + ": " + point + " after " +
                             std::to_string(after));
                // Each attempt starts from a new package with the same two mails, so every run
                // compares against the same starting ids.
                ASSERT_TRUE(ClosePackage(m_handle));
                m_handle = CreatePackage();
                ASSERT_NE(m_handle, nullptr);
                MakeTwoMails();
                const std::vector<IdList> before = AllPageIds();
                ULONG newId = 77;
                // Arms the point to fail once `after` calls of it have gone through.
                InjectFailure(point, kInjected, after);
                // Page 1 of mail 0 is sent to position 2 of mail 1.
                const bool done = call(0, 1, 1, 2, newId);
                // Disarmed at once so the checks below reach the package without failing.
                InjectFailure(nullptr, S_OK);
                if (done) {
                    // Past every call of the operation: the transfer is whole.
                    EXPECT_GT(after, 0);
                    // The page lands between mail 1's two pages: {old first, newId, old second}.
                    EXPECT_EQ(PageIds(1), (IdList{before[1][0], newId, before[1][1]}));
                    // A move leaves mail 0 with two pages, a copy keeps its three.
                    EXPECT_EQ(PageIds(0).size(), moves ? 2u : 3u);
                    break;
                }
                // Any transfer stopped part way records the package failure and leaves both mails
                // and newId as they were.
                EXPECT_EQ(TakeError(), kPackageFailure);
                EXPECT_EQ(AllPageIds(), before);
                EXPECT_EQ(newId, 77u);
            }
        }
    }
}

// A third mail is added so three mails each lose their page at the given number.
TEST_F(PagesTest, DeleteVmPageRemovesAPageNumberFromEveryMail) {
    MakeTwoMails();
    MakeMail({ENV, ENC, ENC}, nullptr);
    const IdList first = PageIds(0);
    const IdList third = PageIds(2);
    // Page number 2 is removed from every mail: mail 0 loses first[1], mail 1 its NEW page, mail 2
    // third[1]; with false both sources stay.
    EXPECT_TRUE(DeleteVmPage(2, false));
    EXPECT_EQ(PageIds(0), (IdList{first[0], first[2]}));
    EXPECT_EQ(Kinds(1), KindList{ENV});
    EXPECT_EQ(PageIds(2), (IdList{third[0], third[2]}));
    EXPECT_EQ(SourceNames(), (Names{u"letters", u"envelopes"}));

    // With true the source behind page 1 of mail 0, "letters", leaves the source list; "envelopes"
    // stays although mail 1's page 1 is removed too.
    EXPECT_TRUE(DeleteVmPage(1, true));
    EXPECT_EQ(PageIds(0), IdList{first[2]});
    EXPECT_EQ(PageIds(1), IdList{});
    EXPECT_EQ(SourceNames(), Names{u"envelopes"});
    EXPECT_EQ(TakeError(), kNoError);
}

TEST_F(PagesTest, DeleteVmPageFailures) {
    // Mail 0's pages have no source; mail 1's page has "letters".
    MakeMail({ENC, ENC}, nullptr);
    MakeMail({ENC}, AddSource(u"letters"));
    // Page 1 of mail 0 shows no source: false, nothing recorded or deleted.
    EXPECT_FALSE(DeleteVmPage(1, false));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(PageIds(0).size(), 2u);

    // Mail 1 has no page 2; mail 0 has already lost its page 2.
    ASSERT_EQ(Mails()->DeleteAllMails(), S_OK);
    MakeMail({ENC, ENC}, AddSource(u"pdf_1"));
    MakeMail({ENC}, nullptr);
    // Mail 0 has page 2 and loses it before mail 1 is found to have none; the call then returns
    // false with an invalid index.
    EXPECT_FALSE(DeleteVmPage(2, false));
    EXPECT_EQ(TakeError(), kInvalidIndex);
    EXPECT_EQ(PageIds(0).size(), 1u);

    // A failing page fetch is recorded; a failure further down the content
    // chain is not.
    const std::vector<std::pair<const char*, ErrorPair>> cases{
        {"Mail.GetPage", kPackageFailure},
        {"PageContent.GetContents", kNoError},
        {"PdfSource.GetName", kNoError},
        {"Mail.DeletePageNumber", kPackageFailure},
    };
    // Each point fails once per call; a failure while reading the page's content or source name
    // makes the call return false without recording a pair.
    for (const auto& [point, pair] : cases) {
        SCOPED_TRACE(point);
        InjectFailure(point, kInjected);
        EXPECT_FALSE(DeleteVmPage(1, true));
        EXPECT_EQ(TakeError(), pair);
        InjectFailure(nullptr, S_OK);
    }
    // None of the failing calls removed "pdf_1", and "letters" outlived DeleteAllMails.
    EXPECT_EQ(SourceNames(), (Names{u"letters", u"pdf_1"}));
}

// Each export meets one injected failure, returns false and records the package failure; the final
// checks show no page id or kind changed.
TEST_F(PagesTest, PackageFailuresAreRecordedWithTheirResult) {
    MakeTwoMails();
    const Attribute object = MakeAttribute(1);
    const ULONG id = PageIds(0)[0];
    UINT readId = 0;
    ULONG newId = 0;
    int reserved = 0;
    int mail = 0;
    MAILPAGETYPE kind{};
    REGIONTYPE region{};
    const std::vector<std::pair<const char*, std::function<bool()>>> cases{
        {"Mail.GetPageCount",
         [&] { return GetPageAttributeM(object.get(), readId, reserved, kind, mail); }},
        {"PageBase.GetId",
         [&] { return GetPageAttributeM(object.get(), readId, reserved, kind, mail); }},
        {"PageBase.GetKind",
         [&] { return GetPageAttributeM(object.get(), readId, reserved, kind, mail); }},
        {"PageBase.SetKind", [] { return SetPageType(0, 1, ENV); }},
        {"Mail.GetPage", [&] { return SetPageAttributeM(object.get(), 0, ENV); }},
        {"Document.GetFormImages",
         [&] { return GetFormImageAttribute(nullptr, readId, reserved, region, mail); }},
        {"GraphicsHost.GetCount",
         [&] { return GetFormImageAttribute(nullptr, readId, reserved, region, mail); }},
        {"GraphicsHost.AddImage",
         [&] { return GetFormImageAttribute(nullptr, readId, reserved, region, mail); }},
        {"Mail.IndexOfPage", [&] { return GetPageNumber(id) != -1; }},
        {"Mail.MovePage", [&] { return MovePage(id, 2); }},
        {"Mail.DeletePageById", [&] { return DeletePage(id); }},
        {"Mail.InsertPageCopy", [&] { return CopyPageToOtherMail(0, 1, 1, 1, newId); }},
        {"MailList.GetMail", [&] { return MovePageToOtherMail(0, 1, 1, 1, newId); }},
    };
    // Each point is armed before its call and disarmed after, so only the call under test meets
    // the failure.
    for (const auto& [point, call] : cases) {
        SCOPED_TRACE(point);
        InjectFailure(point, kInjected);
        EXPECT_FALSE(call());
        EXPECT_EQ(TakeError(), kPackageFailure);
        InjectFailure(nullptr, S_OK);
    }
    EXPECT_EQ(PageIds(0)[0], id);
    EXPECT_EQ(Kinds(0), (KindList{ENC, ENC, ENC}));
    EXPECT_EQ(Kinds(1), (KindList{ENV, NEW}));
}

// These exports accept their calls and report true while leaving every output and the package
// untouched, and record no error.
TEST_F(PagesTest, OlderExportsChangeNothing) {
    const Attribute object = MakeAttribute(4);
    UINT value = 11;
    NUP nup = static_cast<NUP>(2);
    NUP_DIRECTION direction = static_cast<NUP_DIRECTION>(1);
    int number = 12;
    CONTENTSPAGETYPE contentsType = static_cast<CONTENTSPAGETYPE>(3);
    INPUTTRAY tray = INPUTTRAY_TRAY4;
    // Every output keeps the value it had before the call.
    EXPECT_TRUE(GetPageAttribute(object.get(), value, nup, direction, number, contentsType, tray));
    EXPECT_EQ(value, 11u);
    EXPECT_EQ(nup, static_cast<NUP>(2));
    EXPECT_EQ(direction, static_cast<NUP_DIRECTION>(1));
    EXPECT_EQ(number, 12);
    EXPECT_EQ(contentsType, static_cast<CONTENTSPAGETYPE>(3));
    EXPECT_EQ(tray, INPUTTRAY_TRAY4);
    // The attribute object keeps the number it was made with.
    EXPECT_EQ(object->pageNumber, 4u);
    EXPECT_TRUE(SetPageAttribute(nullptr, nup, direction, number, contentsType, tray));
    EXPECT_TRUE(DrawCover(nullptr, 1, 1.0, 0, 0));
    EXPECT_TRUE(GetContentsImage(nullptr, 1, 1.0, u"/nonexistent/x.png"));
    EXPECT_TRUE(GetCoverImage(nullptr, REGIONTYPE_FRONT, 1.0, nullptr));
    EXPECT_TRUE(ClearCover(REGIONTYPE_BACK));
    EXPECT_TRUE(AddTitlePage(1));
    EXPECT_EQ(TakeError(), kNoError);
    // The context is made when there is none.
    ASSERT_TRUE(ClosePackage(m_handle));
    EXPECT_TRUE(ClearCover(REGIONTYPE_BACK));
    EXPECT_NE(CurrentPackageContext(), nullptr);
    m_handle = CurrentPackageContext();
}

}  // namespace
