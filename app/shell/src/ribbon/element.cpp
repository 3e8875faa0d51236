/*
 * Sends a ribbon element's command as a menu event from its own window, finds elements by walking
 * a window tree depth first, and places windows in a ribbon panel's sizer. A panel that has no
 * sizer yet gets a horizontal one the first time a window is added, holding the panel's existing
 * children. Wx and U16 convert text through langres.
 */
#include "fennocshell/ribbon/element.h"

#include <wx/ribbon/panel.h>
#include <wx/sizer.h>

#include "langres/langres.h"

namespace shell::ribbon {

// The event starts at the element's window, so a handler on the window or, as command events do in
// wxWidgets, on a parent of it receives the value and text.
void CRibbonElement::NotifyCommand(long value, const wxString& text) {
    wxWindow* window = Window();
    wxCommandEvent event(wxEVT_MENU, m_commandId);
    event.SetEventObject(window);
    event.SetExtraLong(value);
    // The same value is set as a long and, cast, as an int, so listeners may read either
    // GetExtraLong or GetInt.
    event.SetInt(static_cast<int>(value));
    event.SetString(text);
    window->HandleWindowEvent(event);
}

namespace {

// Elements under window; any command id when commandId is 0.
void Collect(wxWindow* window, int commandId, std::vector<CRibbonElement*>& found) {
    // An element's children are searched too: parents come before their children, depth first.
    for (wxWindow* child : window->GetChildren()) {
        auto* element = dynamic_cast<CRibbonElement*>(child);
        if (element != nullptr && (commandId == 0 || element->CommandId() == commandId)) {
            found.push_back(element);
        }
        Collect(child, commandId, found);
    }
}

// A sizer built here takes every child except the window being added and top-level windows, so the
// caller adds that window exactly once.
wxSizer* PanelSizer(wxRibbonPanel* panel, const wxWindow* adding) {
    if (wxSizer* sizer = panel->GetSizer()) return sizer;
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* child : panel->GetChildren()) {
        if (child != adding && !child->IsTopLevel()) {
            sizer->Add(child, wxSizerFlags().CenterVertical().Border(wxALL, 2));
        }
    }
    panel->SetSizer(sizer);
    return sizer;
}

}  // namespace

std::vector<CRibbonElement*> FindElements(wxWindow* root, int commandId) {
    std::vector<CRibbonElement*> found;
    if (root != nullptr) Collect(root, commandId, found);
    return found;
}

std::vector<CRibbonElement*> AllElements(wxWindow* root) {
    // Command id 0 stands for any id, so every element is collected.
    return FindElements(root, 0);
}

void AddToPanel(wxRibbonPanel* panel, wxWindow* element) {
    PanelSizer(panel, element)->Add(element, wxSizerFlags().CenterVertical().Border(wxALL, 2));
}

void InsertIntoPanel(wxRibbonPanel* panel, std::size_t index, wxWindow* element) {
    wxSizer* sizer = PanelSizer(panel, element);
    // An index past the end appends: index 7 in a sizer of 3 items becomes 3.
    index = std::min(index, sizer->GetItemCount());
    sizer->Insert(index, element, wxSizerFlags().CenterVertical().Border(wxALL, 2));
}

wxString Wx(std::u16string_view text) {
    return langres::ToWx(text);
}

std::u16string U16(const wxString& text) {
    return langres::FromWx(text);
}

}  // namespace shell::ribbon
