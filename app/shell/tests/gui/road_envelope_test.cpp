// The main road of an envelope-pattern document as a new user walks it, from
// a fresh start of the application on a virtual display: enclosures from an
// office document, envelope pages from a PDF of envelope sheets, the
// printer and its trays and media chosen in their dialogs, printed from the
// ribbon to a virtual printer of the QS family whose job log tells what each
// page was told; then saved, opened again in a fresh start and printed once
// more.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/propertiesdialog.h"
#include "dialogs/traysettingdialog.h"
#include "document/fennocdoc.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "testsupport/officedocs.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;
using printertest::JobLogLine;

constexpr char kPrinter[] = "Road QS";
constexpr int kLetterPages = 3;
constexpr int kEnvelopes = 2;
// The envelope sheet of paper 261 in points.
constexpr double kEnvelopeWidth = 233 * 72 / 25.4;
constexpr double kEnvelopeLength = 296 * 72 / 25.4;

// What the user chooses in the tray settings: the envelopes from tray 3,
// the three letter sheets from trays 1, 4 and 2, media entry 2 (which the
// printer is told as media code 2).
constexpr int kEnvelopeTray = 3;
constexpr int kSheetTrays[kLetterPages] = {1, 4, 2};
constexpr int kMedia = 2;
// The sheets per mail the printer choice allows: one row per letter page.
constexpr int kSheetLimitEntry = kLetterPages - 1;
// The printer choice's lists; the tray settings' lists, whose entries are
// the trays 0 to 4 in order, and the media list.
constexpr int kSheetLimitList = 1107;
constexpr UINT kEnvelopeTrayList = 9101;
constexpr UINT kFirstSheetTrayList = 9102;
constexpr UINT kMediaList = 9108;

// The printer's paper sources of the trays 0 to 4.
constexpr int kTraySource[] = {15, 258, 259, 260, 257};

// Page-settings offsets of the job log's page lines.
constexpr int kPageKind = 50;  // 1 drawn, 0 envelope
constexpr int kEnvelopeTrayField = 56;
constexpr int kEnclosureTrayField = 57;
constexpr int kMediaField = 69;

// Office conversion starts its profile on first use.
constexpr std::chrono::seconds kConversionWait{200};

struct PrintedJob {
    std::vector<JobLogLine> log;
    testsupport::PdfFacts pages;
};

class RoadEnvelope : public FreshStart {
protected:
    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        printertest::WritePrintersConfig(
            std::string("[printer ") + kPrinter +
            "]\ndriver = ORVEX VELTRIM QS5250\noutput = " + Output().string() + "\n");
        testsupport::WriteTextDocument(m_dir.path() / "letter.fodt", kLetterPages, "Letter");
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "envelopes.pdf", kEnvelopes,
                                                  kEnvelopeWidth, kEnvelopeLength));
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
    }
    void TearDown() override {
        FreshStart::TearDown();
        printertest::RemovePrintersConfig();
    }

    fs::path Output() const { return m_dir.path() / "qs"; }

    // The user closes the main window (the document closes and the
    // profile is kept) and starts the application again.
    void StartFresh() {
        ASSERT_NO_FATAL_FAILURE(Close());
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(m_session->NewDocumentFlowDue());
    }

    // The start's chain: enclosure mail, the office letter as enclosures,
    // envelope pages from the PDF, the settings as offered.
    void MakeEnvelopeDocument() {
        WhenOpens<dialogs::CSelMailTypeDialog>([this](dialogs::CSelMailTypeDialog& mailType) {
            ClickOk<dialogs::CConfirmEncDialog>([this](dialogs::CConfirmEncDialog&) {
                ChooseFile(m_dir.path() / "letter.fodt", [this] {
                    ClickOk<dialogs::CSelMailFormType>(
                        [this](dialogs::CSelMailFormType& form) {
                            ClickCard(form, 1);
                            ChooseFile(m_dir.path() / "envelopes.pdf",
                                       [] { ClickOk<dialogs::CNewDialog>(); });
                        },
                        kConversionWait);
                });
            });
            ClickCard(mailType, 0);
            ClickEnabled(mailType, wxID_OK);
        });
        m_session->RunDueNewDocumentFlow();
        Settle();
    }

    // The start's chain of a returning user: the package opened from the
    // first dialog.
    void OpenPackageAtStart(const fs::path& package) {
        WhenOpens<dialogs::CSelMailTypeDialog>([package](dialogs::CSelMailTypeDialog& mailType) {
            ChooseFile(package);
            ClickEnabled(mailType, dialogs::IDC_OPEN_PACKAGE_AND_CLOSE);
        });
        m_session->RunDueNewDocumentFlow();
        Settle();
    }

    void ChoosePrinter() {
        framedriver::ChoosePrinter(*m_frame, kPrinter, [](dialogs::CPropertiesDialog& properties) {
            ChooseByHand(properties, kSheetLimitList, kSheetLimitEntry);
        });
    }

    void ChooseTrays() {
        ClickOk<dialogs::CTraySettingDialog>([](dialogs::CTraySettingDialog& trays) {
            ChooseByHand(trays, langres::WindowId(kEnvelopeTrayList), kEnvelopeTray);
            for (int sheet = 0; sheet < kLetterPages; ++sheet) {
                ChooseByHand(trays,
                             langres::WindowId(kFirstSheetTrayList + static_cast<UINT>(sheet)),
                             kSheetTrays[sheet]);
            }
            ChooseByHand(trays, langres::WindowId(kMediaList), kMedia);
        });
        ClickRibbonButton(*m_frame, ID_TRAY_SETTINGS);
        Settle();
    }

    // Printed from the ribbon with the settings as offered: the job log and
    // the pages the printer wrote for it.
    PrintedJob Print() {
        const std::set<fs::path> before = Logs();
        ClickOk<dialogs::CPrintSetDialog>();
        ClickRibbonButton(*m_frame, ID_FILE_PRINT);
        Settle();
        std::vector<fs::path> added;
        for (const fs::path& log : Logs()) {
            if (!before.contains(log)) added.push_back(log);
        }
        EXPECT_EQ(added.size(), 1U);
        if (added.empty()) return {};
        fs::path pages = added.front();
        pages.replace_extension(".pdf");
        return {printertest::ReadJobLog(added.front()), testsupport::ReadPdf(pages)};
    }

    std::set<fs::path> Logs() const {
        std::set<fs::path> logs;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Output(), ec)) {
            if (entry.path().extension() == ".log") logs.insert(entry.path());
        }
        return logs;
    }
};

