// The main frame's ribbon bar: the caption of the context category, the
// state each numeric edit shares with the other elements of its command id,
// the ribbon's context menu (minimise or restore) and the edit boxes' Cut,
// Copy and Paste menu; and the visual manager, the art provider that sets
// how panels and captions look.
//
// The toolkit's ribbon shows no key tips and has no auto-repeat timer or
// keyboard navigation of its own, so nothing needs suppressing for them; its
// popup menus are modal, so no double click reaches the bar while one is
// open.
#pragma once

#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/weakref.h>

#include <map>
#include <memory>
#include <vector>

#include "fennocshell/ribbon/elementstate.h"
#include "win32/base.h"

class wxMenu;
class wxTextEntry;

namespace shell::ribbon {

class CRibbonNumEditBase;

// The context category of the selected marks.
constexpr int kContextCategoryId = 32232;
// The menu items of the ribbon's context menu and of its edit boxes. Their
// texts are the strings of the system's command ids (57700 for minimising,
// 57635 Cut, 57634 Copy, 57637 Paste); the items carry ids the toolkit takes,
// which stop below 32767.
constexpr int kMinimizeRibbonCommand = wxID_HIGHEST + 1;
constexpr UINT kMinimizeRibbonString = 17086;
constexpr int kCutCommand = wxID_CUT;
constexpr int kCopyCommand = wxID_COPY;
constexpr int kPasteCommand = wxID_PASTE;
constexpr UINT kCutString = 57635;
constexpr UINT kCopyString = 57634;
constexpr UINT kPasteString = 57637;

// Where the keyboard rests in the ribbon: the tab of a category (window is
// its page), a button of a button bar (window is the bar, id the button's),
// or an element's own window.
struct RibbonKeyStop {
    enum class Kind { None, Tab, Button, Window };
    Kind kind = Kind::None;
    wxWindow* window = nullptr;
    int id = 0;
    bool operator==(const RibbonKeyStop&) const = default;
};

// The caption drawn on the tab of the context category: its text and colour.
struct CFennocRibbonContextCaption {
    wxString text;
    wxColour colour;
};

class CFennocRibbonBar : public wxRibbonBar {
public:
    CFennocRibbonBar() = default;
    // Creates the bar with the visual manager as its art provider.
    CFennocRibbonBar(wxWindow* parent, wxWindowID id);
    bool Create(wxWindow* parent, wxWindowID id);
    // The visual manager, the context menu and the keyboard's way in (F10
    // in the frame) for a bar the toolkit's resource loader created (Create
    // does this itself).
    void InstallVisualManager();

    // Installs the caption of the context category (the page whose id is
    // kContextCategoryId), which then also shows the caption as its label;
    // nothing when there is no such page.
    void SetContextCaption(const wxString& text);
    [[nodiscard]] const CFennocRibbonContextCaption* ContextCaption() const;
    // The context category shown and made active, or hidden; its caption
    // with it.
    void ShowContextCategory(bool show);
    [[nodiscard]] bool IsContextCategoryShown() const;
    [[nodiscard]] wxRibbonPage* ContextPage() const;

    // Lays the pages out. A panel holding a sizer that was minimised while
    // the bar was small gets its windows back first, since the toolkit
    // measures only shown windows and would keep the panel empty.
    bool Realize() override;

    // Categories (pages) by index; null or false for an index past the last.
    [[nodiscard]] wxRibbonPage* GetCategory(std::size_t index);
    [[nodiscard]] bool IsCategoryVisible(std::size_t index) const;
    // A hidden active category takes its panels with it: the nearest shown
    // category before it (else after it) becomes the active one.
    void ShowCategory(std::size_t index, bool show);
    // A panel of a category by index; null when there is none.
    [[nodiscard]] wxRibbonPanel* GetPanel(std::size_t category, std::size_t panel);
    // The button bar that holds the button; null when no bar does.
    [[nodiscard]] wxRibbonButtonBar* FindButtonBar(int buttonId);
    // Where the bar draws the category's tab; empty for a hidden category.
    [[nodiscard]] wxRect TabRect(std::size_t index) const;
    [[nodiscard]] bool IsMinimized() const { return !ArePanelsShown(); }
    // Lays the bar out again and redraws it at once.
    void RecalcLayout();
    // Lays the bar out again; it is redrawn with the rest of the window.
    void RelayOut();

    // Switches the tooltips of every button of the bar off (flag false).
    void EnableElementTooltipUpdate(bool enable);

