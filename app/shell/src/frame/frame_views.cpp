// The frame's views: the main editing view in the centre, the navigation
// and address panes, the area-marking windows, and the frame's side of what
// the document asks of its views.

#include <wx/settings.h>

#include <algorithm>
#include <utility>

#include "app/appstrings.h"
#include "dialogs/newdocumentdialogs.h"
#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "fennocshell/commands/framecommands.h"
#include "fennocshell/errorbox.h"
#include "fennocshell/pagenumberdlg.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "langres/langres.h"
#include "views/pagecache.h"
#include "views/pagedialogs.h"
#include "win32/folders.h"
#include "win32/msgbox.h"
#include "win32/text.h"

namespace {

// Compares the mark's kind with kind. The mark must not be null.
bool HasKind(const CDrawObj* mark, GRAPHICSOBJECTTYPE kind) {
    return mark->GetKind() == kind;
}

}  // namespace

// What the views and the area windows ask of the frame: dialogs, message
// boxes, the page shown, the ribbon; the zoom commands' target; and the
// main view and the thumbnail view as the layout and mark commands drive
// them.
class CMainFrame::ViewHost final : public IThumbnailUi,
                                   public shell::IZoomTarget,
                                   public views::IAreaMessages,
                                   public views::IKeywordWindowHost,
                                   public commands::ILayoutView,
                                   public commands::IPageCommands,
                                   public commands::IMarkView {
public:
    // Holds a reference to the frame, which owns this host through m_viewHost.
    explicit ViewHost(CMainFrame& frame) : m_frame(frame) {}

    // IThumbnailUi.
    IMessageBox& Messages() override { return m_frame.m_messages; }
    // The warning flag is ignored. The text comes from its resource id and is shown over the
    // frame; the result is true only for OK.
    bool AskOkCancel(UINT textId, bool /*warning*/) override {
        return ShowMessageById(textId, &m_frame, MB_OKCANCEL) == IDOK;
    }
    // The number is written only when the dialog ends with OK. On cancel it keeps the caller's
    // value.
    bool AskMoveTo(int limit, int& number) override {
        CMoveToDialog dialog(&m_frame);
        return AskNumber(dialog, limit, number);
    }
    bool AskAddTo(int limit, int& number) override {
        CAddToDialog dialog(&m_frame);
        return AskNumber(dialog, limit, number);
    }
    // The dialog opens on the caller's current choice. See AskSide.
    bool AskVmAdd(int& choice) override {
        views::CVmAddToDialog dialog(&m_frame);
        return AskSide(dialog, choice);
    }
    bool AskVmDelete(int& choice) override {
        views::CVmDeleteDialog dialog(&m_frame);
        return AskSide(dialog, choice);
    }
    bool ChooseImportFile(std::u16string& path) override {
        return views::ChooseImportFile(&m_frame, path);
    }
    // The view takes the page number first and the envelope flag second. Without a main view
    // nothing happens.
    void ShowPage(bool envelopePage, int number) override {
        if (m_frame.m_pMainView != nullptr) m_frame.m_pMainView->ShowPage(number, envelopePage);
    }
    // Enables the commands again and hides the context category. RecalcLayout then gives the
    // hidden category's space back to the ribbon.
    void ResetRibbon() override {
        m_frame.m_bCommandsEnabled = TRUE;
        m_frame.m_wndRibbonBar->ShowContextCategory(false);
        m_frame.m_wndRibbonBar->RecalcLayout();
    }

    // IZoomTarget and ILayoutView.
    void ZoomTo(int percent) override {
        if (m_frame.m_pMainView != nullptr) m_frame.m_pMainView->SetZoom(percent);
    }
    // Without a main view, the frame's current zoom is returned, so the caller sees the zoom as
    // unchanged.
    int ZoomToFit(int mode) override {
        return m_frame.m_pMainView != nullptr ? m_frame.m_pMainView->ZoomToFit(mode)
                                              : m_frame.m_nZoomPercent;
    }

    // IAreaMessages.
    IMessageBox& Over(wxWindow* owner) override {
        // The one m_areaBoxes object is pointed at a new owner on each call. A reference kept from
        // an earlier call shows its boxes over the owner named last.
        m_areaBoxes.SetOwner(owner);
        return m_areaBoxes;
    }
    // Shows the text over owner and returns true only for OK.
    bool Confirm(wxWindow* owner, const std::u16string& text) override {
        return ShowMessageText(text, owner, MB_OKCANCEL) == IDOK;
    }

    // IKeywordWindowHost.
    void ShowSplitMails() override { m_frame.ShowMailNavigation(); }
    // Forwards to the runner that OpenKeywordWindow stored. Before any runner is stored, nothing
    // happens.
    void RunNewDocumentFlow(int callerKind, int entry) override {
        if (m_runFlow) m_runFlow(callerKind, entry);
    }
    // Each call replaces the earlier runner.
    void SetFlowRunner(std::function<void(int, int)> runFlow) { m_runFlow = std::move(runFlow); }

    // ILayoutView and IPageCommands: the frame hands them to the layout
    // commands only while the views exist.
    int Rotation() const override { return MainView().Core().GetRotation(); }
    // These calls go through MainView, which dereferences m_pMainView without a check, so they may
    // only run while the main view exists.
    void SetRotation(int degrees) override { MainView().Core().SetRotation(degrees); }
    void ResetForAreaEditing() override { MainView().Core().ResetForAreaEditing(); }
    void RefreshLayout() override { MainView().Core().RefreshLayout(); }
    void LayoutChildControls() override { MainView().Core().LayoutChildControls(); }
    // Focus always moves to the main view; the activation notice is sent only when activate is
    // set.
    void TakeFocus(bool activate) override {
        MainView().SetFocus();
        if (activate) MainView().OnActivateView(true);
    }
    void SetPendingAffixText(const std::u16string& text, bool prefix) override {
        MainView().SetPendingAffixText(text, prefix);
    }
    // The page commands go to the thumbnail view's command object. GetThumbnailView must not be
    // null here.
    void AddVariableMailPages() override { Pages().AddVariableMailPages(); }
    void AddPagesFromFile() override { Pages().AddPagesFromFile(); }
    void DeleteVariableMailPages() override { Pages().DeleteVariableMailPages(); }
    void DeleteSelectedPages() override { Pages().DeleteSelectedPages(); }
    void MoveSelectedPages() override { Pages().MoveSelectedPages(); }
    // The stored integer kind is cast to the enum, and SetNavigation casts it back, so both
    // directions use the same integer values.
    commands::PageNavigation Navigation() const override {
        return static_cast<commands::PageNavigation>(Pages().m_nNavigationKind);
    }
    void SetNavigation(commands::PageNavigation navigation) override {
        m_frame.GetThumbnailView()->SetNavigationKind(static_cast<int>(navigation));
    }
    // IsSelectionEmpty returns a BOOL, so it is compared with FALSE.
    bool HasPageSelection() const override { return Pages().List().IsSelectionEmpty() == FALSE; }
    // The id is passed on unchanged as the thumbnail commands' command id.
    void RunTrayCommand(int id) override { Pages().OnCommand(static_cast<UINT>(id)); }

    // IMarkView, while the views exist.
    bool HasMarkSelection() const override { return MainView().Core().HasMarkSelection(); }
    void ApplyAttributes(const std::vector<MarkAttribute>& attributes) override {
        MainView().Core().ApplyAttributes(attributes);
    }
    void SetPageNumberSettings(int first, int second) override {
        MainView().Core().SetPageNumberSettings(first, second);
    }
    // The ribbon layout is recalculated even when no box with the id exists.
    void ShowNumberText(int id, const std::u16string& text) override {
        if (auto* box = NumberBox(id)) box->SetTextAll(text);
        m_frame.m_wndRibbonBar->RecalcLayout();
    }
    // The validity state is 1 for valid and -1 for invalid. Without a box nothing happens.
    void MarkNumberValid(int id, bool valid) override {
        if (auto* box = NumberBox(id)) box->SetValidState(valid ? 1 : -1);
    }
    void ShowSelectionValues() override { m_frame.UpdateContextCategoryFromView(); }
    // The system colour for window text, packed by wxColour::GetRGB.
    long WindowTextColour() const override {
        return static_cast<long>(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT).GetRGB());
    }
    // Without a document the count is 1.
    long PageCount() const override {
        const CFennocDoc* document = CFennocDoc::GetDocument();
        return document != nullptr ? document->Pages().GetPageCount(0) : 1;
    }

