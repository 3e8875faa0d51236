// The mails built from the page lists, the page edits of the thumbnail
// list and the variable pattern's parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "docfixture.h"

namespace doc_test {
namespace {

// Each row gives the head flag, the pattern the package reports, the number of pages added and the
// pattern expected. For example, a one-page head on pattern 2 gives 3, and a two-page tail on
// pattern 0 gives 5. The result must be both returned and stored as the second argument of the
// single SetVariablePattern call.
TEST_F(MailRunTest, AddingAPartGivesThePatternOfTheTable) {
    const struct {
        bool head;
        int current;
        int pages;
        int result;
    } rows[] = {{true, 2, 1, 3},  {true, 6, 2, 6},  {true, 5, 1, 7},  {true, 8, 2, 8},
                {true, 0, 1, 1},  {true, 4, 2, 4},  {false, 1, 1, 3}, {false, 7, 2, 7},
                {false, 7, 1, 3}, {false, 4, 1, 6}, {false, 6, 2, 8}, {false, 0, 2, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.head << " " << row.current << " " << row.pages);
        fakeplatform::Reset();
        // The fake captures the row by reference and is registered again after each reset, because
        // the reset also clears it.
        FAKE_ON_CALL(GetVariablePattern, [&](PackageHandle, VARIABLEPATTERNTYPE* pattern) {
            *pattern = static_cast<VARIABLEPATTERNTYPE>(row.current);
            return true;
        });
        EXPECT_EQ(Mails().UpdateVariablePattern(row.head ? TRUE : FALSE, row.pages), row.result);
        ASSERT_EQ(fakeplatform::CallsOf("SetVariablePattern").size(), 1u);
        EXPECT_EQ(fakeplatform::CallsOf("SetVariablePattern")[0].args.at(1),
                  fakeplatform::Value(static_cast<long long>(row.result)));
    }
}

// After the enclosures or envelopes changed, the mails are built again one
// way whoever asks: one per address row when a list is loaded, else one per
// envelope page, each with every enclosure page.
TEST_F(MailRunTest, MailsAreRebuiltByTheAddressRowsOrTheEnvelopes) {
    // Each case gives the list sizes, the expected result, the group count and the entries per
    // group. With three address rows and one envelope, there are three mails of two enclosures and
    // the envelope, three entries each; with no envelope, each has two. Where the result is 0, the
    // single seeded group of one entry is still there.
    const struct {
        const char* name;
        int enclosures;
        int envelopes;
        int rows;
        int result;
        std::size_t mails;
        std::size_t entriesPerMail;
    } cases[] = {
        {"no enclosures", 0, 2, 3, 0, 1, 1},
        {"address rows", 2, 1, 3, 1, 3, 3},
        {"address rows, no envelope", 2, 0, 3, 1, 3, 2},
        {"envelopes", 2, 2, 0, 1, 2, 3},
        {"neither rows nor envelopes", 2, 0, 0, 0, 1, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The seeded group of page 99 shows whether a case rebuilt the groups: a case that does
        // not rebuild leaves exactly this one group of one entry.
        m_doc->PagesForTests().ClearGroups();
        m_doc->PagesForTests().AddGroup().push_back(
            PAGEINFO{99, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0});
        PageList& enclosures = m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE);
        enclosures.clear();
        for (int p = 0; p < row.enclosures; ++p) {
            enclosures.push_back(
                PAGEINFO{static_cast<UINT>(1 + p), 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0});
        }
        PageList& envelopes = m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE);
        envelopes.clear();
        for (int e = 0; e < row.envelopes; ++e) {
            envelopes.push_back(
                PAGEINFO{static_cast<UINT>(10 + e), 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0});
        }
        // The address rows are appended empty, and only their number reaches the rebuild.
        CsvLoad& addresses = m_doc->Addresses().ListForTests();
        addresses.Clear();
        for (int r = 0; r < row.rows; ++r) addresses.AppendRow();
        EXPECT_EQ(Mails().RebuildMails(), row.result);
        ASSERT_EQ(m_doc->Pages().GetGroupCount(), row.mails);
        for (std::size_t g = 0; g < row.mails; ++g) {
            EXPECT_EQ(m_doc->PagesForTests().GetGroup(static_cast<int>(g)).size(),
                      row.entriesPerMail);
        }
    }
}

// With no address rows, each envelope makes one mail. Group g holds enclosures 1 and 2 and then
// envelope 10+g, and each entry's mail is g. The all-pages list holds each enclosure once,
// followed by the envelopes, and no AddMail call is made.
TEST_F(MailRunTest, MailsFromEnvelopesHoldEveryEnclosureAndTheirEnvelope) {
    m_doc->PagesForTests()
        .GetPageList(PAGELIST_ENCLOSURE)
        .assign({PAGEINFO{1, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0},
                 PAGEINFO{2, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0}});
    m_doc->PagesForTests()
        .GetPageList(PAGELIST_ENVELOPE)
        .assign({PAGEINFO{10, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0},
                 PAGEINFO{11, 0, {1}, {MAILPAGETYPE_ENVELOPE}, 0},
                 PAGEINFO{12, 0, {2}, {MAILPAGETYPE_ENVELOPE}, 0}});
    EXPECT_EQ(Mails().BuildMailsFromEnvelopes(FALSE), 1);
    EXPECT_EQ(Mails().State().m_nMailCount, 3);
    ASSERT_EQ(m_doc->Pages().GetGroupCount(), 3u);
    for (int g = 0; g < 3; ++g) {
        std::vector<UINT> ids;
        for (const PAGEINFO& entry : m_doc->PagesForTests().GetGroup(g)) {
            ids.push_back(entry.id);
            EXPECT_EQ(entry.mail, g);
        }
        EXPECT_EQ(ids, (std::vector<UINT>{1, 2, static_cast<UINT>(10 + g)}));
    }
    std::vector<UINT> all;
    for (const PAGEINFO& entry : m_doc->PagesForTests().GetPageList(PAGELIST_ALL))
        all.push_back(entry.id);
    EXPECT_EQ(all, (std::vector<UINT>{1, 2, 10, 11, 12}));
    EXPECT_TRUE(fakeplatform::CallsOf("AddMail").empty());
}

// While the platform refuses the delete, the envelope list and the mail count stay as they were;
// once it agrees, both are cleared to empty and 0.
TEST_F(MailRunTest, ARefusedDeleteLeavesTheDocument) {
    m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).assign(2, PAGEINFO{});
    Mails().StateForTests().m_nMailCount = 2;
    FAKE_RESULT(DeleteAllEnvelopeAndPDF, false);
    EXPECT_EQ(Mails().DeleteAllEnvelopes(), FALSE);
    EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).size(), 2u);
    EXPECT_EQ(Mails().State().m_nMailCount, 2);
    FAKE_RESULT(DeleteAllEnvelopeAndPDF, true);
    EXPECT_EQ(Mails().DeleteAllEnvelopes(), TRUE);
    EXPECT_TRUE(m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).empty());
    EXPECT_EQ(Mails().State().m_nMailCount, 0);
}

