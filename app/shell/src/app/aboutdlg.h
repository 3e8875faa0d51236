// The about box: the program's version and copyright as the platform
// reports them, and the language library's about text.
#pragma once

#include <wx/dialog.h>

class CAboutDlg : public wxDialog {
public:
    CAboutDlg(const wxString& version, const wxString& copyright)
        : m_strVersion(version), m_strCopyright(copyright) {}
    // The dialog from its template with its texts; false when the template
    // is missing.
    bool Create(wxWindow* parent);

    wxString m_strVersion;
    wxString m_strCopyright;
};

namespace shell {

// The version text: the first three numbers as "1.2.003" put into the
// about box's version format.
wxString AboutVersionText(int major, int minor, int build);

}  // namespace shell
