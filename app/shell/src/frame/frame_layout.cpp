// The frame's layout and edit-mode commands and the context category of the
// selection: the frame's ribbon, panes and views behind the commands'
// interfaces, and the layout commands run on the document. Elements are reached by
// their command ids: the ribbon's own elements first, else the plain
// control of that id.
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/appsession.h"
#include "app/appstrings.h"
#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "fennocshell/errorbox.h"
#include "fennocshell/pagenumberdlg.h"
#include "fennocshell/ribbon/colorbutton.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/inputmethod.h"
#include "frame/mainframe.h"
#include "frame/ribbonfontcombo.h"
#include "frame/ribbonpictures.h"

namespace {

namespace ribbon = shell::ribbon;

// Connects the frame to the layout command layer. LayoutWindows implements ILayoutFrame and
// IContextRibbon over the frame's ribbon, panes, dialogs and views. BindLayoutCommands creates it,
// and FrameLayout wraps it with the document, the frame's content state and the draw-tool state in
// a fresh LayoutCommands for each command. The helpers in the anonymous namespace reach controls
// by command id, ribbon elements before a plain control of that id. Commands that may change the
// edit mode end in ShowEditMode, which makes the view follow the mode and sets the edit-mode
// toggles to match the document.
constexpr int kMailNumberTimer = 12;
// StartOnce on a running timer restarts it, so a burst of typing leads to one ApplyMailNumber
// after a second of quiet.
constexpr int kMailNumberDelay = 1000;  // ms
using commands::ID_CONTEXT_BOLD;
using commands::ID_CONTEXT_ITALIC;
using commands::ID_CONTEXT_UNDERLINE;

using commands::kEditModeButtons;

// The button made a checkable one in its place: the ribbon resource holds
// plain buttons only.
void MakeCheckable(CFennocRibbonBar& ribbon, int id) {
    wxRibbonButtonBar* bar = ribbon.FindButtonBar(id);
    if (bar == nullptr) return;
    // The button's index lets the toggle take its place; an id that is on no bar leaves the ribbon
    // as it is.
    for (std::size_t i = 0; i < bar->GetButtonCount(); ++i) {
        if (bar->GetItemId(bar->GetItem(i)) != id) continue;
        // Deleting first and then inserting at i keeps the button's place among its neighbours.
        bar->DeleteButton(id);
        bar->InsertToggleButton(i, id, shell::AppString(static_cast<UINT>(id)),
                                shell::RibbonPicture(id, shell::kRibbonPictureSide));
        // Realize lays the bar out again with the new button.
        bar->Realize();
        return;
    }
}

int AffixBoxId(bool prefix) {
    return prefix ? commands::ID_CONTEXT_PREFIX : commands::ID_CONTEXT_SUFFIX;
}

// The ribbon elements of class T with the command id.
template <typename T>
std::vector<T*> Elements(wxWindow* root, int id) {
    std::vector<T*> found;
    // One id can name elements of several classes, so the cast keeps only those of class T; an id
    // with none gives an empty list.
    for (ribbon::CRibbonElement* element : ribbon::FindElements(root, id)) {
        if (auto* typed = dynamic_cast<T*>(element)) found.push_back(typed);
    }
    return found;
}

// The plain control of the id, when it is of class T.
template <typename T>
T* Control(wxWindow* root, int id) {
    // Null when no control has the id or the control is of another class.
    return dynamic_cast<T*>(shell::FindElement(root, id));
}

// The combo boxes of an id: those of its ribbon elements, else a plain one.
std::vector<wxComboBox*> ComboBoxes(wxWindow* root, int id) {
    std::vector<wxComboBox*> boxes;
    for (auto* box : Elements<ribbon::CRibbonTextEditComboBox>(root, id)) {
        boxes.push_back(box->Combo());
    }
    for (auto* font : Elements<CMFCRibbonFontComboBox>(root, id)) boxes.push_back(font->Combo());
    // The plain box is added only when no ribbon element matched, so a box is not listed twice.
    if (auto* plain = Control<wxComboBox>(root, id); boxes.empty() && plain != nullptr) {
        boxes.push_back(plain);
    }
    return boxes;
}

// A combo box shows the text: its item when it lists it, else as typed;
// none leaves it without a chosen item. The caret goes to the end.
void ShowInCombo(wxComboBox* combo, const std::optional<std::u16string>& text) {
    if (combo == nullptr) return;
    if (!text) {
        combo->SetSelection(wxNOT_FOUND);
        return;
    }
    const wxString shown = ribbon::Wx(*text);
    // The search is case-sensitive: only an item spelled exactly the same is chosen.
    const int item = combo->FindString(shown, true);
    if (item != wxNOT_FOUND) {
        combo->SetSelection(item);
    } else {
        // Clearing the selection first keeps the box from pointing at an item it no longer shows.
        // ChangeValue sends no text event, so showing values does not come back as a command.
        combo->SetSelection(wxNOT_FOUND);
        combo->ChangeValue(shown);
    }
    combo->SetInsertionPointEnd();
}

// An edit of the id shows the text: the numeric elements normalise it.
void ShowEditText(wxWindow* root, int id, const std::u16string& text) {
    const auto edits = Elements<ribbon::CRibbonNumEditBase>(root, id);
    for (ribbon::CRibbonNumEditBase* edit : edits) edit->SetTextAll(text);
    // Numeric ribbon elements take precedence; the spin control, and then the text control, are
    // tried only when there are none.
    if (!edits.empty()) return;
    if (auto* spin = Control<wxSpinCtrl>(root, id)) {
        spin->SetValue(ribbon::Wx(text));
    } else if (auto* edit = Control<wxTextCtrl>(root, id)) {
        edit->ChangeValue(ribbon::Wx(text));
    }
}

// The font combo shows a face as the marks store it; none leaves it without
// a chosen face.
void ShowFace(wxWindow* root, const std::optional<std::u16string>& face) {
    for (auto* font : Elements<CMFCRibbonFontComboBox>(root, commands::ID_CONTEXT_FONT_FACE)) {
        if (face) {
            font->Combo()->ShowFace(*face);
        } else {
            font->Combo()->SetSelection(wxNOT_FOUND);
        }
    }
}

void SelectItem(wxWindow* root, int id, int item) {
    // Every gallery and list button with the id gets the item; an id with neither is left alone.
    for (auto* gallery : Elements<ribbon::CRibbonGallery>(root, id)) gallery->Select(item);
    for (auto* list : Elements<ribbon::CRibbonListButton>(root, id)) list->Select(item);
}

void ShowColour(wxWindow* root, int id, long colour) {
    // Every colour button with the id shows the colour.
    for (auto* button : Elements<ribbon::ExtraMFCRibbonColorButton>(root, id)) {
        button->SetColour(colour);
    }
}

}  // namespace

