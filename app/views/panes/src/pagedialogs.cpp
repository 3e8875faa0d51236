/*
 * Shows the import file chooser, with an optional extra control the caller creates and reads back,
 * and runs the two-choice page dialogs. CVmPageDialog loads its layout from a language template
 * and keeps the choice in m_nChoice: 0 for the radio at firstRadio, 1 for the next id.
 */
#include "views/pagedialogs.h"

#include <wx/filedlg.h>
#include <wx/radiobut.h>

#include "document/resourceids.h"
#include "langres/langres.h"

namespace views {

wxString ImportFileWildcard() {
    constexpr UINT kFilters[] = {IDS_FILTER_DOCUMENT, IDS_FILTER_ALL_FILES};
    return langres::FileFilter(kFilters);
}

bool ChooseImportFile(wxWindow* parent, const wxString& wildcard, std::u16string& path,
                      const ImportFileExtra* extra) {
    wxFileDialog dialog(parent, langres::WxString(ID_FILE_OPEN), wxEmptyString, wxEmptyString,
                        wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // The caller's create callback builds the extra control inside the chooser.
    if (extra != nullptr) dialog.SetExtraControlCreator(extra->create);
    if (dialog.ShowModal() != wxID_OK) return false;
    // path is written only when the chooser closes with OK; a cancel leaves it untouched.
    path = langres::FromWx(dialog.GetPath());
    if (extra != nullptr && dialog.GetExtraControl() != nullptr)
        extra->take(*dialog.GetExtraControl());
    return true;
}

bool ChooseImportFile(wxWindow* parent, std::u16string& path) {
    return ChooseImportFile(parent, ImportFileWildcard(), path);
}

CVmPageDialog::CVmPageDialog(wxWindow* parent, unsigned int templateId, unsigned int firstRadio)
    : m_firstRadio(static_cast<int>(firstRadio)) {
    // If the template does not load, OnOK is not bound and ShowModal finds no radios.
    if (!langres::LoadDialog(*this, parent, templateId)) return;
    Bind(wxEVT_BUTTON, &CVmPageDialog::OnOK, this, wxID_OK);
}

wxWindow* CVmPageDialog::Radio(int index) const {
    // The radios have consecutive ids starting at m_firstRadio.
    return FindWindow(m_firstRadio + index);
}

int CVmPageDialog::ShowModal() {
    auto* head = dynamic_cast<wxRadioButton*>(Radio(0));
    auto* tail = dynamic_cast<wxRadioButton*>(Radio(1));
    // Without both radios the dialog is not shown and counts as cancelled.
    if (head == nullptr || tail == nullptr) return wxID_CANCEL;
    (m_nChoice == 1 ? tail : head)->SetValue(true);
    return wxDialog::ShowModal();
}

void CVmPageDialog::OnOK(wxCommandEvent& event) {
    const auto* tail = dynamic_cast<wxRadioButton*>(Radio(1));
    // Skip lets the default OK handling close the dialog after the choice is stored.
    m_nChoice = tail != nullptr && tail->GetValue() ? 1 : 0;
    event.Skip();
}

}  // namespace views
