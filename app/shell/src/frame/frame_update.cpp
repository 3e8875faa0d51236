// The frame's command binding and rules, zoom, timers and recent files: each
// command's event becomes its row's operation on the command as sent.

#include "document/fennocdoc.h"
#include "document/updatehint.h"
#include "fennocshell/commandtable.h"
#include "fennocshell/pagenumber.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "langres/langres.h"
#include "views/thumbnailview.h"
#include "win32/text.h"

namespace {

using commands::ID_FILE_OPEN;

// The menu item of recent file index.
int RecentFileItem(std::size_t index) {
    return langres::WindowId(static_cast<UINT>(shell::ID_FILE_MRU_FIRST + index));
}

// A command as its element sent it: a numeric edit tells its text as typed
// or taken, a length edit its length too.
shell::CommandInput InputOf(const wxCommandEvent& event) {
    shell::CommandInput input;
    input.id = event.GetId();
    input.value = event.GetExtraLong();
    input.text = langres::FromWx(event.GetString());
    input.checked = event.IsChecked();
    if (const auto* edit =
            dynamic_cast<const shell::ribbon::CMFCRibbonNumEdit*>(event.GetEventObject())) {
        shell::NumberEditInput number;
        number.live = edit->IsLive();
        number.text = number.live ? edit->LiveText() : edit->Text();
        if (const auto* length = dynamic_cast<const shell::ribbon::CMFCRibbonUnitNumEdit*>(edit)) {
            number.length = length->Value();
        }
        input.edit = std::move(number);
    }
    return input;
}

}  // namespace

void CMainFrame::BindCommands() {
    // Buttons tell a click, the other elements and menu items a menu
    // command, the status bar's slider its move.
    for (const shell::CommandRow& row : shell::CommandTable()) {
        if (row.run == nullptr) continue;
        const auto run = [this, &row](wxCommandEvent& event) { RunCommand(row, event); };
        Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, run, row.id);
        Bind(wxEVT_MENU, run, row.id);
        if (row.reach == shell::ReachKind::StatusBar) Bind(wxEVT_SLIDER, run, row.id);
    }
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &CMainFrame::ShowRecentFiles, this, ID_FILE_OPEN);
    // Menu items carry window ids, which stop below 32767.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            OpenRecentFile(shell::ID_FILE_MRU_FIRST + event.GetId() - RecentFileItem(0));
        },
        RecentFileItem(0), RecentFileItem(shell::ID_FILE_MRU_LAST - shell::ID_FILE_MRU_FIRST));
}

void CMainFrame::RunCommand(const shell::CommandRow& row, wxCommandEvent& event) {
    // The context category's elements go on with their own handling.
    if (row.handler == shell::CommandHandler::MainView) event.Skip();
    row.run(m_operations, InputOf(event));
}

shell::FrameRuleState CMainFrame::RuleState() {
    shell::FrameRuleState state;
    state.commands = m_bCommandsEnabled != FALSE;
    state.marginOff = m_content.marginOff;
    state.checkedPresetId = m_content.checkedPresetId;
    state.mailNavigationShown = m_wndRibbonBar != nullptr &&
                                m_wndRibbonBar->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION);
    state.navigationPaneShown = m_wndNavigationPane != nullptr && IsPaneShown(m_wndNavigationPane);
    if (const CFennocDoc* document = CFennocDoc::GetDocument()) {
        state.editMode = document->GetEditMode();
        state.documentSetUp = document->State().m_bSetUp != FALSE;
        state.variableMail = document->HasVariableMail();
        state.enclosures = document->HasEnclosures();
        state.addressList = document->Addresses().IsFromCsv();
        state.headExtra = document->MailRun().State().m_bHeadExtra != FALSE;
        state.tailExtra = document->MailRun().State().m_bTailExtra != FALSE;
        state.mailsSplit = document->MailRun().State().m_bMailsSplit != FALSE;
        state.firstGroupPages = document->Pages().GetPageCount(0);
    }
    if (m_viewRules) state.view = m_viewRules();
    return state;
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    // Pages and panels carry resource ids, no commands.
    if (dynamic_cast<wxRibbonPage*>(event.GetEventObject()) != nullptr ||
        dynamic_cast<wxRibbonPanel*>(event.GetEventObject()) != nullptr) {
        event.Skip();
        return;
    }
    // A ribbon element's window answers for its command.
    int id = event.GetId();
    if (auto* element = dynamic_cast<shell::ribbon::CRibbonElement*>(event.GetEventObject())) {
        id = element->CommandId();
    }
    if (UpdateViewCommand(event, id)) return;
    shell::FrameRuleState rules = RuleState();
    // Only the page commands ask the document and the page list.
    if (shell::ReadsPageCommands(id)) {
        if (auto layout = FrameLayout()) rules.pages = layout->PageCommands();
    }
    const std::optional<shell::CommandState> state = shell::FrameCommandState(id, rules);
    if (!state) {
        event.Skip();
        return;
    }
    event.Enable(state->enabled);
    if (state->checked) event.Check(*state->checked);
}

bool CMainFrame::UpdateViewCommand(wxUpdateUIEvent& event, int id) const {
    const views::CThumbnailView* view = GetThumbnailView();
    const auto command = static_cast<UINT>(id);
    if (view == nullptr || !views::CThumbnailView::IsTrayCommand(command)) return false;
    const TrayCommandState tray = view->GetTrayCommandState(command);
    event.Enable(tray.enabled);
    event.Check(tray.checked);
    return true;
}

void CMainFrame::OnZoom(int id) {
    const std::optional<shell::ZoomCommand> zoom = shell::ZoomForCommand(id);
    if (!zoom) return;
    const int slider = m_wndZoomSlider != nullptr ? m_wndZoomSlider->GetValue() : m_nZoomPercent;
    int shown = zoom->percent;
    switch (zoom->action) {
        case shell::ZoomAction::ShowSlider:
            SetZoomIndicator(slider);
            return;
        case shell::ZoomAction::Slider:
            shown = slider;
            if (m_pZoomTarget != nullptr) m_pZoomTarget->ZoomTo(slider);
            break;
        case shell::ZoomAction::Percent:
            if (m_pZoomTarget != nullptr) m_pZoomTarget->ZoomTo(zoom->percent);
            break;
        case shell::ZoomAction::FitWidth:
        case shell::ZoomAction::FitPage:
            // Without a view there is nothing to fit.
            if (m_pZoomTarget == nullptr) return;
            shown = m_pZoomTarget->ZoomToFit(zoom->action == shell::ZoomAction::FitWidth ? 1 : 2);
            break;
    }
    SetZoomIndicator(shown);
}

std::unique_ptr<wxMenu> CMainFrame::RecentFilesMenu() const {
    auto menu = std::make_unique<wxMenu>();
    for (std::size_t i = 0; i < m_recentFiles.Entries().size(); ++i) {
        menu->Append(RecentFileItem(i), langres::ToWx(m_recentFiles.MenuText(i)));
    }
    return menu;
}

void CMainFrame::ShowRecentFiles(wxRibbonButtonBarEvent& event) {
    const std::unique_ptr<wxMenu> menu = RecentFilesMenu();
    if (menu->GetMenuItemCount() > 0) event.PopupMenu(menu.get());
}
