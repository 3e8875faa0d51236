// Mails built from the page lists and the variable pattern's parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docfixture.h"

namespace doc_test {
namespace {

// Each row gives the head flag, the pattern the fake package reports as current, the page count,
// and the pattern `UpdateVariablePattern` should return. The returned pattern must also be the one
// written back through `SetVariablePattern`. For example, the first row has a head, current
// pattern 2 and one page, and expects 3 both as the return value and as the written value.
TEST_F(DocumentTest, AddingAPartGivesThePatternOfTheTable) {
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
        // The reset runs before the fake is installed, so the call log holds only this row's calls
        // and the single-call check below holds per row.
        fakeplatform::Reset();
        // The fake reports the row's current pattern through the out-parameter and succeeds, so
        // the document starts from `row.current`.
        FAKE_ON_CALL(GetVariablePattern, [&](PackageHandle, VARIABLEPATTERNTYPE* pattern) {
            *pattern = static_cast<VARIABLEPATTERNTYPE>(row.current);
            return true;
        });
        // The flag passes as the platform `BOOL` `TRUE`/`FALSE`, not as `bool`.
        EXPECT_EQ(m_doc->UpdateVariablePattern(row.head ? TRUE : FALSE, row.pages), row.result);
        ASSERT_EQ(fakeplatform::CallsOf("SetVariablePattern").size(), 1u);
        // Argument 1 of `SetVariablePattern` carries the pattern, recorded as a `long long` value.
        EXPECT_EQ(fakeplatform::CallsOf("SetVariablePattern")[0].args.at(1),
                  fakeplatform::Value(static_cast<long long>(row.result)));
    }
}

// Two enclosure pages are shared, and there are three envelopes whose mail indices are 0, 1 and 2.
// Building with `FALSE` must give one group per envelope, each holding every enclosure and then
// its own envelope. Every entry is stamped with the group's index as its mail. The platform's
// `AddMail` must never be called.
TEST_F(DocumentTest, MailsFromEnvelopesHoldEveryEnclosureAndTheirEnvelope) {
    m_doc->GetPageList(PAGELIST_ENCLOSURE)
        .assign({PAGEINFO{1, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0},
                 PAGEINFO{2, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0}});
    m_doc->GetPageList(PAGELIST_ENVELOPE)
        .assign({PAGEINFO{10, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0},
                 PAGEINFO{11, 0, {1}, {MAILPAGETYPE_ENVELOPE}, 0},
                 PAGEINFO{12, 0, {2}, {MAILPAGETYPE_ENVELOPE}, 0}});
    EXPECT_EQ(m_doc->BuildMailsFromEnvelopes(FALSE), 1);
    EXPECT_EQ(m_doc->m_nMailCount, 3);
    ASSERT_EQ(m_doc->GetGroupCount(), 3u);
    for (int g = 0; g < 3; ++g) {
        std::vector<UINT> ids;
        for (const PAGEINFO& entry : m_doc->GetGroup(g)) {
            ids.push_back(entry.id);
            EXPECT_EQ(entry.mail, g);
        }
        // Group g holds the enclosures and then envelope 10+g; for g = 2 that is {1, 2, 12}.
        EXPECT_EQ(ids, (std::vector<UINT>{1, 2, static_cast<UINT>(10 + g)}));
    }
    std::vector<UINT> all;
    for (const PAGEINFO& entry : m_doc->GetPageList(PAGELIST_ALL)) all.push_back(entry.id);
    // The combined list holds each enclosure once, then every envelope, in order.
    EXPECT_EQ(all, (std::vector<UINT>{1, 2, 10, 11, 12}));
    EXPECT_TRUE(fakeplatform::CallsOf("AddMail").empty());
}

// A refusal from the package's `DeleteAllEnvelopeAndPDF` must leave the two envelopes and the mail
// count of 2 as they were. Only a success empties the list and zeroes the count.
TEST_F(DocumentTest, ARefusedDeleteLeavesTheDocument) {
    m_doc->GetPageList(PAGELIST_ENVELOPE).assign(2, PAGEINFO{});
    m_doc->m_nMailCount = 2;
    FAKE_RESULT(DeleteAllEnvelopeAndPDF, false);
    EXPECT_EQ(m_doc->DeleteAllEnvelopes(), FALSE);
    EXPECT_EQ(m_doc->GetPageList(PAGELIST_ENVELOPE).size(), 2u);
    EXPECT_EQ(m_doc->m_nMailCount, 2);
    FAKE_RESULT(DeleteAllEnvelopeAndPDF, true);
    EXPECT_EQ(m_doc->DeleteAllEnvelopes(), TRUE);
    EXPECT_TRUE(m_doc->GetPageList(PAGELIST_ENVELOPE).empty());
    EXPECT_EQ(m_doc->m_nMailCount, 0);
}

class PageEditTest : public DocumentTest {
protected:
    // Two mails of the enclosure pages 1, 2, 3 and an envelope page each.
    void SetUp() override {
        DocumentTest::SetUp();
        for (int mail = 0; mail < 2; ++mail) {
            // `AddGroup` returns a reference to the new empty group, which is filled in place.
            PageList& group = m_doc->AddGroup();
            for (UINT id : {1u, 2u, 3u}) {
                group.push_back({id, 0, {mail}, {MAILPAGETYPE_ENCLOSURE}, 0});
            }
            // The envelope goes last, with id 20 for mail 0 and 21 for mail 1, so the tests can
            // tell the mails apart.
            group.push_back({static_cast<UINT>(20 + mail), 0, {mail}, {MAILPAGETYPE_ENVELOPE}, 0});
        }
        // The count must match the two groups built above.
        m_doc->m_nMailCount = 2;
    }

