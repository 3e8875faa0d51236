// Enclosure and envelope imports: the page list of their kind follows the
// package; a refused import leaves the document's pages as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "docfixture.h"

namespace doc_test {
namespace {

// One mail in the package, its pages read with id 100 + page number; an
// import adds the pages of its file at the end unless the platform refuses.
class ImportTest : public DocumentTest {
protected:
    // A fresh package of three pages, the document's lists read from it.
    void Arrange() {
        // Each row of the table tests calls Arrange again, so the reset drops the previous row's
        // fake results, overrides and recorded calls before new ones are set.
        fakeplatform::Reset();
        FAKE_RESULT(GetDisplayDpi, 96u);
        // Every import opens this record; the tests later expect the same pointer to reach
        // DeteleImportDoc and GetImportPageCount.
        FAKE_RESULT(CreateImportDoc, kImport);
        doc_test::FakeMailOfKinds(m_kinds);
        // The enclosure limit passed by the document is the third argument; the fake refuses when
        // the file's pages exceed it.
        FAKE_ON_CALL(ImportToEnclosure, [this](void*, bool, int limit, ProgressCallback) {
            return Add(MAILPAGETYPE_ENCLOSURE, limit);
        });
        // The envelope import has no limit, so m_filePages is passed as its own limit and only an
        // empty file is refused.
        FAKE_ON_CALL(ImportToEnvelop, [this](void*, bool, ProgressCallback) {
            return Add(MAILPAGETYPE_ENVELOPE, m_filePages);
        });
        // What the document holds before the import: two enclosure pages
        // and an envelope page.
        m_kinds = {MAILPAGETYPE_ENCLOSURE, MAILPAGETYPE_ENCLOSURE, MAILPAGETYPE_ENVELOPE};
        // The three package pages read as ids 101, 102 and 103, so imported pages continue at 104.
        m_doc->PagesForTests()
            .GetPageList(PAGELIST_ENCLOSURE)
            .assign({Page(101, MAILPAGETYPE_ENCLOSURE), Page(102, MAILPAGETYPE_ENCLOSURE)});
        m_doc->PagesForTests()
            .GetPageList(PAGELIST_ENVELOPE)
            .assign({Page(103, MAILPAGETYPE_ENVELOPE)});
    }

    // Either refuses and posts the error (3, 12), or appends m_filePages entries of the kind for
    // the reload to read. For example, 5 file pages with a limit of 4 are refused and the lists
    // stay {101, 102} and {103}; 2 pages with a limit of 4 become pages 4 and 5, ids 104 and 105.
    bool Add(MAILPAGETYPE kind, int limit) {
        if (m_filePages == 0 || m_filePages > limit) {
            fakeplatform::SetError(3, 12);
            return false;
        }
        m_kinds.insert(m_kinds.end(), static_cast<std::size_t>(m_filePages), kind);
        return true;
    }
    // Only the id and the kind are set; every other field is zero.
    static PAGEINFO Page(UINT id, int kind) { return PAGEINFO{id, 0, {0}, {kind}, 0}; }
    // Lists the ids of one of the document's page lists, in its order, so a whole list can be
    // compared at once.
    std::vector<UINT> Ids(PAGELIST list) {
        std::vector<UINT> ids;
        for (const PAGEINFO& entry : m_doc->PagesForTests().GetPageList(list))
            ids.push_back(entry.id);
        return ids;
    }

