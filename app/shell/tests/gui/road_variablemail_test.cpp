// The main road of a variable-mail document as a new user walks it, from a
// fresh start of the application on a virtual display: a PDF of letters
// imported through the new-document chain, split where the keyword marked
// in the keyword window stands, printed from the ribbon to the PDF driver's
// printer; then saved, the application closed and started again, the
// package opened and printed once more.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/filedlg.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/appsession.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/propertiesdialog.h"
#include "document/fennocdoc.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "views/areawindow.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;

// Every letter opens with the keyword line; each of its pages names the
// customer and the page.
constexpr const char* kKeyword = "CUSTOMER LETTER";
// The keyword line's band on the A4 page, in 96-DPI pixels of the page.
constexpr RECT kKeywordArea{80, 105, 420, 145};

struct Letter {
    std::string customer;
    int pages;
};
const std::vector<Letter> kLetters{{"1001", 3}, {"1002", 2}, {"1003", 4}};

std::string PageLine(const Letter& letter, int page) {
    return "Customer " + letter.customer + " page " + std::to_string(page) + " of " +
           std::to_string(letter.pages);
}

bool WriteLetters(const fs::path& path) {
    std::vector<testsupport::PdfPageLines> pages;
    for (const Letter& letter : kLetters) {
        for (int page = 1; page <= letter.pages; ++page) {
            testsupport::PdfPageLines lines{{.y = 200, .text = PageLine(letter, page)}};
            if (page == 1) lines.push_back({.x = 72, .y = 100, .text = kKeyword, .size = 14});
            pages.push_back(std::move(lines));
        }
    }
    return testsupport::WriteTextPdf(path, pages);
}

class RoadVariableMail : public StartedApp {
protected:
    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        ASSERT_TRUE(WriteLetters(m_dir.path() / "letters.pdf"));
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    // The start's chain: a variable-mail document of the letters, split at
    // the keyword on their first pages, marked with the pointer.
    void MakeDocumentSplitByKeyword() {
        WhenOpens<dialogs::CSelMailTypeDialog>([this](dialogs::CSelMailTypeDialog& mailType) {
            ClickOk<dialogs::CDetailVmDialog>([this](dialogs::CDetailVmDialog&) {
                ChooseFile(m_dir.path() / "letters.pdf", [this] {
                    ClickOk<dialogs::CNewDialog>([this](dialogs::CNewDialog&) {
                        ClickOk<dialogs::CSelMailSpecifyDialog>(
                            [this](dialogs::CSelMailSpecifyDialog& split) {
                                ClickCard(split, 0);
                                ClickOk<dialogs::CSelPageSpecifyDialog>(
                                    [this](dialogs::CSelPageSpecifyDialog& page) {
                                        ClickCard(page, 0);
                                        MarkKeyword();
                                    });
                            });
                    });
                });
            });
            ClickCard(mailType, 1);
            ClickEnabled(mailType, wxID_OK);
        });
        m_session->RunDueNewDocumentFlow();
        windowtest::PumpUntil([this] { return Document().Pages().GetGroupCount() > 1; });
        Settle();
    }

    // In the keyword window, the keyword's band dragged over; the window
    // closes once the split is done.
    void MarkKeyword() {
        WhenOpens<views::CSpecifyKeywordFrame>([](views::CSpecifyKeywordFrame& window) {
            views::CSpecifyAreaView& view = window.View();
            ASSERT_TRUE(windowtest::PumpUntil([&] { return view.IsShownOnScreen(); }));
            DragWithPointer(view, kKeywordArea);
            EXPECT_TRUE(
                windowtest::PumpUntil([&] { return !window.IsModal(); }, std::chrono::seconds(20)));
        });
    }

