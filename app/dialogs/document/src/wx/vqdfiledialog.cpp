#include "dialogs/vqdfiledialog.h"

#include <filesystem>
#include <system_error>

#include "dialogs/choicelist.h"
#include "document/appresources.h"
#include "langres/langres.h"
#include "win32/folders.h"

namespace dialogs {

namespace {

long Style(bool save) {
    return save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
}

// The folder of the last package chosen in the dialog while the program
// runs, as a Linux path; empty before the first.
std::string& LastFolder() {
    static std::string folder;
    return folder;
}

// Where the chooser starts for a path without a folder (none, or a name
// alone): in the folder of the last package chosen while it still exists,
// else in the user's documents folder, with the name.
std::u16string StartPath(const std::u16string& path) {
    if (win32::ToLinuxPath(path).find('/') != std::string::npos) return path;
    std::error_code error;
    const std::string& last = LastFolder();
    const std::string folder = !last.empty() && std::filesystem::is_directory(last, error)
                                   ? last
                                   : win32::LocationPath(win32::Location::Documents);
    return folder.empty() ? path : win32::FromLinuxPath(folder + '/') + path;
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
    std::u16string choice = StartPath(path);
    while (AskUser(choice)) {
        if (m_check.Accepts(choice)) {
            path = choice;
            LastFolder() = std::filesystem::path(win32::ToLinuxPath(choice)).parent_path().string();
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
        // A folder alone: the chooser shows it, no file of it chosen.
        if (separator + 1 < linuxPath.size()) {
            SetFilename(wxString::FromUTF8(linuxPath.substr(separator + 1)));
        }
    } else {
        SetFilename(wxString::FromUTF8(linuxPath));
    }
    if (ShowModal() != wxID_OK) return false;
    path = win32::FromLinuxPath(GetPath().utf8_string());
    return true;
}

}  // namespace dialogs
