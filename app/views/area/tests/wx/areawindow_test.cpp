// The area windows over a document of an imported PDF with text, on the
// real invoker and platform: a rectangle dragged with the mouse, its text
// read and handed to the document.
#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "asyncbridge/invoker.h"
#include "dialogs/maildialogs.h"
#include "dialogs/printsetdialog.h"
#include "docfakes.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "guitest/windowtest.h"
#include "register/packagelib.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "views/areawindow.h"
#include "win32/folders.h"
#include "win32/text.h"
#include "win32/window.h"

namespace {

namespace fs = std::filesystem;
using views::CSpecifyAddressAreaFrame;
using views::CSpecifyAreaFrame;
using views::CSpecifyAreaView;
using views::CSpecifyKeywordFrame;
using windowtest::Mouse;
using windowtest::PumpUntil;

constexpr const char* kKeyword = "MAIL START";
// Where the keyword line and the last line of a letter's pages stand on the
// A4 page, in 96-DPI pixels of the page.
constexpr RECT kKeywordArea{80, 105, 420, 145};
constexpr RECT kAddressArea{80, 240, 520, 280};
// A box follows a paint of the page or a read of its text, both through
// the renderer: many seconds on a busy machine.
constexpr std::chrono::seconds kRendererWait{60};

struct Letter {
    std::string addressee;
    int pages;
};
const std::vector<Letter> kLetters{{"Ada Byron", 3}, {"Carl Gauss", 2}, {"Emmy Noether", 2}};

// One A4 PDF of the letters: each starts with the keyword line; every page
// after the first ends with a line to the addressee.
void WriteMailing(const fs::path& path) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create(path.c_str(), 595, 842), cairo_surface_destroy);
    {
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                    cairo_destroy);
        cairo_set_font_size(cr.get(), 14);
        for (const Letter& letter : kLetters) {
            cairo_move_to(cr.get(), 72, 100);
            cairo_show_text(cr.get(), kKeyword);
            cairo_show_page(cr.get());
            for (int page = 2; page <= letter.pages; ++page) {
                cairo_move_to(cr.get(), 72, 200);
                cairo_show_text(cr.get(), ("To " + letter.addressee).c_str());
                cairo_show_page(cr.get());
            }
        }
    }
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

// The boxes the windows show: the error codes and their boxes' owners, the
// answers the test scripted (OK unless told), and what the document held at
// each confirmation.
class AreaMessages final : public views::IAreaMessages, public IMessageBox {
public:
    IMessageBox& Over(wxWindow* owner) override {
        owners.push_back(owner);
        return *this;
    }
    int ShowErrorMessage(int /*category*/, int code) override {
        errors.push_back(code);
        return 1;
    }
    int ShowWarningMessage(int category, int code) override {
        return ShowErrorMessage(category, code);
    }
    Answer AskYesNoCancel(UINT /*textId*/) override { return Answer::Cancel; }
    int ShowText(const std::u16string& /*text*/, UINT /*style*/) override { return IDCANCEL; }
    bool Confirm(wxWindow* /*owner*/, const std::u16string& text) override {
        confirmations.push_back(text);
        if (onConfirm) onConfirm();
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<int> errors;
    std::vector<wxWindow*> owners;  // of the error boxes
    std::vector<std::u16string> confirmations;
    std::deque<bool> answers;
    std::function<void()> onConfirm;
};

class KeywordHost final : public views::IKeywordWindowHost {
public:
    void ShowSplitMails() override { ++splitMailsShown; }
    void RunNewDocumentFlow(int callerKind, int entry) override {
        flows.emplace_back(callerKind, entry);
    }
    int splitMailsShown = 0;
    std::vector<std::pair<int, int>> flows;
};

// What is queued now handled, with a little time for the display server.
void Pump() {
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
}

// The script runs on the first modal window of the kind that opens (one
// expected while the timer lives), from a timer, so that it finds windows
// opened by nested modal runs; the window is ended unless the script ended
// it.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> script) {
    auto* timer = new wxTimer;
    auto tries = std::make_shared<int>(200);
    auto expected = std::make_shared<windowtest::ExpectModal>(windowtest::IsKind<Dialog>);
    timer->Bind(wxEVT_TIMER, [timer, tries, script, expected](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<Dialog*>(window);
            if (dialog == nullptr || !dialog->IsModal()) continue;
            // The timer (and this handler) goes while the script may still
            // run: the script runs from a copy.
            const std::function<void(Dialog&)> run = script;
            timer->Stop();
            wxTheApp->CallAfter([timer] { delete timer; });
            run(*dialog);
            if (dialog->IsModal()) dialog->EndModal(windowtest::kStillOpen);
            return;
        }
        if (--*tries > 0) return;
        timer->Stop();
        wxTheApp->CallAfter([timer] { delete timer; });
        ADD_FAILURE() << "the expected window did not open";
    });
    timer->Start(20);
}

