// The dialogs of the page commands: the file the add commands import, and
// for a variable-mail document which extra pages to add or delete, the
// pages before each mail's own pages (0) or after them (1).
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>
#include <string>

namespace views {

constexpr unsigned int IDD_VM_ADD_TO = 9000;
constexpr unsigned int IDC_VM_ADD_TO_HEAD = 9001;
constexpr unsigned int IDD_VM_DELETE = 9003;
constexpr unsigned int IDC_VM_DELETE_HEAD = 9004;

// The filter of the import file dialog: the documents, then all files.
wxString ImportFileWildcard();

// A control under the import chooser's file list: made by create, read by
// take once a file is chosen.
struct ImportFileExtra {
    wxWindow* (*create)(wxWindow* parent);
    std::function<void(wxWindow& control)> take;
};
// The file-open dialog of every import: an existing file, offered with the
// filter given ("description|pattern|..."); false when cancelled.
bool ChooseImportFile(wxWindow* parent, const wxString& wildcard, std::u16string& path,
                      const ImportFileExtra* extra = nullptr);
// The file-open dialog of the add commands.
bool ChooseImportFile(wxWindow* parent, std::u16string& path);

// The caller sets the choice before ShowModal and reads it after OK.
class CVmPageDialog : public wxDialog {
public:
    int ShowModal() override;
    // 0 the head pages, 1 the tail pages.
    int m_nChoice = 0;

protected:
    // The template and the first radio button of its group.
    CVmPageDialog(wxWindow* parent, unsigned int templateId, unsigned int firstRadio);

private:
    void OnOK(wxCommandEvent& event);
    wxWindow* Radio(int index) const;

    int m_firstRadio;
};

class CVmAddToDialog final : public CVmPageDialog {
public:
    explicit CVmAddToDialog(wxWindow* parent)
        : CVmPageDialog(parent, IDD_VM_ADD_TO, IDC_VM_ADD_TO_HEAD) {}
};

class CVmDeleteDialog final : public CVmPageDialog {
public:
    explicit CVmDeleteDialog(wxWindow* parent)
        : CVmPageDialog(parent, IDD_VM_DELETE, IDC_VM_DELETE_HEAD) {}
};

}  // namespace views
