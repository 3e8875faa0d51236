// The envelope import, the envelope image and the address-list import: the
// document keeps what it holds until what replaces it is there.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "commandfixture.h"
#include "spooler/printer.h"

namespace commands_test {
namespace {

using ErrorPairs = std::vector<std::pair<int, int>>;

// One mail in the package, whose pages keep their ids. An import adds the
// file's pages as the platform does; a job that fails late has added one
// page before it fails.
class ImportTest : public CommandTest {
protected:
    // The defaulted equality compares both id and kind, so Holds treats a page that kept its id
    // but changed kind as gone.
    struct Page {
        UINT id;
        MAILPAGETYPE kind;
        bool operator==(const Page&) const = default;
    };
    using Pages = std::vector<Page>;

    // Every fake installed here reads or changes the fixture's own fields, so each row of a test
    // controls them just by setting m_pages, m_filePages, m_importFails, m_jobOk, m_leavesFile or
    // m_missing before it runs a command.
    void SetUp() override {
        CommandTest::SetUp();
        // A path listed in m_missing makes the open fail with the pair (6, 2). Any other path gets
        // a fixed non-null handle. The only fake that looks at that handle is GetImportPageCount,
        // and it only compares it against null.
        FAKE_ON_CALL(CreateImportDoc, [this](const WCHAR* path) -> void* {
            if (m_missing.count(path) != 0) {
                fakeplatform::SetError(6, 2);
                return nullptr;
            }
            return reinterpret_cast<void*>(0x1D0C);
        });
        FakePackage();
        FAKE_RESULT(SetVariablePattern, true);
        FAKE_ON_CALL(GetDuplex, [](PackageHandle, MAILPAGETYPE, DUPLEXTYPE* duplex) {
            *duplex = DUPLEXTYPE_NONE;
            return true;
        });
        // Envelopes are appended behind the existing pages. Enclosures and variable-mail pages are
        // inserted at the front.
        FAKE_ON_CALL(ImportToEnvelop, [this](void*, bool, ProgressCallback) {
            return Import(MAILPAGETYPE_ENVELOPE, false);
        });
        FAKE_ON_CALL(ImportToEnclosure, [this](void*, bool, int, ProgressCallback) {
            return Import(MAILPAGETYPE_ENCLOSURE, true);
        });
        FAKE_ON_CALL(ImportToVariableMail, [this](void*, bool, ProgressCallback) {
            return Import(MAILPAGETYPE_UNASSIGNED, true);
        });
        // Pages are removed by id, so ids that are repeated or absent have no extra effect, and
        // the pages that are kept stay in their order.
        FAKE_ON_CALL(DeletePagesAndPDF, [this](const UINT* ids, int count) {
            const std::set<UINT> dropped(ids, ids + count);
            std::erase_if(m_pages, [&](const Page& page) { return dropped.count(page.id) != 0; });
            return true;
        });
        m_doc->Printing().SetPrinterEnumerator([](PrinterList& printers) {
            printers = {{u"pdf", PDF_DRIVER_PRINTER_NAME}};
            return true;
        });
        // The job leaves its file when it succeeds.
        FAKE_ON_CALL(PrintEnvImage, [this](PrintProgressCallback, WCHAR*,
                                           const std::vector<COMPOSEENVIMAGEATTRIBUTE>*) {
            // A failing job sets the pair (3, 12) and records no file. A job that succeeds without
            // leaving a file lets the later open fail through m_missing instead.
            if (m_jobOk && m_leavesFile) m_commandFrame.files.insert(kImage);
            if (!m_jobOk) fakeplatform::SetError(3, 12);
            return m_jobOk;
        });
        // A null handle gives (1, 4). A file of zero pages sets (3, 13) and still returns 0. A
        // late-failing file reports 2 here, so its failure only shows up in Import.
        FAKE_ON_CALL(GetImportPageCount, [this](void* doc) {
            if (doc == nullptr) {
                fakeplatform::SetError(1, 4);
                return 0;
            }
            if (m_filePages == 0) fakeplatform::SetError(3, 13);
            return m_filePages;
        });
    }