// Fixture of two mails with the same enclosure pages 1, 2, 3; each mail ends in its own envelope,
// 20 or 21. The mail count is set to match the groups.
class MailRunEditTest : public MailRunTest {
protected:
    // Two mails of the enclosure pages 1, 2, 3 and an envelope page each.
    void SetUp() override {
        MailRunTest::SetUp();
        for (int mail = 0; mail < 2; ++mail) {
            PageList& group = m_doc->PagesForTests().AddGroup();
            for (UINT id : {1u, 2u, 3u}) {
                group.push_back({id, 0, {mail}, {MAILPAGETYPE_ENCLOSURE}, 0});
            }
            group.push_back({static_cast<UINT>(20 + mail), 0, {mail}, {MAILPAGETYPE_ENVELOPE}, 0});
        }
        Mails().StateForTests().m_nMailCount = 2;
    }

    // Ids gives the page ids of group g in order, so a test can check what each mail holds after
    // an edit.
    std::vector<UINT> Ids(int g) const {
        std::vector<UINT> ids;
        for (const PAGEINFO& entry : m_doc->PagesForTests().GetGroup(g)) ids.push_back(entry.id);
        return ids;
    }
};

// The fake refuses only id 3, so page 2 leaves both mails while page 3 stays in each of them, and
// the edit still sends the mails-changed hint.
TEST_F(MailRunEditTest, DeletedPagesLeaveEveryMailWhenThePackageDeletedThem) {
    FAKE_ON_CALL(DeletePage, [](UINT id) { return id != 3; });
    const UINT ids[] = {2, 3};
    Mails().DeletePages(ids, 2);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{1, 3, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{1, 3, 21}));
    EXPECT_EQ(m_views.hints.back(), HINT_MAILS_CHANGED);
}

