// The ribbon used from the keyboard: F10 puts the keyboard on the active
// category's tab; Left and Right move along the shown tabs and the active
// category's enabled elements, a tab reached making its category the active
// one unless the ribbon is minimised, past either end of the elements their
// category's own tab; Up and Down keep it where it rests;
// Enter or Space gives the element's command; Escape (or F10 again) leaves.
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <utility>

#include "fennocshell/ribbon/element.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/ribbonbar.h"

namespace shell::ribbon {

namespace {

// A button at least this high shows its picture above its text.
constexpr int kLargeButtonHeight = 40;

bool IsInside(const wxWindow* window, const wxWindow* root) {
    for (; window != nullptr; window = window->GetParent()) {
        if (window == root) return true;
    }
    return false;
}

// What of an element takes the keyboard: its text, else the element.
wxWindow* KeyboardPart(wxWindow* element) {
    if (dynamic_cast<wxTextEntry*>(element) != nullptr) return element;
    for (wxWindow* child : element->GetChildren()) {
        if (wxWindow* text = KeyboardPart(child); dynamic_cast<wxTextEntry*>(text) != nullptr) {
            return text;
        }
    }
    return element;
}

using PlacedStop = std::pair<wxRect, RibbonKeyStop>;

// Whether the bar's button is enabled: the frame's update rule answers, as
// it does when the bar greys its buttons.
bool IsButtonEnabled(wxRibbonButtonBar& bar, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(&bar);
    return !bar.ProcessWindowEvent(update) || !update.GetSetEnabled() || update.GetEnabled();
}

// The buttons and elements shown and enabled under window, with where they
// lie on the screen: a greyed one takes no keyboard.
void CollectElementStops(wxWindow* window, std::vector<PlacedStop>& stops) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel() || !child->IsEnabled()) continue;
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child)) {
            const wxPoint origin = bar->GetScreenPosition();
            for (size_t n = 0; n < bar->GetButtonCount(); ++n) {
                const int id = bar->GetItemId(bar->GetItem(n));
                if (!IsButtonEnabled(*bar, id)) continue;
                wxRect rect = bar->GetItemRect(id);
                rect.Offset(origin);
                stops.emplace_back(rect, RibbonKeyStop{RibbonKeyStop::Kind::Button, bar, id});
            }
            continue;
        }
        if (dynamic_cast<CRibbonElement*>(child) != nullptr) {
            stops.emplace_back(child->GetScreenRect(),
                               RibbonKeyStop{RibbonKeyStop::Kind::Window, child, 0});
            continue;
        }
        CollectElementStops(child, stops);
    }
}

// The bar's own click on the button, so that a disabled button stays dead
// and a drop-down or hybrid button acts as a click on its picture does.
void ClickButton(wxRibbonButtonBar& bar, int id) {
    const wxRect rect = bar.GetItemRect(id);
    const wxPoint at = rect.height >= kLargeButtonHeight
                           ? wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 4)
                           : wxPoint(rect.x + rect.height / 2, rect.y + rect.height / 2);
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(&bar);
        event.SetId(bar.GetId());
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        bar.ProcessWindowEvent(event);
    }
}

}  // namespace

void CFennocRibbonBar::InstallKeyboardNavigation() {
    wxWindow* frame = wxGetTopLevelParent(this);
    if (frame != nullptr) frame->Bind(wxEVT_CHAR_HOOK, &CFennocRibbonBar::OnFrameKey, this);
}

std::vector<RibbonKeyStop> CFennocRibbonBar::KeyStops() {
    std::vector<RibbonKeyStop> stops;
    for (size_t i = 0; i < GetPageCount(); ++i) {
        if (IsPageShown(i)) {
            stops.push_back({RibbonKeyStop::Kind::Tab, GetPage(static_cast<int>(i)), 0});
        }
    }
    // A minimised ribbon hides its elements: only its tabs are reached.
    if (!ArePanelsShown() || GetActivePage() < 0) return stops;
    std::vector<PlacedStop> elements;
    CollectElementStops(GetPage(GetActivePage()), elements);
    std::stable_sort(
        elements.begin(), elements.end(), [](const PlacedStop& a, const PlacedStop& b) {
            return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.y < b.first.y;
        });
    for (const auto& [rect, stop] : elements) stops.push_back(stop);
    return stops;
}

