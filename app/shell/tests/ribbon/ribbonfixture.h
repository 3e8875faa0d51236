// A test frame holding the application's ribbon bar with a start page and
// the context category, and a record of the commands that reach the frame.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>

#include <functional>
#include <string>
#include <vector>

#include "fennocshell/ribbon/element.h"
#include "fennocshell/ribbon/ribbonbar.h"

namespace ribbontest {

struct Command {
    int id = 0;
    long value = 0;
    std::string text;
};

class RibbonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "ribbon", wxDefaultPosition, wxSize(1000, 260));
        bar = new shell::ribbon::CFennocRibbonBar(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(bar, wxSizerFlags().Expand());
        sizer->Add(new wxPanel(frame), wxSizerFlags(1).Expand());
        frame->SetSizer(sizer);
        startPage = new wxRibbonPage(bar, wxID_ANY, "Start");
        startPanel = new wxRibbonPanel(startPage, wxID_ANY, "Mail");
        contextPage = new wxRibbonPage(bar, shell::ribbon::kContextCategoryId, "Format");
        contextPanel = new wxRibbonPanel(contextPage, wxID_ANY, "Size");
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            commands.push_back(
                {event.GetId(), event.GetExtraLong(), event.GetString().utf8_string()});
            if (onCommand) onCommand(event);
        });
    }

    void TearDown() override { frame->Destroy(); }

    // Lays the ribbon out and shows it with the context category active.
    void Show() {
        bar->Realize();
        bar->SetActivePage(contextPage);
        frame->Show();
        frame->Layout();
        frame->Update();
    }

    wxFrame* frame = nullptr;
    shell::ribbon::CFennocRibbonBar* bar = nullptr;
    wxRibbonPage* startPage = nullptr;
    wxRibbonPanel* startPanel = nullptr;
    wxRibbonPage* contextPage = nullptr;
    wxRibbonPanel* contextPanel = nullptr;
    std::vector<Command> commands;
    std::function<void(wxCommandEvent&)> onCommand;
};

}  // namespace ribbontest
