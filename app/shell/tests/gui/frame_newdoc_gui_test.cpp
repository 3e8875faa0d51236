// The new-document chain's refusals as a user meets them from a fresh
// start: each box shows its text and, for an error, its number, over the
// window the user was working in.
#include <fcntl.h>
#include <sys/file.h>

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/appsession.h"
#include "dialogs/choicelist.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/numberedit.h"
#include "dialogs/propertiesdialog.h"
#include "document/fennocdoc.h"
#include "fennocshell/flow/newdocflow.h"
#include "fennocshell/pagenumberdlg.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "pointerhand.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/slow_pdfs.h"
#include "views/pagecache.h"
#include "views/pagecommandids.h"
#include "win32/unique_fd.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;
using windowtest::BoxSeen;
using windowtest::Choose;
using windowtest::Click;

constexpr int kLetterPages = 6;
constexpr int kEnvelopes = 2;
constexpr int kMaxEnclosurePages = 3;
// The settings dialog's lists: the enclosure tray (entries are the trays 0
// to 4) and the duplex.
constexpr UINT kEnclosureTrayList = 1008;
constexpr UINT kDuplexList = 1102;
// The start category's panel of the page tray button.
constexpr UINT kPageTrayPanelLabel = 30731;

// The error box's text: the message of the code, then the pair.
wxString ErrorText(int code) {
    return langres::WxString(static_cast<UINT>(code)) + "\n(0, " + std::to_string(code) + ")";
}

// The status bar's envelope, enclosure and duplex panes.
std::array<wxString, 3> PaperPanes(CMainFrame& frame) {
    std::array<wxString, 3> panes;
    for (int pane = 0; pane < 3; ++pane) panes.at(pane) = frame.GetStatusBar()->GetStatusText(pane);
    return panes;
}

class FrameNewDocument : public FreshStart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letters.pdf", kLetterPages));
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "envelopes.pdf", kEnvelopes,
                                                  kEnvelopeSheetWidth, kEnvelopeSheetLength));
        CFennocDoc& document = *CFennocDoc::GetDocument();
        const APPPROFILEINFO& profile = document.Printing().GetAppProfile();
        document.Printing().ChoosePrinter(
            {profile.printerName, profile.driverName, profile.lengthUnit, kMaxEnclosurePages},
            nullptr);
    }
    // The chain up to the mail form with the letters as enclosures; then
    // runs in the form's loop.
    void StartEnclosureMail(const std::function<void(dialogs::CSelMailFormType&)>& then) {
        WhenOpens<dialogs::CSelMailTypeDialog>([this, then](dialogs::CSelMailTypeDialog& type) {
            ClickOk<dialogs::CConfirmEncDialog>([this, then](dialogs::CConfirmEncDialog&) {
                ChooseFile(m_dir.path() / "letters.pdf",
                           [then] { WhenOpens<dialogs::CSelMailFormType>(then); });
            });
            ClickCard(type, 0);
            Click(type, wxID_OK);
        });
    }
    // The variable-mail chain with the letters, split by page count; runs
    // in the page-count dialog's loop, then ends the chain.
    void SplitLettersByPageCount(const std::function<void(CPageSpecifyDialog&)>& inCount) {
        WhenOpens<dialogs::CSelMailTypeDialog>([this, inCount](dialogs::CSelMailTypeDialog& type) {
            ClickOk<dialogs::CDetailVmDialog>([this, inCount](dialogs::CDetailVmDialog&) {
                ChooseFile(m_dir.path() / "letters.pdf", [inCount] {
                    ClickOk<dialogs::CNewDialog>([inCount](dialogs::CNewDialog&) {
                        ClickOk<dialogs::CSelMailSpecifyDialog>(
                            [inCount](dialogs::CSelMailSpecifyDialog& split) {
                                ClickCard(split, 1);
                                ClickOk<CPageSpecifyDialog>(inCount);
                            });
                    });
                });
            });
            ClickCard(type, 1);
            Click(type, wxID_OK);
        });
        m_session->RunDueNewDocumentFlow();
        Settle();
    }
};

