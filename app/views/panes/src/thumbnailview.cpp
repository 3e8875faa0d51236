/*
 * Hosts the navigation list in the thumbnail pane. Document update hints go through the commands
 * object, which returns a NavUpdate that the list applies. Menu events are mapped back from window
 * ids to command ids and handed to the commands. The context menu is enabled, checked and labelled
 * from the commands and the printer state. CNavigationPane puts the view inside a bordered
 * CPaneFrame.
 */
#include "views/thumbnailview.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

#include <array>
#include <memory>

#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "langres/langres.h"
#include "piececore/units.h"

namespace views {

namespace {

const wxColour kThumbnailBackground(141, 178, 227);

// The commands the view carries, by their resource ids.
constexpr std::array<UINT, 12> kViewCommands{
    ID_PAGE_TRAY_FIRST, ID_PAGE_TRAY_FIRST + 1, ID_PAGE_TRAY_FIRST + 2, ID_PAGE_TRAY_FIRST + 3,
    ID_PAGE_TRAY_LAST,  ID_PAGE_MOVE,           ID_PAGE_DELETE,         ID_PAGE_ADD,
    ID_VM_PAGE_DELETE,  ID_VM_PAGE_ADD,         ID_EDIT_CLEAR,          ID_EDIT_SELECT_ALL};

}  // namespace

CThumbnailView::CThumbnailView(wxWindow* parent, CFennocDoc& doc, IThumbnailUi& host)
    : wxWindow(parent, langres::WindowId(ID_PANE_VIEW), wxPoint(10, 10), wxSize(400, 300),
               wxCLIP_CHILDREN),
      m_doc(doc),
      m_host(host),
      m_commands(*this, static_cast<int>(GetDisplayDpi())),
      m_list(new CNavigationCtrl(this, m_commands)) {
    m_commands.SetDocument(&doc);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &CThumbnailView::OnSize, this);
    Bind(wxEVT_PAINT, &CThumbnailView::OnPaint, this);
    Bind(wxEVT_RIGHT_DOWN, &CThumbnailView::OnRightPress, this);
    Bind(wxEVT_CONTEXT_MENU, &CThumbnailView::OnContextMenu, this);
    Bind(wxEVT_MENU, &CThumbnailView::OnMenu, this);
    // Bound on the list because clicks give the list the focus.
    m_list->Bind(wxEVT_KEY_DOWN, &CThumbnailView::OnListKey, this);
}

bool CThumbnailView::IsTrayCommand(UINT command) {
    return command >= ID_PAGE_TRAY_FIRST && command <= ID_PAGE_TRAY_LAST;
}

TrayCommandState CThumbnailView::GetTrayCommandState(UINT command) const {
    const PrinterState& printer = m_doc.Printing().GetPrinterState();
    // The tray index is the offset from the first tray command; for example, ID_PAGE_TRAY_FIRST +
    // 2 gives 2.
    return m_commands.GetTrayCommandState(static_cast<int>(command - ID_PAGE_TRAY_FIRST),
                                          printer.optionFlag, printer.fourthFeeder);
}

UINT CThumbnailView::CommandOfWindowId(int windowId) {
    for (const UINT command : kViewCommands) {
        // A linear search over the 12 commands. It returns 0 for an id that is not one of them.
        if (langres::WindowId(command) == windowId) return command;
    }
    return 0;
}

void CThumbnailView::OnUpdate(UPDATEHINT hint, const CUpdateInfo* /*info*/) {
    const NavUpdate update = m_commands.OnUpdate(hint);
    m_list->ApplyUpdate(update, &m_doc);
}

void CThumbnailView::SetNavigationKind(int kind) {
    m_list->ApplyUpdate(m_commands.SetNavigationKind(kind), &m_doc);
}

void CThumbnailView::OnSize(wxSizeEvent& event) {
    m_list->SetSize(GetClientSize());
    event.Skip();
}

void CThumbnailView::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(kThumbnailBackground));
    dc.Clear();
}

void CThumbnailView::OnRightPress(wxMouseEvent& event) {
    m_commands.OnRightPress();
    event.Skip();
}

void CThumbnailView::SetMenuStates(wxMenu& menu) {
    for (const UINT command : kViewCommands) {
        wxMenuItem* item = menu.FindItem(langres::WindowId(command));
        // Commands the loaded menu does not contain are skipped.
        if (item == nullptr) continue;
        if (IsTrayCommand(command)) {
            const TrayCommandState state = GetTrayCommandState(command);
            item->Enable(state.enabled);
            if (item->IsCheckable()) item->Check(state.checked);
            // A tray command with a text id gets its label replaced.
            if (state.textId != 0) item->SetItemLabel(langres::WxString(state.textId));
        } else {
            item->Enable(m_commands.IsCommandEnabled(command));
        }
    }
}

std::unique_ptr<wxMenu> CThumbnailView::CreateContextMenu() {
    // A menu exists only for navigation kind 1 with enclosure pages selected. Otherwise no menu is
    // shown.
    if (m_commands.m_nNavigationKind != 1 || m_commands.m_nSelectionKind != kSelectionEnclosures) {
        return nullptr;
    }
    std::unique_ptr<wxMenu> menu(langres::LoadMenu(IDR_PAGE_CONTEXT_MENU));
    if (menu != nullptr) SetMenuStates(*menu);
    return menu;
}

void CThumbnailView::OnContextMenu(wxContextMenuEvent& event) {
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    if (menu == nullptr) return;
    wxPoint at = event.GetPosition();
    // A keyboard request comes with wxDefaultPosition, which PopupMenu places itself. A mouse
    // position is in screen coordinates and is converted to client coordinates.
    at = at == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(at);
    PopupMenu(menu.get(), at);
}

void CThumbnailView::OnMenu(wxCommandEvent& event) {
    const UINT command = CommandOfWindowId(event.GetId());
    // Unknown or unhandled commands are skipped so other handlers can take them.
    if (command == 0 || !m_commands.OnCommand(command)) {
        event.Skip();
        return;
    }
    // A selection the command set (select all) is painted at once.
    m_list->RedrawRows();
}

void CThumbnailView::OnListKey(wxKeyEvent& event) {
    // The event is never skipped, so no key press on the list goes on to other handlers.
    if (event.GetKeyCode() == WXK_DELETE && IsShownOnScreen()) m_commands.OnDeleteKey();
}

CNavigationPane::CNavigationPane(wxWindow* parent, CFennocDoc& doc, IThumbnailUi& host)
    : CPaneFrame(parent), m_view(new CThumbnailView(this, doc, host)) {
    SetContent(m_view);
}

}  // namespace views
