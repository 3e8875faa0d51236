// The ribbon's customize dialog: the categories of the bar to choose from
// and the commands of the chosen one, listed as soon as the dialog opens.
#pragma once

#include <wx/dialog.h>

class wxChoice;
class wxListBox;

namespace shell::ribbon {

class CFennocRibbonBar;

class CFennocRibbonCustomizeDialog : public wxDialog {
public:
    CFennocRibbonCustomizeDialog(wxWindow* parent, CFennocRibbonBar* bar);

    [[nodiscard]] wxChoice* Categories() const { return m_categories; }
    [[nodiscard]] wxListBox* Commands() const { return m_commands; }

private:
    // The commands of the chosen category: each panel, then its elements.
    void FillCommands();

    CFennocRibbonBar* m_bar;
    wxChoice* m_categories;
    wxListBox* m_commands;
};

}  // namespace shell::ribbon