private:
    // Dereferences without a check; the caller must ensure the main view exists.
    views::CFennocView& MainView() const { return *m_frame.m_pMainView; }
    // Null when no element under the frame has the id or name, or when the element found is not a
    // CMFCRibbonNumEdit.
    shell::ribbon::CMFCRibbonNumEdit* NumberBox(int id) const {
        return dynamic_cast<shell::ribbon::CMFCRibbonNumEdit*>(shell::FindElement(&m_frame, id));
    }
    ThumbnailCommands& Pages() const { return m_frame.GetThumbnailView()->GetCommands(); }
    // The head (0) or tail (1) pages, starting from choice.
    static bool AskSide(views::CVmPageDialog& dialog, int& choice) {
        // The caller's choice changes only when the dialog ends with OK.
        dialog.m_nChoice = choice;
        if (dialog.ShowModal() != wxID_OK) return false;
        choice = dialog.m_nChoice;
        return true;
    }
    // The limit is set before the dialog is shown. On cancel, number keeps its value.
    static bool AskNumber(CPageNumberDialog& dialog, int limit, int& number) {
        dialog.m_nLimit = limit;
        if (dialog.ShowModal() != wxID_OK) return false;
        number = dialog.m_nValue;
        return true;
    }

    CMainFrame& m_frame;
    // Empty until SetFlowRunner is called.
    std::function<void(int, int)> m_runFlow;
    // The area windows' boxes, owned by the window that shows them.
    CMessageBoxes m_areaBoxes{nullptr};
};