// Back from the mail form, the letters are to be replaced by a file that
// another program holds: the question, the in-use error, and the enclosure
// step again, whose Cancel leaves the empty start.
TEST_F(FrameNewDocument, AHeldEnclosureFileIsRefusedAndTheEnclosureStepComesAgain) {
    const fs::path held = m_dir.path() / "held.pdf";
    ASSERT_TRUE(testsupport::WriteNumberedPdf(held, 1));
    const win32::UniqueFd holder(::open(held.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(holder);
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    BoxSeen question;
    BoxSeen inUse;
    bool askedAgain = false;
    StartEnclosureMail([&](dialogs::CSelMailFormType& form) {
        ClickOk<dialogs::CConfirmEncDialog>([&](dialogs::CConfirmEncDialog&) {
            CloseBox(question, wxID_OK);
            ChooseFile(held, [&] {
                CloseBox(inUse, wxID_OK);
                WhenOpens<dialogs::CConfirmEncDialog>([&](dialogs::CConfirmEncDialog& again) {
                    askedAgain = true;
                    Click(again, wxID_CANCEL);
                });
            });
        });
        Click(form, dialogs::IDC_MAIL_FORM_BACK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
    EXPECT_EQ(question.text, langres::WxString(shell::flow::IDS_REPLACE_ENCLOSURES));
    EXPECT_EQ(inUse.text, ErrorText(ERR_FILE_IN_USE));
    EXPECT_EQ(inUse.owner, m_frame);
    EXPECT_TRUE(askedAgain);
    EXPECT_TRUE(Document().PagesForTests().GetPageList(PAGELIST_ENCLOSURE).empty());
    EXPECT_FALSE(Document().HasEnclosures());
}

// The settings dialog refuses equal trays and more letter pages than a
// one-sided mail holds, each with its error over the dialog; two-sided,
// the envelope document is made.
TEST_F(FrameNewDocument, SettingsRefusalsShowOverTheDialog) {
    BoxSeen conflict;
    BoxSeen tooMany;
    wxWindow* settings = nullptr;
    StartEnclosureMail([&](dialogs::CSelMailFormType& form) {
        ChooseFile(m_dir.path() / "envelopes.pdf", [&] {
            ClickOk<dialogs::CNewDialog>([&](dialogs::CNewDialog& dialog) {
                settings = &dialog;
                // The envelopes' tray 4 for the letters too.
                CloseBox(conflict, wxID_OK);
                Choose(dialog, langres::WindowId(kEnclosureTrayList), INPUTTRAY_TRAY4);
                ClickEnabled(dialog, wxID_OK);
                CloseBox(tooMany, wxID_OK);
                Choose(dialog, langres::WindowId(kEnclosureTrayList), INPUTTRAY_AUTO);
                ClickEnabled(dialog, wxID_OK);
                Choose(dialog, langres::WindowId(kDuplexList), 1);
            });
        });
        ClickCard(form, 1);
        Click(form, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
    EXPECT_EQ(conflict.text, ErrorText(dialogs::ERR_TRAY_CONFLICT));
    EXPECT_EQ(tooMany.text, ErrorText(ERR_TOO_MANY_ENCLOSURES));
    EXPECT_EQ(conflict.owner, settings);
    EXPECT_EQ(tooMany.owner, settings);
    EXPECT_EQ(Document().State().m_nDocPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    EXPECT_EQ(Document().PagesForTests().GetPageList(PAGELIST_ENCLOSURE).size(),
              static_cast<std::size_t>(kLetterPages));
    EXPECT_EQ(Document().PagesForTests().GetPageList(PAGELIST_ENVELOPE).size(),
              static_cast<std::size_t>(kEnvelopes));
}

// A new envelope document keeps its envelopes on the printer's tray, as the
// settings offer. Its printer is chosen with the printer settings at once;
// the button that feeds the chosen enclosure pages from the printer's tray
// stands apart from the printer's buttons and refuses the envelopes' tray.
TEST_F(FrameNewDocument, ANewEnvelopeDocumentChoosesItsPrinterAndKeepsThePageTrayApart) {
    StartEnclosureMail([&](dialogs::CSelMailFormType& form) {
        ChooseFile(m_dir.path() / "envelopes.pdf", [&] {
            ClickOk<dialogs::CNewDialog>([&](dialogs::CNewDialog& dialog) {
                Choose(dialog, langres::WindowId(kDuplexList), 1);
            });
        });
        ClickCard(form, 1);
        Click(form, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
    ASSERT_EQ(Document().State().m_nDocPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    ASSERT_EQ(Document().State().m_nEnvelopeTray, INPUTTRAY_TRAY4);

    ClickRibbonTab(*m_frame, shell::CATEGORY_START);
    bool chooserShown = false;
    {
        const BoxCatcher boxes;
        ClickOk<dialogs::CPropertiesDialog>(
            [&chooserShown](dialogs::CPropertiesDialog&) { chooserShown = true; });
        ClickRibbonButton(*m_frame, ID_PRINTER_PROPERTIES);
        Settle();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    }
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(CFennocDoc::GetDocument()->Printing().GetAppProfile().printerName,
              PDF_DRIVER_PRINTER_NAME);

    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    const auto panelOf = [ribbon](int id) -> wxWindow* {
        wxRibbonButtonBar* buttons = ribbon->FindButtonBar(id);
        return buttons != nullptr ? buttons->GetParent() : nullptr;
    };
    wxWindow* pageTray = panelOf(static_cast<int>(ID_PAGE_TRAY_LAST));
    ASSERT_NE(pageTray, nullptr);
    EXPECT_NE(pageTray, panelOf(ID_PRINTER_PROPERTIES));
    EXPECT_EQ(pageTray->GetLabel(), langres::WxString(kPageTrayPanelLabel));

    BoxSeen conflict;
    CloseBox(conflict, wxID_OK);
    ClickRibbonButton(*m_frame, static_cast<int>(ID_PAGE_TRAY_LAST));
    Settle();
    EXPECT_EQ(conflict.text, ErrorText(dialogs::ERR_TRAY_CONFLICT));
}

// A new envelope document whose letter page takes seconds to draw: making
// it waits for no drawing of the page, and the window answers a click on a
// tab while the page is still being drawn.
TEST_F(FrameNewDocument, ANewDocumentsSlowFirstPageHoldsNoClick) {
    ASSERT_TRUE(testsupport::WriteSlowPdf(m_dir.path() / "letters.pdf", 1, 1500));
    StartEnclosureMail([&](dialogs::CSelMailFormType& form) {
        ChooseFile(m_dir.path() / "envelopes.pdf", [] { ClickOk<dialogs::CNewDialog>(); });
        ClickCard(form, 1);
        Click(form, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    ASSERT_EQ(Document().State().m_nDocPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);
    CPageDrawingManager& list = *m_frame->GetThumbnailView()->GetList().GetDrawingManager();
    CPageDrawingManager& shown = m_frame->GetMainView()->Core().MailCache();
    const UINT slow = Document().Pages().GetSelPageInfo(0, 1).info.id;
    const auto drawn = [slow](CPageDrawingManager& cache) {
        CSyncPageBufferDC* buffer = cache.GetCurrent(CPageDrawingManager::Enclosure).Find(slow);
        return buffer != nullptr && buffer->GetReady() == 1;
    };
    // The list's first drawing of the page ran as the chain cleared the
    // list: it was cancelled and set aside, not waited for (whether it has
    // ended since or not).
    EXPECT_GE(list.GetSetAsideTotal(), 1U)
        << "the new document waited for the list's drawing of the page";
    const std::size_t other =
        m_frame->GetRibbonBar()->GetActivePage() == static_cast<int>(shell::CATEGORY_START)
            ? shell::CATEGORY_ENVELOPE_PAGES
            : shell::CATEGORY_START;
    ClickRibbonTab(*m_frame, other);
    EXPECT_EQ(m_frame->GetRibbonBar()->GetActivePage(), static_cast<int>(other));
    EXPECT_FALSE(drawn(shown) || drawn(list)) << "the tab waited for the page being drawn";
    windowtest::SaveScreenshot(*m_frame, "newdoc-slow-page-answers");
}

// A variable-mail document whose split question is cancelled: the panes
// that showed its papers show their labels alone, as at the start, and the
// start category is back.
TEST_F(FrameNewDocument, CancellingTheSplitQuestionLeavesTheLabelsAndTheStart) {
    const std::array<wxString, 3> labels = PaperPanes(*m_frame);
    std::array<wxString, 3> chosen;
    WhenOpens<dialogs::CSelMailTypeDialog>([&](dialogs::CSelMailTypeDialog& type) {
        ClickOk<dialogs::CDetailVmDialog>([&](dialogs::CDetailVmDialog&) {
            ChooseFile(m_dir.path() / "letters.pdf", [&] {
                ClickOk<dialogs::CNewDialog>([&](dialogs::CNewDialog&) {
                    WhenOpens<dialogs::CSelMailSpecifyDialog>(
                        [&](dialogs::CSelMailSpecifyDialog& split) {
                            chosen = PaperPanes(*m_frame);
                            Click(split, wxID_CANCEL);
                        });
                });
            });
        });
        ClickCard(type, 1);
        Click(type, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
    EXPECT_NE(chosen, labels);
    EXPECT_EQ(PaperPanes(*m_frame), labels);
    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_START));
    EXPECT_FALSE(ribbon->IsCategoryVisible(shell::CATEGORY_VARIABLE_MAIL));
    EXPECT_TRUE(Document().PagesForTests().GetPageList(PAGELIST_ALL).empty());
}

// The chain's split by page count holds a mail to the enclosure sheets the
// split command allows: more is cut to the limit, which does not divide the
// letters into mails, so the count is refused until one within it is given.
TEST_F(FrameNewDocument, ThePageCountStepHoldsTheSplitCommandsLimit) {
    int limit = 0;
    BoxSeen refused;
    SplitLettersByPageCount([&](CPageSpecifyDialog& count) {
        limit = count.m_nLimit;
        CloseBox(refused, wxID_OK);
        count.GetEdit()->ChangeValue("5");
        ClickEnabled(count, wxID_OK);
        count.GetEdit()->ChangeValue("2");
    });
    EXPECT_EQ(limit, kMaxEnclosurePages);
    EXPECT_EQ(refused.text, ErrorText(1204));
    // Six letter pages: two mails of two letter pages and an envelope page.
    EXPECT_EQ(Document().MailRun().State().m_nMailCount, 2);
}

// Tab from the page-count box, typed by hand past the limit: the box shows
// the limit before OK is pressed.
TEST_F(FrameNewDocument, TabFromThePageCountBoxShowsTheCountWithinTheLimit) {
    wxString shown;
    SplitLettersByPageCount([&](CPageSpecifyDialog& count) {
        CNumberEdit& edit = *count.GetEdit();
        TypeOverByHand(edit, "40");
        ASSERT_TRUE(KeysByHand({XK_Tab})) << "the display took no key";
        windowtest::PumpUntil([&edit] { return edit.GetValue() != "40"; });
        shown = edit.GetValue();
        TypeOverByHand(edit, "2");
    });
    EXPECT_EQ(shown, std::to_string(kMaxEnclosurePages));
    EXPECT_EQ(Document().MailRun().State().m_nMailCount, 2);
}

}  // namespace
