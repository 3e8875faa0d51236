// The envelope import, the envelope image and the address-list import: the
// document keeps what it holds until what replaces it is there.
#include <cstdint>
#include <string>
#include <vector>

#include "commandfixture.h"
#include "spooler/printer.h"

namespace commands_test {
namespace {

using ErrorPairs = std::vector<std::pair<int, int>>;

// One mail in the package whose pages are read with id 100 + page number;
// an envelope import appends the file's pages, which the platform counts.
class EnvelopeTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        FAKE_RESULT(CreateImportDoc, reinterpret_cast<void*>(0x1D0C));
        doc_test::FakeMailOfKinds(m_kinds);
        FAKE_ON_CALL(ImportToEnvelop, [this](void*, bool, ProgressCallback) {
            m_kinds.insert(m_kinds.end(), static_cast<std::size_t>(m_filePages),
                           MAILPAGETYPE_ENVELOPE);
            return m_filePages > 0;
        });
        FAKE_ON_CALL(DeleteAllEnvelopeAndPDF, [this] {
            std::erase(m_kinds, MAILPAGETYPE_ENVELOPE);
            return true;
        });
        m_doc->SetPrinterEnumerator([](PrinterList& printers) {
            printers = {{u"pdf", PDF_DRIVER_PRINTER_NAME}};
            return true;
        });
        // The job leaves its file when it succeeds.
        FAKE_ON_CALL(PrintEnvImage, [this](PrintProgressCallback, WCHAR*,
                                           const std::vector<COMPOSEENVIMAGEATTRIBUTE>*) {
            if (m_jobOk)
                m_commandFrame.files.insert(kImage);
            else
                fakeplatform::SetError(3, 12);
            return m_jobOk;
        });
        FAKE_ON_CALL(GetImportPageCount, [this](void*) {
            if (m_filePages == 0) fakeplatform::SetError(3, 13);
            return m_filePages;
        });
    }

    // The package and the frame with enclosures or not and envelopes or not.
    void Arrange(bool enclosures, bool envelopes) {
        m_kinds.clear();
        if (enclosures) m_kinds.push_back(MAILPAGETYPE_ENCLOSURE);
        if (envelopes) m_kinds.push_back(MAILPAGETYPE_ENVELOPE);
        m_doc->LoadEnclosurePages();
        m_doc->GetPageList(PAGELIST_ENVELOPE).clear();
        if (envelopes) {
            m_doc->GetPageList(PAGELIST_ENVELOPE)
                .push_back(
                    {static_cast<UINT>(100 + m_kinds.size()), 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0});
        }
        m_content = {};
        m_content.noEnclosure = !enclosures;
        m_content.noEnvelope = !envelopes;
        m_commandFrame = {};
        m_views.hints.clear();
        PostedErrors();
    }
    std::size_t Calls(const char* name) { return fakeplatform::CallsOf(name).size(); }
    std::size_t EnvelopePages() { return m_doc->GetPageList(PAGELIST_ENVELOPE).size(); }

    static constexpr char16_t kImage[] = u"/tmp/env/tmpEnvImage.pdf";
    std::vector<MAILPAGETYPE> m_kinds;
    int m_filePages = 1;
    bool m_jobOk = true;
};