    // The package's pages read as one mail.
    void FakePackage() {
        FAKE_RESULT(GetMailCount, 1);
        FAKE_RESULT(DeletePageAttributeObj, true);
        // The count is read from m_pages on every call, so the command sees imports and deletions
        // as soon as they happen.
        FAKE_ON_CALL(GetMailPageCount, [this](int) { return static_cast<int>(m_pages.size()); });
        // The attribute object is simply the page number cast to a pointer. GetPageAttributeM
        // subtracts 1 from it, so numbers are 1-based: number 1 reads m_pages[0]. A number past
        // the end throws from at().
        FAKE_ON_CALL(CreatePageAttributeObj, [](PackageHandle, UINT number) {
            return reinterpret_cast<PageAttributeObj*>(static_cast<std::uintptr_t>(number));
        });
        FAKE_ON_CALL(GetPageAttributeM, [this](PageAttributeObj* object, UINT& id, int& value,
                                               MAILPAGETYPE& kind, int&) {
            const Page& page = m_pages.at(reinterpret_cast<std::uintptr_t>(object) - 1);
            id = page.id;
            value = 0;
            kind = page.kind;
            return true;
        });
    }
    // The chosen file's pages; -1: two, and the import fails late.
    void FileOf(int pages) {
        // For example, FileOf(-1) makes GetImportPageCount report 2 pages while Import adds only 1
        // page before it fails.
        m_importFails = pages < 0;
        m_filePages = m_importFails ? 2 : pages;
    }
    // Ids come from m_nextId, which is never reset, so new pages never share an id with old ones.
    // With atFront set, page i goes to begin()+i: two new pages in front of {ENC, ENV} give {new0,
    // new1, ENC, ENV}.
    bool Import(MAILPAGETYPE kind, bool atFront) {
        const int added = m_importFails ? 1 : m_filePages;
        for (int i = 0; i < added; ++i) {
            const Page page{m_nextId++, kind};
            m_pages.insert(atFront ? m_pages.begin() + i : m_pages.end(), page);
        }
        if (m_importFails) fakeplatform::SetError(3, 15);
        return !m_importFails;
    }

    // The package and the frame with enclosures or not and envelopes or not,
    // the document unmodified.
    void Arrange(bool enclosures, bool envelopes) {
        // The package is always built with the enclosure first and then the envelope. The
        // document's enclosure list is reloaded from the fake package, but its envelope list is
        // rebuilt by hand from the envelope page's id.
        m_pages.clear();
        if (enclosures) m_pages.push_back({m_nextId++, MAILPAGETYPE_ENCLOSURE});
        if (envelopes) m_pages.push_back({m_nextId++, MAILPAGETYPE_ENVELOPE});
        m_doc->LoadEnclosurePages();
        m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).clear();
        if (envelopes) {
            m_doc->PagesForTests()
                .GetPageList(PAGELIST_ENVELOPE)
                .push_back({m_pages.back().id, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0});
        }
        m_doc->SetModifiedFlag(FALSE);
        m_content = {};
        m_commandFrame = {};
        m_views.hints.clear();
        m_importFails = false;
        // The result is dropped here, so each row's later PostedErrors() check sees only that
        // row's own pairs.
        PostedErrors();
    }
    // The kinds are listed in package order, so the tests check both the position and the kind of
    // each page.
    std::vector<MAILPAGETYPE> PackageKinds() const {
        std::vector<MAILPAGETYPE> kinds;
        for (const Page& page : m_pages) kinds.push_back(page.kind);
        return kinds;
    }
    // Whether every page of before is still in the package.
    bool Holds(const Pages& before) const {
        return std::all_of(before.begin(), before.end(), [this](const Page& page) {
            return std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end();
        });
    }
    // This reads the document's envelope list, not the package, so a test can compare the two.
    std::size_t EnvelopePages() {
        return m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).size();
    }

    // This is the path the fake job records on success, that m_missing blocks, and whose presence
    // each row checks at the end.
    static constexpr char16_t kImage[] = u"/tmp/env/tmpEnvImage.pdf";
    Pages m_pages;
    UINT m_nextId = 100;
    // Arrange never clears this set, so a test that fills it has to empty it itself.
    std::set<std::u16string> m_missing;
    int m_filePages = 1;
    bool m_jobOk = true;
    bool m_leavesFile = true;
    bool m_importFails = false;
};

