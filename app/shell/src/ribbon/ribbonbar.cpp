/*
 * A ribbon bar with its own art provider and a context category, identified by kContextCategoryId,
 * that can be shown, hidden and given a coloured caption strip. Helpers address pages and panels
 * by index. The bar keeps the shared state of numeric edits per command id, clears hover
 * highlights left behind when the pointer moved unseen, and offers the bar's and text boxes'
 * context menus. The art provider recolours panel captions, breaks long labels of large buttons on
 * the context page, and draws the keyboard focus frame wherever the bar reports it through
 * HasKeyFocus.
 */
#include "fennocshell/ribbon/ribbonbar.h"

#include <wx/clipbrd.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

#include <algorithm>
#include <cstddef>

#include "fennocshell/ribbon/numedits.h"
#include "langres/langres.h"

namespace shell::ribbon {

namespace {

// The caption strip drawn along the top of the context category's tab.
constexpr int kCaptionStripHeight = 4;
// The caption strip's colour, stored by SetContextCaption.
const wxColour kContextYellow(255, 214, 74);

}  // namespace

CFennocRibbonBar::CFennocRibbonBar(wxWindow* parent, wxWindowID id) {
    Create(parent, id);
}

// Page icons are left out of the default style. Only a successful base creation goes on to install
// the art provider and handlers.
bool CFennocRibbonBar::Create(wxWindow* parent, wxWindowID id) {
    if (!wxRibbonBar::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                             wxRIBBON_BAR_DEFAULT_STYLE & ~wxRIBBON_BAR_SHOW_PAGE_ICONS)) {
        return false;
    }
    InstallVisualManager();
    return true;
}

void CFennocRibbonBar::InstallVisualManager() {
    SetArtProvider(new CMFCVisualManagerWin7Custom);
    Bind(wxEVT_CONTEXT_MENU, &CFennocRibbonBar::OnContextMenu, this);
    Bind(wxEVT_IDLE, &CFennocRibbonBar::OnIdle, this);
    InstallKeyboardNavigation();
}

namespace {

// The window told that the pointer has left it for where it is now.
void SendLeave(wxWindow& window, const wxPoint& pointer) {
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(&window);
    leave.SetPosition(window.ScreenToClient(pointer));
    window.ProcessWindowEvent(leave);
}

// Button bars and panels under window that still show the pointer over
// them although it is elsewhere let go of it.
void DropStaleHover(wxWindow& window, const wxPoint& pointer) {
    // Walks the whole tree depth-first; hidden children and everything under them are skipped. A
    // child gets a leave only when it shows a hover and the pointer lies outside its screen
    // rectangle.
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShown()) continue;
        const auto* buttons = dynamic_cast<wxRibbonButtonBar*>(child);
        const auto* panel = dynamic_cast<wxRibbonPanel*>(child);
        const bool hovered = (buttons != nullptr && buttons->GetHoveredItem() != nullptr) ||
                             (panel != nullptr && panel->IsHovered());
        if (hovered && !child->GetScreenRect().Contains(pointer)) SendLeave(*child, pointer);
        DropStaleHover(*child, pointer);
    }
}

}  // namespace

void CFennocRibbonBar::OnIdle(wxIdleEvent& event) {
    // Skipped first so other idle handlers still run.
    event.Skip();
    // While a dialog holds the input, the pointer leaves a button without
    // the button learning it: its highlight would stay once the dialog is
    // gone.
    const wxMouseState mouse = wxGetMouseState();
    // Nothing is done while a button is held or a window has the capture, since the hover may then
    // belong to a press still going on.
    if (mouse.ButtonIsDown(wxMOUSE_BTN_ANY) || wxWindow::GetCapture() != nullptr) return;
    const wxPoint pointer = mouse.GetPosition();
    // m_current_hovered_page is -1 when no tab is hovered; a hovered tab with the pointer outside
    // the bar gets the bar a leave event.
    if (m_current_hovered_page != -1 && !GetScreenRect().Contains(pointer)) {
        SendLeave(*this, pointer);
    }
    DropStaleHover(*this, pointer);
}

