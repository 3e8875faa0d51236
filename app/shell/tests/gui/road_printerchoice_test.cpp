// The printer choice as a person meets it with a print server of the test's
// own: a queue added while the application runs is offered the next time
// the printer settings open, and the printer chosen is the one the
// application starts on again, even when it was ended without its window
// closed; the package saved before prints to that queue.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/propertiesdialog.h"
#include "document/fennocdoc.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "testsupport/cupsd.h"
#include "testsupport/pdf_facts.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;

constexpr char kFamilyModel[] = "ORVEX VELTRIM QS5250";
constexpr char kQueue[] = "bound";
constexpr int kLetterPages = 6;

class RoadPrinterChoice : public FreshStart {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(m_cupsd.Start(reason)) << reason;
        ASSERT_NO_FATAL_FAILURE(AddQueue(kQueue));
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letters.pdf", kLetterPages));
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(m_session->NewDocumentFlowDue());
    }
    void TearDown() override {
        FreshStart::TearDown();
        m_cupsd.Stop();
    }

    // A queue of the QS family whose file device is Device(name).
    void AddQueue(const std::string& name) {
        ASSERT_TRUE(m_cupsd.AddQueue(name, "file://" + Device(name).string(), kFamilyModel, name))
            << m_cupsd.Log();
    }
    fs::path Device(const std::string& queue) const { return m_dir.path() / (queue + ".ps"); }

    // The printer settings opened from the ribbon: the printers they list
    // and the one they show chosen; closed with Cancel.
    struct Offered {
        std::vector<std::string> printers;
        std::string chosen;
    };
    Offered OpenPrinterSettings() {
        Offered offered;
        WhenOpens<dialogs::CPropertiesDialog>([&offered](dialogs::CPropertiesDialog& dialog) {
            auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(IDC_PRINTER_CHOICE));
            ASSERT_NE(list, nullptr);
            for (const wxString& name : list->GetStrings()) {
                offered.printers.push_back(name.utf8_string());
            }
            offered.chosen = list->GetStringSelection().utf8_string();
            windowtest::SaveScreenshot(dialog, "printer-settings");
            ClickEnabled(dialog, wxID_CANCEL);
        });
        ClickRibbonButton(*m_frame, ID_PRINTER_PROPERTIES);
        Settle();
        return offered;
    }

    printertest::PrivateCupsd m_cupsd{m_dir.path()};
};

TEST_F(RoadPrinterChoice, AQueueAddedWhileTheApplicationRunsIsOfferedAtTheNextOpening) {
    ASSERT_NO_FATAL_FAILURE(CancelStartChain(*m_session));
    const std::string pdfDriver = PdfDriverPrinter().utf8_string();
    EXPECT_EQ(OpenPrinterSettings().printers, (std::vector<std::string>{pdfDriver, kQueue}));

    // The server lists its queues by name.
    ASSERT_NO_FATAL_FAILURE(AddQueue("later"));
    EXPECT_EQ(OpenPrinterSettings().printers,
              (std::vector<std::string>{pdfDriver, kQueue, "later"}));
    ASSERT_NO_FATAL_FAILURE(ChoosePrinter(*m_frame, "later"));
    const APPPROFILEINFO& profile = Document().Printing().GetAppProfile();
    EXPECT_EQ(profile.printerName, u"later");
    EXPECT_EQ(profile.driverName, u"ORVEX VELTRIM QS5250");
}

// The queue chosen, then the application ended without its window closed
// (from its terminal, or with the session): nothing of its close runs. At
// the next start the printer settings show the queue chosen, and the package
// opened prints there: the print settings name it and its device receives
// every page.
TEST_F(RoadPrinterChoice, TheQueueChosenIsTheOneTheApplicationStartsOnAgain) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    const fs::path package = m_dir.path() / "letters.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, package));
    ASSERT_NO_FATAL_FAILURE(ChoosePrinter(*m_frame, kQueue));
    m_session.reset();
    m_frame = nullptr;
    Settle();

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(CancelStartChain(*m_session));
    EXPECT_EQ(OpenPrinterSettings().chosen, kQueue);
    ChooseFile(package);
    ClickRibbonButton(*m_frame, ID_FILE_OPEN);
    Settle();
    ASSERT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));

    const BoxCatcher boxes;
    std::string named;
    ClickOk<dialogs::CPrintSetDialog>([&named](dialogs::CPrintSetDialog& settings) {
        auto* printer = dynamic_cast<wxStaticText*>(settings.FindWindow(IDC_PRINTER_CHOICE));
        ASSERT_NE(printer, nullptr);
        named = printer->GetLabel().utf8_string();
        windowtest::SaveScreenshot(settings, "print-settings-after-restart");
    });
    ClickRibbonButton(*m_frame, ID_FILE_PRINT);
    Settle();
    EXPECT_EQ(named, kQueue);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    const std::string job = printertest::FiledJob(kQueue, Device(kQueue));
    // Every page of the package's mails.
    EXPECT_EQ(printertest::PostScriptPages(job), kLetterPages) << m_cupsd.Log();
}

}  // namespace
