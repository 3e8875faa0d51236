// The mail exports as the invoker calls them, on the real package library;
// package failures come through its injection points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errorstate.h"
#include "mails/mail_fixture.h"
#include "package/packagecontext.h"
#include "piececore/errors.h"
#include "piececore/mails.h"
#include "piececore/settings.h"
#include "platform_env.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kInvalidIndex;
using piececore_test::kNoError;
using piececore_test::kPackageFailure;
using piececore_test::TakeError;

using piececore_test::ENC;
using piececore_test::ENV;

using KindList = std::vector<MAILPAGETYPE>;
using Names = std::vector<std::u16string>;

// An export reduced to whether it reported success.
struct ExportCase {
    const char* name;
    std::function<bool()> call;
};

// The static table is built once. Exports that return a count pass while the result is not -1, so
// the -2 that GetTrayValueEnclosurePage gives when no tray is stored counts as success.
const std::vector<ExportCase>& MailExports() {
    static const std::vector<ExportCase> cases{
        {"AddMail", [] { return AddMail(); }},
        {"DeleteMail", [] { return DeleteMail(0); }},
        {"DeleteAllMail", [] { return DeleteAllMail(); }},
        {"MoveMail", [] { return MoveMail(0, 1); }},
        {"GetMailCount", [] { return GetMailCount() != -1; }},
        {"GetMailPageCount", [] { return GetMailPageCount(0) != -1; }},
        {"SetEnclosurePageTray", [] { return SetEnclosurePageTray(1, INPUTTRAY_TRAY2); }},
        {"GetTrayValueEnclosurePage", [] { return GetTrayValueEnclosurePage(1) != -1; }},
        {"DeleteEnclosurePageTrayMoreThanMaxPage",
         [] { return DeleteEnclosurePageTrayMoreThanMaxPage(0); }},
        {"DeleteAllEnclosure", [] { return DeleteAllEnclosure(0); }},
        {"DeleteAllEnvelopeAndPDF", [] { return DeleteAllEnvelopeAndPDF(); }},
        {"DeleteVariableMailPDF", [] { return DeleteVariableMailPDF(); }},
        {"DeletePagesAndPDF", [] { return DeletePagesAndPDF(nullptr, 0); }},
        {"GetVariableMailPageCount", [] { return GetVariableMailPageCount() != -1; }},
    };
    return cases;
}

class MailsTest : public piececore_test::MailPackageTest {
protected:
    // One page count per mail, in mail order.
    std::vector<LONG> PageCounts() {
        std::vector<LONG> counts;
        for (LONG i = 0; i < MailCount(); ++i) counts.push_back(LONG(PageIds(i).size()));
        return counts;
    }
};

TEST_F(MailsTest, WithoutADocumentEveryExportFailsAndRecordsNothing) {
    // A new root object has no document until one is made or opened.
    ReleasePackageRoot();
    for (const ExportCase& c : MailExports()) {
        SCOPED_TRACE(c.name);
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_NOT_FOUND);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_NOT_FOUND));
    }
    EXPECT_EQ(GetMailCount(), -1);
    // Without a document GetContentsPageCount gives 0, not -1.
    EXPECT_EQ(GetContentsPageCount(), 0);
}