// A target of -1 moves page 1 to the end of the enclosures, ahead of the envelope, in both mails.
// In the second part, GetPageNumber reports 1 for any id, and the move of page 3 reaches the
// package as a single MovePage call with 3 and 1, although two groups change.
TEST_F(MailRunEditTest, MovedPagesKeepTheEnvelopeLast) {
    const UINT ids[] = {1};
    FAKE_RESULT(GetMailPageCount, 4);
    Mails().MovePages(ids, 1, -1);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{2, 3, 1, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{2, 3, 1, 21}));
    fakeplatform::Reset();
    FAKE_RESULT(GetPageNumber, 1);
    const UINT three[] = {3};
    Mails().MovePages(three, 1, 2);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{3, 2, 1, 20}));
    ASSERT_EQ(fakeplatform::CallsOf("MovePage").size(), 1u);
    EXPECT_EQ(fakeplatform::CallsOf("MovePage")[0].args,
              (std::vector<fakeplatform::Value>{3LL, 1LL}));
    EXPECT_EQ(m_doc->IsModified(), TRUE);
}

// GetPageNumber reports each id as its own number. Moving page 1 to position 3 puts it third,
// before the envelope, in both mails, and the package is asked to move page 1 to 4.
TEST_F(MailRunEditTest, PageMovedToAPositionOfTheFirstMail) {
    FAKE_ON_CALL(GetPageNumber, [](UINT id) { return static_cast<int>(id); });
    const UINT ids[] = {1};
    Mails().MovePagesTo(ids, 1, 3);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{2, 3, 1, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{2, 3, 1, 21}));
    EXPECT_EQ(fakeplatform::CallsOf("MovePage")[0].args,
              (std::vector<fakeplatform::Value>{1LL, 4LL}));
}

// Each page edit of the thumbnail list leaves the document modified by the
// time its one hint reaches the views.
TEST_F(MailRunEditTest, APageEditIsModifiedWhenItsHintArrives) {
    // Each row is one thumbnail-list edit. Each must send exactly one HINT_MAILS_CHANGED, and the
    // document must already be modified when that hint is seen.
    const UINT one[] = {1};
    const struct {
        const char* name;
        std::function<void(CFennocDoc&)> edit;
    } rows[] = {
        {"delete", [&](CFennocDoc& doc) { doc.MailRun().DeletePages(one, 1); }},
        {"move", [&](CFennocDoc& doc) { doc.MailRun().MovePages(one, 1, -1); }},
        {"move to", [&](CFennocDoc& doc) { doc.MailRun().MovePagesTo(one, 1, 3); }},
        {"head part removed", [](CFennocDoc& doc) { doc.MailRun().DeleteVmPages(1, -1); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FAKE_RESULT(DeletePage, true);
        // The flag is cleared first, so a TRUE seen at the hint can only come from the edit
        // itself.
        m_doc->SetModifiedFlag(FALSE);
        m_views.hints.clear();
        std::vector<BOOL> modifiedAtHint;
        // The observer reads the flag at the moment each hint arrives, which catches a flag that
        // is set only after the views were told.
        m_views.onHint = [&](UPDATEHINT) { modifiedAtHint.push_back(m_doc->IsModified()); };
        row.edit(*m_doc);
        // The callback captures locals of this iteration, so it is dropped before they go out of
        // scope.
        m_views.onHint = nullptr;
        EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_MAILS_CHANGED});
        EXPECT_EQ(modifiedAtHint, std::vector<BOOL>{TRUE});
    }
}

// The mail groups emptied tell the views to lay their pages out again.
TEST_F(MailRunEditTest, ClearedMailGroupsResetTheViews) {
    // Old hints are cleared so that exactly one reset hint, and no mails-changed hint, is
    // expected.
    m_views.hints.clear();
    Mails().ClearMailGroups();
    EXPECT_EQ(m_doc->Pages().GetGroupCount(), 0u);
    EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_RESET_PAGES});
}