    std::vector<UINT> Ids(int g) const {
        std::vector<UINT> ids;
        for (const PAGEINFO& entry : m_doc->GetGroup(g)) ids.push_back(entry.id);
        return ids;
    }
};

// The fake package refuses to delete page 3, so only page 2 leaves, and it leaves both mails. The
// change must end with a mail-changed hint.
TEST_F(PageEditTest, DeletedPagesLeaveEveryMailWhenThePackageDeletedThem) {
    FAKE_ON_CALL(DeletePage, [](UINT id) { return id != 3; });
    const UINT ids[] = {2, 3};
    m_doc->DeletePages(ids, 2);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{1, 3, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{1, 3, 21}));
    EXPECT_EQ(m_views.hints.back(), HINT_MAILS_CHANGED);
}

// With four pages per mail, moving page 1 by -1 places it just before the envelope in every mail,
// and the envelope stays last.
TEST_F(PageEditTest, MovedPagesKeepTheEnvelopeLast) {
    const UINT ids[] = {1};
    FAKE_RESULT(GetMailPageCount, 4);
    m_doc->MovePages(ids, 1, -1);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{2, 3, 1, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{2, 3, 1, 21}));
    // The reset drops the page-count fake and the call log, so the `MovePage` count below covers
    // only the second move.
    fakeplatform::Reset();
    FAKE_RESULT(GetPageNumber, 1);
    const UINT three[] = {3};
    m_doc->MovePages(three, 1, 2);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{3, 2, 1, 20}));
    ASSERT_EQ(fakeplatform::CallsOf("MovePage").size(), 1u);
    // One `MovePage` goes to the package with the page id 3 and the page number 1 that the fake
    // `GetPageNumber` reported.
    EXPECT_EQ(fakeplatform::CallsOf("MovePage")[0].args,
              (std::vector<fakeplatform::Value>{3LL, 1LL}));
    EXPECT_EQ(m_doc->IsModified(), TRUE);
}

TEST_F(PageEditTest, PageMovedToAPositionOfTheFirstMail) {
    // Each page's number is made equal to its id, so page 1 is number 1.
    FAKE_ON_CALL(GetPageNumber, [](UINT id) { return static_cast<int>(id); });
    const UINT ids[] = {1};
    // Moving page 1 to position 3 puts it third in both mails, ahead of the envelope; the package
    // is told (1, 4).
    m_doc->MovePagesTo(ids, 1, 3);
    EXPECT_EQ(Ids(0), (std::vector<UINT>{2, 3, 1, 20}));
    EXPECT_EQ(Ids(1), (std::vector<UINT>{2, 3, 1, 21}));
    EXPECT_EQ(fakeplatform::CallsOf("MovePage")[0].args,
              (std::vector<fakeplatform::Value>{1LL, 4LL}));
}

}  // namespace
}  // namespace doc_test
