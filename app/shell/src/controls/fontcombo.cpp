/*
 * Offers the TrueType font families in a drop-down combo. Fill lists each family's name in the
 * given language, sorted, and keeps the US English name beside it in m_faces. GetFaceName maps
 * typed or chosen text back to the English name. ShowFace and SelectFace go the other way: they
 * select the matching entry, or put the name in the edit field. Before Fill runs, m_faces is empty
 * and only shell::FindFace can resolve a name.
 */
#include "fennocshell/fontcombo.h"

#include <algorithm>

#include "fennocshell/fontfaces.h"
#include "langres/langres.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFontCombo, wxComboBox);

CFontCombo::CFontCombo() = default;

CFontCombo::CFontCombo(wxWindow* parent, wxWindowID id)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                 wxCB_DROPDOWN) {}

void CFontCombo::Fill(std::uint16_t languageId) {
    m_language = languageId;
    m_faces.clear();
    for (const shell::FontFace& face : shell::ListTrueTypeFaces()) {
        m_faces.push_back(
            {shell::FamilyName(face, languageId), shell::FamilyName(face, kLanguageUsEnglish)});
    }
    std::sort(m_faces.begin(), m_faces.end(),
              [](const Entry& a, const Entry& b) { return a.shown < b.shown; });
    wxArrayString names;
    for (const Entry& entry : m_faces) names.Add(langres::ToWx(entry.shown));
    Set(names);
}

std::u16string CFontCombo::GetFaceName() const {
    std::u16string typed = langres::FromWx(GetValue());
    for (const Entry& entry : m_faces) {
        if (entry.shown == typed || entry.english == typed) return entry.english;
    }
    shell::FontFace face;
    if (shell::FindFace(typed, face)) return shell::FamilyName(face, kLanguageUsEnglish);
    return typed;
}

void CFontCombo::ShowFace(const std::u16string& face) {
    CFontInfo info;
    if (!shell::LoadNameTable(info, face)) {
        // A face whose name table cannot be loaded selects the first entry, when the list has one.
        if (!IsListEmpty()) SetSelection(0);
        return;
    }
    SelectFace(ShownFamilyName(info, m_language).value_or(face));
}

void CFontCombo::SelectFace(const std::u16string& name) {
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i].english == name || m_faces[i].shown == name) {
            SetSelection(static_cast<int>(i));
            return;
        }
    }
    SetValue(langres::ToWx(name));
}
