#include "app/aboutdlg.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/appstrings.h"
#include "langres/langres.h"
#include "win32/text.h"

namespace {

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_VERSION = 1073;
constexpr int IDC_COPYRIGHT = 1074;
constexpr int IDC_ABOUT_TEXT = 1094;
constexpr UINT IDS_VERSION_FORMAT = 103;

}  // namespace

bool CAboutDlg::Create(wxWindow* parent) {
    if (!langres::LoadDialog(*this, parent, IDD_ABOUTBOX)) return false;
    // A control that is missing or of another type is skipped.
    if (auto* version = dynamic_cast<wxStaticText*>(FindWindow(IDC_VERSION))) {
        version->SetLabel(m_strVersion);
    }
    if (auto* copyright = dynamic_cast<wxStaticText*>(FindWindow(IDC_COPYRIGHT))) {
        copyright->SetLabel(m_strCopyright);
    }
    if (auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(IDC_ABOUT_TEXT))) {
        // With no current language library the box keeps its template text but is still scrolled
        // to its top.
        if (const langres::LangResources* language = langres::Current()) {
            text->ChangeValue(wxString::FromUTF8(language->AboutText()));
        }
        text->SetInsertionPoint(0);
        text->ShowPosition(0);
    }
    Fit();
    CentreOnParent();
    return true;
}

namespace shell {

wxString AboutVersionText(int major, int minor, int build) {
    // For example 2, 5 and 7 give "2.5.007". The format string is made UTF-16 for win32::Format,
    // and the result made UTF-8 again for wxString.
    const std::u16string version = win32::Format(u"%d.%d.%03d", major, minor, build);
    const std::u16string format = win32::Utf8ToUtf16(AppString(IDS_VERSION_FORMAT).utf8_string());
    return wxString::FromUTF8(win32::Utf16ToUtf8(win32::Format(format.c_str(), version.c_str())));
}

}  // namespace shell
