// The main frame: the ribbon, the status bar with its information panes and
// zoom slider, the navigation and address panes, and the frame's side of the
// document's services.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "document/csvload.h"
#include "document/docservices.h"
#include "fennocshell/commands/framecommands.h"
#include "fennocshell/commands/layoutcommands.h"
#include "fennocshell/commands/markcommands.h"
#include "fennocshell/commands/ribbonrefresh.h"
#include "fennocshell/commandtable.h"
#include "fennocshell/errorbox.h"
#include "fennocshell/flow/layoutlength.h"
#include "fennocshell/flow/newdocflow.h"
#include "fennocshell/frameprofile.h"
#include "fennocshell/framerules.h"
#include "fennocshell/progressdlg.h"
#include "fennocshell/recentfiles.h"
#include "fennocshell/ribbon/quickaccessbar.h"
#include "fennocshell/texthistory.h"
#include "fennocshell/userprofile.h"
#include "frame/fennocribbonbar.h"
#include "views/addresspane.h"
#include "views/areawindow.h"
#include "views/mainview.h"
#include "views/thumbnailview.h"
#include "win32/window.h"

class CMainFrame;

// The main frame from its creation to its destruction; null otherwise.
extern CMainFrame* g_pMainFrame;

namespace shell {

// Window and element ids of the frame.
constexpr int ID_ADDRESS_PANE = 40015;
constexpr int ID_RIBBON = 307;
constexpr int ID_STATUS_ENVELOPE = 32235;
constexpr int ID_STATUS_ENCLOSURE = 32236;
constexpr int ID_STATUS_DUPLEX = 32234;
using commands::ID_NEXT_MAIL;
using commands::ID_PREVIOUS_MAIL;
using commands::ID_ZOOM_SLIDER;
using commands::ID_ZOOM_TEXT;

// The main view as the zoom commands reach it.
class IZoomTarget {
public:
    virtual void ZoomTo(int percent) = 0;
    // Fits the page width (1) or the whole page (2); the zoom it chose.
    virtual int ZoomToFit(int mode) = 0;

protected:
    ~IZoomTarget() = default;
};

// Every window of the frame has the window id of its resource id
// (langres::WindowId) and is named by the resource id.
wxString WindowName(int id);
// The window of an id under parent, by its id or its name.
wxWindow* FindElement(wxWindow* parent, int id);

}  // namespace shell

class CMainFrame : public wxFrame, public IDocFrame, public IDocViews, public IWaitCursor {
public:
    // The frame's members; the window is made by Create, after the document.
    // The address-affix boxes list the application's histories when given.
    explicit CMainFrame(const shell::TextHistories* histories = nullptr);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The window with its ribbon, status bar and panes; false when the
    // status bar cannot be made.
    bool Create();

    // What the document is given: this frame for each service.
    DocServices Services();

    // IDocFrame.
    bool PromptPackageFileName(std::u16string& name, bool replace) override;
    // The document's profile and printer shown: the unit in the ribbon's
    // and the view's edits, the printer button's text, the page list's tray
    // commands (at the start and on HINT_PROFILE_CHANGED).
    void ShowAppProfile();

    // IWaitCursor: the toolkit's busy cursor.
    void BeginWaitCursor() override { wxBeginBusyCursor(); }
    void EndWaitCursor() override { wxEndBusyCursor(); }

    // Asked when the frame closes, with whether the close may be refused:
    // false keeps it open. The application closes its document here, before
    // the frame goes.
    void SetCloseHandler(std::function<bool(bool canVeto)> handler) {
        m_closeHandler = std::move(handler);
    }

    // The printer button's text: tray 4 under its option name with the
    // fourth feeder.
    void ShowPrinterButtonText(bool fourthFeeder);
    void ApplyUnitToRibbon();
    void UpdateStatusBarInfo(PAPERSIZE envelope, PAPERSIZE enclosure, DUPLEXTYPE duplex);
    // The ribbon of a document pattern, for what the document holds.
    void ShowRibbonForPattern(DOCPATTERNTYPE pattern);
    // The mail navigation shown.
    void ShowMailNavigation();
    void SetZoomIndicator(int percent);

    CFennocRibbonBar* GetRibbonBar() const { return m_wndRibbonBar; }
    shell::ribbon::CRibbonQuickAccessBar* GetQuickAccessBar() const { return m_quickAccess; }
    // The customize dialog on the ribbon, run modally; its OK gives the
    // quick access toolbar its commands and keeps them in the profile.
    void OnRibbonCustomize();
    wxWindow* GetNavigationPane() const { return m_wndNavigationPane; }
    wxWindow* GetAddressPane() const { return m_wndAddressPane; }
    void ShowPane(wxWindow* pane, bool show);
    bool IsPaneShown(wxWindow* pane);
    // The text of a status bar pane by its id; empty for an unknown id.
    wxString GetStatusPaneText(int paneId) const;
    wxSlider* GetZoomSlider() const { return m_wndZoomSlider; }
    // The views and their page caches, gone before the package closes.
    void DestroyViews();
    // "mm" or "inch", of the document's profile ("mm" without a document).
    wxString GetUnit() const;
    std::u16string Unit() const;