TEST_F(EnvelopeTest, TheEnvelopeImageReplacesTheEnvelopePagesOnlyOnceItIsThere) {
    const struct {
        const char* name;
        bool enclosures;
        bool envelopes;
        bool jobOk;
        int filePages;
        std::size_t deletes;
        std::size_t imports;
        std::size_t envelopePages;
        ErrorPairs posted;
        std::vector<bool> navigations;
        int mails;
    } rows[] = {
        // A failed job changes nothing.
        {"job fails", true, true, false, 1, 0, 0, 1, {{3, 12}}, {}, 0},
        {"job leaves no pages", true, true, true, 0, 0, 0, 1, {{3, 13}}, {}, 0},
        {"replaced, one mail per address", true, true, true, 2, 1, 1, 2, {}, {true}, 3},
        {"first envelopes, no enclosures", false, false, true, 1, 0, 1, 1, {}, {}, 0},
    };
    m_frame.addresses.AppendRow(1);
    m_frame.addresses.AppendRow(2);
    m_frame.addresses.AppendRow(3);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(row.enclosures, row.envelopes);
        m_jobOk = row.jobOk;
        m_filePages = row.filePages;
        m_doc->m_nMailCount = 0;
        m_commandFrame.files.insert(kImage);  // left by an earlier run
        const std::size_t deletes = Calls("DeleteAllEnvelopeAndPDF");
        const std::size_t imports = Calls("ImportToEnvelop");
        Commands().OnCreateEnvelopeImage();
        EXPECT_EQ(Calls("DeleteAllEnvelopeAndPDF") - deletes, row.deletes);
        EXPECT_EQ(Calls("ImportToEnvelop") - imports, row.imports);
        EXPECT_EQ(EnvelopePages(), row.envelopePages);
        EXPECT_EQ(m_content.noEnvelope, row.envelopePages == 0);
        EXPECT_EQ(PostedErrors(), row.posted);
        EXPECT_EQ(m_commandFrame.mailNavigations, row.navigations);
        EXPECT_EQ(m_doc->m_nMailCount, row.mails);
        EXPECT_EQ(m_commandFrame.insertToolEnds, 1);
        // The earlier file is gone; a new one stays only when it was not
        // imported.
        EXPECT_EQ(m_commandFrame.files.count(kImage), row.jobOk && row.imports == 0 ? 1u : 0u);
        EXPECT_FALSE(m_progress.hung);
    }
}

