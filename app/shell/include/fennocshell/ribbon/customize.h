// The ribbon's customize dialog: the categories of the bar to choose from
// and the commands of the chosen one, listed as soon as the dialog opens,
// beside the commands of the quick access toolbar; a button of the chosen
// category is added to the toolbar or a command taken off it, and OK keeps
// the toolbar's new list.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxButton;
class wxChoice;
class wxListBox;

namespace shell::ribbon {

class CFennocRibbonBar;

class CFennocRibbonCustomizeDialog : public wxDialog {
public:
    // The text of a command as the toolbar shows it.
    using Label = std::function<wxString(int commandId)>;

    // The buttons that add to the toolbar and take off it, and the texts
    // of the toolbar's list and of these buttons (strings of the same
    // numbers).
    static constexpr int kAddButton = wxID_HIGHEST + 4;
    static constexpr int kRemoveButton = wxID_HIGHEST + 5;
    static constexpr unsigned int kQuickAccessString = 65107;
    static constexpr unsigned int kAddString = 65108;
    static constexpr unsigned int kRemoveString = 65109;

    CFennocRibbonCustomizeDialog(wxWindow* parent, CFennocRibbonBar* bar,
                                 std::vector<int> quickAccess = {}, Label label = {});

    [[nodiscard]] wxChoice* Categories() const { return m_categories; }
    [[nodiscard]] wxListBox* Commands() const { return m_commands; }
    [[nodiscard]] wxListBox* QuickAccess() const { return m_quick; }
    // The toolbar's commands as the dialog holds them now.
    [[nodiscard]] const std::vector<int>& QuickAccessCommands() const { return m_quickIds; }

private:
    // The commands of the chosen category: each panel, then its elements
    // and buttons; only a button can go on the toolbar.
    void FillCommands();
    void FillQuickAccess();
    void AddChosen();
    void RemoveChosen();
    void UpdateButtons();

    CFennocRibbonBar* m_bar;
    Label m_label;
    wxChoice* m_categories;
    wxListBox* m_commands;
    wxListBox* m_quick;
    wxButton* m_add;
    wxButton* m_remove;
    // The command of each entry of the commands list; 0 for a panel or an
    // element that cannot go on the toolbar.
    std::vector<int> m_listedIds;
    std::vector<int> m_quickIds;
};

}  // namespace shell::ribbon
