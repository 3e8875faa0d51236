/*
 * Hosts the main view in a wxWidgets window. It owns a CMainViewCore and turns paint, size,
 * scroll, mouse, wheel, key, focus and timer events into calls on it. It also implements
 * IMainViewWindow, through which the core invalidates areas, sets scroll bars, runs timers and
 * capture, and reaches the frame through MainViewFrameLink callbacks, each checked for emptiness
 * before use. The core is built before the child controls and event bindings, and is reset in the
 * destructor only after the timers stop and the document subscription ends. Painting asks the core
 * for a PaintPlan and draws it with DrawPaintPlan on the paint DC's HDC.
 */
#include "views/mainview.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <cmath>

#include "document/csvload.h"
#include "document/fennocdoc.h"
#include "langres/langres.h"
#include "piececore/units.h"
#include "views/painttarget.h"

namespace views {

namespace {

// Scroll bars are always shown, keys reach the window, the whole area repaints on resize, and
// child controls are clipped out of the view's painting.
constexpr long kViewStyle = wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB | wxWANTS_CHARS |
                            wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN;

// Only Shift and Control pass to the tools; other modifiers are dropped.
UINT MouseFlags(const wxMouseEvent& event) {
    UINT flags = 0;
    if (event.ShiftDown()) flags |= kMouseShift;
    if (event.ControlDown()) flags |= kMouseControl;
    return flags;
}

wxStockCursor CursorOf(const ToolCursor& cursor) {
    // The cross wins over any standard cursor, and no standard cursor falls back to the arrow.
    if (cursor.cross) return wxCURSOR_CROSS;
    switch (cursor.standard.value_or(StandardCursor::Arrow)) {
        case StandardCursor::SizeAll:
            return wxCURSOR_SIZING;
        case StandardCursor::SizeWE:
            return wxCURSOR_SIZEWE;
        case StandardCursor::SizeNWSE:
            return wxCURSOR_SIZENWSE;
        case StandardCursor::SizeNS:
            return wxCURSOR_SIZENS;
        case StandardCursor::SizeNESW:
            return wxCURSOR_SIZENESW;
        case StandardCursor::Arrow:
            break;
    }
    return wxCURSOR_ARROW;
}

ScrollStep StepOf(wxEventType type) {
    if (type == wxEVT_SCROLLWIN_LINEUP) return ScrollStep::LineBack;
    if (type == wxEVT_SCROLLWIN_LINEDOWN) return ScrollStep::LineForward;
    if (type == wxEVT_SCROLLWIN_PAGEUP) return ScrollStep::PageBack;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN) return ScrollStep::PageForward;
    // Top, bottom and thumb events are handled in OnScroll before they reach this, so they would
    // map to Other.
    return ScrollStep::Other;
}

// A length of the child controls' layout at the display's scale, rounded.
int Scaled(double length) {
    // Layout lengths are given at 96 dpi. Example: at 144 dpi, 590 becomes 885.
    return static_cast<int>(std::lround(length * GetDisplayDpi() / 96.0));
}

}  // namespace

CDrawTools& ProcessDrawTools() {
    // One set of tools for the process, built on the first call; the language makes this local
    // static's initialisation thread-safe.
    static CDrawTools tools;
    return tools;
}

CFennocView::CFennocView(wxWindow* parent, CFennocDoc& document, MainViewFrameLink link,
                         CDrawTools& tools)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, kViewStyle),
      m_link(std::move(link)),
      m_messages(*this, [this](UINT message, WPARAM, LPARAM) { OnCacheMessage(message); }) {
    // The paint handler covers the whole area itself, so wx does not erase the background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    IMainViewWindow& window = *this;
    // The core gets this window through IMainViewWindow and the handle of the message window.
    // Cache messages posted there arrive in OnCacheMessage.
    m_core = std::make_unique<CMainViewCore>(document, window, m_messages.GetHwnd(), tools);
    CreateChildControls();
    BindEvents();
    m_core->OnInitialUpdate();
    m_subscription.emplace(document.Subscribe(*this));
    // The text box, made at the first update and hidden at once; the region
    // strip gets no window. Neither is seen.
    m_popup = new CPopupCtrl;
    // The window is hidden only when creation succeeds.
    if (m_popup->Create(this)) m_popup->Hide();
    m_regionTab.m_pTarget = this;
    // The handler neither acts nor skips, so region-tab selections end here.
    Bind(EVT_REGIONTAB_SELECT, [](wxCommandEvent&) {});
}

CFennocView::~CFennocView() {
    // Timers stop before the core goes, so no tick reaches a destroyed core.
    for (auto& [id, timer] : m_timers) timer.Stop();
    m_subscription.reset();
    // The caches go before the message window they post to.
    m_core.reset();
}

