#include "fennocshell/progressdlg.h"

#include <wx/button.h>
#include <wx/gauge.h>

#include <algorithm>

#include "asyncbridge/messagedata.h"
#include "asyncbridge/messages.h"
#include "langres/langres.h"

namespace {

constexpr int kTemplateId = 353;
constexpr int kProgressBarId = 1070;
constexpr int kMarqueeStepMs = 25;
constexpr int kFailed = 0;
constexpr int kSucceeded = 1;

}  // namespace

CProgressDialog::CProgressDialog(wxWindow* parent) : m_marqueeTimer(this) {
    if (!langres::LoadDialog(*this, parent, kTemplateId)) return;
    m_progressCtrl = dynamic_cast<wxGauge*>(FindWindow(kProgressBarId));
    m_btnCancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL));
    // Without its template or controls the dialog fails every job it is given.
    if (m_progressCtrl == nullptr || m_btnCancel == nullptr) return;
    m_hWnd = win32::CreateMessageWindow(u"FennocProgressDialog", u"", nullptr, this);
    Bind(wxEVT_TIMER, &CProgressDialog::OnMarqueeTimer, this, m_marqueeTimer.GetId());
    Bind(wxEVT_BUTTON, &CProgressDialog::OnCancel, this, wxID_CANCEL);
    // Enter never ends the dialog: only the job's end message does.
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, &CProgressDialog::OnClose, this);
    // Esc asks to cancel, with or without the Cancel button shown.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, &CProgressDialog::OnCharHook, this);
}

CProgressDialog::~CProgressDialog() {
    // Messages still queued for the window go with it.
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
}

int CProgressDialog::DoModal() {
    if (m_hWnd == nullptr) return kFailed;
    // Without Cancel there is no close box either; Esc still asks to cancel.
    if (!m_bShowCancel) EnableCloseButton(false);
    CallAfter(&CProgressDialog::OnInitDialog);
    return ShowModal() == wxID_OK ? kSucceeded : kFailed;
}

void CProgressDialog::OnInitDialog() {
    m_progressCtrl->SetRange(100);
    m_progressCtrl->SetValue(0);
    if (m_bMarquee) {
        m_progressCtrl->Pulse();
        m_marqueeTimer.Start(kMarqueeStepMs);
    }
    // The bar takes the Cancel button's place when it is hidden.
    m_btnCancel->Show(m_bShowCancel);
    Layout();
    if (m_pfnTask != nullptr) m_pfnTask(WORKER_CONTEXT{m_hWnd, m_pTaskParam});
}

LRESULT CProgressDialog::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ZT7_PROGRESS && lParam != 0) {
        OnProgress(*reinterpret_cast<CZT7ProgressData*>(lParam));
        return 1;
    }
    if (message == WM_ZT7_ENDPROCESS && lParam != 0) {
        OnEndProcess(*reinterpret_cast<CZT7ProgressEndData*>(lParam));
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CProgressDialog::OnProgress(CZT7ProgressData& data) {
    const double percentage = std::clamp(data.GetPersentage(), 0.0, 100.0);
    if (!m_bMarquee) m_progressCtrl->SetValue(static_cast<int>(percentage));
    // The job's progress callback reads the flag from here.
    data.SetIsCancel(m_bCancelRequested ? 1 : 0);
}

void CProgressDialog::OnEndProcess(CZT7ProgressEndData& data) {
    const bool succeeded = data.GetIsSuccess() != 0;
    if (succeeded) m_pResultData = data.GetData();
    // The dialog closes as soon as the job has ended.
    m_marqueeTimer.Stop();
    if (IsModal()) EndModal(succeeded ? wxID_OK : wxID_ABORT);
}

void CProgressDialog::OnMarqueeTimer(wxTimerEvent&) {
    m_progressCtrl->Pulse();
}

void CProgressDialog::OnCancel(wxCommandEvent&) {
    m_bCancelRequested = true;
}

void CProgressDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        m_bCancelRequested = true;
        return;
    }
    event.Skip();
}

void CProgressDialog::OnClose(wxCloseEvent& event) {
    m_bCancelRequested = true;
    if (event.CanVeto()) event.Veto();
}

bool CProgressRunner::Run(PROGRESSTASK task, void* param, bool showCancel, bool marquee,
                          void** resultData) {
    CProgressDialog dialog(m_parent);
    dialog.m_bShowCancel = showCancel;
    dialog.m_bMarquee = marquee;
    dialog.m_pfnTask = task;
    dialog.m_pTaskParam = param;
    const bool succeeded = dialog.DoModal() == kSucceeded;
    if (resultData != nullptr) *resultData = succeeded ? dialog.m_pResultData : nullptr;
    return succeeded;
}