// ViewHost is incomplete in the header, so m_viewHost is given this out-of-line deleter, which has
// the full definition in scope.
void CMainFrame::DeleteViewHost(ViewHost* host) {
    delete host;
}

// Without a document nothing is made, and CreatePanes puts plain panels in place. The host is made
// first because the navigation pane, the address area and the three frame setters below all take
// it.
void CMainFrame::CreateViews() {
    CFennocDoc* document = CFennocDoc::GetDocument();
    if (document == nullptr) return;
    m_viewHost.reset(new ViewHost(*this));
    views::MainViewFrameLink link;
    link.showZoomIndicator = [this](int percent) { SetZoomIndicator(percent); };
    // Captures the document pointer once, so the view reads that document's address list for as
    // long as the view lives.
    link.addressList = [document]() -> const CsvLoad* { return &document->Addresses().GetList(); };
    link.affixBoxText = [this](bool prefix) { return AffixBoxText(prefix); };
    link.setAffixBoxText = [this](bool prefix, const std::u16string& text) {
        SetAffixBoxText(prefix, text);
    };
    link.refreshAffixHistory = [this](const std::u16string& text, bool prefix) {
        RefreshAffixHistory(text, prefix);
    };
    link.isEnvelopeImporting = [this] { return m_bEnvelopeImporting != FALSE; };
    link.updateContextCategory = [this] { UpdateContextCategoryFromView(); };
    link.showPositionEdits = [this](bool xDiffers, bool yDiffers, double x, double y) {
        SetPositionEditTexts(xDiffers, yDiffers, x, y);
    };
    link.showSizeEdits = [this](bool widthDiffers, bool heightDiffers, double width,
                                double height) {
        SetSizeEditTexts(widthDiffers, heightDiffers, width, height);
    };
    link.isPackageDialogUsed = [this] { return m_bPackageDialogUsed; };
    // The guidance dialog is shown with no parent.
    link.showGuidance = [] { ShowMailFormGuidance(nullptr); };
    m_pMainView = new views::CFennocView(this, *document, std::move(link));
    // The navigation pane sees the host only through its IThumbnailUi base.
    m_pNavigationView =
        new views::CNavigationPane(this, *document, static_cast<IThumbnailUi&>(*m_viewHost));
    // Address-pane actions set the current drawing tool back to the select tool.
    m_pAddressView = new views::AddressNaviPane(
        this, *document, [] { views::ProcessDrawTools().State().currentTool = kSelectToolId; });
    m_addressArea = std::make_unique<views::CAddressAreaWindow>(
        views::AreaServices{document, m_viewHost.get()});
    // The host becomes the zoom target, both layout views and the rule provider. DestroyViews
    // clears all three first.
    SetZoomTarget(m_viewHost.get());
    SetLayoutViews(m_viewHost.get(), m_viewHost.get());
    SetViewRuleProvider([this] { return ViewRules(); });
}

// The frame's references into the views are cleared before the views go, so a zoom, layout or rule
// query made meanwhile finds none. Each window is detached from AUI before Destroy, so the manager
// keeps no pointer to it. Each pointer is then nulled, so a second call, from the destructor after
// Destroy, does nothing.
void CMainFrame::DestroyViews() {
    SetZoomTarget(nullptr);
    SetLayoutViews(nullptr, nullptr);
    SetViewRuleProvider({});
    // The generic lambda takes each pointer type by reference, so it can null the member itself.
    const auto destroy = [this](auto*& window) {
        if (window == nullptr) return;
        m_aui.DetachPane(window);
        window->Destroy();
        window = nullptr;
    };
    destroy(m_pMainView);
    destroy(m_pNavigationView);
    destroy(m_pAddressView);
    // CreatePanes may have stored the destroyed views in these pointers, so they are cleared as
    // well.
    m_wndNavigationPane = nullptr;
    m_wndAddressPane = nullptr;
    m_addressArea.reset();
}

