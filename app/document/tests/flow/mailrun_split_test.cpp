// Splitting a variable-mail document into mails, by page count and by a
// keyword on the pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "docfixture.h"

namespace doc_test {
namespace {

class MailRunSplitTest : public MailRunTest {
protected:
    // A document of one page per character: 'K' a page whose area holds the
    // keyword, anything else a page holding another text.
    void MakePages(const std::string& pages) {
        m_pages = pages;
        PageList& all = m_doc->PagesForTests().GetPageList(PAGELIST_ALL);
        all.clear();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            all.push_back({static_cast<UINT>(100 + i), 0, {0}, {MAILPAGETYPE_UNASSIGNED}, 0});
        }
        Mails().StateForTests().m_strKeyword = u" Mail\n start ";
        FAKE_ON_CALL(GetPDFTextSpecifyArea,
                     [this](PackageHandle, UINT pdfPage, UINT, RECT, WCHAR** text, PAPERSIZETYPE,
                            int) -> long {
                         const std::u16string value =
                             m_pages.at(pdfPage - 1) == 'K' ? u"\nMail start\n" : u"Dear customer";
                         *text = static_cast<WCHAR*>(std::calloc(value.size() + 1, sizeof(WCHAR)));
                         std::memcpy(*text, value.data(), value.size() * sizeof(WCHAR));
                         return static_cast<long>(value.size());
                     });
    }

    std::vector<std::string> Groups() const { return doc_test::GroupKinds(*m_doc); }

    // The package's mails as the platform keeps them: each page's label
    // (its index in the document) and kind. Moved pages get new ids from 500.
    void KeepMails() {
        m_mails.assign(1, {});
        m_nextId = 500;
        for (std::size_t i = 0; i < m_pages.size(); ++i) m_mails[0].push_back({int(i), 0});
        FAKE_ON_CALL(GetMailCount, [this] { return static_cast<int>(m_mails.size()); });
        FAKE_ON_CALL(AddMail, [this] {
            m_mails.emplace_back();
            return true;
        });
        FAKE_ON_CALL(DeleteMail, [this](int mail) {
            m_mails.erase(m_mails.begin() + mail);
            return true;
        });
        FAKE_ON_CALL(GetMailPageCount, [this](int mail) {
            return static_cast<int>(m_mails.at(static_cast<std::size_t>(mail)).size());
        });
        FAKE_ON_CALL(SetPageType, [this](int mail, UINT page, MAILPAGETYPE kind) {
            m_mails.at(static_cast<std::size_t>(mail)).at(page - 1).second = kind;
            return true;
        });
        FAKE_ON_CALL(MovePageToOtherMail,
                     [this](int from, UINT fromPage, int to, UINT toPage, ULONG& id) {
                         auto& source = m_mails.at(static_cast<std::size_t>(from));
                         const auto page = source.at(fromPage - 1);
                         source.erase(source.begin() + fromPage - 1);
                         auto& target = m_mails.at(static_cast<std::size_t>(to));
                         target.insert(target.begin() + (toPage - 1), page);
                         id = m_nextId++;
                         return true;
                     });
    }

    // The package's pages as the page lists read them: id 100 + label.
    void ReadableMails() {
        FAKE_ON_CALL(CreatePageAttributeObj, [](PackageHandle, UINT number) {
            return reinterpret_cast<PageAttributeObj*>(static_cast<std::uintptr_t>(number));
        });
        FAKE_ON_CALL(GetPageAttributeM, [this](PageAttributeObj* object, UINT& id, int& value,
                                               MAILPAGETYPE& kind, int& mail) {
            const auto number = reinterpret_cast<std::uintptr_t>(object);
            const auto& page = m_mails.at(static_cast<std::size_t>(mail)).at(number - 1);
            id = static_cast<UINT>(100 + page.first);
            value = 0;
            kind = static_cast<MAILPAGETYPE>(page.second);
            return true;
        });
    }