// The client point of the view over a page point.
wxPoint ClientOf(const CSpecifyAreaView& view, LONG x, LONG y) {
    const views::CAreaGeometry& geometry = view.Geometry();
    const RECT visible = geometry.VisibleCanvas();
    const double margin = static_cast<int>(geometry.Margin());
    return {static_cast<int>(margin + x * geometry.Zoom()) - visible.left,
            static_cast<int>(margin + y * geometry.Zoom()) - visible.top};
}

// A drag with the mouse between the page area's corners: from the top-left
// corner, or from the bottom-right one.
void DragOver(CSpecifyAreaView& view, RECT area, bool backwards) {
    wxPoint from = ClientOf(view, area.left, area.top);
    wxPoint to = ClientOf(view, area.right, area.bottom);
    if (backwards) std::swap(from, to);
    Mouse(view, wxEVT_LEFT_DOWN, from.x, from.y);
    Mouse(view, wxEVT_MOTION, (from.x + to.x) / 2, (from.y + to.y) / 2);
    Mouse(view, wxEVT_MOTION, to.x, to.y);
    Mouse(view, wxEVT_LEFT_UP, to.x, to.y);
}

class AreaWindows : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS); }

    void SetUp() override {
        fennoc::SetStringLoader(&langres::String);
        printertest::UseNoCups(m_dir.path());
        m_document = std::make_unique<CFennocDoc>(
            DocServices{&m_frame, &m_views, &m_progress, &m_docMessages});
        ASSERT_NO_FATAL_FAILURE(WriteMailing(m_dir.path() / "mailing.pdf"));
        NEWDOCSETTINGS settings{};
        settings.envelopeTray = static_cast<INPUTTRAY>(4);
        settings.envelopePaper = PAPERSIZE{static_cast<PAPERSIZETYPE>(261), 0, 0};
        // A4 in 96-DPI pixels: the pages are drawn at that size.
        settings.enclosurePaper = PAPERSIZE{PAPERSIZETYPE_A4, 793.7, 1122.5};
        settings.docPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
        m_document->ApplyNewDocumentSettings(settings);
        m_document->StateForTests().m_bSetUp = TRUE;
        ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
        ASSERT_EQ(m_document->MailRun().ImportEnclosure(
                      win32::FromLinuxPath((m_dir.path() / "mailing.pdf").string()), 100),
                  TRUE);
        ASSERT_EQ(m_document->PagesForTests().GetPageList(PAGELIST_ALL).size(), 7u);
    }

    void TearDown() override {
        Pump();  // what the windows left queued
        m_document->OnCloseDocument();
        m_document.reset();
        fennoc::SetStringLoader(nullptr);
    }

    views::AreaServices Services() { return {m_document.get(), &m_messages}; }

    // The letters as mails, the last page of each its envelope.
    void SplitIntoLetters() {
        m_document->MailRun().StateForTests().m_strKeyword = u"MAIL START";
        ASSERT_EQ(m_document->MailRun().SplitMailsAtKeywordFirstPage(kKeywordArea), 1)
            << testing::PrintToString(m_docMessages.errors);
        m_document->MailRun().StateForTests().m_strKeyword.clear();
        ASSERT_EQ(m_document->Pages().GetGroupCount(), kLetters.size());
    }

    std::vector<std::u16string> AddressColumn() const {
        std::vector<std::u16string> column;
        const CsvLoad& addresses = m_document->Addresses().ListForTests();
        for (std::size_t row = 0; row < addresses.GetRowCount(); ++row) {
            column.emplace_back(addresses.GetCell(row, 1));
        }
        return column;
    }

    testsupport::TempDir m_dir;
    doc_test::FakeFrame m_frame;
    doc_test::FakeViews m_views;
    doc_test::FakeProgressRunner m_progress;
    doc_test::FakeMessageBox m_docMessages;
    std::unique_ptr<CFennocDoc> m_document;
    AreaMessages m_messages;
};