TEST_F(MailsTest, MailListIsAddedMovedCountedAndDeleted) {
    EXPECT_EQ(GetMailCount(), 0);
    EXPECT_TRUE(::AddMail());
    EXPECT_EQ(GetMailCount(), 1);
    EXPECT_EQ(GetMailPageCount(0), 0);
    // Clears the mail just added, so the three mails below start at index 0 with 1, 2 and 3 pages.
    ASSERT_TRUE(DeleteAllMail());
    MakeMail({ENV}, nullptr);
    MakeMail({ENV, ENC}, nullptr);
    MakeMail({ENV, ENC, ENC}, nullptr);

    // Moving mail 0 to index 2 turns the page counts {1,2,3} into {2,3,1}. Deleting index 1 then
    // removes the 3-page mail and leaves {2,1}.
    EXPECT_TRUE(MoveMail(0, 2));
    EXPECT_EQ(PageCounts(), (std::vector<LONG>{2, 3, 1}));
    EXPECT_EQ(GetMailPageCount(1), 3);
    EXPECT_TRUE(DeleteMail(1));
    EXPECT_EQ(PageCounts(), (std::vector<LONG>{2, 1}));
    EXPECT_EQ(TakeError(), kNoError);

    // Indexes out of range fail in the package library.
    EXPECT_FALSE(DeleteMail(2));
    EXPECT_EQ(TakeError(), kInvalidIndex);
    EXPECT_EQ(GetMailPageCount(-1), -1);
    EXPECT_EQ(TakeError(), kInvalidIndex);
    EXPECT_FALSE(MoveMail(0, 5));
    EXPECT_EQ(TakeError(), kInvalidIndex);
    // None of the failed calls changed the list.
    EXPECT_EQ(PageCounts(), (std::vector<LONG>{2, 1}));

    EXPECT_TRUE(DeleteAllMail());
    EXPECT_EQ(GetMailCount(), 0);
}

TEST_F(MailsTest, EnclosureTraysAreStoredPerPageNumberAndDroppedAboveAMaximum) {
    ASSERT_TRUE(SetEnclosurePageTray(1, INPUTTRAY_TRAY2));
    ASSERT_TRUE(SetEnclosurePageTray(3, INPUTTRAY_AUTO));
    EXPECT_EQ(GetTrayValueEnclosurePage(1), INPUTTRAY_TRAY2);
    EXPECT_EQ(GetTrayValueEnclosurePage(3), INPUTTRAY_AUTO);
    // No tray stored is no failure.
    EXPECT_EQ(GetTrayValueEnclosurePage(2), -2);
    EXPECT_EQ(TakeError(), kNoError);

    // A maximum of 2 drops the entry for page 3 and keeps the entry for page 1.
    EXPECT_TRUE(DeleteEnclosurePageTrayMoreThanMaxPage(2));
    EXPECT_EQ(GetTrayValueEnclosurePage(1), INPUTTRAY_TRAY2);
    EXPECT_EQ(GetTrayValueEnclosurePage(3), -2);

    EXPECT_FALSE(SetEnclosurePageTray(0, INPUTTRAY_TRAY1));
    EXPECT_EQ(TakeError(), kInvalidIndex);
}

TEST_F(MailsTest, PackageFailuresAreRecordedWithTheirResult) {
    ASSERT_TRUE(SetEnclosurePageTray(1, INPUTTRAY_TRAY3));
    // Mail 0 shows source pdf_0 on its only page, while mail 1 has no content. This gives
    // DeleteAllEnclosure a source to read.
    MakeMail({ENC}, AddSource(u"pdf_0"));
    MakeMail({ENC}, nullptr);
    // Each entry pairs an injection point with an export whose path passes through it.
    // "Mail.GetPageCount" is listed twice because two exports reach it.
    const std::vector<std::pair<const char*, std::function<bool()>>> cases{
        {"Document.GetMails", [] { return GetMailCount() != -1; }},
        {"MailList.AddMail", [] { return AddMail(); }},
        {"MailList.GetCount", [] { return GetMailCount() != -1; }},
        {"MailList.GetMail", [] { return GetMailPageCount(1) != -1; }},
        {"MailList.DeleteMail", [] { return DeleteMail(1); }},
        {"MailList.MoveMail", [] { return MoveMail(0, 1); }},
        {"MailList.DeleteAllMails", [] { return DeleteAllMail(); }},
        {"Mail.GetPageCount", [] { return GetMailPageCount(0) != -1; }},
        {"MailList.SetEnclosureTray", [] { return SetEnclosurePageTray(2, INPUTTRAY_TRAY1); }},
        {"MailList.GetEnclosureTray", [] { return GetTrayValueEnclosurePage(1) != -1; }},
        {"TrayEntry.GetNumber", [] { return GetTrayValueEnclosurePage(1) != -1; }},
        {"TrayEntry.GetTray", [] { return GetTrayValueEnclosurePage(1) != -1; }},
        {"MailList.DeleteTraysAbove", [] { return DeleteEnclosurePageTrayMoreThanMaxPage(5); }},
        {"Mail.GetPageCount", [] { return GetVariableMailPageCount() != -1; }},
        {"ContentList.GetReference", [] { return DeleteAllEnclosure(0); }},
        {"PdfSource.GetName", [] { return DeleteAllEnclosure(0); }},
        {"Mail.DeleteEnclosurePages", [] { return DeleteAllEnclosure(1); }},
    };
    for (const auto& [point, call] : cases) {
        SCOPED_TRACE(point);
        InjectFailure(point, kInjected);
        EXPECT_FALSE(call());
        EXPECT_EQ(TakeError(), kPackageFailure);
        // The injection is cleared after each case so that it cannot make the next case fail.
        InjectFailure(nullptr, S_OK);
    }
    // Every injected failure stopped its export before anything changed: both mails and the source
    // are still there.
    EXPECT_EQ(PageCounts(), (std::vector<LONG>{1, 1}));
    EXPECT_EQ(SourceNames(), Names{u"pdf_0"});
}

