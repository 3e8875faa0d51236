#include "dialogs/vqdfiledialog.h"

#include <wx/msgdlg.h>

#include "dialogs/choicelist.h"
#include "document/appresources.h"
#include "document/docservices.h"
#include "document/errormessage.h"
#include "langres/langres.h"
#include "win32/folders.h"

namespace dialogs {

namespace {

long Style(bool save) {
    return save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
}

}  // namespace

void WxPackagePrompts::ShowMessageBox(const std::u16string& text, bool warning) {
    wxMessageBox(langres::ToWx(text), langres::WxString(IDS_APP_TITLE),
                 wxOK | (warning ? wxICON_WARNING : wxICON_ERROR), m_owner);
}

bool WxPackagePrompts::AskYesNo(int code) {
    const wxString text = langres::ToWx(fennoc::LoadAppString(GetErrorMessageId(0, code)));
    return wxMessageBox(text, langres::WxString(IDS_APP_TITLE), wxYES_NO | wxICON_QUESTION,
                        m_owner) == wxYES;
}

CVqdFileDialog::CVqdFileDialog(wxWindow* parent, bool save, IPackageFiles& files,
                               IPackagePrompts& prompts)
    : wxFileDialog(
          parent, langres::WxString(save ? IDS_SAVE_PACKAGE_TITLE : IDS_OPEN_PACKAGE_TITLE),
          wxEmptyString, wxEmptyString, langres::WxString(IDS_PACKAGE_FILTER), Style(save)),
      m_check(files, prompts) {
    m_check.m_bSave = save;
    // The chooser accepts any name the file system does: the names the
    // system refuses are checked here.
    m_check.m_bOldStyle = true;
}

int CVqdFileDialog::DoModal(std::u16string& path) {
    std::u16string choice = path;
    while (AskUser(choice)) {
        if (m_check.Accepts(choice)) {
            path = choice;
            return IDOK;
        }
    }
    return IDCANCEL;
}

bool CVqdFileDialog::AskUser(std::u16string& path) {
    const std::string linuxPath = win32::ToLinuxPath(path);
    const std::size_t separator = linuxPath.find_last_of('/');
    if (separator != std::string::npos) {
        SetDirectory(wxString::FromUTF8(linuxPath.substr(0, separator)));
        SetFilename(wxString::FromUTF8(linuxPath.substr(separator + 1)));
    } else {
        SetFilename(wxString::FromUTF8(linuxPath));
    }
    if (ShowModal() != wxID_OK) return false;
    path = win32::FromLinuxPath(GetPath().utf8_string());
    return true;
}

}  // namespace dialogs