// These are short names used in the row tables, which list the package's kinds after each command.
constexpr MAILPAGETYPE ENC = MAILPAGETYPE_ENCLOSURE;
constexpr MAILPAGETYPE ENV = MAILPAGETYPE_ENVELOPE;
constexpr MAILPAGETYPE VM = MAILPAGETYPE_UNASSIGNED;
using KindList = std::vector<MAILPAGETYPE>;

TEST_F(ImportTest, TheEnvelopeImageReplacesTheEnvelopePagesOnlyOnceTheyAreIn) {
    enum Job { kFails, kNoFile, kDone };
    const struct {
        const char* name;
        bool enclosures;
        bool envelopes;
        Job job;
        int filePages;
        KindList kinds;  // of the package after
        ErrorPairs posted;
        int mails;
    } rows[] = {
        // Nothing that fails changes the package or the document.
        {"job fails", true, true, kFails, 1, {ENC, ENV}, {{3, 12}}, 0},
        {"job leaves no file", true, true, kNoFile, 1, {ENC, ENV}, {{6, 2}}, 0},
        {"file without pages", true, true, kDone, 0, {ENC, ENV}, {{3, 13}}, 0},
        {"import fails late", true, true, kDone, -1, {ENC, ENV}, {{3, 15}}, 0},
        {"replaced, one mail per address", true, true, kDone, 2, {ENC, ENV, ENV}, {}, 3},
        {"first envelopes, no enclosures", false, false, kDone, 1, {ENV}, {}, 0},
        {"first envelopes fail late", false, false, kDone, -1, {}, {{3, 15}}, 0},
    };
    m_doc->Addresses().ListForTests().AppendRow();
    m_doc->Addresses().ListForTests().AppendRow();
    m_doc->Addresses().ListForTests().AppendRow();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(row.enclosures, row.envelopes);
        // kFails makes the job fail. kNoFile lets the job succeed but leaves no file. Only kDone
        // both succeeds and leaves the image.
        m_jobOk = row.job != kFails;
        m_leavesFile = row.job == kDone;
        FileOf(row.filePages);
        // With no file present, opening kImage fails and posts (6, 2), which is the pair the "job
        // leaves no file" row expects.
        if (!m_leavesFile) m_missing.insert(kImage);
        // The mail count is reset so row.mails reflects only this run.
        m_doc->MailRun().StateForTests().m_nMailCount = 0;
        // A stale image is put in place first, so the final count shows that the command removes
        // it even when the job fails.
        m_commandFrame.files.insert(kImage);  // left by an earlier run
        const Pages before = m_pages;
        m_wait = {};
        WatchBusyRuns();
        Commands().OnCreateEnvelopeImage();
        ExpectBusyWhileRunning();
        // m_missing is cleared after each run because Arrange leaves it alone and the next row
        // must be able to open the image.
        m_missing.clear();
        EXPECT_EQ(PackageKinds(), row.kinds);
        // A row counts as imported exactly when it posts no error.
        const bool imported = row.posted.empty();
        // The old pages disappear only when the import succeeded and there were envelopes to
        // replace. For example, "replaced" goes from {ENC, ENV} by appending 2 envelopes and
        // dropping the old one, giving {ENC, ENV, ENV}.
        EXPECT_EQ(Holds(before), !(imported && row.envelopes));
        EXPECT_EQ(EnvelopePages(),
                  static_cast<std::size_t>(std::count(row.kinds.begin(), row.kinds.end(), ENV)));
        EXPECT_EQ(PostedErrors(), row.posted);
        EXPECT_EQ(m_commandFrame.mailNavigations, std::vector<bool>(row.mails != 0 ? 1 : 0, true));
        EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, row.mails);
        // Arrange resets the frame, so every row ends the insert tool exactly once, whether it
        // fails or not.
        EXPECT_EQ(m_commandFrame.insertToolEnds, 1);
        EXPECT_EQ(m_doc->IsModified() != FALSE, imported);
        // The earlier file is gone; a new one stays only when it was not
        // imported.
        EXPECT_EQ(m_commandFrame.files.count(kImage), m_leavesFile && !imported ? 1u : 0u);
        EXPECT_FALSE(m_progress.hung);
    }
}