TEST_F(MailsTest, DeleteAllEnclosureSkippingTheFirstMailKeepsItAndTheSources) {
    MakeMail({ENC, ENC}, AddSource(u"common"));
    MakeMail({ENV, ENC}, AddSource(u"pdf_1"));
    MakeMail({ENC, ENV, ENC}, nullptr);

    // Starting at mail 1 removes the enclosure pages of mails 1 and 2 only. Mail 0 keeps its two
    // pages and both sources stay.
    EXPECT_TRUE(DeleteAllEnclosure(1));
    EXPECT_EQ(Kinds(0), (KindList{ENC, ENC}));
    EXPECT_EQ(Kinds(1), KindList{ENV});
    EXPECT_EQ(Kinds(2), KindList{ENV});
    EXPECT_EQ(SourceNames(), (Names{u"common", u"pdf_1"}));
    EXPECT_EQ(TakeError(), kNoError);
}

TEST_F(MailsTest, DeleteAllEnclosureOfEveryMailRemovesTheSourceOfTheFirstMailsFirstPage) {
    MakeMail({ENC, ENV}, AddSource(u"common"));
    MakeMail({ENV, ENC}, AddSource(u"pdf_1"));

    // From mail 0, every enclosure page goes. So does "common", the source on mail 0's first page.
    // pdf_1 stays even though its page in mail 1 was removed.
    EXPECT_TRUE(DeleteAllEnclosure(0));
    EXPECT_EQ(Kinds(0), KindList{ENV});
    EXPECT_EQ(Kinds(1), KindList{ENV});
    EXPECT_EQ(SourceNames(), Names{u"pdf_1"});

    // Mail 0 without pages: nothing to read, nothing removed.
    ASSERT_TRUE(DeleteAllMail());
    MakeMail({}, nullptr);
    EXPECT_TRUE(DeleteAllEnclosure(0));
    EXPECT_EQ(SourceNames(), Names{u"pdf_1"});
    EXPECT_EQ(TakeError(), kNoError);
}

TEST_F(MailsTest, DeleteAllEnclosureStopsWhenTheFirstPageShowsNoSource) {
    MakeMail({ENC}, nullptr);
    MakeMail({ENC}, nullptr);
    // The first page has no content reference, so the export fails with invalid index before it
    // removes any page.
    EXPECT_FALSE(DeleteAllEnclosure(0));
    EXPECT_EQ(TakeError(), kInvalidIndex);
    EXPECT_EQ(Kinds(0), KindList{ENC});
    EXPECT_EQ(Kinds(1), KindList{ENC});
}