// The frame's ribbon, panes, dialogs and views as the layout commands and the
// context category use them.
class CMainFrame::LayoutWindows final : public commands::ILayoutFrame,
                                        public commands::IContextRibbon {
public:
    explicit LayoutWindows(CMainFrame& frame) : m_frame(frame) {}

    // Both stay null until SetLayoutViews fills them, and MainView and PageView hand them out as
    // they are.
    commands::ILayoutView* mainView = nullptr;
    commands::IPageCommands* pageView = nullptr;

    // ILayoutFrame.
    void ShowCategory(int category, bool show) override {
        // Category numbers are used directly as the ribbon's page indexes.
        Ribbon().ShowCategory(static_cast<std::size_t>(category), show);
    }
    void ActivateCategory(int category) override {
        // A hidden category is not activated.
        if (Ribbon().IsCategoryVisible(static_cast<std::size_t>(category))) {
            Ribbon().SetActivePage(static_cast<std::size_t>(category));
        }
    }
    void EndRibbonSwitch() override {
        // The ribbon is laid out first; then commands are enabled again and any context category
        // left from before the switch is hidden.
        Ribbon().RecalcLayout();
        m_frame.m_bCommandsEnabled = TRUE;
        HideContextCategories();
    }
    void ShowNavigationPane(bool show) override { ShowPane(m_frame.GetNavigationPane(), show); }
    void ShowAddressPane(bool show) override { ShowPane(m_frame.GetAddressPane(), show); }
    bool IsNavigationPaneShown() const override {
        return m_frame.IsPaneShown(m_frame.GetNavigationPane());
    }
    bool AskOkCancel(UINT textId) override {
        // True only for OK.
        return ShowMessageById(textId, &m_frame, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    }
    void SetMailNumberRange(int maximum) override {
        // The range never goes below 1..1: a maximum of 0 still gives 1..1.
        const int last = std::max(maximum, 1);
        const auto edits = MailNumberEdits();
        for (ribbon::CMFCRibbonMailNumEdit* edit : edits) edit->EnableSpinButtons(1, last);
        if (auto* spin = Control<wxSpinCtrl>(&m_frame, commands::ID_MAIL_NUMBER_EDIT)) {
            spin->SetRange(1, last);
        }
    }
    std::u16string MailNumberText() const override {
        const auto edits = MailNumberEdits();
        // The first ribbon edit's text is the answer. The spin control's value is the fallback,
        // and with neither the text is empty.
        if (!edits.empty()) return edits.front()->Text();
        if (auto* spin = Control<wxSpinCtrl>(&m_frame, commands::ID_MAIL_NUMBER_EDIT)) {
            return ribbon::U16(wxString::Format("%d", spin->GetValue()));
        }
        return {};
    }
    void SetMailNumberText(const std::u16string& text) override {
        ShowEditText(&m_frame, commands::ID_MAIL_NUMBER_EDIT, text);
    }
    void SetMailCountLabel(const std::u16string& text) override {
        if (wxWindow* label = shell::FindElement(&m_frame, commands::ID_MAIL_COUNT_LABEL)) {
            label->SetLabel(ribbon::Wx(text));
        }
    }
    void RestartMailNumberTimer() override {
        m_frame.m_mailNumberTimer.StartOnce(kMailNumberDelay);
    }
    bool AskPageCount(int proposed, int totalPages, int& count) override {
        // A cancelled dialog gives no value; count is then left as it was, and false tells the
        // caller.
        const std::optional<int> entered = AskPagesPerMail(&m_frame, proposed, totalPages);
        if (!entered) return false;
        count = *entered;
        return true;
    }
    void RestartKeywordSplit() override {
        m_frame.RunNewDocumentFlow(shell::flow::FlowCaller::SplitRestart,
                                   shell::flow::FlowEntry::KeywordPosition);
    }
    commands::ILayoutView* MainView() override { return mainView; }
    commands::IPageCommands* PageView() override { return pageView; }
    int ZoomPercent() const override { return m_frame.m_nZoomPercent; }

    // IContextRibbon.
    bool IsContextCategoryActive() const override {
        // Active means shown and current; a hidden category counts as inactive even if it is still
        // the active page.
        return Ribbon().IsCategoryVisible(shell::CATEGORY_CONTEXT) &&
               Ribbon().GetActivePage() == static_cast<int>(shell::CATEGORY_CONTEXT);
    }
    void ShowContextCategory(bool activate) override {
        const bool shown = Ribbon().IsCategoryVisible(shell::CATEGORY_CONTEXT);
        const bool active = Ribbon().GetActivePage() == static_cast<int>(shell::CATEGORY_CONTEXT);
        // Nothing to do when the category is shown and either active or not asked to activate;
        // shown but inactive with activate true goes on and switches pages.
        if (shown && (active || !activate)) return;
        Ribbon().ShowCategory(shell::CATEGORY_CONTEXT, true);
        if (activate) Ribbon().SetActivePage(shell::CATEGORY_CONTEXT);
        // One relayout after both changes.
        Ribbon().RelayOut();
    }
    void HideContextCategories() override {
        // An already hidden category costs no relayout.
        if (!Ribbon().IsCategoryVisible(shell::CATEGORY_CONTEXT)) return;
        Ribbon().ShowCategory(shell::CATEGORY_CONTEXT, false);
        Ribbon().RelayOut();
    }
    bool IsMinimized() const override { return Ribbon().IsMinimized(); }
    // Minimised means hidden panels, so the flag is inverted.
    void SetMinimized(bool minimized) override { Ribbon().ShowPanels(!minimized); }
    void ShowValues(const commands::ContextValues& values) override {
        wxWindow* root = &m_frame;
        // Values left empty clear an element's choice instead of leaving an old one shown.
        ShowFace(root, values.fontFace);
        for (const auto& [id, text] : {std::pair{commands::ID_CONTEXT_FONT_SIZE, &values.fontSize},
                                       std::pair{commands::ID_CONTEXT_PREFIX, &values.prefix},
                                       std::pair{commands::ID_CONTEXT_SUFFIX, &values.suffix}}) {
            // The font size and the two affix boxes go through the same combo path.
            for (wxComboBox* box : ComboBoxes(root, id)) ShowInCombo(box, *text);
        }
        ShowColour(root, commands::ID_CONTEXT_TEXT_COLOUR, values.textColour);
        ShowColour(root, commands::ID_CONTEXT_FILL_COLOUR, values.fillColour);
        ShowColour(root, commands::ID_CONTEXT_LINE_COLOUR, values.lineColour);
        for (const auto& [id, on] :
             {std::pair{ID_CONTEXT_BOLD, values.bold}, std::pair{ID_CONTEXT_ITALIC, values.italic},
              std::pair{ID_CONTEXT_UNDERLINE, values.underline}}) {
            // The style toggles sit on button bars, not among the ribbon elements, so each is
            // found through its bar.
            if (wxRibbonButtonBar* bar = Ribbon().FindButtonBar(id)) bar->ToggleButton(id, on);
        }
        SelectItem(root, commands::ID_CONTEXT_ALIGNMENT, values.alignment);
        SelectItem(root, commands::ID_CONTEXT_VERTICAL, values.vertical);
        SelectItem(root, commands::ID_CONTEXT_LINE_STYLE, values.lineStyle);
        SelectItem(root, commands::ID_CONTEXT_LINE_WIDTH, values.lineWidth);
        // An empty width or height passes true as its flag and 0 as its length.
        m_frame.SetSizeEditTexts(!values.width, !values.height, values.width.value_or(0),
                                 values.height.value_or(0));
        m_frame.SetPositionEditTexts(!values.x, !values.y, values.x.value_or(0),
                                     values.y.value_or(0));
        ShowEditText(root, commands::ID_CONTEXT_ROTATION, values.rotation);
        // One refresh after all the updates repaints the ribbon.
        Ribbon().Refresh();
    }

private:
    // Methods that use the ribbon dereference this pointer, so they need the ribbon to exist.
    CFennocRibbonBar& Ribbon() const { return *m_frame.GetRibbonBar(); }
    std::vector<ribbon::CMFCRibbonMailNumEdit*> MailNumberEdits() const {
        return Elements<ribbon::CMFCRibbonMailNumEdit>(&m_frame, commands::ID_MAIL_NUMBER_EDIT);
    }
    void ShowPane(wxWindow* pane, bool show) {
        // ShowPane is called only when the state changes.
        if (m_frame.IsPaneShown(pane) != show) m_frame.ShowPane(pane, show);
    }

    CMainFrame& m_frame;
};

void CMainFrame::BindLayoutCommands() {
    // Until this runs, FrameLayout gives no commands and SetLayoutViews is ignored;
    // Operations::Windows needs it.
    m_layoutWindows = std::make_shared<LayoutWindows>(*this);
    // Needs the ribbon already built, since each button is looked up by id.
    for (const auto& [id, mode] : kEditModeButtons) MakeCheckable(*m_wndRibbonBar, id);
    // The plain mail-number edit tells each change of its text.
    if (const shell::CommandRow* row = shell::FindCommand(commands::ID_MAIL_NUMBER_EDIT)) {
        // Spin and text events run the same command row, so arrow clicks and typing both count as
        // a change.
        const auto run = [this, row](wxCommandEvent& event) { RunCommand(*row, event); };
        Bind(wxEVT_SPINCTRL, run, commands::ID_MAIL_NUMBER_EDIT);
        Bind(wxEVT_TEXT, run, commands::ID_MAIL_NUMBER_EDIT);
    }
    // Only the boxes that exist now are bound.
    BindAffixBoxes();
    m_mailNumberTimer.SetOwner(this, kMailNumberTimer);
    // The owner and timer id route its expiry to OnMailNumberTimer.
    Bind(wxEVT_TIMER, &CMainFrame::OnMailNumberTimer, this, kMailNumberTimer);
}

void CMainFrame::BindAffixBoxes() {
    for (const auto& [id, prefix] : {std::pair{commands::ID_CONTEXT_PREFIX, true},
                                     std::pair{commands::ID_CONTEXT_SUFFIX, false}}) {
        for (wxComboBox* box : ComboBoxes(this, id)) {
            // Records whether an input method is composing, in the content state that the layout
            // commands receive.
            shell::WatchComposition(*box,
                                    [this](bool composing) { m_content.imeComposing = composing; });
            // A text chosen from the list reaches the marks as typing does.
            box->Bind(wxEVT_COMBOBOX, [this, box, prefix = prefix](wxCommandEvent& event) {
                event.Skip();
                if (m_pMainView != nullptr) {
                    // The chosen text becomes the view's pending affix text; Skip keeps the box's
                    // own handling.
                    m_pMainView->SetPendingAffixText(ribbon::U16(box->GetValue()), prefix);
                }
            });
            box->Bind(wxEVT_KEY_UP, [this, box, prefix = prefix](wxKeyEvent& event) {
                event.Skip();
                std::u16string text = ribbon::U16(box->GetValue());
                auto layout = FrameLayout();
                // OnAffixKeyUp may rewrite the text. Only when it says so does the box show the
                // new text, with the caret at its end and without a text event.
                if (layout && layout->OnAffixKeyUp(prefix, text)) {
                    box->ChangeValue(ribbon::Wx(text));
                    box->SetInsertionPointEnd();
                }
            });
        }
    }
}

std::u16string CMainFrame::AffixBoxText(bool prefix) {
    const auto boxes = ComboBoxes(this, AffixBoxId(prefix));
    // The first box speaks for the id; with no box the text is empty.
    return boxes.empty() ? std::u16string() : ribbon::U16(boxes.front()->GetValue());
}

void CMainFrame::SetAffixBoxText(bool prefix, const std::u16string& text) {
    for (wxComboBox* box : ComboBoxes(this, AffixBoxId(prefix))) {
        // Every box of the id shows the text; ChangeValue raises no text event.
        box->ChangeValue(ribbon::Wx(text));
        box->SetInsertionPointEnd();
    }
}

void CMainFrame::RefreshAffixHistory(const std::u16string& text, bool prefix) {
    // Empty text is never added to the history.
    if (text.empty()) return;
    PushTextHistory(text, prefix);
    // Without histories the text is still pushed, but no box list is refreshed.
    if (m_histories == nullptr) return;
    const auto& history = prefix ? m_histories->prefix : m_histories->suffix;
    for (auto* box : Elements<ribbon::CRibbonTextEditComboBox>(this, AffixBoxId(prefix))) {
        // Only the ribbon text-edit boxes get the new list; a plain combo box with the id keeps
        // its items.
        box->SetHistory(history.Entries());
    }
}

std::optional<commands::LayoutCommands> CMainFrame::FrameLayout() {
    CFennocDoc* document = CFennocDoc::GetDocument();
    // With no document, or before BindLayoutCommands, there are no commands, and every caller
    // skips its work.
    if (document == nullptr || m_layoutWindows == nullptr) return std::nullopt;
    // A new LayoutCommands is built in place for each call, over the current document and state.
    return std::optional<commands::LayoutCommands>(
        std::in_place, *document, m_content, *m_layoutWindows, views::ProcessDrawTools().State());
}

void CMainFrame::SetLayoutViews(commands::ILayoutView* mainView,
                                commands::IPageCommands* pageView) {
    // Ignored before BindLayoutCommands has made the layout windows.
    if (m_layoutWindows == nullptr) return;
    m_layoutWindows->mainView = mainView;
    m_layoutWindows->pageView = pageView;
}

bool CMainFrame::ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane) {
    auto layout = FrameLayout();
    // shown is false without a document; the edit mode is shown either way.
    const bool shown = layout && layout->ShowMailNavigation(askToMerge, show, hideAddressPane);
    ShowEditMode();
    return shown;
}

