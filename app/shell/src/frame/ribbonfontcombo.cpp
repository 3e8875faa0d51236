/*
 * Wraps a font-face combo in a panel so it can sit in the ribbon as an element. The combo is
 * filled for a language, held at the given width, and reports its face name through the element's
 * command.
 */
#include "frame/ribbonfontcombo.h"

#include <wx/sizer.h>

#include "langres/langres.h"

CMFCRibbonFontComboBox::CMFCRibbonFontComboBox(wxWindow* parent, int commandId, int width,
                                               std::uint16_t languageId)
    : wxPanel(parent, wxID_ANY), CRibbonElement(commandId), m_combo(new CFontCombo) {
    // Return in the box gives the face typed.
    m_combo->Create(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                    wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    m_combo->Fill(languageId);
    m_combo->SetMinSize(wxSize(width, -1));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_combo, wxSizerFlags(1).CenterVertical());
    SetSizerAndFit(sizer);
    // One handler serves both picking a face from the list and pressing Return, and it sends the
    // same text either way.
    const auto notify = [this](wxCommandEvent&) {
        NotifyCommand(0, langres::ToWx(m_combo->GetFaceName()));
    };
    m_combo->Bind(wxEVT_COMBOBOX, notify);
    m_combo->Bind(wxEVT_TEXT_ENTER, notify);
}
