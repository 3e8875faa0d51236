#include "framedriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <typeinfo>

#include "app/appsession.h"
#include "dialogs/newdocumentdialogs.h"
#include "document/fennocdoc.h"
#include "fennocshell/numberedit.h"
#include "fennocshell/pagenumberdlg.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "register/packagelib.h"
#include "testsupport/printer_env.h"
#include "views/areawindow.h"
#include "views/mainview.h"

namespace framedriver {

namespace {

constexpr int kWatchPeriodMs = 250;
// An ended window's loop returns at its next turn; one still running after
// this is stuck.
constexpr auto kEndedLoopLimit = std::chrono::seconds(5);

class ModalWatch final : public wxTimer {
public:
    ModalWatch(std::function<bool()> found, std::chrono::seconds wait)
        : m_found(std::move(found)), m_until(std::chrono::steady_clock::now() + wait) {
        StartOnce(kPeriodMs);
    }

    void Notify() override {
        if (m_found()) {
            delete this;
            return;
        }
        if (std::chrono::steady_clock::now() > m_until) {
            ADD_FAILURE() << "the expected window did not open; open: " << ModalWindows::Describe();
            delete this;
            return;
        }
        StartOnce(kPeriodMs);
    }

private:
    static constexpr int kPeriodMs = 20;
    std::function<bool()> m_found;
    std::chrono::steady_clock::time_point m_until;
};

}  // namespace

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

int DarkPixels(const wxImage& image, const wxRect& rect) {
    int count = 0;
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 600) {
                ++count;
            }
        }
    }
    return count;
}

std::vector<wxDialog*>& ModalWindows::Running() {
    static std::vector<wxDialog*> running;
    return running;
}

ModalWindows::ModalWindows(std::chrono::milliseconds longest) : m_watch(longest) {
    Register();
    m_watch.Start(kWatchPeriodMs);
}

wxDialog* ModalWindows::Innermost() {
    if (Running().empty() || !Running().back()->IsModal()) return nullptr;
    return Running().back();
}

std::string ModalWindows::Describe() {
    std::string open;
    for (wxDialog* window : Running()) {
        open += typeid(*window).name();
        open += " \"" + window->GetTitle().utf8_string() + "\"";
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(window)) {
            open += " \"" + box->GetMessage().utf8_string() + "\"";
        }
        open += window->IsModal() ? "; " : " (ended); ";
    }
    return open;
}

void ModalWindows::Watch::Notify() {
    wxDialog* innermost = Running().empty() ? nullptr : Running().back();
    const auto now = std::chrono::steady_clock::now();
    if (innermost != m_seen) {
        m_seen = innermost;
        m_since = now;
        return;
    }
    if (innermost == nullptr) return;
    const bool ended = !innermost->IsModal();
    if (now - m_since < (ended ? kEndedLoopLimit : m_longest)) return;
    ADD_FAILURE() << (ended ? "a modal loop runs on after its window was ended; open: "
                            : "a modal window was not answered in time; open: ")
                  << Describe();
    if (!ended) {
        innermost->EndModal(windowtest::kStillOpen);
    } else if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->Exit(windowtest::kStillOpen);
    }
    m_seen = nullptr;
}

int ModalWindows::Enter(wxDialog* dialog) {
    Running().push_back(dialog);
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog) {
    std::erase(Running(), dialog);
}

void WatchFor(std::function<bool()> found, std::chrono::seconds wait) {
    new ModalWatch(std::move(found), wait);
}

void BoxCatcher::Notify() {
    auto* box = dynamic_cast<wxGenericMessageDialog*>(ModalWindows::Innermost());
    if (box == nullptr) return;
    texts.push_back(box->GetMessage().utf8_string());
    box->EndModal(wxID_OK);
}

void RibbonCommand(CMainFrame& frame, int id) {
    wxRibbonButtonBarEvent event(wxEVT_RIBBONBUTTONBAR_CLICKED, id);
    frame.ProcessWindowEvent(event);
}

void ClickRibbonButton(CMainFrame& frame, int id) {
    wxRibbonButtonBar* bar = frame.GetRibbonBar()->FindButtonBar(id);
    ASSERT_NE(bar, nullptr) << "no ribbon button " << id;
    const wxPoint centre = bar->GetItemRect(id).GetPosition() + bar->GetItemRect(id).GetSize() / 2;
    windowtest::Mouse(*bar, wxEVT_MOTION, centre.x, centre.y);
    windowtest::Mouse(*bar, wxEVT_LEFT_DOWN, centre.x, centre.y);
    windowtest::Mouse(*bar, wxEVT_LEFT_UP, centre.x, centre.y);
}

void TypeInto(shell::ribbon::CRibbonNumEditBase& edit, const wxString& keys) {
    shell::ribbon::CRibbonNumEditCtrl* ctrl = edit.EditCtrl();
    ctrl->SetFocus();
    ctrl->SelectAll();
    for (const wxUniChar key : keys) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = key;
        event.m_keyCode = static_cast<int>(key.GetValue());
        event.SetEventObject(ctrl);
        if (ctrl->HandleWindowEvent(event)) continue;  // the edit dropped the key
        long from = 0;
        long to = 0;
        ctrl->GetSelection(&from, &to);
        ctrl->Replace(from, to, wxString(key));
    }
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    lost.SetEventObject(ctrl);
    ctrl->HandleWindowEvent(lost);
}