    // Ribbon elements, timers, zoom, update rules and recent files.
    // The zoom commands reach the main view through the target (null: none).
    void SetZoomTarget(shell::IZoomTarget* target) { m_pZoomTarget = target; }
    void OnZoom(int id);
    // What the update rules read; the view's part comes from the provider.
    void SetViewRuleProvider(std::function<shell::ViewRuleState()> provider) {
        m_viewRules = std::move(provider);
    }
    shell::FrameRuleState RuleState();
    // Lengths in 96-DPI pixels into the position edits 32900 and 32901 and
    // the size edits 32894 and 32893; a value that differs among the
    // selected marks shows as empty.
    void SetPositionEditTexts(bool xDiffers, bool yDiffers, double x, double y);
    void SetSizeEditTexts(bool firstDiffers, bool secondDiffers, double first, double second);
    shell::RecentFiles& RecentFileList() { return m_recentFiles; }
    // The open button's drop-down: one item per recent file.
    std::unique_ptr<wxMenu> RecentFilesMenu() const;
    // A package opened or saved joins the recent files.
    void AddRecentFile(const std::u16string& path) { m_recentFiles.Add(path); }
    // Opens recent file command id (57616 on); false when nothing opened.
    bool OpenRecentFile(int id);

    BOOL m_bCommandsEnabled = FALSE;
    int m_nZoomPercent = 100;
    // Set while an envelope import runs that makes the mails' zoom 50.
    BOOL m_bEnvelopeImporting = FALSE;

    // Layout and edit-mode commands.
    // The ribbon layouts, the mail navigation and the envelope edit modes
    // (frame_layout.cpp) and the edit mode they keep.
    bool ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane);
    void SetEditModeFront();
    // The envelope area's edit mode entered (2 to 4): what the edit-mode
    // buttons and a form image given to an area do.
    void SetEditMode(EDITMODE mode);
    // The context category after the main view's selection changed.
    void UpdateContextCategory(std::span<const CDrawObj* const> marks,
                               std::span<const CDrawObj* const> regions);
    // The views the layout commands drive; null for none.
    void SetLayoutViews(commands::ILayoutView* mainView, commands::IPageCommands* pageView);
    // The frame's one record of its content, which the commands read and
    // write in place.
    shell::FrameContent m_content;

private:
    class LayoutWindows;
    // The commands on the document; none while there is no document.
    std::optional<commands::LayoutCommands> FrameLayout();
    void BindLayoutCommands();
    // A key released in the prefix or suffix box hands its text to the view.
    void BindAffixBoxes();
    // The prefix (or suffix) box as the main view uses it: its text, a text
    // shown with the caret at its end, and a text put first in its history.
    std::u16string AffixBoxText(bool prefix);
    void SetAffixBoxText(bool prefix, const std::u16string& text);
    void RefreshAffixHistory(const std::u16string& text, bool prefix);
    // A layout command on the document, then the edit mode shown; nothing
    // without a document.
    void RunLayoutCommand(const std::function<void(commands::LayoutCommands&)>& run);
    void OnMailNumberTimer(wxTimerEvent& event);
    // The edit-mode buttons checked by the document's edit mode, and the
    // main view showing it.
    void ShowEditMode();
    void ShowEditModeButtons();
    std::shared_ptr<LayoutWindows> m_layoutWindows;
    wxTimer m_mailNumberTimer;