// The package's DeleteVmPage calls as (page number, source deleted) pairs.
std::vector<std::vector<fakeplatform::Value>> DeletedVmPages() {
    std::vector<std::vector<fakeplatform::Value>> calls;
    for (const auto& call : fakeplatform::CallsOf("DeleteVmPage")) calls.push_back(call.args);
    return calls;
}

// The pattern is the second argument of the last SetVariablePattern call, and -1 means no call was
// made, which keeps it apart from a stored 0.
long long StoredPattern() {
    const auto calls = fakeplatform::CallsOf("SetVariablePattern");
    return calls.empty() ? -1 : std::get<long long>(calls.back().args.at(1));
}

// Makes GetVariablePattern report value on every call until the next reset.
void FakePattern(VARIABLEPATTERNTYPE value) {
    FAKE_ON_CALL(GetVariablePattern, [value](PackageHandle, VARIABLEPATTERNTYPE* pattern) {
        *pattern = value;
        return true;
    });
}

// With a two-page head, removing it at page 1 takes pages 1 and 2 out of both mails. The package
// gets two deletes at page 1, because the first shifts the second page into place; only the second
// has the source flag set. Afterwards the stored pattern is 0 and the head flag is cleared.
TEST_F(MailRunEditTest, RemovedTwoPageHeadLeavesEveryMailAndNoPattern) {
    FakePattern(VARIABLEPATTERNTYPE_HEAD2);
    Mails().StateForTests().m_bHeadExtra = TRUE;
    Mails().DeleteVmPages(1, -1);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{3, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{3, 21}));
    EXPECT_EQ(DeletedVmPages(),
              (std::vector<std::vector<fakeplatform::Value>>{{1LL, 0LL}, {1LL, 1LL}}));
    EXPECT_EQ(StoredPattern(), 0);
    EXPECT_EQ(Mails().State().m_bHeadExtra, FALSE);
    EXPECT_EQ(m_views.hints.back(), HINT_MAILS_CHANGED);
}

// Removing the one tail page at group position 3 sends a single delete of page 3 with the source
// flag set. The stored pattern becomes 4, and the tail flag is cleared.
TEST_F(MailRunEditTest, RemovedTailKeepsTheHeadPattern) {
    FakePattern(VARIABLEPATTERNTYPE_HEAD2_TAIL1);
    Mails().StateForTests().m_bHeadExtra = TRUE;
    Mails().StateForTests().m_bTailExtra = TRUE;
    Mails().DeleteVmPages(-1, 3);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{1, 2, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{1, 2, 21}));
    EXPECT_EQ(DeletedVmPages(), (std::vector<std::vector<fakeplatform::Value>>{{3LL, 1LL}}));
    EXPECT_EQ(StoredPattern(), 4);
    EXPECT_EQ(Mails().State().m_bTailExtra, FALSE);
}

// Two-sided mails: the blank sides are in the groups but not in the package.
TEST_F(MailRunTest, RemovedTailOfTwoSidedMailsSkipsTheBlankSides) {
    // The tail is given by its 1-based position in the group. Blank sides take up group positions
    // but are not package pages. In the first row, position 5 is package page 4. In the second
    // row, the tails at positions 4 and 5 are pages 3 and 4; they are deleted last first, and only
    // the final call carries the source flag.
    const struct {
        VARIABLEPATTERNTYPE pattern;
        std::vector<PAGEINFO> group;
        int tail;
        std::vector<std::vector<fakeplatform::Value>> deleted;
        std::vector<UINT> left;
        long long stored;
    } rows[] = {
        // pages 1 2 3, blank, tail 30, envelope: the tail is package page 4
        {VARIABLEPATTERNTYPE_TAIL1,
         {{1, 0, {0}, {2}, 0},
          {2, 0, {0}, {2}, 0},
          {3, 0, {0}, {2}, 0},
          {3, 0, {0}, {MAILPAGETYPE_BLANKSIDE}, 0},
          {30, 0, {0}, {2}, 0},
          {20, 0, {0}, {1}, 0}},
         5,
         {{4LL, 1LL}},
         {1, 2, 3, 20},
         0},
        // head 10, blank, page 1, tails 30 31, envelope: the tails are pages 3 and 4
        {VARIABLEPATTERNTYPE_HEAD1_TAIL2,
         {{10, 0, {0}, {2}, 0},
          {10, 0, {0}, {MAILPAGETYPE_BLANKSIDE}, 0},
          {1, 0, {0}, {2}, 0},
          {30, 0, {0}, {2}, 0},
          {31, 0, {0}, {2}, 0},
          {20, 0, {0}, {1}, 0}},
         5,
         {{4LL, 0LL}, {3LL, 1LL}},
         {10, 10, 1, 20},
         1},
    };
    // Each row builds a fresh single group in two-sided mode and sets the head and tail flags to
    // match its pattern.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "pattern " << row.pattern);
        fakeplatform::Reset();
        FakePattern(row.pattern);
        m_doc->PagesForTests().ClearGroups();
        m_doc->PagesForTests().AddGroup().assign(row.group.begin(), row.group.end());
        m_doc->PagesForTests().m_bDuplex = TRUE;
        Mails().StateForTests().m_bHeadExtra =
            row.pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL2 ? TRUE : FALSE;
        Mails().StateForTests().m_bTailExtra = TRUE;
        Mails().DeleteVmPages(-1, row.tail);
        EXPECT_EQ(DeletedVmPages(), row.deleted);
        std::vector<UINT> left;
        for (const PAGEINFO& entry : m_doc->PagesForTests().GetGroup(0)) left.push_back(entry.id);
        EXPECT_EQ(left, row.left);
        EXPECT_EQ(StoredPattern(), row.stored);
    }
}