void CancelStartChain(shell::AppSession& session) {
    WhenOpens<dialogs::CSelMailTypeDialog>(
        [](dialogs::CSelMailTypeDialog& mailType) { windowtest::Click(mailType, wxID_CANCEL); });
    session.RunDueNewDocumentFlow();
    Settle();
}

void ChooseFile(const std::filesystem::path& path, const std::function<void()>& then) {
    WhenOpens<wxFileDialog>([path, then](wxFileDialog& chooser) {
        if (then) then();
        chooser.SetPath(wxString::FromUTF8(path.string()));
        // The chooser reads its folder before the file is chosen.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (chooser.GetPath().empty() && std::chrono::steady_clock::now() < until) {
            wxYield();
            wxMilliSleep(10);
        }
        chooser.EndModal(wxID_OK);
    });
}

void DragWithPointer(views::CSpecifyAreaView& view, RECT pageArea) {
    const views::CAreaGeometry& geometry = view.Geometry();
    const POINT origin = geometry.PageOrigin();
    const auto screen = [&](LONG x, LONG y) {
        return view.ClientToScreen(wxPoint(static_cast<int>(x * geometry.Zoom()) - origin.x,
                                           static_cast<int>(y * geometry.Zoom()) - origin.y));
    };
    const wxPoint from = screen(pageArea.left, pageArea.top);
    const wxPoint to = screen(pageArea.right, pageArea.bottom);
    const auto pump = [] {
        windowtest::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    };
    wxUIActionSimulator pointer;
    pointer.MouseMove(from);
    pump();
    pointer.MouseDown();
    windowtest::PumpUntil([&] { return view.Marking().IsDragging(); });
    pointer.MouseMove((from + to) / 2);
    pointer.MouseMove(to);
    pump();
    pointer.MouseUp();
}

namespace {

void MouseOnPage(views::CFennocView& view, wxEventType type, POINT_2D page) {
    const POINT_2D client = view.Core().PageToClientPoint(page);
    windowtest::Mouse(view, type, static_cast<int>(client.x), static_cast<int>(client.y));
}

}  // namespace

void DragOnPage(views::CFennocView& view, POINT_2D from, POINT_2D to) {
    MouseOnPage(view, wxEVT_MOTION, from);
    MouseOnPage(view, wxEVT_LEFT_DOWN, from);
    MouseOnPage(view, wxEVT_MOTION, to);
    MouseOnPage(view, wxEVT_LEFT_UP, to);
    Settle();
}

void ClickEnabled(wxDialog& dialog, int id) {
    const wxWindow* button = dialog.FindWindow(id);
    if (button != nullptr && !button->IsEnabled()) {
        ADD_FAILURE() << typeid(dialog).name() << ": button " << id << " is disabled";
        return;
    }
    windowtest::Click(dialog, id);
}

void CloseBox(windowtest::BoxSeen& seen, int button) {
    WhenOpens<wxGenericMessageDialog>([&seen, button](wxGenericMessageDialog& box) {
        seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(), box.GetParent()};
        box.EndModal(button);
    });
}

void FreshStart::SetUpTestSuite() {
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
}

void FreshStart::SetUp() {
    printertest::UseNoCups(m_dir.path());
    m_session = std::make_unique<shell::AppSession>();
    ASSERT_EQ(m_session->Start({"Fennoc"}).outcome, shell::StartResult::Outcome::Started);
    Settle();
    m_frame = m_session->Frame();
    ASSERT_TRUE(m_session->NewDocumentFlowDue());
}

void FreshStart::TearDown() {
    if (CFennocDoc* document = m_session->Document()) document->SetModifiedFlag(FALSE);
    m_session.reset();
    Settle();
}

CFennocDoc& FreshStart::Document() {
    return *m_session->Document();
}

void FreshStart::MakeLetterDocument(const std::filesystem::path& letters) {
    WhenOpens<dialogs::CSelMailTypeDialog>([letters](dialogs::CSelMailTypeDialog& mailType) {
        ClickOk<dialogs::CDetailVmDialog>([letters](dialogs::CDetailVmDialog&) {
            ChooseFile(letters, [] {
                ClickOk<dialogs::CNewDialog>([](dialogs::CNewDialog&) {
                    ClickOk<dialogs::CSelMailSpecifyDialog>(
                        [](dialogs::CSelMailSpecifyDialog& split) {
                            split.ClickCard(1);
                            ClickOk<CPageSpecifyDialog>([](CPageSpecifyDialog& count) {
                                count.GetEdit()->ChangeValue("2");
                            });
                        });
                });
            });
        });
        mailType.ClickCard(1);
        windowtest::Click(mailType, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
}

void FreshStart::MakeAddressListDocument(const std::filesystem::path& letter,
                                         const std::filesystem::path& addresses) {
    WhenOpens<dialogs::CSelMailTypeDialog>([=](dialogs::CSelMailTypeDialog& mailType) {
        ClickOk<dialogs::CConfirmEncDialog>([=](dialogs::CConfirmEncDialog&) {
            ChooseFile(letter, [=] {
                ClickOk<dialogs::CSelMailFormType>([=](dialogs::CSelMailFormType& form) {
                    form.ClickCard(0);
                    ChooseFile(addresses, [] {
                        ClickOk<dialogs::CNewDialog>(
                            [](dialogs::CNewDialog&) { ClickOk<dialogs::CMailFormGuidanceDlg>(); });
                    });
                });
            });
        });
        mailType.ClickCard(0);
        windowtest::Click(mailType, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
}

}  // namespace framedriver