void CMainFrame::SetEditModeFront() {
    SetEditMode(EDITMODE_FRONT);
}

void CMainFrame::SetEditMode(EDITMODE mode) {
    auto layout = FrameLayout();
    if (!layout) return;
    // The wait cursor lasts for the whole mode change and ends when wait leaves scope.
    const ScopedWaitCursor wait(this);
    layout->SetEditMode(mode);
    ShowEditMode();
}

void CMainFrame::ShowRibbonForPattern(DOCPATTERNTYPE pattern) {
    // The address-list layout enters an edit mode, which takes a while.
    const bool addressList =
        pattern != DOCPATTERNTYPE_VARIABLE_MAIL && pattern != DOCPATTERNTYPE_ENVELOPE_PAGES;
    // Only the address-list patterns get a waiter; the other two pass null.
    const ScopedWaitCursor wait(addressList ? static_cast<IWaitCursor*>(this) : nullptr);
    // The edit mode is shown even without a document.
    if (auto layout = FrameLayout()) layout->ShowRibbonForPattern(pattern);
    ShowEditMode();
}

void CMainFrame::ShowMailNavigation() {
    ShowMailNavigation(false, true, false);
}

void CMainFrame::UpdateContextCategory(std::span<const CDrawObj* const> marks,
                                       std::span<const CDrawObj* const> regions) {
    if (m_layoutWindows == nullptr) return;
    // Does nothing before the layout windows exist.
    commands::UpdateContextCategory(*m_layoutWindows, marks, regions, CFennocDoc::GetDocument());
}

