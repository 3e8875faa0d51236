// The package file dialog: the system's file chooser, with the package
// checks run on the user's choice; a refused choice is said why and the
// chooser asks again from it.
#pragma once

#include <wx/filedlg.h>

#include <string>

#include "dialogs/choicelist.h"
#include "dialogs/vqdfile.h"

class IMessageBox;

namespace dialogs {

inline constexpr UINT IDS_OPEN_PACKAGE_TITLE = 45130;
inline constexpr UINT IDS_SAVE_PACKAGE_TITLE = 45131;
inline constexpr UINT IDS_PACKAGE_FILTER = 45132;

class CVqdFileDialog : public wxFileDialog {
public:
    CVqdFileDialog(wxWindow* parent, bool save, IPackageFiles& files, IPackagePrompts& prompts);
    // The caller names the packages this program holds (its document's).
    CVqdFileCheck& Check() noexcept { return m_check; }

    // Asks until a choice passes; IDOK with path replaced by the choice,
    // IDCANCEL when the user gives up. path is also where the chooser
    // starts; a path without a folder (none, or a name alone) starts in
    // the folder of the last package chosen in the dialog, else in the
    // user's documents folder.
    int DoModal(std::u16string& path);

protected:
    // The user's choice, starting from path; false when cancelled.
    virtual bool AskUser(std::u16string& path);

private:
    CVqdFileCheck m_check;
};

}  // namespace dialogs