// The print settings window opens the address-area window through its hook;
// the area marked by a drag in either direction becomes the address list,
// and the mail selection runs after it.
TEST_F(AreaWindows, AddressAreaMarkedFromThePrintSettingsBecomesTheAddressList) {
    ASSERT_NO_FATAL_FAILURE(SplitIntoLetters());
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "from the bottom-right corner" : "from the top-left corner");
        m_messages = AreaMessages{};
        m_document->Addresses().ListForTests().Clear();
        windowtest::ScriptedMessages printMessages;
        views::CAddressAreaWindow area(Services());
        dialogs::DocumentPrintSet printDocument(*m_document);
        dialogs::PrintSetServices services;
        services.document = &printDocument;
        services.addresses = &m_document->Addresses().ListForTests();
        services.messages = &printMessages;
        services.addressArea = &area;
        services.statusQuery = [](const std::u16string&) { return DWORD{0}; };
        dialogs::CPrintSetDialog dialog(nullptr, services, PRINTERINFO{u"Office", 0, u"", u""});
        bool selectionShown = false;
        windowtest::RunModal(dialog, [&] {
            WhenModal<CSpecifyAddressAreaFrame>([&](CSpecifyAddressAreaFrame& frame) {
                EXPECT_FALSE(dialog.IsEnabled());
                // The instruction at the first paint, then the drag.
                ASSERT_TRUE(
                    PumpUntil([&] { return m_messages.confirmations.size() == 1; }, kRendererWait));
                EXPECT_EQ(m_messages.confirmations[0], langres::String(137));
                DragOver(frame.View(), kAddressArea, backwards);
                EXPECT_TRUE(PumpUntil([&] { return !frame.IsModal(); }));
                WhenModal<dialogs::SelectPrintMailDialog>(
                    [&](dialogs::SelectPrintMailDialog& selection) {
                        selectionShown = true;
                        EXPECT_EQ(selection.ListCtrl().GetItemCount(), 3);
                        windowtest::Click(selection, wxID_OK);
                    });
            });
            // The mail selection's switch turned on enables its button.
            windowtest::SetCheck(dialog, 1129, true);
            windowtest::Click(dialog, 1119);
            EXPECT_TRUE(dialog.IsEnabled());
        });
        EXPECT_TRUE(m_messages.errors.empty()) << testing::PrintToString(m_messages.errors);
        ASSERT_EQ(m_messages.confirmations.size(), 2u);
        EXPECT_NE(m_messages.confirmations[1].find(u"To Ada Byron"), std::u16string::npos);
        EXPECT_EQ(AddressColumn(), (std::vector<std::u16string>{u"To Ada Byron", u"To Carl Gauss",
                                                                u"To Emmy Noether"}));
        EXPECT_TRUE(selectionShown);
        // The document keeps the corners as dragged.
        const RECT dragged = m_document->State().m_rcSpecifyArea;
        EXPECT_EQ(dragged.left < dragged.right, !backwards);
    }
}