void CFennocRibbonBar::BeginKeyboardNavigation() {
    if (GetActivePage() < 0) return;
    m_focusBefore = wxWindow::FindFocus();
    m_keyNavigation = true;
    MoveKeyFocus({RibbonKeyStop::Kind::Tab, GetPage(GetActivePage()), 0});
}

void CFennocRibbonBar::EndKeyboardNavigation() {
    if (!m_keyNavigation) return;
    const RibbonKeyStop left = m_keyFocus;
    m_keyNavigation = false;
    m_keyFocus = {};
    if (left.kind == RibbonKeyStop::Kind::Window) ReturnFocus();
    RefreshKeyStop(left);
}

void CFennocRibbonBar::ReturnFocus() {
    if (!IsInside(wxWindow::FindFocus(), this)) return;
    // With nowhere it came from, the bar itself keeps it, out of the edit.
    if (m_focusBefore && !IsInside(m_focusBefore, this)) {
        m_focusBefore->SetFocus();
    } else {
        SetFocus();
    }
}

bool CFennocRibbonBar::IsKeyboardNavigating() const {
    return m_keyNavigation;
}

const RibbonKeyStop& CFennocRibbonBar::KeyFocus() const {
    return m_keyFocus;
}

bool CFennocRibbonBar::HasKeyFocus(const wxRibbonPage* page) const {
    return m_keyNavigation && m_keyFocus.kind == RibbonKeyStop::Kind::Tab &&
           m_keyFocus.window == page;
}

bool CFennocRibbonBar::HasKeyFocus(const wxWindow* bar, const wxRect& rect) const {
    if (!m_keyNavigation || m_keyFocus.kind != RibbonKeyStop::Kind::Button ||
        m_keyFocus.window != bar) {
        return false;
    }
    return static_cast<const wxRibbonButtonBar*>(bar)->GetItemRect(m_keyFocus.id) == rect;
}

void CFennocRibbonBar::RefreshKeyStop(const RibbonKeyStop& stop) {
    if (stop.kind == RibbonKeyStop::Kind::Tab) Refresh(false);
    if (stop.kind == RibbonKeyStop::Kind::Button && stop.window != nullptr) {
        stop.window->Refresh(false);
    }
}

void CFennocRibbonBar::MoveKeyFocus(const RibbonKeyStop& next) {
    const RibbonKeyStop left = m_keyFocus;
    m_keyFocus = next;
    RefreshKeyStop(left);
    // An element's text left shows no selection: one place shows the
    // keyboard.
    if (left.kind == RibbonKeyStop::Kind::Window && left.window != nullptr) {
        if (auto* text = dynamic_cast<wxTextEntry*>(KeyboardPart(left.window))) text->SelectNone();
    }
    if (next.kind == RibbonKeyStop::Kind::Tab && ArePanelsShown()) {
        SetActivePage(static_cast<wxRibbonPage*>(next.window));
    }
    if (next.kind == RibbonKeyStop::Kind::Window) {
        KeyboardPart(next.window)->SetFocus();
    } else if (left.kind == RibbonKeyStop::Kind::Window) {
        ReturnFocus();
    }
    RefreshKeyStop(next);
}