namespace {

// The panels of the bar whose windows are laid out by a sizer.
std::vector<wxRibbonPanel*> SizerPanels(wxRibbonBar& bar) {
    // Only panels directly under each page are collected.
    std::vector<wxRibbonPanel*> panels;
    for (size_t i = 0; i < bar.GetPageCount(); ++i) {
        for (wxWindow* child : bar.GetPage(static_cast<int>(i))->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (panel != nullptr && panel->GetSizer() != nullptr) panels.push_back(panel);
        }
    }
    return panels;
}

void ShowPanelWindows(wxRibbonPanel* panel, bool show) {
    for (wxWindow* child : panel->GetChildren()) child->Show(show);
}

// A panel measures itself through device contexts that take its font and
// colours; without its own, each asks the toolkit's theme again, which is
// slow. Each panel keeps the theme's once.
void KeepThemeAttributes(wxRibbonBar& bar) {
    for (size_t i = 0; i < bar.GetPageCount(); ++i) {
        for (wxWindow* child : bar.GetPage(static_cast<int>(i))->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            // Panels with a background colour of their own are left as they are.
            if (panel == nullptr || panel->UseBgCol()) continue;
            panel->SetOwnFont(panel->GetFont());
            panel->SetOwnForegroundColour(panel->GetForegroundColour());
            panel->SetOwnBackgroundColour(panel->GetBackgroundColour());
        }
    }
}

}  // namespace

// Sizers leave hidden windows out of their measurement, so the windows of minimised sizer panels
// are shown while the base class lays out and hidden again afterwards; otherwise such a panel
// would measure as empty. Theme attributes are fixed first so that measuring uses them.
bool CFennocRibbonBar::Realize() {
    KeepThemeAttributes(*this);
    const std::vector<wxRibbonPanel*> panels = SizerPanels(*this);
    for (wxRibbonPanel* panel : panels) {
        if (panel->IsMinimised()) ShowPanelWindows(panel, true);
    }
    const bool realized = wxRibbonBar::Realize();
    for (wxRibbonPanel* panel : panels) {
        if (panel->IsMinimised()) ShowPanelWindows(panel, false);
    }
    return realized;
}

// GetPage is not const, hence the cast. The first page with the context id is returned, nullptr
// when there is none.
wxRibbonPage* CFennocRibbonBar::ContextPage() const {
    for (size_t i = 0; i < GetPageCount(); ++i) {
        wxRibbonPage* page = const_cast<CFennocRibbonBar*>(this)->GetPage(static_cast<int>(i));
        if (page->GetId() == kContextCategoryId) return page;
    }
    return nullptr;
}

// Without a context page nothing is stored. The caption replaces any earlier one and the tab label
// takes the text too, so the bar is realized again to measure the tab with it.
void CFennocRibbonBar::SetContextCaption(const wxString& text) {
    wxRibbonPage* page = ContextPage();
    if (page == nullptr) return;
    m_caption = std::make_unique<CFennocRibbonContextCaption>(
        CFennocRibbonContextCaption{text, kContextYellow});
    page->SetLabel(text);
    Realize();
    Refresh();
}

const CFennocRibbonContextCaption* CFennocRibbonBar::ContextCaption() const {
    return m_caption.get();
}

// Showing also makes it the active page; hiding goes through ShowCategory so the active page moves
// off it.
void CFennocRibbonBar::ShowContextCategory(bool show) {
    wxRibbonPage* page = ContextPage();
    if (page == nullptr) return;
    ShowCategory(static_cast<std::size_t>(GetPageNumber(page)), show);
    if (show) SetActivePage(page);
    Realize();
    Refresh();
}

bool CFennocRibbonBar::IsContextCategoryShown() const {
    wxRibbonPage* page = ContextPage();
    return page != nullptr && IsPageShown(GetPageNumber(page));
}

