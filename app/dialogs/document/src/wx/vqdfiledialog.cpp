#include "dialogs/vqdfiledialog.h"

#include "dialogs/choicelist.h"
#include "document/appresources.h"
#include "langres/langres.h"
#include "win32/folders.h"

namespace dialogs {

namespace {

long Style(bool save) {
    return save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
}

}  // namespace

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
