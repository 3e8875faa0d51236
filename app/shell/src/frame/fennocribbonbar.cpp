/*
 * Wraps the ribbon's pages as categories addressed by index. Every index is checked against the
 * page count first, so an out-of-range index gives null or false, or does nothing, instead of
 * reaching the base class. The context category counts only when the page at
 * shell::CATEGORY_CONTEXT carries shell::ID_CONTEXT_CATEGORY; otherwise the caption and show calls
 * do nothing. Layout changes end in RecalcLayout, which realizes the bar again and repaints it at
 * once. Button bars are found by a depth-first search of the window tree for the bar that holds a
 * given button id.
 */
#include "frame/fennocribbonbar.h"

void CFennocRibbonBar::SetContextCaption(const wxString& caption) {
    wxRibbonPage* category = ContextCategory();
    if (category == nullptr) return;
    category->SetLabel(caption);
    RecalcLayout();
}

void CFennocRibbonBar::ShowContextCategory(bool show) {
    wxRibbonPage* category = ContextCategory();
    if (category == nullptr) return;
    ShowCategory(shell::CATEGORY_CONTEXT, show);
    // Showing also makes the category the active page, so it comes to the front rather than only
    // gaining a tab.
    if (show) SetActivePage(category);
    RecalcLayout();
}

wxRibbonPage* CFennocRibbonBar::GetCategory(std::size_t index) {
    return index < GetPageCount() ? GetPage(static_cast<int>(index)) : nullptr;
}

bool CFennocRibbonBar::IsCategoryVisible(std::size_t index) const {
    return index < GetPageCount() && IsPageShown(index);
}

void CFennocRibbonBar::ShowCategory(std::size_t index, bool show) {
    if (index < GetPageCount()) ShowPage(index, show);
}

void CFennocRibbonBar::RecalcLayout() {
    Realize();
    Refresh();
    Update();
}

wxRibbonPage* CFennocRibbonBar::ContextCategory() {
    wxRibbonPage* category = GetCategory(shell::CATEGORY_CONTEXT);
    // A page at the context index with another id reads as no context category at all, so the
    // callers skip it.
    return category != nullptr && category->GetId() == shell::ID_CONTEXT_CATEGORY ? category
                                                                                  : nullptr;
}

wxRibbonPanel* CFennocRibbonBar::GetPanel(std::size_t category, std::size_t panel) {
    wxRibbonPage* page = GetCategory(category);
    if (page == nullptr) return nullptr;
    std::size_t index = 0;
    for (wxWindow* child : page->GetChildren()) {
        // Only ribbon panels count toward the index and other child windows are skipped, so panel
        // 1 is the second wxRibbonPanel child in child order.
        auto* ribbonPanel = dynamic_cast<wxRibbonPanel*>(child);
        if (ribbonPanel != nullptr && index++ == panel) return ribbonPanel;
    }
    return nullptr;
}

namespace {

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