TEST_F(ImportTest, AnEnvelopeImportReplacesThePagesOnlyOnceTheNewOnesAreIn) {
    const std::u16string file = u"/in/envelopes.pdf";
    const struct {
        const char* name;
        std::deque<std::u16string> choices;
        std::deque<bool> answers;
        bool held;
        int filePages;
        std::vector<int> errors;
        ErrorPairs posted;
        bool replaced;
    } rows[] = {
        {"declined", {file}, {false}, false, 1, {}, {}, false},
        {"dialog cancelled", {}, {true}, false, 1, {}, {}, false},
        {"file in use", {file}, {true}, true, 1, {ERR_FILE_IN_USE}, {}, false},
        {"file without pages", {file}, {true}, false, 0, {}, {{3, 13}}, false},
        {"import fails late", {file}, {true}, false, -1, {}, {{3, 15}}, false},
        {"replaced", {file}, {true}, false, 2, {}, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(true, true);
        FileOf(row.filePages);
        m_commandFrame.choices = row.choices;
        m_commandFrame.answers = row.answers;
        // A held file is reported through the frame's errors as ERR_FILE_IN_USE rather than
        // posted.
        if (row.held) m_commandFrame.held.insert(file);
        const Pages before = m_pages;
        Commands().OnImportEnvelope();
        // The replace question is asked exactly once in every row, including the declined one and
        // the one where the dialog is cancelled.
        EXPECT_EQ(m_commandFrame.questions, std::vector<UINT>{commands::ASK_REPLACE_ENVELOPES});
        EXPECT_EQ(PackageKinds(), (row.replaced ? KindList{ENC, ENV, ENV} : KindList{ENC, ENV}));
        EXPECT_EQ(Holds(before), !row.replaced);
        EXPECT_EQ(EnvelopePages(), row.replaced ? 2u : 1u);
        // Every row ends with envelopes, either the old page or the two new ones.
        EXPECT_TRUE(m_doc->HasEnvelopes());
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(PostedErrors(), row.posted);
        // Only an empty choice list counts as a cancel; declining the question does not.
        EXPECT_EQ(m_content.importCancelled, row.choices.empty());
        EXPECT_EQ(m_commandFrame.mailNavigations, std::vector<bool>(row.replaced ? 1 : 0, true));
        EXPECT_EQ(m_doc->IsModified() != FALSE, row.replaced);
    }
}

// The first envelopes of a document shown at a zoom other than 50 set the
// frame's flag while the mails are rebuilt; it is clear after the import.
TEST_F(ImportTest, TheFirstEnvelopesAtAnotherZoomSetTheImportingFlagForTheRebuild) {
    const struct {
        const char* name;
        bool envelopes;
        int zoom;
        std::vector<bool> flags;
        std::vector<bool> atNavigation;
    } rows[] = {
        {"first envelopes", false, 100, {true, false}, {true}},
        {"already at 50", false, 50, {false, false}, {false}},
        {"replacing envelopes", true, 100, {false, false}, {false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(true, row.envelopes);
        // m_filePages is set directly rather than through FileOf, so the m_importFails value
        // cleared by Arrange stays false.
        m_filePages = 2;
        m_commandFrame.zoomPercent = row.zoom;
        m_commandFrame.choices = {u"/in/envelopes.pdf"};
        m_commandFrame.answers = {true};
        m_commandFrame.envelopeImporting.clear();
        m_commandFrame.importingAtNavigation.clear();
        Commands().OnImportEnvelope();
        // Each entry is one setting of the frame's flag, so {true, false} means it was set and
        // then cleared.
        EXPECT_EQ(m_commandFrame.envelopeImporting, row.flags);
        EXPECT_EQ(m_commandFrame.importingAtNavigation, row.atNavigation);
    }
}

// A variable-mail document of two pages; the file's pages come in as its
// mails' pages.
TEST_F(ImportTest, VariableMailsAreReplacedOnlyOnceTheNewOnesAreIn) {
    // This is the package every row starts from, and it is what a row expects when nothing was
    // replaced.
    const KindList old{ENC, ENV};
    const struct {
        const char* name;
        bool replacing;
        std::u16string choice;
        int filePages;
        std::vector<UINT> questions;
        KindList kinds;
        std::vector<int> errors;
        std::vector<UINT> messages;
    } rows[] = {
        // A file without pages or a failing job keeps the mails and lets the
        // user choose again, here cancelling.
        {"no pages, then cancelled", true, u"/in/a.pdf", 0, {1124, 1124}, old, {}, {}},
        {"import fails late, then cancelled", true, u"/in/a.pdf", -1, {1124, 1124}, old, {}, {}},
        {"replaced", true, u"/in/a.PDF", 3, {1124}, {VM, VM, VM}, {}, {105}},
        {"first mails", false, u"/in/a.pdf", 3, {}, {VM, VM, VM, ENC, ENV}, {}, {}},
        {"other extension", true, u"/in/a.pdf.doc", 3, {1124}, old, {ERR_UNSUPPORTED_FILE}, {}},
        {"no extension", true, u"/in.pdf/a", 3, {1124}, old, {ERR_UNSUPPORTED_FILE}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The pages of a variable-mail document are in no enclosure or
        // envelope list.
        Arrange(true, true);
        m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).clear();
        m_doc->PagesForTests().GetPageList(PAGELIST_ENVELOPE).clear();
        m_doc->PagesForTests().GetPageList(PAGELIST_ALL).clear();
        // Only rows that replace start with mails loaded. The other row starts with an empty
        // PAGELIST_ALL.
        if (row.replacing) m_doc->LoadMailPages();
        m_doc->SetEditMode(EDITMODE_FRONT);
        FileOf(row.filePages);
        m_commandFrame.choices = {row.choice};
        // Two answers of yes let both rounds of the question go ahead in the rows that ask twice.
        m_commandFrame.answers = {true, true};
        const Pages before = m_pages;
        Commands().OnImportVariableMail();
        // A row replaced the mails only if it was replacing and its package differs from old.
        const bool replaced = row.replacing && row.kinds != old;
        EXPECT_EQ(m_commandFrame.questions, row.questions);
        EXPECT_EQ(PackageKinds(), row.kinds);
        EXPECT_EQ(Holds(before), !replaced);
        // PAGELIST_ALL has to match the package afterwards, for example 5 entries in "first
        // mails".
        EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ALL).size(), row.kinds.size());
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(m_commandFrame.messages, row.messages);
        // Two questions means the dialog was shown again with no choice left, which is a cancel.
        EXPECT_EQ(m_content.importCancelled, row.questions.size() == 2);
        EXPECT_TRUE(m_doc->HasVariableMail());
        EXPECT_EQ(m_doc->GetEditMode(), replaced ? EDITMODE_PAGE : EDITMODE_FRONT);
        EXPECT_EQ(m_commandFrame.mailNavigationHidden, replaced ? 1 : 0);
        // The document counts as modified whenever the package changed, including in "first
        // mails".
        EXPECT_EQ(m_doc->IsModified() != FALSE, row.kinds != old);
        // A file with 0 pages and a late failure (-1) each post exactly one pair.
        const std::size_t posted = row.filePages <= 0 ? 1 : 0;
        EXPECT_EQ(PostedErrors().size(), posted);
    }
}

// The limit is the profile's 4 enclosure pages per mail (one-sided).
TEST_F(ImportTest, EnclosuresAreReplacedByAFileWithinTheLimitOnceItIsIn) {
    const std::u16string file = u"/in/letter.odt";
    const struct {
        const char* name;
        int filePages;
        bool held;
        bool addresses;
        KindList kinds;
        std::vector<int> errors;
        ErrorPairs posted;
        int mails;
    } rows[] = {
        {"no pages", 0, false, false, {ENC, ENV}, {}, {{3, 13}}, 0},
        // Refused before the old pages are touched.
        {"over the limit", 5, false, false, {ENC, ENV}, {ERR_TOO_MANY_ENCLOSURES}, {}, 0},
        {"in use", 4, true, false, {ENC, ENV}, {ERR_FILE_IN_USE}, {}, 0},
        {"import fails late", -1, false, false, {ENC, ENV}, {}, {{3, 15}}, 0},
        {"one mail per envelope", 4, false, false, {ENC, ENC, ENC, ENC, ENV}, {}, {}, 1},
        {"one mail per address", 2, false, true, {ENC, ENC, ENV}, {}, {}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(true, true);
        m_doc->MailRun().StateForTests().m_nMailCount = 0;
        FileOf(row.filePages);
        // The address list is emptied, and only rows with addresses give it three rows. That is
        // where the mail count of 1 or 3 comes from.
        m_doc->Addresses().ListForTests().Clear();
        for (int i = 1; row.addresses && i <= 3; ++i) m_doc->Addresses().ListForTests().AppendRow();
        m_commandFrame.choices = {file};
        m_commandFrame.answers = {true};
        if (row.held) m_commandFrame.held.insert(file);
        const Pages before = m_pages;
        // The id is taken before the command so the check below can tell a new front enclosure
        // from the old one.
        const UINT oldEnclosure = m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).front().id;
        Commands().OnImportEnclosure();
        // In this table, a row replaced the enclosures exactly when it expects a non-zero mail
        // count.
        const bool replaced = row.mails != 0;
        EXPECT_EQ(PackageKinds(), row.kinds);
        EXPECT_EQ(Holds(before), !replaced);
        // The enclosure list holds every package page except the single envelope.
        EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).size(),
                  row.kinds.size() - 1);
        EXPECT_EQ(m_doc->PagesForTests().GetPageList(PAGELIST_ENCLOSURE).front().id == oldEnclosure,
                  !replaced);
        EXPECT_TRUE(m_doc->HasEnclosures());
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(PostedErrors(), row.posted);
        EXPECT_EQ(m_doc->MailRun().State().m_nMailCount, row.mails);
        EXPECT_EQ(m_commandFrame.mailNavigations, std::vector<bool>(replaced ? 1 : 0, true));
        EXPECT_EQ(m_doc->IsModified() != FALSE, replaced);
    }
}