    // The kind of each page of the package in page order; a successful Add lengthens it.
    std::vector<MAILPAGETYPE> m_kinds;
    // The page count of the file being imported; at zero every import is refused.
    int m_filePages = 0;
};

// A file the platform cannot take is reported once: no import job follows.
TEST_F(ImportTest, AFileThePlatformCannotTakeIsReportedOnceAndNotImported) {
    Arrange();
    // Set after Arrange so that it replaces the record result: opening the file fails, and each of
    // the three calls below posts the error once.
    FAKE_ON_CALL(CreateImportDoc, [](const WCHAR*) -> void* {
        fakeplatform::SetError(6, 2);
        return nullptr;
    });
    EXPECT_EQ(m_doc->MailRun().ImportEnclosure(u"/no/such.pdf", 8), FALSE);
    EXPECT_EQ(m_doc->MailRun().ImportEnvelope(u"/no/such.pdf"), FALSE);
    EXPECT_EQ(m_doc->CountImportPages(u"/no/such.pdf"), 0);
    // No progress run means no import or count job started after the open failed.
    EXPECT_EQ(m_progress.runs, 0);
    EXPECT_EQ(PostedErrors(), (std::vector<std::pair<int, int>>{{6, 2}, {6, 2}, {6, 2}}));
    EXPECT_EQ(Ids(PAGELIST_ENCLOSURE), (std::vector<UINT>{101, 102}));
}

TEST_F(ImportTest, EachImportReloadsItsOwnPageListOrKeepsItWhenRefused) {
    // The limit only matters for enclosure rows; envelope rows refuse only when filePages is zero.
    const struct {
        const char* name;
        bool envelope;
        int filePages;
        int limit;
        BOOL result;
        std::vector<UINT> enclosures;
        std::vector<UINT> envelopes;
        std::vector<std::pair<int, int>> posted;
    } rows[] = {
        {"enclosures up to the limit", false, 2, 4, TRUE, {101, 102, 104, 105}, {103}, {}},
        {"enclosures over the limit", false, 5, 4, FALSE, {101, 102}, {103}, {{3, 12}}},
        {"envelopes", true, 2, 0, TRUE, {101, 102}, {103, 104, 105}, {}},
        {"envelopes refused", true, 0, 0, FALSE, {101, 102}, {103}, {{3, 12}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange();
        m_filePages = row.filePages;
        const std::u16string path = u"/in/letters.fodt";
        const BOOL result = row.envelope ? m_doc->MailRun().ImportEnvelope(path)
                                         : m_doc->MailRun().ImportEnclosure(path, row.limit);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(Ids(PAGELIST_ENCLOSURE), row.enclosures);
        EXPECT_EQ(Ids(PAGELIST_ENVELOPE), row.envelopes);
        EXPECT_EQ(PostedErrors(), row.posted);
        // This holds on refused rows too, so the record is opened with the path and released on
        // both outcomes.
        EXPECT_EQ(fakeplatform::CallsOf("CreateImportDoc").at(0).args.at(0),
                  fakeplatform::Value(path));
        EXPECT_EQ(fakeplatform::CallsOf("DeteleImportDoc").at(0).args.at(0),
                  fakeplatform::Value(static_cast<const void*>(kImport)));
        if (!row.envelope) {
            // Index 2 is the limit argument, which must reach the platform unchanged.
            EXPECT_EQ(fakeplatform::CallsOf("ImportToEnclosure").at(0).args.at(2),
                      fakeplatform::Value(static_cast<long long>(row.limit)));
        }
        // Even a refused import leaves the document marked as modified.
        EXPECT_EQ(m_doc->IsModified(), TRUE);
        // A refused job only posts the platform error; no message is shown.
        EXPECT_TRUE(m_messages.errors.empty());
        EXPECT_FALSE(m_progress.hung);
    }
}

// A failed address-list import leaves the list, the column and row shown
// and the views as they were: a file that cannot be read shows its error
// before any job, a job the platform refuses posts the platform's.
TEST_F(ImportTest, AFailedAddressListImportLeavesTheListAsItWas) {
    const std::string folder = m_temp.path().string();
    // The baseline list has the header name,town and the single row Ann,Oslo.
    WriteAll(folder + "/before.csv", "\xEF\xBB\xBFname,town\r\nAnn,Oslo\r\n");
    WriteAll(folder + "/after.csv",
             "\xEF\xBB\xBF"
             "first,second,third\r\n1,2,3\r\n4,5,6\r\n");
    WriteAll(folder + "/broken.csv", "name\r\n\xFF\xFE\x80\r\n");
    const struct {
        const char* name;
        std::string file;
        bool jobFails;
        std::size_t jobs;
        std::size_t shown;
        std::vector<std::pair<int, int>> posted;
    } rows[] = {
        {"missing file", folder + "/missing.csv", false, 0, 1, {}},
        {"not UTF-8", folder + "/broken.csv", false, 0, 1, {}},
        {"job refused", folder + "/after.csv", true, 1, 0, {{3, 12}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The baseline load needs a fresh record and a successful job in every row.
        fakeplatform::Reset();
        FAKE_RESULT(CreateImportDoc, kImport);
        FAKE_RESULT(ImportAddressCsv, true);
        ASSERT_EQ(m_doc->Addresses().Import(win32::FromLinuxPath(folder + "/before.csv"),
                                            STRING_CODE_UTF8),
                  TRUE);
        // Column 1 and row 0 are selected here so the checks below can see that the failure leaves
        // the selection alone.
        m_doc->Addresses().SetCurrentColumn(1);
        m_doc->Addresses().SetCurrentRow(0);
        // Cleared together with the hints and errors so that anything the failed import sets
        // becomes visible.
        m_doc->SetModifiedFlag(FALSE);
        m_views.hints.clear();
        m_messages.errors.clear();
        // The second reset drops the calls the baseline load recorded, so the job count covers
        // only the failing import.
        fakeplatform::Reset();
        FAKE_RESULT(CreateImportDoc, kImport);
        const bool fails = row.jobFails;
        FAKE_ON_CALL(ImportAddressCsv, [fails](void*, STRING_CODE, ProgressCallback) {
            if (fails) fakeplatform::SetError(3, 12);
            return !fails;
        });
        EXPECT_EQ(m_doc->Addresses().Import(win32::FromLinuxPath(row.file), STRING_CODE_UTF8),
                  FALSE);
        // A file that cannot be read stops before any job, so it shows a message instead of
        // posting an error.
        EXPECT_EQ(fakeplatform::CallsOf("ImportAddressCsv").size(), row.jobs);
        EXPECT_EQ(m_messages.errors.size(), row.shown);
        EXPECT_EQ(PostedErrors(), row.posted);
        const CsvLoad& list = m_doc->Addresses().GetList();
        // Header keys start at 1, matching the cell column used below.
        EXPECT_EQ(list.GetHeader(), (std::map<int, std::u16string>{{1, u"name"}, {2, u"town"}}));
        ASSERT_EQ(list.GetRowCount(), 1u);
        // Column 2 is the town column, so row 0 still reads Oslo from before.csv.
        EXPECT_EQ(list.GetCell(0, 2), u"Oslo");
        EXPECT_TRUE(m_doc->Addresses().IsFromCsv());
        EXPECT_EQ(m_doc->Addresses().GetCurrentColumn(), 1);
        EXPECT_EQ(m_doc->Addresses().GetCurrentRow(), 0);
        EXPECT_EQ(m_doc->IsModified(), FALSE);
        EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{});
    }
}

// A count runs over an import record of the file, which it lets go; a file
// without pages is reported and counts none.
TEST_F(ImportTest, PagesAreCountedOverAnImportRecordThatIsLetGo) {
    const struct {
        const char* name;
        int pages;
        std::vector<std::pair<int, int>> posted;
    } rows[] = {{"seven pages", 7, {}}, {"no page", 0, {{3, 12}}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange();
        // An empty file posts the error and counts zero pages.
        FAKE_ON_CALL(GetImportPageCount, [pages = row.pages](void*) {
            if (pages == 0) fakeplatform::SetError(3, 12);
            return pages;
        });
        // The run count is read first, so the check below shows that the count starts exactly one
        // progress run.
        const int runs = m_progress.runs;
        EXPECT_EQ(m_doc->CountImportPages(u"/in/letters.fodt"), row.pages);
        EXPECT_EQ(m_progress.runs, runs + 1);
        EXPECT_EQ(PostedErrors(), row.posted);
        const fakeplatform::Value record = static_cast<const void*>(kImport);
        EXPECT_EQ(fakeplatform::CallsOf("GetImportPageCount").at(0).args.at(0), record);
        // The record is released exactly once, even when the file has no pages.
        ASSERT_EQ(fakeplatform::CallsOf("DeteleImportDoc").size(), 1u);
        EXPECT_EQ(fakeplatform::CallsOf("DeteleImportDoc").at(0).args.at(0), record);
    }
}

}  // namespace
}  // namespace doc_test