TEST_F(EnvelopeTest, AnEnvelopeImportReplacesThePagesOnlyWithAFileThatHasPages) {
    const std::u16string file = u"/in/envelopes.pdf";
    const struct {
        const char* name;
        std::deque<std::u16string> choices;
        std::deque<bool> answers;
        bool held;
        int filePages;
        std::size_t deletes;
        std::size_t envelopePages;
        std::vector<int> errors;
        bool cancelled;
        std::vector<bool> navigations;
    } rows[] = {
        {"declined", {file}, {false}, false, 1, 0, 1, {}, false, {}},
        {"dialog cancelled", {}, {true}, false, 1, 0, 1, {}, true, {}},
        {"file in use", {file}, {true}, true, 1, 0, 1, {ERR_FILE_IN_USE}, false, {}},
        // The old pages stay when the new file brings none.
        {"file without pages", {file}, {true}, false, 0, 0, 1, {}, false, {}},
        {"replaced", {file}, {true}, false, 2, 1, 2, {}, false, {true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(true, true);
        m_filePages = row.filePages;
        m_commandFrame.choices = row.choices;
        m_commandFrame.answers = row.answers;
        if (row.held) m_commandFrame.held.insert(file);
        const std::size_t deletes = Calls("DeleteAllEnvelopeAndPDF");
        Commands().OnImportEnvelope();
        EXPECT_EQ(m_commandFrame.questions, std::vector<UINT>{commands::ASK_REPLACE_ENVELOPES});
        EXPECT_EQ(Calls("DeleteAllEnvelopeAndPDF") - deletes, row.deletes);
        EXPECT_EQ(EnvelopePages(), row.envelopePages);
        EXPECT_FALSE(m_content.noEnvelope);
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(m_content.importCancelled, row.cancelled);
        EXPECT_EQ(m_commandFrame.mailNavigations, row.navigations);
    }
}

// The first envelopes of a document shown at a zoom other than 50 set the
// frame's flag while the mails are rebuilt; it is clear after the import.
TEST_F(EnvelopeTest, TheFirstEnvelopesAtAnotherZoomSetTheImportingFlagForTheRebuild) {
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
        m_filePages = 2;
        m_commandFrame.zoomPercent = row.zoom;
        m_commandFrame.choices = {u"/in/envelopes.pdf"};
        m_commandFrame.answers = {true};
        m_commandFrame.envelopeImporting.clear();
        m_commandFrame.importingAtNavigation.clear();
        Commands().OnImportEnvelope();
        EXPECT_EQ(m_commandFrame.envelopeImporting, row.flags);
        EXPECT_EQ(m_commandFrame.importingAtNavigation, row.atNavigation);
    }
}

// A variable-mail document of two pages; the file's pages come in as its
// mails' pages.
TEST_F(EnvelopeTest, VariableMailsAreReplacedOnlyByAFileThatHasPages) {
    FAKE_ON_CALL(ImportToVariableMail, [this](void*, bool, ProgressCallback) {
        m_kinds.insert(m_kinds.end(), static_cast<std::size_t>(m_filePages),
                       MAILPAGETYPE_ENCLOSURE);
        return m_filePages > 0;
    });
    FAKE_ON_CALL(DeleteAllMail, [this] {
        m_kinds.clear();
        return true;
    });
    FAKE_RESULT(DeleteVariableMailPDF, true);
    const struct {
        const char* name;
        bool replacing;
        std::deque<std::u16string> choices;
        int filePages;
        std::vector<UINT> questions;
        std::size_t deletes;
        std::size_t pages;
        std::vector<int> errors;
        std::vector<UINT> messages;
        bool cancelled;
    } rows[] = {
        // A file without pages keeps the mails and lets the user choose
        // again, here cancelling.
        {"no pages, then cancelled", true, {u"/in/a.pdf"}, 0, {1124, 1124}, 0, 2, {}, {}, true},
        {"replaced", true, {u"/in/a.PDF"}, 3, {1124}, 1, 3, {}, {105}, false},
        {"first mails", false, {u"/in/a.pdf"}, 3, {}, 0, 5, {}, {}, false},
        {"other extension",
         true,
         {u"/in/a.pdf.doc"},
         3,
         {1124},
         0,
         2,
         {ERR_UNSUPPORTED_FILE},
         {},
         false},
        {"no extension", true, {u"/in.pdf/a"}, 3, {1124}, 0, 2, {ERR_UNSUPPORTED_FILE}, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(true, true);
        m_doc->LoadMailPages();
        m_content.noVariableMail = !row.replacing;
        m_content.editMode = 2;
        m_filePages = row.filePages;
        m_commandFrame.choices = row.choices;
        m_commandFrame.answers = {true, true};
        const std::size_t deletes = Calls("DeleteAllMail");
        Commands().OnImportVariableMail();
        EXPECT_EQ(m_commandFrame.questions, row.questions);
        EXPECT_EQ(Calls("DeleteAllMail") - deletes, row.deletes);
        EXPECT_EQ(m_doc->GetPageList(PAGELIST_ALL).size(), row.pages);
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(m_commandFrame.messages, row.messages);
        EXPECT_EQ(m_content.importCancelled, row.cancelled);
        EXPECT_EQ(m_content.noVariableMail, !row.replacing && row.pages == 0);
        EXPECT_EQ(m_content.editMode, row.deletes != 0 ? 0 : 2);
        EXPECT_EQ(m_commandFrame.mailNavigationHidden, static_cast<int>(row.deletes));
        PostedErrors();
    }
}

// The limit is the profile's 4 enclosure pages per mail (one-sided).
TEST_F(EnvelopeTest, EnclosuresAreReplacedByAFileWithinTheLimit) {
    FAKE_ON_CALL(ImportToEnclosure, [this](void*, bool, int, ProgressCallback) {
        m_kinds.insert(m_kinds.begin(), static_cast<std::size_t>(m_filePages),
                       MAILPAGETYPE_ENCLOSURE);
        return true;
    });
    FAKE_ON_CALL(DeleteAllEnclosure, [this](int) {
        std::erase(m_kinds, MAILPAGETYPE_ENCLOSURE);
        return true;
    });
    const std::u16string file = u"/in/letter.odt";
    const struct {
        const char* name;
        int filePages;
        bool held;
        bool addresses;
        std::size_t deletes;
        std::size_t pages;
        std::vector<int> errors;
        int mails;
    } rows[] = {
        {"no pages", 0, false, false, 0, 1, {}, 0},
        // Refused before the old pages are deleted.
        {"over the limit", 5, false, false, 0, 1, {ERR_TOO_MANY_ENCLOSURES}, 0},
        {"in use", 4, true, false, 0, 1, {ERR_FILE_IN_USE}, 0},
        {"one mail per envelope", 4, false, false, 1, 4, {}, 1},
        {"one mail per address", 2, false, true, 1, 2, {}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange(true, true);
        m_doc->m_nMailCount = 0;
        m_filePages = row.filePages;
        m_content.noAddressList = !row.addresses;
        m_frame.addresses.Clear();
        for (int i = 1; row.addresses && i <= 3; ++i) m_frame.addresses.AppendRow(i);
        m_commandFrame.choices = {file};
        m_commandFrame.answers = {true};
        if (row.held) m_commandFrame.held.insert(file);
        const std::size_t deletes = Calls("DeleteAllEnclosure");
        Commands().OnImportEnclosure();
        EXPECT_EQ(Calls("DeleteAllEnclosure") - deletes, row.deletes);
        EXPECT_EQ(m_doc->GetPageList(PAGELIST_ENCLOSURE).size(), row.pages);
        EXPECT_FALSE(m_content.noEnclosure);
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(m_doc->m_nMailCount, row.mails);
        EXPECT_EQ(m_commandFrame.mailNavigations, std::vector<bool>(row.mails != 0 ? 1 : 0, true));
        PostedErrors();
    }
}

// The frame holds an address list of two rows that the package keeps.
class AddressListTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        FAKE_RESULT(CreateImportDoc, reinterpret_cast<void*>(0x1D0C));
        FAKE_RESULT(DeleteAddressCsv, true);
        FAKE_ON_CALL(ImportAddressCsv, [this](void*, STRING_CODE, ProgressCallback) {
            if (!m_jobOk) fakeplatform::SetError(3, 14);
            return m_jobOk;
        });
        ASSERT_EQ(m_frame.addresses.Load(Csv("old", "name,zip\r\nA,1\r\nB,2\r\n").c_str(),
                                         STRING_CODE_UTF8),
                  CSVERROR_NONE);
        m_content = {};
        m_commandFrame = {};
        m_content.noAddressList = false;
        m_content.editMode = 1;
    }
    std::u16string Csv(const std::string& name, const std::string& text) {
        const std::string path = m_temp.path().string() + "/" + name + ".csv";
        doc_test::WriteAll(path, "\xEF\xBB\xBF" + text);  // UTF-8 needs its mark
        return win32::FromLinuxPath(path);
    }
    bool m_jobOk = true;
};

TEST_F(AddressListTest, TheListIsReplacedOnlyByAListThePackageTookIn) {
    const struct {
        const char* name;
        std::string text;
        bool jobOk;
        std::vector<int> errors;
        ErrorPairs posted;
        std::size_t csvDeletes;
        std::size_t rows;
        bool noAddressList;
        int paneHidden;
        int editMode;
    } rows[] = {
        // A file that cannot be read leaves the list and the package's CSV.
        {"unreadable", "name,zip\r\nA,1,3\r\n", true, {154}, {}, 0, 2, false, 0, 1},
        {"job fails", "name,zip\r\nC,1\r\nD,2\r\nE,3\r\n", false, {}, {{3, 14}}, 1, 0, true, 1, 0},
        {"replaced", "name,zip\r\nC,1\r\nD,2\r\nE,3\r\n", true, {}, {}, 1, 3, false, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        m_jobOk = row.jobOk;
        m_commandFrame.choices = {Csv("new", row.text)};
        m_commandFrame.answers = {true};
        Commands().OnImportAddressList();
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(PostedErrors(), row.posted);
        EXPECT_EQ(fakeplatform::CallsOf("DeleteAddressCsv").size(), row.csvDeletes);
        EXPECT_EQ(m_frame.addresses.GetRows().size(), row.rows);
        EXPECT_EQ(m_content.noAddressList, row.noAddressList);
        EXPECT_EQ(m_commandFrame.addressPaneHidden, row.paneHidden);
        EXPECT_EQ(m_content.editMode, row.editMode);
        EXPECT_EQ(m_content.addressEncoding, STRING_CODE_UTF8);
        EXPECT_FALSE(m_progress.hung);
    }
}

TEST_F(AddressListTest, ADeclinedQuestionOrCancelledDialogKeepsTheList) {
    Commands().OnImportAddressList();
    EXPECT_FALSE(m_content.importCancelled);
    m_commandFrame.answers = {true};
    Commands().OnImportAddressList();
    EXPECT_TRUE(m_content.importCancelled);
    EXPECT_EQ(m_frame.addresses.GetRows().size(), 2u);
    EXPECT_TRUE(fakeplatform::CallsOf("ImportAddressCsv").empty());
}

}  // namespace
}  // namespace commands_test