// The views are destroyed before wxFrame::Destroy, which only schedules the frame's deletion.
bool CMainFrame::Destroy() {
    DestroyViews();
    return wxFrame::Destroy();
}

// Returns null without a main view or host. Otherwise m_marks is rebuilt on every call from the
// host and the current checked preset id, so an earlier returned pointer now refers to the new
// object.
commands::MarkCommands* CMainFrame::Operations::Marks() {
    if (m_frame.m_pMainView == nullptr || m_frame.m_viewHost == nullptr) return nullptr;
    m_marks.emplace(*m_frame.m_viewHost, m_frame.m_content.checkedPresetId);
    return &*m_marks;
}

views::CThumbnailView* CMainFrame::GetThumbnailView() const {
    return m_pNavigationView != nullptr ? &m_pNavigationView->GetView() : nullptr;
}

views::AddressView* CMainFrame::GetAddressView() const {
    return m_pAddressView != nullptr ? &m_pAddressView->GetView() : nullptr;
}

// Does nothing without a document or host. The runner is stored before the window opens, so the
// window's flow requests reach it.
void CMainFrame::OpenKeywordWindow(int callerKind, std::function<void(int, int)> runFlow) {
    CFennocDoc* document = CFennocDoc::GetDocument();
    if (document == nullptr || m_viewHost == nullptr) return;
    m_viewHost->SetFlowRunner(std::move(runFlow));
    views::OpenKeywordWindow(this, views::AreaServices{document, m_viewHost.get()}, callerKind,
                             *m_viewHost);
}

// Returns true for the hints the frame handles alone, so OnDocumentChanged stops there. The title
// and paper hints are still used up when there is no document.
bool CMainFrame::UpdateFrame(UPDATEHINT hint, const CUpdateInfo* info) {
    const CFennocDoc* document = CFennocDoc::GetDocument();
    switch (hint) {
        case HINT_TITLE_CHANGED:
            if (document != nullptr)
                SetTitle(wxString::FromUTF8(win32::Utf16ToUtf8(document->GetWindowText())));
            return true;
        case HINT_PAPER_CHANGED:
            if (document != nullptr) {
                UpdateStatusBarInfo(document->State().m_envelopePaper,
                                    document->State().m_enclosurePaper, document->GetDuplexType());
            }
            return true;
        case HINT_PROFILE_CHANGED:
            ShowAppProfile();
            return true;
        case HINT_EDIT_MODE_CHANGED:
            ShowEditModeButtons();
            return true;
        case HINT_CONTENT_LOADED: {
            // info is dereferenced without a check, so it must not be null for this hint. A
            // payload that holds no ContentLoaded pointer, or a null one, is ignored.
            const auto* content = std::get_if<const ContentLoaded*>(&info->GetPayload());
            if (content == nullptr || *content == nullptr) return true;
            const ContentLoaded& loaded = **content;
            ShowRibbonForPattern(static_cast<DOCPATTERNTYPE>(loaded.pattern));
            // Shows the mail navigation with no merge question and keeps the address pane.
            if (loaded.mailsSplit) ShowMailNavigation(false, true, false);
            return true;
        }
        default:
            return false;
    }
}

// Recent files are updated before the frame filter, so opened and saved hints always add the path.
// Then the frame's own hints, then both panes, then the document's life steps.
void CMainFrame::OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* info) {
    // Every package opened or saved joins the recent files.
    if (hint == HINT_DOCUMENT_OPENED || hint == HINT_DOCUMENT_SAVED) {
        if (const CFennocDoc* document = CFennocDoc::GetDocument()) {
            m_recentFiles.Add(document->GetPathName());
        }
    }
    if (UpdateFrame(hint, info)) return;
    if (m_pNavigationView != nullptr) m_pNavigationView->OnUpdate(hint, info);
    if (m_pAddressView != nullptr) m_pAddressView->OnUpdate(hint, info);
    // Runs after the panes, so they have already seen the hint.
    FollowDocumentLife(hint);
}

