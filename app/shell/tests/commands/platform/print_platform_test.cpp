// The print command on the real invoker and platform: a document of two
// mails printed to the PDF driver's printer, read back with poppler.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "docfakes.h"
#include "document/appresources.h"
#include "register/packagelib.h"
#include "scriptedframe.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;

// A4 and the 233 x 296 mm envelope sheet, in points.
constexpr double kA4Width = 595.28;
constexpr double kA4Length = 841.89;
constexpr double kEnvelopeWidth = 2330 * 72 / 254.0;
constexpr double kEnvelopeLength = 2960 * 72 / 254.0;
// letter.pdf is written with this many numbered pages. Each mail therefore prints 3 + 1 = 4 pages,
// and the page-size loop uses this count to find the envelope page.
constexpr int kLetterPages = 3;
constexpr char16_t kTitle[] = u"Print command";

// Installed as the string loader for each test. It resolves only IDS_PDF_DRIVER, to the PDF
// driver's printer name; every other id gives an empty string.
std::u16string PrintStrings(UINT id) {
    return id == IDS_PDF_DRIVER ? std::u16string(PDF_DRIVER_PRINTER_NAME) : u"";
}

class PrintOnPlatform : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS); }

    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        fennoc::SetStringLoader(&PrintStrings);
        // Two envelope pages are imported later, and BuildMailsFromEnvelopes turns them into the
        // two mail groups the last assertion expects.
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letter.pdf", kLetterPages));
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "envelopes.pdf", 2));
        // The fakes are declared before m_doc, so the document is destroyed before they are. m_dir
        // is declared first, so the temporary folder outlives everything.
        m_doc =
            std::make_unique<CFennocDoc>(DocServices{&m_frame, &m_views, &m_progress, &m_messages});
        // The printer and its driver both name the PDF driver's printer, so the job goes to the
        // printer that writes a PDF.
        doc_test::UsePrinter(*m_doc, PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME);
        NEWDOCSETTINGS settings{};
        settings.envelopeTray = static_cast<INPUTTRAY>(4);
        settings.envelopePaper = PAPERSIZE{static_cast<PAPERSIZETYPE>(261), 0, 0};
        settings.enclosurePaper = PAPERSIZE{PAPERSIZETYPE_A4, 0, 0};
        settings.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
        // The settings are applied before the mail is added and its enclosure and envelopes are
        // imported.
        m_doc->ApplyNewDocumentSettings(settings);
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
        ASSERT_EQ(m_doc->MailRun().ImportEnclosure(Path("letter.pdf"), 8), TRUE);
        ASSERT_EQ(m_doc->MailRun().ImportEnvelope(Path("envelopes.pdf")), TRUE);
        ASSERT_NE(m_doc->MailRun().BuildMailsFromEnvelopes(TRUE), 0);
        ASSERT_EQ(m_doc->Pages().GetGroupCount(), 2u);
        // The title equals the file name Output() looks for, "Print command.pdf", less its
        // extension.
        m_doc->SetTitle(kTitle);
    }
    void TearDown() override {
        // The document is closed through its own routine before it is destroyed. The string loader
        // is then cleared so later suites get no driver name.
        m_doc->OnCloseDocument();
        m_doc.reset();
        fennoc::SetStringLoader(nullptr);
    }

    // Turns a file name in the temporary folder into the platform path the document's import calls
    // take.
    std::u16string Path(const std::string& name) const {
        return win32::FromLinuxPath((m_dir.path() / name).string());
    }
    // The PDF the driver's printer writes for the document, removed first.
    static fs::path Output() {
        return fs::path(win32::LocationPath(win32::Location::Documents)) / "Print command.pdf";
    }
    // Removes any earlier output first, using the error_code overload so a missing file does not
    // throw. A later read therefore sees only this run's PDF, and a cancelled run leaves no file.
    // The scripted user is installed as the frame's print settings, and OnFilePrint's BOOL is
    // returned.
    BOOL Print(commands_test::PrintUser user) {
        std::error_code ec;
        fs::remove(Output(), ec);
        m_commandFrame.printSettings = commands_test::PrintSettingsOf(*m_doc, std::move(user));
        return commands::FrameCommands(*m_doc, m_content, m_commandFrame).OnFilePrint();
    }

    testsupport::TempDir m_dir;
    doc_test::FakeFrame m_frame;
    doc_test::FakeViews m_views;
    doc_test::FakeProgressRunner m_progress;
    doc_test::FakeMessageBox m_messages;
    std::unique_ptr<CFennocDoc> m_doc;
    shell::FrameContent m_content;
    commands_test::ScriptedFrame m_commandFrame;
};

// Each mail prints its letter pages on A4, then its envelope page.
TEST_F(PrintOnPlatform, ThePrintersPdfHoldsTheChosenMailsPagesAtTheirSizes) {
    const struct {
        const char* name;
        std::u16string range;  // empty: every mail
        int mails;
    } rows[] = {{"every mail", u"", 2}, {"the range 2", u"2", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::u16string range = row.range;
        ASSERT_EQ(Print([range](dialogs::PrintSetModel& model) {
                      if (!range.empty()) {
                          model.SetMailRange(true);
                          model.SetMailRangeText(range);
                      }
                      // The confirmation callback always agrees. The user counts as having pressed
                      // OK only when the model then says Close.
                      return model.Ok([] { return true; }).step ==
                             dialogs::PrintSetModel::OkStep::Close;
                  }),
                  TRUE)
            << testing::PrintToString(m_messages.errors);
        EXPECT_FALSE(m_progress.hung);
        const testsupport::PdfFacts pdf = testsupport::ReadPdf(Output());
        // Worked example for every mail: pages 0 to 2 are A4 and page 3 is the envelope, then
        // pages 4 to 6 are A4 and page 7 is the envelope, 8 pages in all. The range "2" gives 4
        // pages.
        const int perMail = kLetterPages + 1;
        ASSERT_EQ(pdf.pages, row.mails * perMail);
        for (int page = 0; page < pdf.pages; ++page) {
            SCOPED_TRACE(page);
            const bool envelope = page % perMail == kLetterPages;
            // A tolerance of half a point absorbs rounding in the sizes the PDF reports.
            EXPECT_NEAR(pdf.sizes[page].first, envelope ? kEnvelopeWidth : kA4Width, 0.5);
            EXPECT_NEAR(pdf.sizes[page].second, envelope ? kEnvelopeLength : kA4Length, 0.5);
        }
    }
}

// Printing reads the document: a saved document stays unmodified, so closing
// the application after a print asks nothing.
TEST_F(PrintOnPlatform, PrintingLeavesTheDocumentUnmodified) {
    // The flag is cleared first, so any change made by printing would show up as modified.
    m_doc->SetModifiedFlag(FALSE);
    ASSERT_EQ(Print([](dialogs::PrintSetModel& model) {
                  return model.Ok([] { return true; }).step ==
                         dialogs::PrintSetModel::OkStep::Close;
              }),
              TRUE);
    EXPECT_EQ(m_doc->IsModified(), FALSE);
    EXPECT_TRUE(m_messages.errors.empty()) << testing::PrintToString(m_messages.errors);
}

TEST_F(PrintOnPlatform, ACancelledSettingsDialogWritesNoPdf) {
    // A settings callback that returns false makes OnFilePrint return FALSE. Because Print removed
    // the old file, any PDF found would be from this run.
    EXPECT_EQ(Print([](dialogs::PrintSetModel&) { return false; }), FALSE);
    EXPECT_FALSE(fs::exists(Output()));
    EXPECT_TRUE(m_messages.errors.empty());
}

}  // namespace