// An out-of-range index gives nullptr instead of reaching GetPage.
wxRibbonPage* CFennocRibbonBar::GetCategory(std::size_t index) {
    return index < GetPageCount() ? GetPage(static_cast<int>(index)) : nullptr;
}

bool CFennocRibbonBar::IsCategoryVisible(std::size_t index) const {
    return index < GetPageCount() && IsPageShown(index);
}

// Hiding the active page hands activity to a shown neighbour; an out-of-range index is ignored.
void CFennocRibbonBar::ShowCategory(std::size_t index, bool show) {
    if (index >= GetPageCount()) return;
    ShowPage(index, show);
    if (!show && GetActivePage() == static_cast<int>(index)) ActivateShownNeighbour(index);
}

// Pages before index are tried first, nearest first, then those after; e.g. with pages 0 to 3,
// page 1 hidden and page 2 being hidden, page 0 becomes active. With no other shown page the
// active page stays. The before-- > 0 test stops at 0 without wrapping the unsigned index.
void CFennocRibbonBar::ActivateShownNeighbour(std::size_t index) {
    for (std::size_t before = index; before-- > 0;) {
        if (IsPageShown(before)) {
            SetActivePage(before);
            return;
        }
    }
    for (std::size_t after = index + 1; after < GetPageCount(); ++after) {
        if (IsPageShown(after)) {
            SetActivePage(after);
            return;
        }
    }
}

// Only children that are ribbon panels are counted, so panel 1 is the second panel whatever other
// windows stand between.
wxRibbonPanel* CFennocRibbonBar::GetPanel(std::size_t category, std::size_t panel) {
    wxRibbonPage* page = GetCategory(category);
    if (page == nullptr) return nullptr;
    std::size_t index = 0;
    for (wxWindow* child : page->GetChildren()) {
        auto* ribbonPanel = dynamic_cast<wxRibbonPanel*>(child);
        if (ribbonPanel != nullptr && index++ == panel) return ribbonPanel;
    }
    return nullptr;
}

namespace {

// Depth-first from window, itself included; the first button bar holding an item with buttonId is
// returned.
wxRibbonButtonBar* FindButtonBarUnder(wxWindow* window, int buttonId) {
    auto* buttons = dynamic_cast<wxRibbonButtonBar*>(window);
    if (buttons != nullptr && buttons->GetItemById(buttonId) != nullptr) return buttons;
    for (wxWindow* child : window->GetChildren()) {
        if (wxRibbonButtonBar* found = FindButtonBarUnder(child, buttonId)) return found;
    }
    return nullptr;
}

}  // namespace

wxRibbonButtonBar* CFennocRibbonBar::FindButtonBar(int buttonId) {
    return FindButtonBarUnder(this, buttonId);
}

// An empty rectangle stands for a hidden or unknown page; otherwise the tab's rectangle comes from
// the base class's page list.
wxRect CFennocRibbonBar::TabRect(std::size_t index) const {
    if (!IsCategoryVisible(index)) return {};
    return m_pages.Item(index).rect;
}

// Update repaints at once after the relayout instead of waiting for the next paint.
void CFennocRibbonBar::RecalcLayout() {
    RelayOut();
    Update();
}

void CFennocRibbonBar::RelayOut() {
    Realize();
    Refresh();
}

void CFennocRibbonBar::EnableElementTooltipUpdate(bool enable) {
    // Only the switched-off state has a meaning here: buttons keep no
    // tooltip text to bring back.
    if (enable) return;
    // Every window under the bar, the bar included, is visited with an explicit stack and loses
    // its tooltip.
    std::vector<wxWindow*> pending{this};
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        window->UnsetToolTip();
        if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(window)) {
            // A button bar sets its tooltip while the mouse moves; it is taken
            // away again once that has happened.
            buttons->Bind(wxEVT_MOTION, [buttons](wxMouseEvent& event) {
                event.Skip();
                buttons->CallAfter([buttons] { buttons->UnsetToolTip(); });
            });
        }
        for (wxWindow* child : window->GetChildren()) pending.push_back(child);
    }
}