// The keyword window: the keyword's area on the first page, dragged either
// way, splits the document into the letters; the main frame then shows the
// split mails.
TEST_F(AreaWindows, KeywordAreaSplitsTheDocumentIntoMails) {
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "from the bottom-right corner" : "from the top-left corner");
        m_messages = AreaMessages{};
        ASSERT_EQ(m_document->MailRun().MergeAllMails(FALSE), TRUE);
        m_document->MailRun().StateForTests().m_nKeywordPosition = KEYWORDPOSITION_FIRST_PAGE;
        std::u16string keywordAtConfirmation;
        m_messages.onConfirm = [&] {
            keywordAtConfirmation = m_document->MailRun().State().m_strKeyword;
        };
        KeywordHost host;
        WhenModal<CSpecifyKeywordFrame>([&](CSpecifyKeywordFrame& frame) {
            ASSERT_TRUE(PumpUntil([&] { return frame.View().IsShownOnScreen(); }));
            DragOver(frame.View(), kKeywordArea, backwards);
            // The split reads every page's area first.
            EXPECT_TRUE(PumpUntil([&] { return !frame.IsModal(); }, kRendererWait));
        });
        views::OpenKeywordWindow(nullptr, Services(), 0, host);
        EXPECT_TRUE(PumpUntil([&] { return host.splitMailsShown == 1; }));
        EXPECT_TRUE(m_messages.errors.empty()) << testing::PrintToString(m_messages.errors);
        ASSERT_EQ(m_messages.confirmations.size(), 1u);
        EXPECT_EQ(keywordAtConfirmation, u"MAIL START");
        EXPECT_EQ(m_document->Pages().GetGroupCount(), kLetters.size());
        EXPECT_TRUE(host.flows.empty());
    }
}

// Closing a window leaves the user's unsaved changes marked as such.
TEST_F(AreaWindows, ClosingAWindowKeepsTheDocumentModified) {
    m_document->SetModifiedFlag(TRUE);
    KeywordHost host;
    WhenModal<CSpecifyKeywordFrame>([](CSpecifyKeywordFrame& frame) {
        ASSERT_TRUE(PumpUntil([&] { return frame.View().IsShownOnScreen(); }));
        frame.Close();
        EXPECT_TRUE(PumpUntil([&] { return !frame.IsModal(); }));
    });
    views::OpenKeywordWindow(nullptr, Services(), 1, host);
    EXPECT_EQ(m_document->IsModified(), TRUE);
    // Closed without a split: back to the keyword-position choice.
    EXPECT_TRUE(PumpUntil([&] { return !host.flows.empty(); }));
    EXPECT_EQ(host.flows, (std::vector<std::pair<int, int>>{{1, 6}}));
}

// An area without text is refused and the window stays open for another
// drag; cancelling the confirmation leaves the rectangle drawn.
TEST_F(AreaWindows, AreaWithoutTextOrNotConfirmedKeepsTheWindowOpen) {
    m_messages.answers = {false};
    const std::size_t groups = m_document->Pages().GetGroupCount();
    KeywordHost host;
    WhenModal<CSpecifyKeywordFrame>([&](CSpecifyKeywordFrame& frame) {
        CSpecifyAreaView& view = frame.View();
        ASSERT_TRUE(PumpUntil([&] { return view.IsShownOnScreen(); }));
        DragOver(view, RECT{300, 500, 500, 700}, false);
        EXPECT_TRUE(PumpUntil([&] { return !m_messages.errors.empty(); }, kRendererWait));
        EXPECT_EQ(m_messages.errors, std::vector<int>{1209});
        EXPECT_EQ(m_messages.owners, std::vector<wxWindow*>{&view});
        DragOver(view, kKeywordArea, false);
        EXPECT_TRUE(PumpUntil([&] { return !m_messages.confirmations.empty(); }, kRendererWait));
        Pump();
        EXPECT_TRUE(frame.IsModal());
        EXPECT_TRUE(view.Marking().IsDrawn());
        EXPECT_EQ(m_document->Pages().GetGroupCount(), groups);
    });
    views::OpenKeywordWindow(nullptr, Services(), 0, host);
    EXPECT_TRUE(PumpUntil([&] { return !host.flows.empty(); }));
}

