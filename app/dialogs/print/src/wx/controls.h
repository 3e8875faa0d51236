// What the print windows share: their template loaded, their controls found
// by id, choices filled from string ids.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "win32/base.h"

namespace dialogs::wxui {

// The template into the dialog; a template the language library lacks is a
// broken library.
void LoadTemplate(wxDialog& dialog, wxWindow* parent, UINT templateId);

// The control of that id and class in the window.
template <typename Control>
Control& Find(wxWindow& window, int id) {
    auto* control = dynamic_cast<Control*>(window.FindWindow(id));
    if (control == nullptr) {
        throw std::logic_error("the window has no control " + std::to_string(id) +
                               " of the expected class");
    }
    return *control;
}

// The texts of the string ids as the choice's entries; the selection at
// position (-1: none).
void FillChoice(wxChoice& choice, const std::vector<UINT>& ids, int position);
// The position of the radio that is on among the ids (0 when none is).
int RadioPosition(wxWindow& window, const std::vector<int>& ids);
void SetRadioPosition(wxWindow& window, const std::vector<int>& ids, int position);

// A mail table's column titles from column 1 on.
template <typename Model>
std::vector<std::u16string> ColumnTitles(const Model& model) {
    std::vector<std::u16string> titles;
    for (int column = 1; column < model.GetColumnCount(); ++column) {
        titles.push_back(model.GetColumnTitle(column));
    }
    return titles;
}

}  // namespace dialogs::wxui