// Each mail's letter pages then its envelope, every page on its sheet and
// showing its own page, each letter sheet from its tray, the envelope tray
// and the media as chosen.
void ExpectMailPages(const PrintedJob& job) {
    constexpr int kPerMail = kLetterPages + 1;
    constexpr int kPages = kEnvelopes * kPerMail;
    ASSERT_EQ(job.log.size(), static_cast<std::size_t>(kPages + 1));
    EXPECT_EQ(job.log[0].at("pages"), std::to_string(kPages));
    ASSERT_EQ(job.pages.pages, kPages);
    for (int page = 1; page <= kPages; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const auto at = static_cast<std::size_t>(page);
        const JobLogLine& line = job.log[at];
        const int inMail = (page - 1) % kPerMail;
        const bool envelope = inMail == kLetterPages;
        EXPECT_EQ(line.at("width"), envelope ? "2330" : "2100");
        EXPECT_EQ(line.at("length"), envelope ? "2960" : "2970");
        const std::string shown = envelope ? "Page " + std::to_string((page - 1) / kPerMail + 1)
                                           : "Letter page " + std::to_string(inMail + 1);
        EXPECT_NE(job.pages.texts[at - 1].find(shown), std::string::npos)
            << job.pages.texts[at - 1];
        const std::string& settings = line.at("page-settings");
        EXPECT_EQ(printertest::PageSettingsField(settings, kPageKind, 1), envelope ? 0U : 1U);
        EXPECT_EQ(printertest::PageSettingsField(settings, kEnvelopeTrayField, 1),
                  static_cast<std::uint32_t>(kEnvelopeTray));
        EXPECT_EQ(printertest::PageSettingsField(settings, kMediaField, 1),
                  static_cast<std::uint32_t>(kMedia));
        if (envelope) continue;
        const int tray = kSheetTrays[inMail];
        EXPECT_EQ(line.at("tray"), std::to_string(kTraySource[tray]));
        EXPECT_EQ(printertest::PageSettingsField(settings, kEnclosureTrayField, 1),
                  static_cast<std::uint32_t>(tray));
    }
}

// The page lines of a log: what the printer was told, without the job's
// name.
std::vector<JobLogLine> PageLines(const std::vector<JobLogLine>& log) {
    return log.empty() ? log : std::vector<JobLogLine>(log.begin() + 1, log.end());
}

TEST_F(RoadEnvelope, OfficeLettersAndEnvelopesPrintedWithTheirTraysBeforeAndAfterReopening) {
    if (!testsupport::HasOfficeConverter()) GTEST_SKIP() << "soffice is not on PATH";
    const BoxCatcher boxes;
    ASSERT_NO_FATAL_FAILURE(MakeEnvelopeDocument());
    ASSERT_EQ(Document().PagesForTests().GetPageList(PAGELIST_ENCLOSURE).size(),
              static_cast<std::size_t>(kLetterPages));
    ASSERT_EQ(Document().PagesForTests().GetPageList(PAGELIST_ENVELOPE).size(),
              static_cast<std::size_t>(kEnvelopes));
    EXPECT_EQ(Document().Pages().GetGroupCount(), static_cast<std::size_t>(kEnvelopes));
    // The main view shows the first mail's pages.
    EXPECT_EQ(m_frame->GetMainView()->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
    windowtest::SaveScreenshot(*m_frame, "road_envelope_document");

    ASSERT_NO_FATAL_FAILURE(ChoosePrinter());
    ASSERT_NO_FATAL_FAILURE(ChooseTrays());
    const PrintedJob first = Print();
    ASSERT_NO_FATAL_FAILURE(ExpectMailPages(first));

    const fs::path package = m_dir.path() / "road.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, package));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});

    ASSERT_NO_FATAL_FAILURE(StartFresh());
    ASSERT_NO_FATAL_FAILURE(OpenPackageAtStart(package));
    ASSERT_EQ(Document().Pages().GetGroupCount(), static_cast<std::size_t>(kEnvelopes));
    const PrintedJob again = Print();
    EXPECT_EQ(PageLines(again.log), PageLines(first.log));
    EXPECT_EQ(again.pages.texts, first.pages.texts);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
}

}  // namespace