void CMainFrame::RunLayoutCommand(const std::function<void(commands::LayoutCommands&)>& run) {
    auto layout = FrameLayout();
    if (!layout) return;
    run(*layout);
    // After the command, the view and the edit-mode buttons follow any mode it set.
    ShowEditMode();
}

void CMainFrame::Operations::RunLayout(const std::function<void(commands::LayoutCommands&)>& run) {
    m_frame.RunLayoutCommand(run);
}

commands::ILayoutFrame& CMainFrame::Operations::Windows() {
    // Dereferenced without a check, so BindLayoutCommands must have run first.
    return *m_frame.m_layoutWindows;
}

void CMainFrame::OnMailNumberTimer(wxTimerEvent& /*event*/) {
    // Runs once per timer expiry, after the typing pause, and only with a document.
    if (auto layout = FrameLayout()) layout->ApplyMailNumber();
}

void CMainFrame::ShowEditMode() {
    // The view follows the mode first, then the toggles are set.
    if (m_pMainView != nullptr) m_pMainView->Core().FollowEditMode();
    ShowEditModeButtons();
}

void CMainFrame::ShowEditModeButtons() {
    const CFennocDoc* document = CFennocDoc::GetDocument();
    if (m_wndRibbonBar == nullptr || document == nullptr) return;
    for (const auto& [id, mode] : kEditModeButtons) {
        if (wxRibbonButtonBar* bar = m_wndRibbonBar->FindButtonBar(id)) {
            // Each edit-mode button is on exactly when its mode equals the document's.
            bar->ToggleButton(id, document->GetEditMode() == mode);
        }
    }
}
