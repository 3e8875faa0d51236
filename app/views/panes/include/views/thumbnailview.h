// The thumbnail view inside the navigation pane: it holds the navigation
// list, passes the document's hints to it, and carries the page commands
// (trays, move, add, delete, select all) with their context menu and the
// Delete key. The commands' message boxes, page-number and variable-mail
// dialogs, the file dialog, the main view and the ribbon are the frame's:
// it hands them in as the host; the list's repaints the view does itself.
#pragma once

#include <wx/window.h>

#include <memory>

#include "document/docservices.h"
#include "document/updatehint.h"
#include "views/navigationctrl.h"
#include "views/paneframe.h"
#include "views/thumbnail.h"

class CFennocDoc;
class wxMenu;

namespace views {

class CThumbnailView final : public wxWindow, private IThumbnailUi {
public:
    // The list gets its page-image cache from the first HINT_RESET_PAGES,
    // which the document sends when it attaches its side views.
    CThumbnailView(wxWindow* parent, CFennocDoc& doc, IThumbnailUi& host);

    void OnUpdate(UPDATEHINT hint, const CUpdateInfo* info);
    // The pages the navigation shows; the list starts again from the first.
    void SetNavigationKind(int kind);
    ThumbnailCommands& GetCommands() { return m_commands; }
    CNavigationCtrl& GetList() { return *m_list; }
    // Whether command is a tray command, and its state under the
    // composition of the document's printer.
    static bool IsTrayCommand(UINT command);
    TrayCommandState GetTrayCommandState(UINT command) const;
    // The command of a menu item's window id; 0 for none of the view's.
    static UINT CommandOfWindowId(int windowId);
    // The context menu with its items' states, while enclosure pages of a
    // common-enclosure document are selected; null otherwise.
    std::unique_ptr<wxMenu> CreateContextMenu();

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnRightPress(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnListKey(wxKeyEvent& event);
    void SetMenuStates(wxMenu& menu);

    // IThumbnailUi: the host's.
    IMessageBox& Messages() override { return m_host.Messages(); }
    bool AskOkCancel(UINT textId, bool warning) override {
        return m_host.AskOkCancel(textId, warning);
    }
    bool AskMoveTo(int limit, int& number) override { return m_host.AskMoveTo(limit, number); }
    bool AskAddTo(int limit, int& number) override { return m_host.AskAddTo(limit, number); }
    bool AskVmAdd(int& choice) override { return m_host.AskVmAdd(choice); }
    bool AskVmDelete(int& choice) override { return m_host.AskVmDelete(choice); }
    bool ChooseImportFile(std::u16string& path) override { return m_host.ChooseImportFile(path); }
    void ShowPage(bool envelopePage, int number) override { m_host.ShowPage(envelopePage, number); }
    void ResetRibbon() override { m_host.ResetRibbon(); }

    CFennocDoc& m_doc;
    IThumbnailUi& m_host;
    ThumbnailCommands m_commands;
    CNavigationCtrl* m_list;
};

// The navigation pane's window: the thumbnail view in a one-pixel frame.
class CNavigationPane final : public CPaneFrame {
public:
    CNavigationPane(wxWindow* parent, CFennocDoc& doc, IThumbnailUi& host);
    CThumbnailView& GetView() { return *m_view; }
    void OnUpdate(UPDATEHINT hint, const CUpdateInfo* info) { m_view->OnUpdate(hint, info); }

private:
    CThumbnailView* m_view;
};

}  // namespace views