// One state per command id, made on first request and kept by the bar, so every copy of a command
// created under this bar shares it.
std::shared_ptr<NumEditShared> CFennocRibbonBar::NumEditState(int commandId) {
    auto& state = m_numEdits[commandId];
    if (!state) state = std::make_shared<NumEditShared>();
    return state;
}

// Among the numeric edits for the command the active copy wins; otherwise the first one found, or
// nullptr when there is none.
CRibbonNumEditBase* CFennocRibbonBar::ActiveNumEdit(int commandId) {
    CRibbonNumEditBase* first = nullptr;
    for (CRibbonElement* element : FindElements(this, commandId)) {
        auto* edit = dynamic_cast<CRibbonNumEditBase*>(element);
        if (edit == nullptr) continue;
        if (edit->IsActiveCopy()) return edit;
        if (first == nullptr) first = edit;
    }
    return first;
}

void CFennocRibbonBar::OnContextMenu(wxContextMenuEvent& event) {
    wxPoint position = event.GetPosition();
    // A menu opened from the keyboard comes with wxDefaultPosition and opens at the bar's top-left
    // corner; otherwise the screen position becomes client coordinates.
    position = position == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(position);
    ShowRibbonContextMenu(position);
}

std::unique_ptr<wxMenu> CFennocRibbonBar::RibbonContextMenu() const {
    auto menu = std::make_unique<wxMenu>();
    menu->AppendCheckItem(kMinimizeRibbonCommand, langres::WxString(kMinimizeRibbonString));
    // The entry is checked while the panels are hidden, and choosing it toggles them.
    menu->Check(kMinimizeRibbonCommand, !ArePanelsShown());
    return menu;
}

void CFennocRibbonBar::ShowRibbonContextMenu(const wxPoint& position) {
    const wxMouseState mouse = wxGetMouseState();
    // With both mouse buttons held no menu opens.
    if (mouse.LeftIsDown() && mouse.RightIsDown()) return;
    const std::unique_ptr<wxMenu> menu = RibbonContextMenu();
    if (GetPopupMenuSelectionFromUser(*menu, position) == kMinimizeRibbonCommand) {
        ShowPanels(!ArePanelsShown());
    }
}

std::unique_ptr<wxMenu> CFennocRibbonBar::EditContextMenu(wxTextEntry& edit) {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCutCommand, langres::WxString(kCutString));
    menu->Append(kCopyCommand, langres::WxString(kCopyString));
    menu->Append(kPasteCommand, langres::WxString(kPasteString));
    long from = 0;
    long to = 0;
    edit.GetSelection(&from, &to);
    // Cut and copy need a selection. Paste needs Unicode text on the clipboard, checked with the
    // clipboard opened briefly and closed again; if it cannot be opened, paste stays disabled.
    menu->Enable(kCutCommand, from != to);
    menu->Enable(kCopyCommand, from != to);
    bool hasText = false;
    if (wxTheClipboard->Open()) {
        hasText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
        wxTheClipboard->Close();
    }
    menu->Enable(kPasteCommand, hasText);
    return menu;
}

void CFennocRibbonBar::ShowEditContextMenu(wxWindow* window, wxTextEntry& edit) {
    const std::unique_ptr<wxMenu> menu = EditContextMenu(edit);
    // A dismissed menu falls to default and does nothing.
    switch (window->GetPopupMenuSelectionFromUser(*menu)) {
        case kCutCommand:
            edit.Cut();
            break;
        case kCopyCommand:
            edit.Copy();
            break;
        case kPasteCommand:
            edit.Paste();
            break;
        default:
            break;
    }
}

// The window itself counts, then each parent up to the top; nullptr when none is a ribbon bar.
CFennocRibbonBar* FindRibbonBar(wxWindow* window) {
    for (; window != nullptr; window = window->GetParent()) {
        if (auto* bar = dynamic_cast<CFennocRibbonBar*>(window)) return bar;
    }
    return nullptr;
}

