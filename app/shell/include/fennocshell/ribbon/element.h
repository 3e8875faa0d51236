// The ribbon's own elements as the main frame uses them.
//
// Each element is a window on a wxRibbonPanel that carries a command id. The
// frame makes it with the panel as parent and places it with AddToPanel (or
// InsertIntoPanel); the element then reports the user's changes as a
// wxEVT_MENU command event whose id is the command id and whose event object
// is the element, so the frame binds its handlers by id:
//
//     frame->Bind(wxEVT_MENU, &CMainFrame::OnSpineWidthEdit, this, 32813);
//
// The event's string is the element's text (a numeric edit's live text
// during its live pass) and its int the element's value (an item index of a
// list or gallery, a colour, the live flag of a numeric edit). The window
// ids of the elements are generated; the command id is no window id, since
// command ids may exceed what a window id can hold.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class wxRibbonPanel;
class wxWindow;

namespace shell::ribbon {

class CRibbonElement {
public:
    explicit CRibbonElement(int commandId) : m_commandId(commandId) {}
    virtual ~CRibbonElement() = default;
    CRibbonElement(const CRibbonElement&) = delete;
    CRibbonElement& operator=(const CRibbonElement&) = delete;

    [[nodiscard]] int CommandId() const { return m_commandId; }
    // The window that shows the element.
    virtual wxWindow* Window() = 0;
    // The text the element shows beside it (empty for none).
    [[nodiscard]] virtual wxString Label() const { return {}; }

protected:
    // Sends the element's command to its parents (the frame).
    void NotifyCommand(long value, const wxString& text);

private:
    int m_commandId;
};

// Every element of the command id under root, in window order.
std::vector<CRibbonElement*> FindElements(wxWindow* root, int commandId);
// Every element under root, in window order.
std::vector<CRibbonElement*> AllElements(wxWindow* root);
// Every element of class T under root (the frame's unit edits, for one).
template <typename T>
std::vector<T*> ElementsOf(wxWindow* root) {
    std::vector<T*> found;
    for (CRibbonElement* element : AllElements(root)) {
        if (auto* typed = dynamic_cast<T*>(element)) found.push_back(typed);
    }
    return found;
}

// Places an element (or any window) at the end of a panel, or at index of
// the panel's row of windows. A panel without a sizer gets a horizontal one
// holding the windows it already has.
void AddToPanel(wxRibbonPanel* panel, wxWindow* element);
void InsertIntoPanel(wxRibbonPanel* panel, std::size_t index, wxWindow* element);

// A UTF-16 text of the shell's logic as a toolkit string, and back.
wxString Wx(std::u16string_view text);
std::u16string U16(const wxString& text);

}  // namespace shell::ribbon