TEST_F(MailsTest, DeleteAllEnvelopeAndPdfLeavesTheFirstMailWithoutEnvelopes) {
    const IPdfSourcePtr letters = AddSource(u"letters");
    MakeMail({ENC}, letters);
    MakePage(0, ENV, AddSource(u"envelopes"));
    MakeMail({ENV, ENC}, letters);
    MakeMail({ENC, ENV}, letters);

    // Only mail 0 survives, even though mail 2 started with an enclosure page. Its last page was
    // an envelope showing "envelopes", so that page and that source are both removed.
    EXPECT_TRUE(DeleteAllEnvelopeAndPDF());
    EXPECT_EQ(MailCount(), 1);
    EXPECT_EQ(Kinds(0), KindList{ENC});
    EXPECT_EQ(SourceNames(), Names{u"letters"});
    EXPECT_EQ(TakeError(), kNoError);
}

TEST_F(MailsTest, DeleteAllEnvelopeAndPdfRemovesOnlyAnEnvelopePagesSource) {
    // The kind of mail 0's last page changes each round; only an envelope page takes its source
    // with it.
    for (const MAILPAGETYPE kind : {ENV, ENC, MAILPAGETYPE_UNASSIGNED}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(DeleteAllMail());
        // Clears mails and sources so that each round starts from an empty package.
        ASSERT_TRUE(DeleteVariableMailPDF());
        const IPdfSourcePtr letters = AddSource(u"letters");
        MakeMail({ENC}, letters);
        MakePage(0, kind, AddSource(u"last"));
        MakeMail({ENV}, letters);

        EXPECT_TRUE(DeleteAllEnvelopeAndPDF());
        EXPECT_EQ(MailCount(), 1);
        EXPECT_EQ(TakeError(), kNoError);
        if (kind == ENV) {
            EXPECT_EQ(Kinds(0), KindList{ENC});
            EXPECT_EQ(SourceNames(), Names{u"letters"});
        } else {
            // The last page stays, and so does the source it shows.
            EXPECT_EQ(Kinds(0), (KindList{ENC, kind}));
            EXPECT_EQ(SourceNames(), (Names{u"letters", u"last"}));
        }
    }
}

// Old envelopes next to new ones: the old pages go with the mails they
// leave empty and their source; a source a page still shows stays.
TEST_F(MailsTest, DeletePagesAndPdfTakesThePagesTheMailsTheyEmptyAndTheirSource) {
    // Mail 0 shows letters, old and new. Mails 1 and 2 each start with an old envelope, mail 3 is
    // empty, and mail 1 then gets a new envelope. The ids name the old envelope in each of mails
    // 0, 1 and 2.
    const IPdfSourcePtr letters = AddSource(u"letters");
    const IPdfSourcePtr old = AddSource(u"old");
    const IPdfSourcePtr fresh = AddSource(u"new");
    MakeMail({ENC}, letters);
    MakePage(0, ENV, old);
    MakePage(0, ENV, fresh);
    MakeMail({ENV}, old);
    MakeMail({ENV}, old);
    MakeMail({}, nullptr);  // empty before: stays
    MakePage(1, ENV, fresh);
    const ULONG kept = PageIds(0)[0];
    std::vector<UINT> ids{static_cast<UINT>(PageIds(0)[1]), static_cast<UINT>(PageIds(1)[0]),
                          static_cast<UINT>(PageIds(2)[0])};

    EXPECT_TRUE(DeletePagesAndPDF(ids.data(), static_cast<int>(ids.size())));
    EXPECT_EQ(TakeError(), kNoError);
    // Mail 2 lost its only page and is removed. Mail 3 was empty before and stays, now at index 2.
    // No page shows "old" any more, so that source goes.
    EXPECT_EQ(MailCount(), 3);
    EXPECT_EQ(Kinds(0), (KindList{ENC, ENV}));
    EXPECT_EQ(Kinds(1), KindList{ENV});
    EXPECT_EQ(Kinds(2), KindList{});
    EXPECT_EQ(PageIds(0)[0], kept);
    EXPECT_EQ(SourceNames(), (Names{u"letters", u"new"}));

    // The letters' source stays while one of its pages does.
    MakePage(1, ENC, letters);
    // Removes mail 0's letters page. "letters" stays because the enclosure page just added to mail
    // 1 still shows it.
    ids = {static_cast<UINT>(kept)};
    EXPECT_TRUE(DeletePagesAndPDF(ids.data(), 1));
    EXPECT_EQ(SourceNames(), (Names{u"letters", u"new"}));
    // A null list with a positive count, or a negative count, is rejected as an invalid argument.
    EXPECT_FALSE(DeletePagesAndPDF(nullptr, 1));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT));
    EXPECT_FALSE(DeletePagesAndPDF(ids.data(), -1));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT));
    // The rejected calls left mail 1 as it was.
    EXPECT_EQ(Kinds(1), (KindList{ENV, ENC}));
}

