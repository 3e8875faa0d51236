#include "framedriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/utils.h>

#include <chrono>
#include <typeinfo>

#include "frame/mainframe.h"

namespace framedriver {

namespace {

class ModalWatch final : public wxTimer {
public:
    explicit ModalWatch(std::function<bool()> found) : m_found(std::move(found)) {
        StartOnce(kPeriodMs);
    }

    void Notify() override {
        if (m_found()) {
            delete this;
            return;
        }
        if (std::chrono::steady_clock::now() > m_until) {
            ADD_FAILURE() << "the expected window did not open; open: " << OpenWindows();
            delete this;
            return;
        }
        StartOnce(kPeriodMs);
    }

private:
    static std::string OpenWindows() {
        std::string open;
        for (wxDialog* window : ModalWindows::Running()) {
            open += typeid(*window).name();
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(window)) {
                open += " \"" + box->GetMessage().utf8_string() + "\" ";
            }
        }
        return open;
    }

    static constexpr int kPeriodMs = 20;
    std::function<bool()> m_found;
    std::chrono::steady_clock::time_point m_until =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
};

}  // namespace

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

std::vector<wxDialog*>& ModalWindows::Running() {
    static std::vector<wxDialog*> running;
    return running;
}

int ModalWindows::Enter(wxDialog* dialog) {
    Running().push_back(dialog);
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog) {
    std::erase(Running(), dialog);
}

void WatchFor(std::function<bool()> found) {
    new ModalWatch(std::move(found));
}

void BoxCatcher::Notify() {
    for (wxDialog* window : ModalWindows::Running()) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
        if (box == nullptr || !box->IsModal()) continue;
        texts.push_back(box->GetMessage().utf8_string());
        box->EndModal(wxID_OK);
        return;
    }
}

void RibbonCommand(CMainFrame& frame, int id) {
    wxRibbonButtonBarEvent event(wxEVT_RIBBONBUTTONBAR_CLICKED, id);
    frame.ProcessWindowEvent(event);
}

void ClickRibbonButton(CMainFrame& frame, int id) {
    wxRibbonButtonBar* bar = frame.GetRibbonBar()->FindButtonBar(id);
    if (bar == nullptr) {
        ADD_FAILURE() << "no ribbon button " << id;
        return;
    }
    wxRibbonButtonBarEvent event(wxEVT_RIBBONBUTTONBAR_CLICKED, id, bar);
    event.SetEventObject(bar);
    bar->ProcessWindowEvent(event);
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

void CloseBox(windowtest::BoxSeen& seen, int button) {
    WhenOpens<wxGenericMessageDialog>([&seen, button](wxGenericMessageDialog& box) {
        seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(), box.GetParent()};
        box.EndModal(button);
    });
}

}  // namespace framedriver