// Cancelling the instruction closes the address-area window by itself.
TEST_F(AreaWindows, CancelledInstructionClosesTheAddressAreaWindow) {
    m_messages.answers = {false};
    bool closed = false;
    WhenModal<CSpecifyAddressAreaFrame>([&](CSpecifyAddressAreaFrame& frame) {
        closed = PumpUntil([&] { return !frame.IsModal(); });
    });
    CSpecifyAddressAreaFrame frame(nullptr, Services());
    EXPECT_EQ(frame.RunModal(), wxID_OK);
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_messages.confirmations, std::vector<std::u16string>{langres::String(137)});
    EXPECT_FALSE(frame.m_bReopen);
}

// The slider moves the zoom one step at a time and the label follows.
TEST_F(AreaWindows, SliderStepsTheZoom) {
    KeywordHost host;
    WhenModal<CSpecifyKeywordFrame>([](CSpecifyKeywordFrame& frame) {
        auto* slider = dynamic_cast<wxSlider*>(frame.FindWindow(CSpecifyAreaFrame::kSlider));
        auto* label = dynamic_cast<wxStaticText*>(frame.FindWindow(CSpecifyAreaFrame::kZoomLabel));
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(label, nullptr);
        slider->SetValue(200);
        wxCommandEvent moved(wxEVT_SLIDER, CSpecifyAreaFrame::kSlider);
        moved.SetEventObject(slider);
        moved.SetInt(200);
        slider->ProcessWindowEvent(moved);
        EXPECT_EQ(frame.GetZoom(), 75);
        EXPECT_EQ(slider->GetValue(), 75);
        EXPECT_EQ(label->GetLabel(), "75  %");
        EXPECT_EQ(frame.View().Geometry().GetZoom(), 75);
        frame.StepZoom(200);
        frame.StepZoom(200);
        EXPECT_EQ(label->GetLabel(), "125%");
    });
    views::OpenKeywordWindow(nullptr, Services(), 0, host);
    EXPECT_TRUE(PumpUntil([&] { return !host.flows.empty(); }));
}

// Opened from a modal window, the area window takes the mouse: real pointer
// events through the display server reach it while the settings window
// waits under it.
TEST_F(AreaWindows, WindowOpenedFromAModalWindowTakesTheMouse) {
    ASSERT_NO_FATAL_FAILURE(SplitIntoLetters());
    m_messages.answers = {true, false};  // the instruction; the text not taken
    windowtest::ScriptedMessages printMessages;
    views::CAddressAreaWindow area(Services());
    dialogs::DocumentPrintSet printDocument(*m_document);
    dialogs::PrintSetServices services;
    services.document = &printDocument;
    services.addresses = &m_document->Addresses().ListForTests();
    services.messages = &printMessages;
    services.addressArea = &area;
    services.statusQuery = [](const std::u16string&) { return DWORD{0}; };
    dialogs::CPrintSetDialog dialog(nullptr, services, PRINTERINFO{u"Office", 0, u"", u""});
    windowtest::RunModal(dialog, [&] {
        WhenModal<CSpecifyAddressAreaFrame>([&](CSpecifyAddressAreaFrame& frame) {
            CSpecifyAreaView& view = frame.View();
            ASSERT_TRUE(
                PumpUntil([&] { return m_messages.confirmations.size() == 1; }, kRendererWait));
            wxUIActionSimulator pointer;
            const wxPoint from =
                view.ClientToScreen(ClientOf(view, kAddressArea.right, kAddressArea.bottom));
            const wxPoint to =
                view.ClientToScreen(ClientOf(view, kAddressArea.left, kAddressArea.top));
            pointer.MouseMove(from);
            Pump();
            pointer.MouseDown();
            PumpUntil([&] { return view.Marking().IsDragging(); });
            pointer.MouseMove((from + to) / 2);
            pointer.MouseMove(to);
            Pump();
            pointer.MouseUp();
            EXPECT_TRUE(
                PumpUntil([&] { return m_messages.confirmations.size() == 2; }, kRendererWait));
            EXPECT_TRUE(view.Marking().IsUsed());
            // Pointer positions are whole client pixels: two page pixels at 50 %.
            const RECT marked = view.Marking().MarkedArea(view.Geometry());
            EXPECT_NEAR(marked.left, kAddressArea.left, 2);
            EXPECT_NEAR(marked.top, kAddressArea.top, 2);
            EXPECT_NEAR(marked.right, kAddressArea.right, 2);
            EXPECT_NEAR(marked.bottom, kAddressArea.bottom, 2);
            frame.Close();
            EXPECT_TRUE(PumpUntil([&] { return !frame.IsModal(); }));
        });
        windowtest::SetCheck(dialog, 1129, true);
        windowtest::Click(dialog, 1119);
    });
    ASSERT_EQ(m_messages.confirmations.size(), 2u);
    EXPECT_NE(m_messages.confirmations[1].find(u"To Ada Byron"), std::u16string::npos);
}