wxColour DisabledTextColour() {
    return {109, 109, 109};
}

// Only direct children that are static texts or text boxes are recoloured, black when enabled and
// grey when not.
void ShowTextsEnabled(wxWindow& element) {
    for (wxWindow* child : element.GetChildren()) {
        if (dynamic_cast<wxStaticText*>(child) != nullptr ||
            dynamic_cast<wxTextCtrl*>(child) != nullptr) {
            child->SetForegroundColour(child->IsEnabled() ? *wxBLACK : DisabledTextColour());
        }
    }
}

CMFCVisualManagerWin7Custom::CMFCVisualManagerWin7Custom() {
    OnUpdateSystemColors();
}

// The copy has to be of this type for the overrides to apply to it; CloneTo carries the settings
// over.
wxRibbonArtProvider* CMFCVisualManagerWin7Custom::Clone() const {
    auto* copy = new CMFCVisualManagerWin7Custom;
    CloneTo(copy);
    return copy;
}

// Captions are black in every state, and disabled button labels take the same grey as disabled
// texts.
void CMFCVisualManagerWin7Custom::OnUpdateSystemColors() {
    const wxColour black = *wxBLACK;
    SetColour(wxRIBBON_ART_PANEL_LABEL_COLOUR, black);
    SetColour(wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR, black);
    SetColour(wxRIBBON_ART_PANEL_MINIMISED_LABEL_COLOUR, black);
    SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR, DisabledTextColour());
    // The caption shares the background of the page under the panel: none of
    // its own is drawn.
    for (const auto& [label, panel] :
         {std::pair{wxRIBBON_ART_PANEL_LABEL_BACKGROUND_COLOUR,
                    wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR},
          std::pair{wxRIBBON_ART_PANEL_LABEL_BACKGROUND_GRADIENT_COLOUR,
                    wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR},
          std::pair{wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR,
                    wxRIBBON_ART_PAGE_HOVER_BACKGROUND_GRADIENT_COLOUR},
          std::pair{wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_GRADIENT_COLOUR,
                    wxRIBBON_ART_PAGE_HOVER_BACKGROUND_GRADIENT_COLOUR}}) {
        SetColour(label, GetColour(panel));
    }
}

namespace {

// The frame of the place the keyboard rests on.
void DrawKeyFocus(wxDC& dc, wxRect rect) {
    rect.Deflate(2);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
}

// The nearest page above window decides; a window under no page is not on the context category.
bool OnContextCategory(const wxWindow* window) {
    for (; window != nullptr; window = window->GetParent()) {
        if (dynamic_cast<const wxRibbonPage*>(window) != nullptr) {
            return window->GetId() == kContextCategoryId;
        }
    }
    return false;
}

// The label with a space (where the toolkit breaks a large button's label)
// after the hyphen or particle that leaves the narrowest two lines; as it
// is when it has a space, is no wider than the picture, or has no such
// place. The dc holds the label's font.
wxString BreakableLabel(wxDC& dc, const wxString& label, int picture) {
    // kParticleNo and the hyphen are the two characters after which a break may go.
    const wxUniChar kParticleNo(0x306E);
    if (label.Find(' ') != wxNOT_FOUND) return label;
    int narrowest = dc.GetTextExtent(label).x;
    if (narrowest <= picture) return label;
    std::size_t best = 0;
    // Each place just after either character is tried, and the one whose wider half is smallest
    // wins; e.g. a label 90 wide whose halves after the hyphen are 50 and 45 becomes 50 wide, so a
    // space goes in there. best stays 0 when no place beats the whole label, since at starts at 1.
    for (std::size_t at = 1; at < label.length(); ++at) {
        if (label[at - 1] != '-' && label[at - 1] != kParticleNo) continue;
        const int width =
            std::max(dc.GetTextExtent(label.Left(at)).x, dc.GetTextExtent(label.Mid(at)).x);
        if (width < narrowest) {
            narrowest = width;
            best = at;
        }
    }
    return best == 0 ? label : label.Left(best) + ' ' + label.Mid(best);
}

}  // namespace

