/*
 * Builds the splash dialog from the language library's template, sets its title and starting text,
 * and pulses its progress bar from a timer while the loop runs.
 */
#include "app/splashwnd.h"

#include <wx/gauge.h>
#include <wx/stattext.h>

#include "app/appstrings.h"
#include "document/appresources.h"
#include "langres/langres.h"
#include "win32/text.h"

namespace {

constexpr int IDD_SPLASH = 366;
constexpr int IDC_SPLASH_TEXT = 105;
constexpr int IDC_SPLASH_PROGRESS = 368;
constexpr UINT IDS_STARTING = 104;
constexpr int kPulseMilliseconds = 25;

}  // namespace

bool CSplashWnd::Create() {
    if (!langres::LoadDialog(*this, nullptr, IDD_SPLASH)) return false;
    const wxString title = shell::AppString(IDS_APP_TITLE);
    SetTitle(title);
    // The starting string is a format whose argument is the title; both go through UTF-16 for
    // win32::Format and back to UTF-8 for the label.
    const std::u16string format = win32::Utf8ToUtf16(shell::AppString(IDS_STARTING).utf8_string());
    const std::u16string titleText = win32::Utf8ToUtf16(title.utf8_string());
    if (auto* text = dynamic_cast<wxStaticText*>(FindWindow(IDC_SPLASH_TEXT))) {
        text->SetLabel(wxString::FromUTF8(
            win32::Utf16ToUtf8(win32::Format(format.c_str(), titleText.c_str()))));
    }
    // The timer starts only when the template has the bar; without it the dialog shows no motion.
    if (FindWindow(IDC_SPLASH_PROGRESS) != nullptr) {
        m_timer.SetOwner(this);
        Bind(wxEVT_TIMER, &CSplashWnd::OnPulse, this);
        m_timer.Start(kPulseMilliseconds);
    }
    Fit();
    CentreOnScreen();
    Show();
    Update();
    return true;
}

void CSplashWnd::OnPulse(wxTimerEvent& /*event*/) {
    if (auto* bar = dynamic_cast<wxGauge*>(FindWindow(IDC_SPLASH_PROGRESS))) bar->Pulse();
}