    // Keyboard navigation. F10 puts the keyboard on the active category's
    // tab; Left and Right move along the shown tabs, then the active
    // category's enabled buttons and elements in the order they are shown
    // (round at the ends; past either end of the elements, their category's
    // own tab); a tab reached makes its category active unless
    // the ribbon is minimised; an element's window takes the keyboard (Left
    // and Right go on past its text's ends); Up and Down leave the keyboard
    // where it rests; Enter or Space gives a button's command as its click
    // does; Escape or F10 leaves.
    void BeginKeyboardNavigation();
    void EndKeyboardNavigation();
    // Left or Right moved the keyboard on; false for any other key or when
    // the ribbon does not have the keyboard.
    bool NavigateRibbon(int key);
    [[nodiscard]] bool IsKeyboardNavigating() const;
    [[nodiscard]] const RibbonKeyStop& KeyFocus() const;
    // The places the keyboard reaches now, in order.
    [[nodiscard]] std::vector<RibbonKeyStop> KeyStops();
    // Whether the keyboard rests on the page's tab, or on the button of the
    // bar that lies at rect.
    [[nodiscard]] bool HasKeyFocus(const wxRibbonPage* page) const;
    [[nodiscard]] bool HasKeyFocus(const wxWindow* bar, const wxRect& rect) const;

    // The state the numeric edits of command id share.
    std::shared_ptr<NumEditShared> NumEditState(int commandId);
    // The numeric edit of command id that last took a change (the active
    // copy), else the first one; null when the bar has none.
    [[nodiscard]] CRibbonNumEditBase* ActiveNumEdit(int commandId);

    // The one-item menu of the ribbon: minimise or restore, checked while
    // the ribbon is minimised.
    [[nodiscard]] std::unique_ptr<wxMenu> RibbonContextMenu() const;
    void ShowRibbonContextMenu(const wxPoint& position);
    // Cut, Copy and Paste for a ribbon edit box: Cut and Copy need a
    // selection, Paste text on the clipboard.
    [[nodiscard]] static std::unique_ptr<wxMenu> EditContextMenu(wxTextEntry& edit);
    static void ShowEditContextMenu(wxWindow* window, wxTextEntry& edit);

private:
    void OnContextMenu(wxContextMenuEvent& event);
    // A highlight the pointer left behind while a dialog held the input is
    // taken off once the ribbon is idle again.
    void OnIdle(wxIdleEvent& event);
    void ActivateShownNeighbour(std::size_t index);
    void InstallKeyboardNavigation();
    void OnFrameKey(wxKeyEvent& event);
    void MoveKeyFocus(const RibbonKeyStop& next);
    void ActivateKeyFocus();
    void RefreshKeyStop(const RibbonKeyStop& stop);
    // The keyboard back where it was before the ribbon took it.
    void ReturnFocus();
    // Left or Right moves the caret of the element's text instead.
    [[nodiscard]] bool CaretMovesInside(int key) const;
    // The stop after from, next, unless it leaves the elements for another
    // category's tab: then the active category's tab.
    [[nodiscard]] std::size_t KeepCategory(const std::vector<RibbonKeyStop>& stops,
                                           std::size_t from, std::size_t next);

    std::unique_ptr<CFennocRibbonContextCaption> m_caption;
    std::map<int, std::shared_ptr<NumEditShared>> m_numEdits;
    bool m_keyNavigation = false;
    RibbonKeyStop m_keyFocus;
    wxWeakRef<wxWindow> m_focusBefore;
};

// The ribbon bar above window, or null.
CFennocRibbonBar* FindRibbonBar(wxWindow* window);

// The text of a disabled element (a button's label, an edit's label and
// text): a grey that still reads as disabled and stays readable on the
// ribbon, about 4:1 against its background; the toolkit's own grey is too
// faint there.
wxColour DisabledTextColour();
// The texts of an element's labels and one-line boxes in black, or in
// DisabledTextColour where disabled; the element calls it whenever it or
// one of its boxes is enabled or disabled.
void ShowTextsEnabled(wxWindow& element);

// The art provider in force: black panel text, disabled labels in
// DisabledTextColour, no caption background, and the context category's tab
// marked in its caption colour.
class CMFCVisualManagerWin7Custom : public wxRibbonMSWArtProvider {
public:
    CMFCVisualManagerWin7Custom();
    [[nodiscard]] wxRibbonArtProvider* Clone() const override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxRibbonPageTabInfo& tab) override;
    // The button the keyboard rests on drawn highlighted, with a focus frame.
    void DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, wxRibbonButtonKind kind,
                             long state, const wxString& label, const wxBitmap& bitmap_large,
                             const wxBitmap& bitmap_small) override;
    // On the crowded context category, a large button's label without a
    // space breaks into its two lines after a hyphen or after the particle
    // "no" as well, where that leaves it narrower.
    bool GetButtonBarButtonSize(wxDC& dc, wxWindow* wnd, wxRibbonButtonKind kind,
                                wxRibbonButtonBarButtonState size, const wxString& label,
                                wxCoord text_min_width, wxSize bitmap_size_large,
                                wxSize bitmap_size_small, wxSize* button_size,
                                wxRect* normal_region, wxRect* dropdown_region) override;

    // Black panel text, readable disabled labels and captions without a
    // background of their own.
    void OnUpdateSystemColors();

private:
    // The label a button of the size draws, as the size's rule above gives
    // it for a picture of that width.
    wxString ShownLabel(wxDC& dc, const wxWindow* wnd, long size, const wxString& label,
                        int picture) const;
};

}  // namespace shell::ribbon