bool CFennocRibbonBar::NavigateRibbon(int key) {
    if (!m_keyNavigation || (key != WXK_LEFT && key != WXK_RIGHT)) return false;
    const std::vector<RibbonKeyStop> stops = KeyStops();
    if (stops.empty()) return false;
    const auto at = std::find(stops.begin(), stops.end(), m_keyFocus);
    std::size_t next = 0;
    if (at != stops.end()) {
        const auto index = static_cast<std::size_t>(at - stops.begin());
        next = key == WXK_RIGHT ? (index + 1) % stops.size()
                                : (index + stops.size() - 1) % stops.size();
        next = KeepCategory(stops, index, next);
    }
    if (stops[next] != m_keyFocus) MoveKeyFocus(stops[next]);
    return true;
}

std::size_t CFennocRibbonBar::KeepCategory(const std::vector<RibbonKeyStop>& stops,
                                           std::size_t from, std::size_t next) {
    const auto tabs = static_cast<std::size_t>(std::count_if(
        stops.begin(), stops.end(),
        [](const RibbonKeyStop& stop) { return stop.kind == RibbonKeyStop::Kind::Tab; }));
    // Past the last element, or before the first, the keyboard goes back to
    // the active category's own tab, not to another category.
    const bool leavesElements = from >= tabs && next < tabs;
    if (!leavesElements || GetActivePage() < 0) return next;
    const RibbonKeyStop own{RibbonKeyStop::Kind::Tab, GetPage(GetActivePage()), 0};
    const auto tab = std::find(stops.begin(), stops.end(), own);
    return tab != stops.end() ? static_cast<std::size_t>(tab - stops.begin()) : next;
}

void CFennocRibbonBar::ActivateKeyFocus() {
    const RibbonKeyStop chosen = m_keyFocus;
    if (chosen.kind == RibbonKeyStop::Kind::Tab) {
        SetActivePage(static_cast<wxRibbonPage*>(chosen.window));
        return;
    }
    EndKeyboardNavigation();
    if (chosen.kind == RibbonKeyStop::Kind::Button) {
        ClickButton(*static_cast<wxRibbonButtonBar*>(chosen.window), chosen.id);
    } else if (auto* gallery = dynamic_cast<CRibbonGallery*>(chosen.window)) {
        gallery->ShowPopup();
    }
}

bool CFennocRibbonBar::CaretMovesInside(int key) const {
    if (m_keyFocus.kind != RibbonKeyStop::Kind::Window) return false;
    auto* entry = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
    if (entry == nullptr) return false;
    const long caret = entry->GetInsertionPoint();
    return key == WXK_LEFT ? caret > 0 : caret < entry->GetLastPosition();
}

void CFennocRibbonBar::OnFrameKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool plain = !event.HasAnyModifiers();
    if (!m_keyNavigation) {
        if (key == WXK_F10 && plain) {
            BeginKeyboardNavigation();
        } else {
            event.Skip();
        }
        return;
    }
    // A click elsewhere took the keyboard from the element.
    if (m_keyFocus.kind == RibbonKeyStop::Kind::Window &&
        !IsInside(wxWindow::FindFocus(), m_keyFocus.window)) {
        m_keyNavigation = false;
        m_keyFocus = {};
        event.Skip();
        return;
    }
    if ((key == WXK_LEFT || key == WXK_RIGHT) && plain) {
        if (CaretMovesInside(key)) {
            event.Skip();
        } else {
            NavigateRibbon(key);
        }
        return;
    }
    if (key == WXK_ESCAPE || key == WXK_F10) {
        EndKeyboardNavigation();
        return;
    }
    // Up and Down move nowhere in the ribbon: the keyboard stays where it
    // rests, still shown there.
    if ((key == WXK_UP || key == WXK_DOWN) && plain &&
        m_keyFocus.kind != RibbonKeyStop::Kind::Window) {
        return;
    }
    // An element's own window takes every other key (typing, Enter).
    if (m_keyFocus.kind == RibbonKeyStop::Kind::Window) {
        event.Skip();
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
        ActivateKeyFocus();
        return;
    }
    EndKeyboardNavigation();
    event.Skip();
}

}  // namespace shell::ribbon