wxString CMFCVisualManagerWin7Custom::ShownLabel(wxDC& dc, const wxWindow* wnd, long size,
                                                 const wxString& label, int picture) const {
    // Only large buttons on the context category get a breakable label; the dc takes the label
    // font because BreakableLabel measures with it.
    if (size != wxRIBBON_BUTTONBAR_BUTTON_LARGE || !OnContextCategory(wnd)) return label;
    dc.SetFont(m_button_bar_label_font);
    return BreakableLabel(dc, label, picture);
}

bool CMFCVisualManagerWin7Custom::GetButtonBarButtonSize(
    wxDC& dc, wxWindow* wnd, wxRibbonButtonKind kind, wxRibbonButtonBarButtonState size,
    const wxString& label, wxCoord text_min_width, wxSize bitmap_size_large,
    wxSize bitmap_size_small, wxSize* button_size, wxRect* normal_region, wxRect* dropdown_region) {
    // The size is measured with the same shown label that DrawButtonBarButton draws, so the button
    // is sized for the label as drawn.
    return wxRibbonMSWArtProvider::GetButtonBarButtonSize(
        dc, wnd, kind, size, ShownLabel(dc, wnd, size, label, bitmap_size_large.x), text_min_width,
        bitmap_size_large, bitmap_size_small, button_size, normal_region, dropdown_region);
}

void CMFCVisualManagerWin7Custom::DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect,
                                                      wxRibbonButtonKind kind, long state,
                                                      const wxString& label,
                                                      const wxBitmap& bitmap_large,
                                                      const wxBitmap& bitmap_small) {
    const CFennocRibbonBar* bar = FindRibbonBar(wnd);
    const bool focused = bar != nullptr && bar->HasKeyFocus(wnd, rect);
    // A button holding the keyboard focus is drawn hovered unless disabled, and the focus frame
    // goes on top after the base drawing.
    if (focused && (state & wxRIBBON_BUTTONBAR_BUTTON_DISABLED) == 0) {
        state |= wxRIBBON_BUTTONBAR_BUTTON_NORMAL_HOVERED;
    }
    const wxString shown = ShownLabel(dc, wnd, state & wxRIBBON_BUTTONBAR_BUTTON_SIZE_MASK, label,
                                      bitmap_large.IsOk() ? bitmap_large.GetWidth() : 0);
    wxRibbonMSWArtProvider::DrawButtonBarButton(dc, wnd, rect, kind, state, shown, bitmap_large,
                                                bitmap_small);
    if (focused) DrawKeyFocus(dc, rect);
}

void CMFCVisualManagerWin7Custom::DrawTab(wxDC& dc, wxWindow* wnd, const wxRibbonPageTabInfo& tab) {
    wxRibbonMSWArtProvider::DrawTab(dc, wnd, tab);
    auto* bar = dynamic_cast<CFennocRibbonBar*>(wnd);
    if (bar != nullptr && bar->HasKeyFocus(tab.page)) DrawKeyFocus(dc, tab.rect);
    // The strip is drawn only on the context page's tab, and only once a caption has been set.
    if (bar == nullptr || bar->ContextCaption() == nullptr || tab.page != bar->ContextPage()) {
        return;
    }
    // The strip lies one pixel inside the tab's top, left and right edges and is
    // kCaptionStripHeight tall; e.g. a tab at (100, 0), 80 wide, gets a strip at (101, 1), 78 by
    // 4.
    const wxRect strip(tab.rect.x + 1, tab.rect.y + 1, tab.rect.width - 2, kCaptionStripHeight);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(bar->ContextCaption()->colour));
    dc.DrawRectangle(strip);
}

}  // namespace shell::ribbon