// Both windows in both languages, with a rectangle drawn, against their
// golden images.
TEST_F(AreaWindows, WindowsShowTheirTextsInBothLanguages) {
    ASSERT_NO_FATAL_FAILURE(SplitIntoLetters());
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        std::unique_ptr<windowtest::Japanese> language;
        if (japanese) {
            language = std::make_unique<windowtest::Japanese>();
            ASSERT_TRUE(language->IsReady());
        }
        const std::string suffix = japanese ? "-ja" : "-en";
        m_messages = AreaMessages{};
        m_messages.answers = {true, false, false};
        WhenModal<CSpecifyAddressAreaFrame>([&](CSpecifyAddressAreaFrame& frame) {
            EXPECT_EQ(frame.GetTitle(), langres::WxString(CSpecifyAddressAreaFrame::kTitle));
            ASSERT_TRUE(
                PumpUntil([&] { return m_messages.confirmations.size() == 1; }, kRendererWait));
            DragOver(frame.View(), kAddressArea, true);
            EXPECT_TRUE(
                PumpUntil([&] { return m_messages.confirmations.size() == 2; }, kRendererWait));
            PumpUntil([] { return false; }, std::chrono::seconds(1));
            EXPECT_EQ(windowtest::CompareWindowWithGolden(frame, "address" + suffix), "");
            EXPECT_EQ(windowtest::LayoutFaults(frame), std::vector<std::string>());
        });
        CSpecifyAddressAreaFrame address(nullptr, Services());
        address.RunModal();
        KeywordHost host;
        WhenModal<CSpecifyKeywordFrame>([&](CSpecifyKeywordFrame& frame) {
            EXPECT_EQ(frame.GetTitle(), langres::WxString(CSpecifyKeywordFrame::kTitle));
            ASSERT_TRUE(PumpUntil([&] { return frame.View().IsShownOnScreen(); }));
            frame.StepZoom(200);
            DragOver(frame.View(), kKeywordArea, false);
            EXPECT_TRUE(
                PumpUntil([&] { return m_messages.confirmations.size() == 3; }, kRendererWait));
            EXPECT_EQ(windowtest::CompareWindowWithGolden(frame, "keyword" + suffix), "");
            EXPECT_EQ(windowtest::LayoutFaults(frame), std::vector<std::string>());
        });
        views::OpenKeywordWindow(nullptr, Services(), 0, host);
        EXPECT_TRUE(PumpUntil([&] { return !host.flows.empty(); }));
    }
}

}  // namespace