// The mails change what the document gave them and nothing else: a part
// over page lists, a host and a change list of its own rebuilds by the
// host's address rows, tells the host of its edits and publishes on its list.
TEST_F(MailRunTest, APartEditsAndPublishesOnlyWhatItWasGiven) {
    // The host stub reports two address rows, so a rebuild makes two mails, and it counts how
    // often it is told of an edit.
    struct : IMailRunHost {
        void MailsModified() override { ++modified; }
        int EnclosureLimit() override { return 4; }
        std::size_t AddressRows() const override { return 2; }
        int modified = 0;
    } host;
    // The page source reports no mails and fails every attribute read, so nothing reaches the part
    // from a package.
    struct : IPageSource {
        int ZT7_GetMailCount() override { return 0; }
        int ZT7_GetMailPageCount(int) override { return 0; }
        void* ZT7_CreatePageAttributeObj(UINT) override { return nullptr; }
        bool ZT7_DeletePageAttributeObj(void*) override { return false; }
        bool ZT7_GetPageAttributeM(void*, UINT&, int&, MAILPAGETYPE&, int&) override {
            return false;
        }
        int ZT7_GetFormImageCount() override { return 0; }
        bool ZT7_GetFormImageAttribute(void*, UINT&, int&, REGIONTYPE&, int&) override {
            return false;
        }
    } source;
    struct : IDocObserver {
        void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo*) override {
            hints.push_back(hint);
        }
        std::vector<UPDATEHINT> hints;
    } heard;
    // The part runs over its own page lists holding one enclosure, and its hints go only to the
    // changes list that heard subscribes to.
    CPageSequence pages;
    pages.GetPageList(PAGELIST_ENCLOSURE)
        .assign({PAGEINFO{1, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0}});
    const DocumentState settings;
    CDocChanges changes;
    changes.Subscribe(heard);
    CMailRun mails({pages, source, settings, changes, DocServices{}, host});
    // The document's view hints are cleared, so any hint the part sent through the document would
    // show up here.
    m_views.hints.clear();

    // The rebuild follows the host's two rows: two groups, each holding the one enclosure.
    EXPECT_EQ(mails.RebuildMails(), 1);
    EXPECT_EQ(pages.GetGroupCount(), 2u);
    EXPECT_EQ(mails.State().m_nMailCount, 2);
    FakePattern(VARIABLEPATTERNTYPE_HEAD1);
    // With a one-page head, removing it at page 1 empties the first group. The host hears of this
    // one edit, and the part's own list gets one hint each for the rebuild and the delete; the
    // document's groups, mail count and modified flag stay untouched.
    mails.DeleteVmPages(1, -1);
    EXPECT_TRUE(pages.GetGroup(0).empty());
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(heard.hints, (std::vector<UPDATEHINT>{HINT_MAILS_CHANGED, HINT_MAILS_CHANGED}));
    EXPECT_TRUE(m_views.hints.empty());
    EXPECT_EQ(m_doc->Pages().GetGroupCount(), 0u);
    EXPECT_EQ(Mails().State().m_nMailCount, 0);
    EXPECT_EQ(m_doc->IsModified(), FALSE);
}