// The frame holds an address list of two rows that the package keeps.
class AddressListTest : public CommandTest {
protected:
    // CreateImportDoc always succeeds here, and the import job fails with (3, 14) when m_jobOk is
    // false.
    void SetUp() override {
        CommandTest::SetUp();
        FAKE_RESULT(CreateImportDoc, reinterpret_cast<void*>(0x1D0C));
        FAKE_RESULT(DeleteAddressCsv, true);
        FAKE_ON_CALL(ImportAddressCsv, [this](void*, STRING_CODE, ProgressCallback) {
            if (!m_jobOk) fakeplatform::SetError(3, 14);
            return m_jobOk;
        });
        // The assertion stops setup if the two-row starting list cannot be loaded.
        ASSERT_EQ(m_doc->Addresses().ListForTests().Load(
                      Csv("old", "name,zip\r\nA,1\r\nB,2\r\n").c_str(), STRING_CODE_UTF8),
                  CSVERROR_NONE);
        m_doc->Addresses().SetFromCsvForTests(true);
        // The content and frame are reset after the load, and the edit mode is set to mail
        // navigation, so a test sees only what its command changes.
        m_content = {};
        m_commandFrame = {};
        m_doc->SetEditMode(EDITMODE_MAIL_NAVIGATION);
    }
    // For example, name "new" writes "<temp>/new.csv" with a UTF-8 byte order mark in front of the
    // text, and returns that path converted by win32::FromLinuxPath.
    std::u16string Csv(const std::string& name, const std::string& text) {
        const std::string path = m_temp.path().string() + "/" + name + ".csv";
        doc_test::WriteAll(path, "\xEF\xBB\xBF" + text);  // UTF-8 needs its mark
        return win32::FromLinuxPath(path);
    }
    bool m_jobOk = true;
};