void CMainFrame::FollowDocumentLife(UPDATEHINT hint) {
    if (hint == HINT_DOCUMENT_CLOSED) {
        // Empty paper sizes and no duplex put the status bar back to its labels alone.
        UpdateStatusBarInfo(PAPERSIZE{}, PAPERSIZE{}, DUPLEXTYPE_NONE);
    } else if (hint == HINT_DOCUMENT_CREATED) {
        // An address-list document's ribbon waits for its guidance (the
        // new-document flow shows it).
        const CFennocDoc* document = CFennocDoc::GetDocument();
        // Without a document the pattern counts as an address list, which shows no ribbon here.
        // Only the variable-mail and envelope-pages patterns show theirs.
        const DOCPATTERNTYPE pattern =
            document != nullptr ? document->State().m_nDocPattern : DOCPATTERNTYPE_ADDRESS_LIST;
        if (pattern == DOCPATTERNTYPE_VARIABLE_MAIL || pattern == DOCPATTERNTYPE_ENVELOPE_PAGES) {
            ShowRibbonForPattern(pattern);
        }
    }
}

void CMainFrame::AttachSideViews() {
    // The flag is set before the work, so later calls do nothing even when a view is missing.
    if (m_bSideViewsAttached) return;
    m_bSideViewsAttached = true;
    if (m_pNavigationView != nullptr) m_pNavigationView->OnUpdate(HINT_RESET_PAGES, nullptr);
    const CFennocDoc* document = CFennocDoc::GetDocument();
    if (m_pAddressView != nullptr && document != nullptr) {
        m_pAddressView->GetView().GetList().FillFromAddressList(&document->Addresses().GetList());
    }
}

// Does nothing without a main view. The mark and region selections are passed to
// UpdateContextCategory.
void CMainFrame::UpdateContextCategoryFromView() {
    if (m_pMainView == nullptr) return;
    const CMainViewCore& core = m_pMainView->Core();
    UpdateContextCategory(core.GetMarkSelection(), core.GetRegionSelection());
}

void CMainFrame::RefreshGeometryEdits() {
    if (m_pMainView != nullptr) m_pMainView->Core().UpdateGeometryEdits();
}

void CMainFrame::ShowMailFormGuidance(wxWindow* parent) {
    dialogs::CMailFormGuidanceDlg dialog;
    // The dialog is shown modally only when its Create succeeds.
    if (dialog.Create(parent)) dialog.ShowModal();
}

// Without a main view only cacheClearing can be set. For example, a selection of one page-number
// mark and one address mark gives selected 2, anyPageNumberMark true, allPageNumberMarks false and
// oneAddressMark false. The empty check is needed because std::all_of returns true on an empty
// range.
shell::ViewRuleState CMainFrame::ViewRules() const {
    shell::ViewRuleState state;
    if (views::CThumbnailView* view = GetThumbnailView()) {
        const CPageDrawingManager* cache = view->GetList().GetDrawingManager();
        state.cacheClearing = cache != nullptr && cache->IsClearing();
    }
    if (m_pMainView == nullptr) return state;
    CMainViewCore& core = m_pMainView->Core();
    state.exists = true;
    state.initialised = true;
    state.currentPage = core.GetPageNumber();
    const std::vector<CDrawObj*> marks = core.GetMarkSelection();
    state.selected = marks.size();
    const auto pageNumber = [](const CDrawObj* mark) {
        return HasKind(mark, GRAPHICSOBJECTTYPE_PAGENUMBER);
    };
    state.anyPageNumberMark = std::any_of(marks.begin(), marks.end(), pageNumber);
    state.allPageNumberMarks =
        !marks.empty() && std::all_of(marks.begin(), marks.end(), pageNumber);
    state.oneAddressMark = marks.size() == 1 && HasKind(marks.front(), GRAPHICSOBJECTTYPE_ADDRESS);
    state.anySerialNumberMark = std::any_of(marks.begin(), marks.end(), [](const CDrawObj* mark) {
        return HasKind(mark, GRAPHICSOBJECTTYPE_SERIALNUMBER);
    });
    const CFennocDoc* document = CFennocDoc::GetDocument();
    // Without a document the mode counts as EDITMODE_PAGE. The cache checked depends on the mode
    // and is combined with OR, so clearing in the thumbnail cache is never overwritten.
    const EDITMODE mode = document != nullptr ? document->GetEditMode() : EDITMODE_PAGE;
    if (mode == EDITMODE_MAIL_NAVIGATION) {
        state.cacheClearing = state.cacheClearing || core.MailCache().IsClearing();
    } else if (EditedRegion(mode)) {
        state.cacheClearing = state.cacheClearing || core.AreaCache().IsClearing();
    }
    return state;
}
