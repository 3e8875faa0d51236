/*
 * A toolbar of quick-access commands whose pictures and labels come from callbacks given at
 * construction, ending in a customize button. SetCommands rebuilds the tools from the id list on
 * each call. A click on a command is passed on as a ribbon button-bar click with the same id. A
 * click on the customize button drops a menu below it and, when its one entry is chosen, sends
 * EVT_RIBBON_CUSTOMIZE.
 */
#include "fennocshell/ribbon/quickaccessbar.h"

#include <wx/artprov.h>
#include <wx/ribbon/buttonbar.h>

#include "langres/langres.h"

namespace shell::ribbon {

wxDEFINE_EVENT(EVT_RIBBON_CUSTOMIZE, wxCommandEvent);

namespace {

constexpr int kPictureSide = 16;

}  // namespace

CRibbonQuickAccessBar::CRibbonQuickAccessBar(wxWindow* parent, Picture picture, Label label)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND),
      m_picture(std::move(picture)),
      m_label(std::move(label)) {
    SetToolBitmapSize(wxSize(kPictureSide, kPictureSide));
    Bind(wxEVT_TOOL, &CRibbonQuickAccessBar::OnTool, this);
}

// Tools are cleared and rebuilt, so a repeated call replaces the set; each label doubles as the
// tool's short help, and the customize button comes after the commands.
void CRibbonQuickAccessBar::SetCommands(const std::vector<int>& commands) {
    m_commands = commands;
    ClearTools();
    for (const int id : m_commands) {
        const wxString label = m_label(id);
        AddTool(id, label, m_picture(id), label);
    }
    const wxString customize = langres::WxString(kCustomizeString);
    AddTool(
        kCustomizeButton, customize,
        wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_TOOLBAR, wxSize(kPictureSide, kPictureSide)),
        customize);
    Realize();
}

std::unique_ptr<wxMenu> CRibbonQuickAccessBar::CustomizeMenu() const {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kMoreCommands, langres::WxString(kMoreCommandsString));
    return menu;
}

void CRibbonQuickAccessBar::ShowCustomizeMenu() {
    const std::unique_ptr<wxMenu> menu = CustomizeMenu();
    const wxRect button = GetToolRect(kCustomizeButton);
    // Any other result, a dismissed menu included, sends nothing.
    if (GetPopupMenuSelectionFromUser(*menu, button.GetBottomLeft()) != kMoreCommands) return;
    wxCommandEvent request(EVT_RIBBON_CUSTOMIZE, GetId());
    request.SetEventObject(this);
    ProcessWindowEvent(request);
}

void CRibbonQuickAccessBar::OnTool(wxCommandEvent& event) {
    if (event.GetId() == kCustomizeButton) {
        ShowCustomizeMenu();
        return;
    }
    // The command reaches the frame as the ribbon's button gives it.
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, event.GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

}  // namespace shell::ribbon