    std::string m_pages;
    std::vector<std::vector<std::pair<int, int>>> m_mails;
    ULONG m_nextId = 500;
};

// The package holds the mails the groups show; an undone split leaves the
// pages in mail 0 in their order, unassigned.
TEST_F(MailRunSplitTest, PackageFollowsTheSplitAndItsUndo) {
    MakePages("xxKxKxK");
    KeepMails();
    ASSERT_EQ(Mails().SplitMailsAtKeywordLastPage(RECT{}), 1);
    const std::vector<std::vector<std::pair<int, int>>> split{
        {{0, 2}, {1, 2}, {2, 1}}, {{3, 2}, {4, 1}}, {{5, 2}, {6, 1}}};
    EXPECT_EQ(m_mails, split);

    fakeplatform::Reset();
    MakePages("xxKxxxKKx");
    KeepMails();
    ASSERT_EQ(Mails().SplitMailsAtKeywordLastPage(RECT{}), 184);
    ASSERT_EQ(m_mails.size(), 1u);
    for (std::size_t i = 0; i < m_mails[0].size(); ++i) {
        EXPECT_EQ(m_mails[0][i], (std::pair<int, int>{static_cast<int>(i), 0})) << i;
    }
    // The entries of the pages moved back carry their new ids: four were
    // moved out (500 to 503) before the split failed.
    const PageList& all = m_doc->PagesForTests().GetPageList(PAGELIST_ALL);
    EXPECT_EQ(std::next(all.begin(), 3)->id, 504u);
    EXPECT_EQ(all.begin()->id, 100u);
}

TEST_F(MailRunSplitTest, ByPageCountLeavesTheRestInAMailNotCounted) {
    MakePages("1234567");
    EXPECT_EQ(Mails().SplitMailsByPageCount(2), 1);
    EXPECT_EQ(Groups(), (std::vector<std::string>{"ppE", "ppE", "p"}));
    EXPECT_EQ(Mails().State().m_nMailCount, 2);
    EXPECT_EQ(fakeplatform::CallsOf("AddMail").size(), 2u);
    EXPECT_EQ(fakeplatform::CallsOf("MovePageToOtherMail").size(), 4u);
    EXPECT_EQ(m_views.hints.back(), HINT_MAILS_CHANGED);
}

// A merge takes back every mail of the package, the rest not counted too:
// one mail of the pages in their order remains, and a split after it
// builds on it alone.
TEST_F(MailRunSplitTest, AMergeAfterASplitWithARestLeavesOneMail) {
    MakePages("1234567");
    KeepMails();
    ReadableMails();
    ASSERT_EQ(Mails().SplitMailsByPageCount(2), 1);
    ASSERT_EQ(m_mails.size(), 3u);
    EXPECT_EQ(Mails().MergeAllMails(FALSE), TRUE);
    ASSERT_EQ(m_mails.size(), 1u);
    for (std::size_t i = 0; i < m_mails[0].size(); ++i) {
        EXPECT_EQ(m_mails[0][i], (std::pair<int, int>{static_cast<int>(i), 0})) << i;
    }
    ASSERT_EQ(Mails().SplitMailsByPageCount(3), 1);
    EXPECT_EQ(m_mails.size(), 2u);
    EXPECT_EQ(Groups(), (std::vector<std::string>{"pppE", "ppp"}));
    EXPECT_TRUE(PostedErrors().empty());
}

TEST_F(MailRunSplitTest, KeywordSplits) {
    struct Row {
        const char* pages;
        int mode;  // 0 keyword on the first page, 1 on the page before the envelope, 2 on it
        int result;
        std::vector<std::string> groups;  // after a failure: none
        int mails;
    };
    const Row rows[] = {
        {"K", 2, 147, {}, 1},
        {"x", 2, 528, {}, 1},
        {"xxKxK", 2, 1, {"ppE", "pE"}, 2},
        {"xKKx", 2, 184, {}, 2},
        {"KxxKxxKK", 0, 184, {}, 3},
        {"xKKx", 1, 184, {}, 1},
        {"KxxKxx", 0, 1, {"ppE", "ppE"}, 2},
        {"xKxx", 0, 147, {}, 1},
        {"xxK", 1, 528, {}, 1},
        {"xxxx", 1, 1, {"pppE"}, 1},
        {"xxKxKx", 1, 1, {"pppE", "pE"}, 2},
        {"xxxxxK", 2, 1202, {}, 1},
        {"xxxxK", 2, 1, {"ppppE"}, 1},
        {"Kxxxxx", 0, 1202, {}, 1},
        {"Kxxxx", 0, 1, {"ppppE"}, 1},
        {"xxxxKx", 1, 1202, {}, 1},
        {"xxxKx", 1, 1, {"ppppE"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pages << " mode " << row.mode);
        fakeplatform::Reset();
        MakePages(row.pages);
        KeepMails();
        m_messages.errors.clear();
        const RECT area{1, 2, 3, 4};
        const int result = row.mode == 0   ? Mails().SplitMailsAtKeywordFirstPage(area)
                           : row.mode == 1 ? Mails().SplitMailsAtKeywordNextPage(area)
                                           : Mails().SplitMailsAtKeywordLastPage(area);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(Groups(), row.groups);
        EXPECT_EQ(Mails().State().m_nMailCount, row.mails);
        if (row.result == 1) {
            EXPECT_TRUE(m_messages.errors.empty());
            continue;
        }
        EXPECT_EQ(m_messages.errors, (std::vector<std::pair<int, int>>{{0, row.result}}));
        // Undone: every mail made was deleted again.
        EXPECT_EQ(fakeplatform::CallsOf("DeleteMail").size(),
                  fakeplatform::CallsOf("AddMail").size());
        for (const PAGEINFO& entry : m_doc->PagesForTests().GetPageList(PAGELIST_ALL)) {
            EXPECT_EQ(entry.type, MAILPAGETYPE_UNASSIGNED);
        }
    }
}

// A page without text in the area reads as an empty text: with an empty
// keyword every such page is a keyword page, so the first two are keyword
// pages in a row (with the keyword on the envelope, the first page already
// makes a mail without enclosures).
TEST_F(MailRunSplitTest, PagesWithoutTextMatchAnEmptyKeyword) {
    const int expected[] = {184, 184, 147};
    for (int mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(mode);
        fakeplatform::Reset();
        MakePages("xxx");
        Mails().StateForTests().m_strKeyword.clear();
        FAKE_ON_CALL(
            GetPDFTextSpecifyArea,
            [](PackageHandle, UINT, UINT, RECT, WCHAR**, PAPERSIZETYPE, int) -> long { return 0; });
        m_messages.errors.clear();
        const int result = mode == 0   ? Mails().SplitMailsAtKeywordFirstPage(RECT{})
                           : mode == 1 ? Mails().SplitMailsAtKeywordNextPage(RECT{})
                                       : Mails().SplitMailsAtKeywordLastPage(RECT{});
        EXPECT_EQ(result, expected[mode]);
        EXPECT_EQ(m_messages.errors, (std::vector<std::pair<int, int>>{{0, expected[mode]}}));
    }
}

// A variable-mail document whose letters came in as enclosure pages splits
// those pages at the keyword.
TEST_F(MailRunSplitTest, AKeywordSplitAfterAnEnclosureImportSplitsTheImportedPages) {
    MakePages("xxKxK");
    m_doc->PagesForTests().GetPageList(PAGELIST_ALL).clear();  // nothing before the import
    m_doc->StateForTests().m_nDocPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    m_doc->StateForTests().m_bVariableMail = TRUE;
    KeepMails();
    for (auto& page : m_mails[0]) page.second = MAILPAGETYPE_ENCLOSURE;
    ReadableMails();
    FAKE_RESULT(CreateImportDoc, reinterpret_cast<void*>(0x1D0C));
    FAKE_RESULT(ImportToEnclosure, true);
    ASSERT_EQ(Mails().ImportEnclosure(u"/letters.pdf", 12), TRUE);
    EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).size(), 5u);
    ASSERT_EQ(Mails().SplitMailsAtKeywordLastPage(RECT{1, 2, 3, 4}), 1);
    EXPECT_EQ(Groups(), (std::vector<std::string>{"ppE", "pE"}));
    EXPECT_EQ(Mails().State().m_nMailCount, 2);
}

}  // namespace
}  // namespace doc_test