TEST_F(AddressListTest, TheListIsReplacedOnlyByAListThePackageTookIn) {
    const std::string threeRows = "name,zip\r\nC,1\r\nD,2\r\nE,3\r\n";
    const struct {
        const char* name;
        bool replacing;
        std::string text;
        bool jobOk;
        std::vector<int> errors;
        ErrorPairs posted;
        std::size_t rows;
        bool listLoaded;
        EDITMODE editMode;
    } rows[] = {
        // A file that cannot be read or a failed job leaves the list, the
        // package's CSV and the document as they were.
        {"unreadable",
         true,
         "name,zip\r\nA,1,3\r\n",
         true,
         {154},
         {},
         2,
         true,
         EDITMODE_MAIL_NAVIGATION},
        {"job fails", true, threeRows, false, {}, {{3, 14}}, 2, true, EDITMODE_MAIL_NAVIGATION},
        {"first list, job fails",
         false,
         threeRows,
         false,
         {},
         {{3, 14}},
         0,
         false,
         EDITMODE_MAIL_NAVIGATION},
        // The package's CSV is replaced by the job itself.
        {"replaced", true, threeRows, true, {}, {}, 3, true, EDITMODE_PAGE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Tearing the fixture down and setting it up again gives each row a fresh two-row list and
        // a fresh m_jobOk.
        TearDown();
        SetUp();
        // The first-list row starts from an empty list, so a failing job leaves 0 rows and no CSV
        // list.
        if (!row.replacing) m_doc->Addresses().Clear();
        m_jobOk = row.jobOk;
        m_commandFrame.choices = {Csv("new", row.text)};
        m_commandFrame.answers = {true};
        m_doc->SetModifiedFlag(FALSE);
        m_views.hints.clear();
        // The messages are cleared so that only this run's shown errors are compared.
        m_messages.errors.clear();
        WatchBusyRuns();
        Commands().OnImportAddressList();
        ExpectBusyWhileRunning();
        // The document shows what it could not read.
        std::vector<int> shown;
        for (const auto& [category, code] : m_messages.errors) shown.push_back(code);
        EXPECT_EQ(shown, row.errors);
        EXPECT_TRUE(m_commandFrame.errors.empty());
        EXPECT_EQ(PostedErrors(), row.posted);
        // No row ever calls DeleteAddressCsv, whether it fails or replaces the list.
        EXPECT_TRUE(fakeplatform::CallsOf("DeleteAddressCsv").empty());
        EXPECT_EQ(m_doc->Addresses().ListForTests().GetRowCount(), row.rows);
        EXPECT_EQ(m_doc->Addresses().IsFromCsv(), row.listLoaded);
        EXPECT_EQ(m_commandFrame.addressPaneHidden, 0);
        EXPECT_EQ(m_doc->GetEditMode(), row.editMode);
        // The encoding is UTF-8 in every row, the failing ones included.
        EXPECT_EQ(m_content.addressEncoding, STRING_CODE_UTF8);
        // A row counts as loaded when nothing was shown and nothing was posted. It then is
        // modified and has exactly one HINT_ADDRESSES_LOADED. A row that did not load has no hints
        // at all.
        const bool loaded = row.errors.empty() && row.posted.empty();
        EXPECT_EQ(m_doc->IsModified() != FALSE, loaded);
        EXPECT_EQ(std::count(m_views.hints.begin(), m_views.hints.end(), HINT_ADDRESSES_LOADED),
                  loaded ? 1 : 0);
        EXPECT_EQ(m_views.hints.empty(), !loaded);
        EXPECT_FALSE(m_progress.hung);
    }
}

TEST_F(AddressListTest, ADeclinedQuestionOrCancelledDialogKeepsTheList) {
    // The frame was reset in SetUp and so has no answers here. This first call therefore does not
    // count as a cancel, while the second one, answered yes with no file chosen, does.
    Commands().OnImportAddressList();
    EXPECT_FALSE(m_content.importCancelled);
    m_commandFrame.answers = {true};
    Commands().OnImportAddressList();
    EXPECT_TRUE(m_content.importCancelled);
    EXPECT_EQ(m_doc->Addresses().ListForTests().GetRowCount(), 2u);
    EXPECT_TRUE(fakeplatform::CallsOf("ImportAddressCsv").empty());
    // Neither call started a wait or ran the import, and the two-row list stays as it was.
    EXPECT_EQ(m_wait.begins, 0);
}

}  // namespace
}  // namespace commands_test
