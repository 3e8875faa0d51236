// The modal progress dialog under which one invoker job runs: it starts the
// job's task when it opens, moves its bar with the job's progress messages,
// passes a cancel request on with each of them, and closes as soon as the
// job's end message comes. Only that message ends it: neither Enter nor
// Cancel does.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include "document/docservices.h"
#include "win32/window.h"

class wxButton;
class wxGauge;
class CZT7ProgressData;
class CZT7ProgressEndData;

class CProgressDialog final : public wxDialog, public win32::WindowHandler {
public:
    // Loads template 353 on the parent; without it DoModal fails at once.
    explicit CProgressDialog(wxWindow* parent);
    ~CProgressDialog() override;
    CProgressDialog(const CProgressDialog&) = delete;
    CProgressDialog& operator=(const CProgressDialog&) = delete;

    // Runs the task; 1 when the job's end message reported success, else 0.
    int DoModal();

    // The window the job's messages go to.
    [[nodiscard]] HWND GetMessageWindow() const { return m_hWnd; }

    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    bool m_bCancelRequested = false;  // Cancel, Esc or the close box
    bool m_bShowCancel = false;
    bool m_bMarquee = false;
    PROGRESSTASK m_pfnTask = nullptr;
    // The end message's data on success, valid until the next job ends.
    void* m_pResultData = nullptr;
    void* m_pTaskParam = nullptr;

private:
    void OnInitDialog();
    void OnProgress(CZT7ProgressData& data);
    void OnEndProcess(CZT7ProgressEndData& data);
    void OnMarqueeTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    wxGauge* m_progressCtrl = nullptr;
    wxButton* m_btnCancel = nullptr;
    HWND m_hWnd = nullptr;
    wxTimer m_marqueeTimer;
};

// The document's runner of progress jobs over the dialog.
class CProgressRunner final : public IProgressRunner {
public:
    explicit CProgressRunner(wxWindow* parent) : m_parent(parent) {}

    bool Run(PROGRESSTASK task, void* param, bool showCancel, bool marquee,
             void** resultData) override;

private:
    wxWindow* m_parent;
};