private:
    class InvokerWindow;

    void CreateRibbon();
    // The quick access toolbar above the ribbon, with the commands the
    // profile keeps.
    void CreateQuickAccessBar();
    // A command's text and 16-pixel picture as its ribbon button shows them.
    static wxString CommandLabel(int id);
    static wxBitmap QuickAccessPicture(int id);
    void CompleteRecentFiles();
    void CompleteMailNavigation();
    void CompleteContextCategory();
    void CompleteTextPanel(wxRibbonPanel* panel);
    void CompleteSizePanel(wxRibbonPanel* panel);
    void CompleteRotationPanel(wxRibbonPanel* panel);
    void DrawButtonPictures();
    void CompleteLayoutPanel(wxRibbonPanel* panel);
    // Every command the command table gives an operation, bound to it; the
    // update rules, the open button's drop-down and the recent files.
    void BindCommands();
    // The operation of a command's row on the command as its element sent it.
    void RunCommand(const shell::CommandRow& row, wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    // The state of a command a view answers before the frame; false for
    // the frame's own.
    bool UpdateViewCommand(wxUpdateUIEvent& event, int id) const;
    void ShowRecentFiles(wxRibbonButtonBarEvent& event);
    void SetLengthEditText(int id, bool differs, double value, bool activeCopy);
    bool CreateStatusPanes();
    void LayoutStatusBar();
    void CreatePanes();
    void OnClose(wxCloseEvent& event);

    // The command table's context: the frame's command objects on its
    // document, and its windows as the commands see them.
    class Operations final : public shell::CommandContext {
    public:
        explicit Operations(CMainFrame& frame) : m_frame(frame) {}

        commands::FrameCommands* File() override;
        shell::flow::CNewDocumentFlow* NewDocument() override;
        shell::flow::CLayoutLengthCommands* Lengths() override;
        commands::MarkCommands* Marks() override;
        void RunLayout(const std::function<void(commands::LayoutCommands&)>& run) override;
        commands::ILayoutFrame& Windows() override;
        shell::FrameContent& Content() override { return m_frame.m_content; }
        IWaitCursor& WaitCursor() override { return m_frame; }
        void Zoom(int id) override { m_frame.OnZoom(id); }

    private:
        CMainFrame& m_frame;
        std::optional<commands::MarkCommands> m_marks;
    };

    const shell::TextHistories* m_histories;
    CFennocRibbonBar* m_wndRibbonBar = nullptr;
    shell::ribbon::CRibbonQuickAccessBar* m_quickAccess = nullptr;
    wxSlider* m_wndZoomSlider = nullptr;
    wxWindow* m_wndNavigationPane = nullptr;
    wxWindow* m_wndAddressPane = nullptr;
    wxAuiManager m_aui;
    CMessageBoxes m_messages{this};
    CProgressRunner m_progress{this};
    std::unique_ptr<InvokerWindow> m_invokerWindow;
    std::function<bool(bool canVeto)> m_closeHandler;
    shell::IZoomTarget* m_pZoomTarget = nullptr;
    std::function<shell::ViewRuleState()> m_viewRules;
    Operations m_operations{*this};
    shell::RegistryProfile m_recentProfile{shell::kCompanyKey, shell::kProductKey};
    shell::RecentFiles m_recentFiles{m_recentProfile};

    // File, import and new-document commands.
public:
    // The new-document chain from the caller's entry; ends when the chain
    // has ended (the keyword window may outlive it).
    void RunNewDocumentFlow(shell::flow::FlowCaller caller, shell::flow::FlowEntry entry);
    // The package file dialog for opening or saving; false when cancelled.
    bool DoPromptFileName(std::u16string& path, bool open);

private:
    // The commands' objects and the frame's side of their interfaces; made
    // with the window, gone with the frame.
    class FileCommands;
    static void DeleteFileCommands(FileCommands* commands);
    // The commands on the frame's document; null without one.
    FileCommands* Commands();
    // The frame's queued events dispatched at once, margin toggles dropped.
    void DispatchQueuedExceptMarginToggle();
    static bool IsMarginToggle(const wxEvent& event);
    std::unique_ptr<FileCommands, void (*)(FileCommands*)> m_fileCommands{nullptr,
                                                                          &DeleteFileCommands};
    bool m_bPackageDialogUsed = false;

    // Views.
public:
    // IDocViews: the views of the two panes (the main view in the centre
    // subscribes itself); the frame's own hints (title, status bar, ribbon)
    // the frame takes.
    void OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* info) override;
    void AttachSideViews() override;
    // The main view's selected region object of the region goes, from the
    // selection and the document.
    // The context category from the main view's selection.
    void UpdateContextCategoryFromView();
    // The position and size edits from the main view's selection, in the
    // frame's unit.
    void RefreshGeometryEdits();
    // The mail-form guidance, modal over parent (null: no parent).
    static void ShowMailFormGuidance(wxWindow* parent);
    // The views; null before Create and after the document closed.
    views::CFennocView* GetMainView() const { return m_pMainView; }
    views::CThumbnailView* GetThumbnailView() const;
    views::AddressView* GetAddressView() const;
    // What the print settings window opens to mark the address area.
    dialogs::IAddressAreaWindow* GetAddressAreaWindow() const { return m_addressArea.get(); }
    // The keyword window over the frame. After a split the mail navigation
    // shows; runFlow(caller kind, entry) takes the new-document flow up again.
    void OpenKeywordWindow(int callerKind, std::function<void(int, int)> runFlow);
    // The views go at once, before the frame's deferred deletion: the
    // document they show may already be gone.
    bool Destroy() override;

private:
    class ViewHost;
    static void DeleteViewHost(ViewHost* host);
    // The frame's part of a hint; true for a hint of the frame alone.
    bool UpdateFrame(UPDATEHINT hint, const CUpdateInfo* info);
    // After the panes: a created document shows its pattern's ribbon, a
    // closed one the status bar's labels alone.
    void FollowDocumentLife(UPDATEHINT hint);
    // The views in the centre and in the panes; plain panels without a
    // document.
    void CreateViews();
    // The views go before the document they show.
    shell::ViewRuleState ViewRules() const;

    views::CFennocView* m_pMainView = nullptr;
    views::CNavigationPane* m_pNavigationView = nullptr;
    views::AddressNaviPane* m_pAddressView = nullptr;
    std::unique_ptr<ViewHost, void (*)(ViewHost*)> m_viewHost{nullptr, &DeleteViewHost};
    std::unique_ptr<views::CAddressAreaWindow> m_addressArea;
    bool m_bSideViewsAttached = false;
};