TEST_F(MailsTest, DeleteAllEnvelopeAndPdfFailures) {
    // A last envelope page without a source fails quietly, before anything
    // is deleted.
    MakeMail({ENC, ENV}, AddSource(u"envelopes"));
    // Mail 0 now ends in an envelope page without a source.
    MakePage(0, ENV, nullptr);
    MakeMail({ENV}, nullptr);
    // The export fails without recording an error, and both mails and all three pages of mail 0
    // remain.
    EXPECT_FALSE(DeleteAllEnvelopeAndPDF());
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(MailCount(), 2);
    EXPECT_EQ(Kinds(0), (KindList{ENC, ENV, ENV}));

    ASSERT_TRUE(DeleteAllMail());
    MakeMail({ENV}, AddSource(u"pdf_1"));
    MakeMail({ENV}, nullptr);
    for (const char* point : {"Mail.GetPage", "PageBase.GetKind", "Mail.DeleteEnvelopePages",
                              "MailList.IndexOfMail", "MailList.DeleteMail"}) {
        SCOPED_TRACE(point);
        InjectFailure(point, kInjected);
        EXPECT_FALSE(DeleteAllEnvelopeAndPDF());
        EXPECT_EQ(TakeError(), kPackageFailure);
        InjectFailure(nullptr, S_OK);
    }
    // Each injected failure left both mails in place.
    EXPECT_EQ(MailCount(), 2);
}

TEST_F(MailsTest, DeleteVariableMailPdfRemovesEverySource) {
    EXPECT_TRUE(DeleteVariableMailPDF());
    EXPECT_EQ(TakeError(), kNoError);

    MakeMail({ENV}, AddSource(u"pdf_0"));
    AddSource(u"pdf_1");
    AddSource(u"pdf_2");
    InjectFailure("PdfSourceList.DeleteSource", kInjected, 1);
    EXPECT_FALSE(DeleteVariableMailPDF());
    EXPECT_EQ(TakeError(), kPackageFailure);
    EXPECT_EQ(SourceNames(), (Names{u"pdf_1", u"pdf_2"}));

    EXPECT_TRUE(DeleteVariableMailPDF());
    EXPECT_EQ(SourceNames(), Names{});
    // The pages stay; only the sources go.
    EXPECT_EQ(Kinds(0), KindList{ENV});
}

TEST_F(MailsTest, PageCountsOverAllMails) {
    MakeMail({ENV, ENC}, nullptr);
    MakeMail({}, nullptr);
    MakeMail({ENV, ENC, ENC}, nullptr);
    // The page counts are 2 + 0 + 3 = 5.
    EXPECT_EQ(GetVariableMailPageCount(), 5);
    int all = -1;
    // GetMailsAllPageCount reports the same total through its out parameter.
    EXPECT_TRUE(GetMailsAllPageCount(m_handle, &all));
    EXPECT_EQ(all, 5);
    EXPECT_EQ(GetContentsPageCount(), 0);
}

}  // namespace
