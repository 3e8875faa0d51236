// The ribbon bar: the categories of the ribbon resource by index, the
// address-block context category, and the minimised state.
// wx's ribbon shows no key tips, runs no auto-repeat or key-tip timers and
// has no element tooltips without help texts, so nothing has to suppress them.
#pragma once

#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

namespace shell {

// Ribbon categories by index.
enum RibbonCategory : std::size_t {
    CATEGORY_START = 0,
    CATEGORY_VARIABLE_MAIL = 1,
    CATEGORY_ENVELOPE_PAGES = 2,
    CATEGORY_ADDRESS_LIST = 3,
    CATEGORY_MAIL_NAVIGATION = 4,
    CATEGORY_CONTEXT = 5,
};

constexpr int ID_CONTEXT_CATEGORY = 32232;

}  // namespace shell

class CFennocRibbonBar : public wxRibbonBar {
public:
    CFennocRibbonBar() = default;

    // The caption of the context category: its tab's label. Nothing when the
    // ribbon has no context category.
    void SetContextCaption(const wxString& caption);
    // Shows the context category and makes it active, or hides it.
    void ShowContextCategory(bool show);

    wxRibbonPage* GetCategory(std::size_t index);
    bool IsCategoryVisible(std::size_t index) const;
    void ShowCategory(std::size_t index, bool show);

    // A panel of a category by index; null when there is none.
    wxRibbonPanel* GetPanel(std::size_t category, std::size_t panel);
    // The button bar that holds the button; null when no bar does.
    wxRibbonButtonBar* FindButtonBar(int buttonId);

    bool IsMinimized() const { return !ArePanelsShown(); }

    // Lays the bar out again after categories or elements changed.
    void RecalcLayout();

private:
    wxRibbonPage* ContextCategory();
};