void CFennocView::CreateChildControls() {
    m_addressField = new wxChoice(this, langres::WindowId(IDC_ADDRESS_FIELD_COMBO));
    m_addressLabel = new wxTextCtrl(this, langres::WindowId(IDC_ADDRESS_FIELD_LABEL),
                                    langres::WxString(IDS_ADDRESS_FIELD_LABEL), wxDefaultPosition,
                                    wxDefaultSize, wxTE_READONLY | wxBORDER_NONE);
    // Matches the label to the colour FillBackground paints, since the label has no border.
    m_addressLabel->SetBackgroundColour(wxColour(
        GetRValue(kViewBackground), GetGValue(kViewBackground), GetBValue(kViewBackground)));
    m_guidance = new wxButton(this, langres::WindowId(IDC_GUIDANCE_BUTTON), wxEmptyString,
                              wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // Without resources or a loadable bitmap, the button stays without an image.
    if (const langres::LangResources* resources = langres::Current()) {
        const wxBitmap image = resources->LoadBitmap(IDB_GUIDANCE);
        if (image.IsOk()) m_guidance->SetBitmap(image);
    }
    m_guidance->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_link.showGuidance) m_link.showGuidance();
    });
    m_addressField->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        // The selection index becomes the core's column. Focus then returns to the view, so keys
        // such as Delete reach OnKeyDown.
        m_core->OnAddressFieldChosen(event.GetSelection());
        SetFocus();
    });
    ShowChildControls(false);
}

void CFennocView::OnUpdate(UPDATEHINT hint, const CUpdateInfo* info) {
    // The combo is refilled before the core handles the same hint.
    if (hint == HINT_ADDRESSES_LOADED) FillAddressFieldCombo();
    m_core->OnUpdate(hint, info);
}

void CFennocView::FillAddressFieldCombo() {
    m_addressField->Clear();
    if (const CsvLoad* addresses = GetAddressList()) {
        // Entries follow header order, and the header's column keys are not used.
        for (const auto& [column, name] : addresses->GetHeader()) {
            m_addressField->Append(langres::ToWx(name));
        }
    }
    if (!m_addressField->IsEmpty()) m_addressField->SetSelection(0);
}

void CFennocView::BindEvents() {
    Bind(wxEVT_PAINT, &CFennocView::OnPaint, this);
    Bind(wxEVT_SIZE, &CFennocView::OnSize, this);
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, &CFennocView::OnScroll, this);
    }
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION}) {
        Bind(type, &CFennocView::OnMouse, this);
    }
    Bind(wxEVT_MOUSEWHEEL, &CFennocView::OnWheel, this);
    Bind(wxEVT_SET_CURSOR, &CFennocView::OnSetCursor, this);
    Bind(wxEVT_KEY_DOWN, &CFennocView::OnKeyDown, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_core->OnKillFocus();
        event.Skip();
    });
    // An empty handler is given, since wx requires windows that capture the mouse to handle
    // capture loss.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
}

void CFennocView::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    // The plan is built even when the paint target turns out unusable, and nothing is drawn then.
    const PaintPlan plan = m_core->PreparePaint();
    const CPaintTarget target(dc);
    if (target) DrawPaintPlan(target.GetHdc(), target.GetClientRect(), plan);
}

void CFennocView::OnSize(wxSizeEvent& event) {
    const wxSize client = GetClientSize();
    // The system scroll bar thickness is passed along so the core can lay out around the bars.
    const SIZE bars{wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                    wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this)};
    m_core->OnSize({client.x, client.y}, bars);
    event.Skip();
}

void CFennocView::OnScroll(wxScrollWinEvent& event) {
    const bool horizontal = event.GetOrientation() == wxHORIZONTAL;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) {
        m_core->OnScrollTo(horizontal, event.GetPosition());
    } else if (type == wxEVT_SCROLLWIN_TOP) {
        m_core->OnScrollTo(horizontal, 0);
    } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
        // The scroll range is the rangeMax + 1 that ApplyScrollLayout set.
        m_core->OnScrollTo(horizontal, GetScrollRange(event.GetOrientation()));
    } else {
        m_core->OnScrollStep(horizontal, StepOf(type));
    }
    // Every scroll kind ends in a repaint without erasing.
    Refresh(false);
}

void CFennocView::OnMouse(wxMouseEvent& event) {
    const POINT point{event.GetX(), event.GetY()};
    const UINT flags = MouseFlags(event);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        // Focus is taken before the press so later keys come to the view.
        SetFocus();
        m_core->OnLButtonDown(flags, point);
    } else if (type == wxEVT_LEFT_UP) {
        m_core->OnLButtonUp(flags, point);
    } else if (type == wxEVT_LEFT_DCLICK) {
        m_core->OnLButtonDblClk(flags, point);
    } else {
        m_core->OnMouseMove(flags, point);
        // The cursor is set right after the core has rechosen the tool for this point.
        SetCursor(wxCursor(CursorOf(m_core->GetToolCursor())));
    }
}

void CFennocView::OnWheel(wxMouseEvent& event) {
    const int delta = event.GetWheelRotation();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        // The default handling, only while the view is active.
        if (m_core->IsActive()) event.Skip();
        return;
    }
    // A vertical wheel goes to the core along with the Control state.
    m_core->OnMouseWheel(delta, event.ControlDown());
}

void CFennocView::OnSetCursor(wxSetCursorEvent& event) {
    event.SetCursor(wxCursor(CursorOf(m_core->GetToolCursor())));
}

