/*
 * Helpers the print dialogs share for loading templates and for moving positions between models
 * and choice or radio controls.
 */
#include "controls.h"

#include "langres/langres.h"

namespace dialogs::wxui {

void LoadTemplate(wxDialog& dialog, wxWindow* parent, UINT templateId) {
    // A missing template throws instead of leaving an empty dialog.
    if (!langres::LoadDialog(dialog, parent, templateId)) {
        throw std::runtime_error("the language library has no dialog " +
                                 std::to_string(templateId));
    }
}

void FillChoice(wxChoice& choice, const std::vector<UINT>& ids, int position) {
    choice.Clear();
    for (const UINT id : ids) choice.Append(langres::WxString(id));
    // A position outside the entries leaves no entry selected.
    choice.SetSelection(position >= 0 && position < static_cast<int>(ids.size()) ? position
                                                                                 : wxNOT_FOUND);
}

int RadioPosition(wxWindow& window, const std::vector<int>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The first radio found on wins; when none is on, the result is 0, the same as the first
        // radio.
        if (Find<wxRadioButton>(window, ids[i]).GetValue()) return static_cast<int>(i);
    }
    return 0;
}

void SetRadioPosition(wxWindow& window, const std::vector<int>& ids, int position) {
    // An out-of-range position is ignored, and the radios keep their current state.
    if (position < 0 || position >= static_cast<int>(ids.size())) return;
    Find<wxRadioButton>(window, ids[static_cast<std::size_t>(position)]).SetValue(true);
}

}  // namespace dialogs::wxui