// The package's pages read as id 100 x mail + page number, kind enclosure.
void FakeImportedPages(int mails) {
    // The attribute object pointer carries the page number, so for example page 2 of mail 1 reads
    // as id 102.
    FAKE_RESULT(GetMailCount, mails);
    FAKE_ON_CALL(CreatePageAttributeObj, [](PackageHandle, UINT number) {
        return reinterpret_cast<PageAttributeObj*>(static_cast<std::uintptr_t>(number));
    });
    FAKE_ON_CALL(GetPageAttributeM,
                 [](PageAttributeObj* object, UINT& id, int& value, MAILPAGETYPE& kind, int& mail) {
                     id = static_cast<UINT>(100 * mail) +
                          static_cast<UINT>(reinterpret_cast<std::uintptr_t>(object));
                     value = 0;
                     kind = MAILPAGETYPE_ENCLOSURE;
                     return true;
                 });
}

// Reloading a two-page head puts package pages 1 and 2 of each mail ahead of its existing pages.
// Mail 1 gets 101 and 102, marked with mail 1. The pattern stored is 4 and the head flag is set.
// Each of the four pages read has its attribute object deleted, and the last hint is not a
// mails-changed hint.
TEST_F(MailRunEditTest, ReloadedHeadPagesStandFirstInPackageOrder) {
    FakeImportedPages(2);
    Mails().ReloadVariableMailPages(TRUE, 2);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{1, 2, 1, 2, 3, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{101, 102, 1, 2, 3, 21}));
    EXPECT_EQ(m_doc->PagesForTests().GetGroup(1).front().mail, 1);
    EXPECT_EQ(StoredPattern(), 4);
    EXPECT_EQ(Mails().State().m_bHeadExtra, TRUE);
    EXPECT_EQ(fakeplatform::CallsOf("DeletePageAttributeObj").size(), 4u);
    EXPECT_TRUE(m_views.hints.empty() || m_views.hints.back() != HINT_MAILS_CHANGED);
}

// The tails go in just before the envelope: 4 and 5 for mail 0, and 104 and 105 for mail 1; the
// pattern stored is 5.
TEST_F(MailRunEditTest, ReloadedTailPagesTakeTheEnvelopesPlace) {
    FakeImportedPages(2);
    Mails().ReloadVariableMailPages(FALSE, 2);
    // The groups hold four entries: the tails are package pages 4 and 5.
    EXPECT_EQ(Ids(0), (std::vector<UINT>{1, 2, 3, 4, 5, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{1, 2, 3, 104, 105, 21}));
    EXPECT_EQ(StoredPattern(), 5);
}

// In two-sided mode, a one-page head is followed by a blank side that repeats its id. With the
// one-page head pattern reported, the later one-page tail reload stores 3.
TEST_F(MailRunEditTest, ReloadedPartsOfTwoSidedMailsGetTheirBlankSides) {
    m_doc->PagesForTests().m_bDuplex = TRUE;
    FakeImportedPages(1);
    Mails().ReloadVariableMailPages(TRUE, 1);
    ASSERT_EQ(Ids(0), (std::vector<UINT>{1, 1, 1, 2, 3, 20}));
    EXPECT_EQ(std::next(m_doc->PagesForTests().GetGroup(0).begin())->type, MAILPAGETYPE_BLANKSIDE);
    // Six entries (even): a blank side goes in front of the tail; the
    // package has five pages before the tail (the blank side is not one).
    fakeplatform::Reset();
    FakeImportedPages(1);
    FakePattern(VARIABLEPATTERNTYPE_HEAD1);
    Mails().ReloadVariableMailPages(FALSE, 1);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{1, 1, 1, 2, 3, 3, 5, 20}));
    EXPECT_EQ(std::next(m_doc->PagesForTests().GetGroup(0).begin(), 5)->type,
              MAILPAGETYPE_BLANKSIDE);
    EXPECT_EQ(StoredPattern(), 3);
}

}  // namespace
}  // namespace doc_test
