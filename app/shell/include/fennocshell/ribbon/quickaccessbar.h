// The ribbon's quick access toolbar: a small button for each command the
// user keeps at hand, which gives the command as the ribbon's button does,
// and at its end the button whose menu leads to the customize dialog.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <vector>

namespace shell::ribbon {

// Sent to the toolbar's parent (the frame) when the user asks for the
// customize dialog.
wxDECLARE_EVENT(EVT_RIBBON_CUSTOMIZE, wxCommandEvent);

class CRibbonQuickAccessBar : public wxAuiToolBar {
public:
    // The picture (16 pixels) and the text of a command's button.
    using Picture = std::function<wxBitmap(int commandId)>;
    using Label = std::function<wxString(int commandId)>;

    // The customize button and the item of its menu; the texts are the
    // strings of the same numbers.
    static constexpr int kCustomizeButton = wxID_HIGHEST + 2;
    static constexpr int kMoreCommands = wxID_HIGHEST + 3;
    static constexpr unsigned int kCustomizeString = 65105;
    static constexpr unsigned int kMoreCommandsString = 65106;

    CRibbonQuickAccessBar(wxWindow* parent, Picture picture, Label label);

    // The buttons of the commands, in order, then the customize button.
    void SetCommands(const std::vector<int>& commands);
    [[nodiscard]] const std::vector<int>& Commands() const { return m_commands; }
    [[nodiscard]] std::unique_ptr<wxMenu> CustomizeMenu() const;

private:
    void OnTool(wxCommandEvent& event);
    void ShowCustomizeMenu();

    Picture m_picture;
    Label m_label;
    std::vector<int> m_commands;
};

}  // namespace shell::ribbon
