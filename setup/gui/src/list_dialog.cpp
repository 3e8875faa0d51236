/*
 * Builds the progress dialog and drives it from the install worker. RunProgress disables other
 * windows, shows the dialog, starts the worker with the dialog as its ProgressSink, and runs a
 * private event loop until Finish exits it; it then joins the worker. Each sink call from the
 * worker queues its work with CallAfter and blocks until the dialog's thread has run it, so the
 * widgets are touched only on that thread. The destructor joins a worker that is still running.
 */
#include "gui/list_dialog.h"

#include <wx/artprov.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>
#include <future>

#include "gui/wx_text.h"
#include "setup/strings.h"

namespace setup::gui {
namespace {

wxString Text(UINT id, int row) {
    return ToWx(LoadSetupString(id, row));
}

}  // namespace

CListDialog::CListDialog(wxWindow* parent, int row, SequenceRun run)
    : wxDialog(parent, wxID_ANY, Text(IDS_SETUP_CAPTION, row), wxDefaultPosition, wxDefaultSize,
               wxCAPTION),
      m_row(row),
      m_run(std::move(run)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, 1010, Text(IDS_HEADING, row)), 0, wxALL, 10);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(new wxStaticBitmap(this, 1011,
                                 wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
              0, wxALL, 10);
    auto* products = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, UINT> statics[] = {
        {1006, IDS_RUNTIME_NAME}, {1007, IDS_PDFDRIVER_NAME}, {1009, IDS_APPLICATION_NAME}};
    for (std::size_t i = 0; i < m_products.size(); ++i) {
        m_products[i] = new wxStaticText(this, statics[i].first, Text(statics[i].second, row));
        products->Add(m_products[i], 0, wxBOTTOM, 4);
    }
    body->Add(products, 1, wxALL, 6);
    sizer->Add(body, 0, wxEXPAND);
    m_gauge = new wxGauge(this, 1001, 100);
    sizer->Add(m_gauge, 0, wxALL | wxEXPAND, 10);
    // Hidden until the dialog shows.
    m_gauge->Hide();
    SetSizerAndFit(sizer);
    // The dialog cannot be closed, nor left with Escape, while it works.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) { event.Veto(); });
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE) event.Skip();
    });
}

CListDialog::~CListDialog() {
    if (m_worker.joinable()) m_worker.join();
}

template <class Call>
auto CListDialog::OnDialogThread(Call call) {
    // The callback captures the promise and call by reference. The worker stays blocked in get()
    // until set_value runs, so both outlive the callback. Void calls yield true so the future
    // always has one type.
    std::promise<bool> done;
    CallAfter([&] {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            done.set_value(true);
        } else {
            done.set_value(call());
        }
    });
    return done.get_future().get();
}

bool CListDialog::RunProgress() {
    wxWindowDisabler others(this);
    // The bar shows with the dialog, which makes room for it.
    m_gauge->Show();
    // Recomputes the size hints now that the gauge is shown, so the dialog grows to fit it.
    GetSizer()->SetSizeHints(this);
    Show();
    // The worker starts after Show and before the loop runs; the calls it queues are handled once
    // the loop starts.
    m_worker = std::thread([this] { m_run(*this); });
    wxGUIEventLoop loop;
    m_loop = &loop;
    loop.Run();
    m_loop = nullptr;
    // The join waits for the sequence to return after Finish, which is what exits the loop.
    m_worker.join();
    Hide();
    return m_ok;
}

void CListDialog::Step(int step) {
    OnDialogThread([this, step] { OnInstallStep(step); });
}

void CListDialog::StepAside() {
    // The pause keeps the last step visible for a moment before the dialog hides for the
    // installer's own interface.
    std::this_thread::sleep_for(std::chrono::milliseconds(m_pause));
    OnDialogThread([this] { Hide(); });
}

bool CListDialog::AskRestart(const std::u16string& caption, const std::u16string& text) {
    return OnDialogThread([&] {
        // No is the default: Enter does not restart the machine.
        return wxMessageBox(ToWx(text), ToWx(caption),
                            wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION | wxSTAY_ON_TOP) == wxYES;
    });
}

void CListDialog::Finish(bool success, bool showError) {
    OnDialogThread([this, success, showError] { OnInstallFinish(success, showError); });
}

void CListDialog::OnInstallStep(int step) {
    m_state.Step(step);
    m_gauge->SetValue(m_state.Position());
    for (int product = 0; product < ProgressState::kProducts; ++product) {
        wxStaticText* label = m_products[product];
        // Step 3, for example, leaves only the third label enabled and red, with the gauge at 100.
        label->Enable(!m_state.Disabled(product));
        // Red for the current product; the others keep the theme's colour,
        // which is grey while disabled.
        label->SetForegroundColour(m_state.Current() == product ? *wxRED : wxNullColour);
        label->Refresh();
    }
}

void CListDialog::OnInstallFinish(bool success, bool showError) {
    if (!success && showError) {
        wxMessageBox(Text(IDS_ERROR, m_row), Text(IDS_SETUP_CAPTION, m_row), wxOK | wxICON_ERROR,
                     this);
    }
    // m_ok is set even after a failure, so RunProgress returns true whenever Finish has been
    // called. The error box shows first and blocks until it is dismissed.
    m_ok = true;
    if (m_loop != nullptr) m_loop->Exit();
}

}  // namespace setup::gui