void CFennocView::OnKeyDown(wxKeyEvent& event) {
    // Delete removes the selection and consumes the key; every other key goes on.
    if (event.GetKeyCode() == WXK_DELETE) {
        m_core->DeleteSelection();
        return;
    }
    event.Skip();
}

void CFennocView::OnCacheMessage(UINT message) {
    // Any other message is ignored. These three erase, refresh and update at once, without waiting
    // for the next idle paint.
    if (message == WM_PAGEBUFFER_READY || message == WM_PAGEBUFFER_REDRAW ||
        message == WM_PAGEBUFFER_CLEARED) {
        Refresh(true);
        wxWindow::Update();
    }
}

// IMainViewWindow.

void CFennocView::Invalidate(const RECT* client, bool erase) {
    // A null rectangle means the whole window. Otherwise the RECT's edges become wx's position and
    // size.
    if (client == nullptr) {
        Refresh(erase);
        return;
    }
    RefreshRect(wxRect(client->left, client->top, client->right - client->left,
                       client->bottom - client->top),
                erase);
}

// Example: rangeMax 99 and page 20 give a range of 100, so the position runs from 0 to 80.
void CFennocView::ApplyScrollLayout(const ScrollLayout& layout) {
    // The bar's range holds rangeMax + 1 positions of which page show.
    SetScrollbar(wxHORIZONTAL, layout.horizontal.position, layout.horizontal.page,
                 layout.horizontal.rangeMax + 1);
    SetScrollbar(wxVERTICAL, layout.vertical.position, layout.vertical.page,
                 layout.vertical.rangeMax + 1);
}

void CFennocView::ShowChildControls(bool show) {
    m_addressField->Show(show);
    m_addressLabel->Show(show);
    m_guidance->Show(show);
}

void CFennocView::LayoutChildControls(POINT scroll) {
    // Design coordinates are scaled and then shifted by the scroll offset, so the controls move
    // with the page. The button keeps an unscaled 32 by 32 size.
    m_guidance->SetSize(Scaled(590) - scroll.x, Scaled(6) - scroll.y, 32, 32);
    m_addressField->SetSize(Scaled(230) - scroll.x, Scaled(10) - scroll.y, Scaled(350),
                            wxDefaultCoord);
    m_addressLabel->SetSize(Scaled(40) - scroll.x, Scaled(14) - scroll.y, Scaled(190), Scaled(20));
}

void CFennocView::StartTimer(int id, int milliseconds) {
    // The first start of an id creates its timer and binds the handler once; later starts only
    // restart it. Each run fires once, so repeats need another StartTimer.
    auto [at, added] = m_timers.try_emplace(id);
    wxTimer& timer = at->second;
    if (added) {
        timer.SetOwner(this, id);
        Bind(
            wxEVT_TIMER, [this, id](wxTimerEvent&) { m_core->OnTimer(id); }, id);
    }
    timer.StartOnce(milliseconds);
}

void CFennocView::StopTimer(int id) {
    const auto at = m_timers.find(id);
    // Unknown ids are ignored.
    if (at != m_timers.end()) at->second.Stop();
}

void CFennocView::SetCapture() {
    // Checked first because wx stacks nested captures, and each one would need its own release.
    if (!wxWindow::HasCapture()) CaptureMouse();
}

void CFennocView::ReleaseCapture() {
    if (wxWindow::HasCapture()) ReleaseMouse();
}

void CFennocView::ShowZoomIndicator(int percent) {
    if (m_link.showZoomIndicator) m_link.showZoomIndicator(percent);
}

void CFennocView::UpdateContextCategory() {
    if (m_link.updateContextCategory) m_link.updateContextCategory();
}

void CFennocView::ShowPositionEdits(bool xDiffers, bool yDiffers, double x, double y) {
    if (m_link.showPositionEdits) m_link.showPositionEdits(xDiffers, yDiffers, x, y);
}

void CFennocView::ShowSizeEdits(bool widthDiffers, bool heightDiffers, double width,
                                double height) {
    if (m_link.showSizeEdits) m_link.showSizeEdits(widthDiffers, heightDiffers, width, height);
}

std::u16string CFennocView::GetAffixBoxText(bool prefix) const {
    return m_link.affixBoxText ? m_link.affixBoxText(prefix) : std::u16string();
}

void CFennocView::SetAffixBoxText(bool prefix, const std::u16string& text) {
    if (m_link.setAffixBoxText) m_link.setAffixBoxText(prefix, text);
}

void CFennocView::RefreshAffixHistory(const std::u16string& text, bool prefix) {
    if (m_link.refreshAffixHistory) m_link.refreshAffixHistory(text, prefix);
}

bool CFennocView::IsEnvelopeImporting() const {
    // An empty callback counts as false.
    return m_link.isEnvelopeImporting && m_link.isEnvelopeImporting();
}

bool CFennocView::IsPackageDialogUsed() const {
    return m_link.isPackageDialogUsed && m_link.isPackageDialogUsed();
}

const CsvLoad* CFennocView::GetAddressList() const {
    // An empty callback yields null, which GetAddressCellText treats as having no addresses.
    return m_link.addressList ? m_link.addressList() : nullptr;
}

}  // namespace views