    // The print command with the settings as they come; what the PDF
    // driver's printer wrote for the document.
    testsupport::PdfFacts Print() {
        const fs::path output = fs::path(win32::LocationPath(win32::Location::Documents)) /
                                (win32::Utf16ToUtf8(Document().GetTitle()) + ".pdf");
        std::error_code ec;
        fs::remove(output, ec);
        ClickOk<dialogs::CPrintSetDialog>();
        ClickRibbonButton(*m_frame, ID_FILE_PRINT);
        Settle();
        return testsupport::ReadPdf(output);
    }
};

// A4 and the envelope sheet of paper 261 (233 x 296 mm), in points.
constexpr double kA4Width = 595.28;
constexpr double kA4Length = 841.89;
constexpr double kEnvelopeWidth = 233 * 72 / 25.4;
constexpr double kEnvelopeLength = 296 * 72 / 25.4;

// Each letter's pages in order, its last page on the envelope sheet and the
// others on A4.
void ExpectLetterPages(const testsupport::PdfFacts& pdf) {
    int total = 0;
    for (const Letter& letter : kLetters) total += letter.pages;
    ASSERT_EQ(pdf.pages, total);
    int index = 0;
    for (const Letter& letter : kLetters) {
        for (int page = 1; page <= letter.pages; ++page, ++index) {
            SCOPED_TRACE(PageLine(letter, page));
            EXPECT_NE(pdf.texts[index].find(PageLine(letter, page)), std::string::npos)
                << pdf.texts[index];
            const bool envelope = page == letter.pages;
            EXPECT_NEAR(pdf.sizes[index].first, envelope ? kEnvelopeWidth : kA4Width, 1);
            EXPECT_NEAR(pdf.sizes[index].second, envelope ? kEnvelopeLength : kA4Length, 1);
        }
    }
}

// The window's picture into the shots folder, when the run names one.
void Picture(wxWindow& window, const std::string& name) {
    const fs::path shot = windowtest::SaveScreenshot(window, name);
    if (!shot.empty()) std::cout << "screenshot: " << shot << '\n';
}

TEST_F(RoadVariableMail, LettersSplitAtTheKeywordPrintToPdfBeforeAndAfterTheirPackage) {
    BoxCatcher boxes;
    ASSERT_NO_FATAL_FAILURE(MakeDocumentSplitByKeyword());
    ASSERT_EQ(Document().Pages().GetGroupCount(), kLetters.size());
    ASSERT_EQ(boxes.texts.size(), 1u) << testing::PrintToString(boxes.texts);
    EXPECT_NE(boxes.texts[0].find(kKeyword), std::string::npos) << boxes.texts[0];
    boxes.texts.clear();
    Picture(*m_frame, "road_variablemail_split");
    // The new document's title names the print job.
    EXPECT_FALSE(Document().GetTitle().empty());
    EXPECT_EQ(Document().GetTitle(), langres::String(IDS_NEW_DOCUMENT_TITLE));

    ChoosePrinter(*m_frame, PdfDriverPrinter());
    const testsupport::PdfFacts first = Print();
    ASSERT_NO_FATAL_FAILURE(ExpectLetterPages(first));

    const fs::path package = m_dir.path() / "letters.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, package));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});

    ASSERT_NO_FATAL_FAILURE(Close());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(m_session->NewDocumentFlowDue());
    WhenOpens<dialogs::CSelMailTypeDialog>([&package](dialogs::CSelMailTypeDialog& mailType) {
        ChooseFile(package);
        ClickEnabled(mailType, dialogs::IDC_OPEN_PACKAGE_AND_CLOSE);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));
    EXPECT_EQ(Document().Pages().GetGroupCount(), kLetters.size());
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});

    const testsupport::PdfFacts again = Print();
    ASSERT_NO_FATAL_FAILURE(ExpectLetterPages(again));
    EXPECT_EQ(again.sizes, first.sizes);
    EXPECT_EQ(again.texts, first.texts);
    Settle();
    Picture(*m_frame, "road_variablemail_reopened");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
}

}  // namespace
