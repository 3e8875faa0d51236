/*
 * Builds the main frame: a wxFrame with its ribbon and status panes, a centre view and two
 * left-docked panes under the AUI manager, and a hidden message window that receives the worker's
 * error messages. Create sets the frame up in order and registers it globally as the owner of
 * message boxes. The destructor undoes that registration only while it still points to this frame.
 * Windows are found by their resource-derived id or by their name. The ribbon's unit and length
 * edits read the document profile's length unit on each call.
 */
#include "frame/mainframe.h"

#include <wx/panel.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/appstrings.h"
#include "asyncbridge/messages.h"
#include "document/appresources.h"
#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "document/resourceids.h"
#include "fennocshell/ribbon/numedits.h"
#include "langres/langres.h"
#include "win32/folders.h"
#include "win32/text.h"

// Set at the end of Create. The destructor clears it only while it still points to that frame.
CMainFrame* g_pMainFrame = nullptr;

namespace {

// The minimum applies to both width and height, in pixels.
constexpr int kMinimumSize = 400;
// These are resource ids read through shell::AppString: the two pane captions and the message
// window's class name.
constexpr UINT IDS_NAVIGATION_PANE = 258;
constexpr UINT IDS_ADDRESS_PANE = 111;
constexpr UINT IDS_WINDOW_CLASS = 102;

// Converts through UTF-8 into the UTF-16 strings the win32 helpers take.
std::u16string ToU16(const wxString& text) {
    return win32::Utf8ToUtf16(text.utf8_string());
}

}  // namespace

namespace shell {

// The decimal text of the id. For example, 40015 becomes "40015".
wxString WindowName(int id) {
    return wxString::Format("%d", id);
}

// Both the id and the name are set on the panes in CreatePanes, so either lookup finds them. The
// result is null when neither matches.
wxWindow* FindElement(wxWindow* parent, int id) {
    wxWindow* found = parent->FindWindow(langres::WindowId(static_cast<UINT>(id)));
    return found != nullptr ? found : parent->FindWindow(WindowName(id));
}

}  // namespace shell

// The frame's window for the invoker: the worker's error messages arrive
// here, through the message queue the application pumps.
class CMainFrame::InvokerWindow final : public win32::WindowHandler {
public:
    // The new handle becomes the document's error window, so the worker's messages are posted to
    // this object's OnMessage.
    explicit InvokerWindow(CMainFrame& frame) : m_frame(frame) {
        const std::u16string className = ToU16(shell::AppString(IDS_WINDOW_CLASS));
        const std::u16string title = ToU16(shell::AppString(IDS_APP_TITLE));
        m_hwnd = win32::CreateMessageWindow(className.c_str(), title.c_str(), nullptr, this);
        CFennocDoc::SetErrorWindow(m_hwnd);
    }
    // The error window is cleared only while it is still this handle, so a window registered later
    // is left in place.
    ~InvokerWindow() override {
        if (CFennocDoc::GetErrorWindow() == m_hwnd) CFennocDoc::SetErrorWindow(nullptr);
        if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
    }
    InvokerWindow(const InvokerWindow&) = delete;
    InvokerWindow& operator=(const InvokerWindow&) = delete;

    // WM_ZT7_ERROR carries its two codes in wParam and lParam, which are passed on as ints. Every
    // other message goes to the default procedure.
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ZT7_ERROR) {
            m_frame.m_messages.ShowErrorMessage(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

private:
    CMainFrame& m_frame;
    HWND m_hwnd = nullptr;
};

CMainFrame::CMainFrame(const shell::TextHistories* histories) : m_histories(histories) {}

// DestroyViews nulls each pointer it destroys, so running it again after Destroy does nothing. AUI
// is uninitialised after the panes are detached.
CMainFrame::~CMainFrame() {
    DestroyViews();
    m_aui.UnInit();
    if (g_pMainFrame == this) {
        g_pMainFrame = nullptr;
        SetMessageOwnerFrame(nullptr);
    }
}

// The order is fixed. The ribbon comes before the status panes, the layout commands are bound
// before the panes and views are made, and the global pointer and message owner are set before the
// invoker window registers itself.
bool CMainFrame::Create() {
    if (!wxFrame::Create(nullptr, wxID_ANY, shell::AppString(IDS_APP_TITLE), wxDefaultPosition,
                         wxSize(1280, 800))) {
        return false;
    }
    SetMinSize(wxSize(kMinimumSize, kMinimumSize));
    m_aui.SetManagedWindow(this);
    CreateRibbon();
    if (!CreateStatusPanes()) return false;
    BindLayoutCommands();
    CreatePanes();
    g_pMainFrame = this;
    SetMessageOwnerFrame(this);
    m_invokerWindow = std::make_unique<InvokerWindow>(*this);
    // The range is inclusive, so every category from CATEGORY_VARIABLE_MAIL through
    // CATEGORY_CONTEXT starts hidden until a document pattern shows its own.
    for (std::size_t category = shell::CATEGORY_VARIABLE_MAIL; category <= shell::CATEGORY_CONTEXT;
         ++category) {
        m_wndRibbonBar->ShowCategory(category, false);
    }
    m_wndRibbonBar->RecalcLayout();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    BindCommands();
    return true;
}

// The frame fills three of the five service roles itself; the other two are its progress runner
// and its message boxes.
DocServices CMainFrame::Services() {
    return DocServices{this, this, &m_progress, &m_messages, this};
}

// When CreateViews made no main view, for example because there is no document, a panel in the
// workspace colour takes the centre instead.
void CMainFrame::CreatePanes() {
    CreateViews();
    wxWindow* view = m_pMainView;
    if (view == nullptr) {
        view = new wxPanel(this, wxID_ANY);
        view->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    }
    m_aui.AddPane(view, wxAuiPaneInfo().Name("view").CenterPane());
    // A missing view is replaced by a plain panel. Each pane gets both the window id and the name
    // of its resource id, so FindElement finds it either way.
    const auto dockable = [this](wxWindow* pane, int id, UINT title, int position) {
        if (pane == nullptr) pane = new wxPanel(this);
        pane->SetId(langres::WindowId(id));
        pane->SetName(shell::WindowName(id));
        pane->SetInitialSize(wxSize(260, 200));
        // The user may resize the panes but not float, hide or close them.
        m_aui.AddPane(pane, wxAuiPaneInfo()
                                .Name(shell::WindowName(id))
                                .Caption(shell::AppString(title))
                                .Left()
                                .Position(position)
                                .BestSize(260, 200)
                                .Gripper(true)
                                .CloseButton(false)
                                .Floatable(false)
                                .MaximizeButton(false)
                                .PinButton(false));
        return pane;
    };
    m_wndNavigationPane =
        dockable(m_pNavigationView, commands::ID_VIEW_NAVIGATION_PANE, IDS_NAVIGATION_PANE, 0);
    m_wndAddressPane = dockable(m_pAddressView, shell::ID_ADDRESS_PANE, IDS_ADDRESS_PANE, 1);
    m_aui.Update();
}

// A window the manager does not know is ignored.
void CMainFrame::ShowPane(wxWindow* pane, bool show) {
    wxAuiPaneInfo& info = m_aui.GetPane(pane);
    if (!info.IsOk()) return;
    info.Show(show);
    m_aui.Update();
}

bool CMainFrame::IsPaneShown(wxWindow* pane) {
    const wxAuiPaneInfo& info = m_aui.GetPane(pane);
    return info.IsOk() && info.IsShown();
}

// Without a close handler the frame is always destroyed. A handler that returns false vetoes the
// close.
void CMainFrame::OnClose(wxCloseEvent& event) {
    if (m_closeHandler && !m_closeHandler(event.CanVeto())) {
        event.Veto();
        return;
    }
    Destroy();
}

// Does nothing without a document. The unit is applied to the ribbon before the geometry edits are
// refreshed, so the edits format their values in the new unit.
void CMainFrame::ShowAppProfile() {
    CFennocDoc* document = CFennocDoc::GetDocument();
    if (document == nullptr) return;
    ApplyUnitToRibbon();
    RefreshGeometryEdits();
    ShowPrinterButtonText(document->Printing().GetPrinterState().fourthFeeder);
}

// Finds the button bar that holds ID_PAGE_TRAY_LAST and renames that button from the profile's
// fourth-feeder flag.
void CMainFrame::ShowPrinterButtonText(bool fourthFeeder) {
    if (m_wndRibbonBar == nullptr) return;
    if (wxRibbonButtonBar* buttons =
            m_wndRibbonBar->FindButtonBar(static_cast<int>(ID_PAGE_TRAY_LAST))) {
        buttons->SetButtonText(static_cast<int>(ID_PAGE_TRAY_LAST),
                               shell::AppString(shell::PrinterButtonTextId(fourthFeeder)));
    }
    m_wndRibbonBar->RecalcLayout();
}

// Without a document, unit 0 is passed to shell::UnitName.
std::u16string CMainFrame::Unit() const {
    CFennocDoc* document = CFennocDoc::GetDocument();
    return shell::UnitName(document != nullptr ? document->Printing().GetAppProfile().lengthUnit
                                               : 0);
}

wxString CMainFrame::GetUnit() const {
    return langres::ToWx(Unit());
}

// UpdateRange runs twice for each edit: once after the unit changes and again after the number of
// decimal digits changes, which is 1 for "mm" and 2 otherwise.
void CMainFrame::ApplyUnitToRibbon() {
    if (m_wndRibbonBar == nullptr) return;
    const std::u16string unit = Unit();
    for (auto* edit :
         shell::ribbon::ElementsOf<shell::ribbon::CMFCRibbonUnitNumEdit>(m_wndRibbonBar)) {
        edit->SetUnit(unit);
        edit->UpdateRange();
        edit->SetScaleDigits(unit == u"mm" ? 1 : 2);
        edit->UpdateRange();
    }
    m_wndRibbonBar->RecalcLayout();
}

// With activeCopy set, the ribbon's active copy of the edit is used; otherwise the first element
// found with the id. When the value differs among the marks, the text stays empty. FormatLength is
// told whether the unit is mm.
void CMainFrame::SetLengthEditText(int id, bool differs, double value, bool activeCopy) {
    if (m_wndRibbonBar == nullptr) return;
    shell::ribbon::CRibbonNumEditBase* edit = nullptr;
    if (activeCopy) {
        edit = m_wndRibbonBar->ActiveNumEdit(id);
    } else if (const auto found = shell::ribbon::FindElements(m_wndRibbonBar, id); !found.empty()) {
        edit = dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(found.front());
    }
    if (edit == nullptr) return;
    std::u16string text;
    if (!differs) FormatLength(Unit() == u"mm" ? TRUE : FALSE, text, value);
    edit->SetTextAll(text);
}

void CMainFrame::SetPositionEditTexts(bool xDiffers, bool yDiffers, double x, double y) {
    SetLengthEditText(commands::ID_CONTEXT_X, xDiffers, x, true);
    SetLengthEditText(commands::ID_CONTEXT_Y, yDiffers, y, true);
}

void CMainFrame::SetSizeEditTexts(bool firstDiffers, bool secondDiffers, double first,
                                  double second) {
    // Sizes are shown without sign. For example, a width of -30 is shown as 30.
    SetLengthEditText(commands::ID_CONTEXT_WIDTH, firstDiffers, std::abs(first), false);
    SetLengthEditText(commands::ID_CONTEXT_HEIGHT, secondDiffers, std::abs(second), false);
}

// The replace flag is ignored; the file dialog is always opened in save mode (open is false).
bool CMainFrame::PromptPackageFileName(std::u16string& name, bool /*replace*/) {
    return DoPromptFileName(name, false);
}
