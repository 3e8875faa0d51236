// The main frame's ribbon layouts, mail navigation, edit modes, rotation,
// tools, mail split by page count and page commands.
#include "fennocshell/commands/layoutcommands.h"

#include <algorithm>
#include <utility>

#include "win32/text.h"

namespace commands {
namespace {

// TurnRotation reduces every sum modulo this value, so a stored rotation stays in the range 0 to
// 359.
constexpr int kFullTurn = 360;
// ShowAreaInView uses this zoom percent for every edit mode except the whole sheet.
constexpr int kAreaZoom = 100;
// ShowAreaInView uses this zoom percent for EDITMODE_WHOLE_SHEET.
constexpr int kWholeSheetZoom = 50;
// It has no standard cursor and its cross flag is set. OnToolCommand reads that flag and picks the
// rect tool.
constexpr ToolCursor kCrossCursor{std::nullopt, true};
constexpr ToolCursor kArrowCursor{StandardCursor::Arrow, false};

// The leading whole number of a text, 0 without one.
int ReadNumber(const std::u16string& text) {
    int value = 0;
    // Any text whose scan fills no number reads as 0. ClampMailNumber then lifts it to 1, and
    // StepMailNumber steps from 0, so an empty text plus 1 gives 1.
    return win32::Scan(text.c_str(), u"%d", &value) == 1 ? value : 0;
}

}  // namespace

// The field width starts at 10 and drops by one for each digit after the first, stopping at 5. For
// example, 7 gets width 10 and 123 gets width 8. Any count of six or more digits gets width 5, and
// %*d still prints every digit.
std::u16string MailCountLabel(int count) {
    int width = 10;
    for (long long limit = 9; count > limit && width > 5; limit = limit * 10 + 9) --width;
    return win32::Format(u"/%*d", width, count);
}

// The result always lies in 1 to mailCount, and is 1 when there are no mails. For example, "42"
// with 10 mails gives 10, and "x" gives 1.
int ClampMailNumber(const std::u16string& text, int mailCount) {
    const int number = ReadNumber(text);
    if (number < 1) return 1;
    return std::max(1, std::min(number, mailCount));
}

// The text is cut in place only when it is longer than kAffixLength, and the return value tells
// whether it was cut. A text of exactly that length stays as it is.
bool CutAffixText(std::u16string& text) {
    if (text.size() <= kAffixLength) return false;
    std::size_t length = kAffixLength;
    const char16_t last = text[length - 1];
    // If the last unit kept would be a high surrogate, the cut moves one unit earlier. That leaves
    // kAffixLength - 1 units and no half surrogate pair.
    if (last >= 0xD800 && last <= 0xDBFF) --length;  // a pair's first half
    text.resize(length);
    return true;
}

int TurnRotation(int rotation, int degrees) {
    // In C++, % keeps the sign of the sum, so negative results are lifted by a full turn. For
    // example, 90 + (-180) gives -90, which becomes 270.
    const int turned = (rotation + degrees) % kFullTurn;
    return turned < 0 ? turned + kFullTurn : turned;
}

// While the change runs, a minimized ribbon is expanded. EndRibbonSwitch runs after the change and
// before the ribbon is minimized again.
template <class Change>
void LayoutCommands::SwitchRibbon(Change&& change) {
    const bool minimized = m_frame.IsMinimized();
    if (minimized) m_frame.SetMinimized(false);
    std::forward<Change>(change)();
    m_frame.EndRibbonSwitch();
    if (minimized) m_frame.SetMinimized(true);
}

// When showing, the mails are split and the navigation category is filled from the mail count,
// starting at mail 1. This path always returns true. When hiding, split mails are merged only if
// askToMerge is set. A cancel or a failed merge returns false, and nothing is hidden in that case.
bool LayoutCommands::ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane) {
    if (show) {
        m_doc.MailRun().SetMailsSplit(true);
        SwitchRibbon([this] {
            m_frame.ShowCategory(kCategoryMailNavigation, true);
            m_frame.SetMailNumberRange(m_doc.MailRun().State().m_nMailCount);
            m_frame.SetMailNumberText(u"1");
            m_frame.SetMailCountLabel(MailCountLabel(m_doc.MailRun().State().m_nMailCount));
            m_frame.ShowNavigationPane(true);
            m_doc.SetEditMode(EDITMODE_MAIL_NAVIGATION);
            m_frame.ActivateCategory(kCategoryMailNavigation);
        });
        m_frame.ShowAddressPane(false);
        // The page view's navigation follows the document: variable-mail documents get
        // VariableMails and all others get Mails.
        if (IPageCommands* pages = m_frame.PageView()) {
            pages->SetNavigation(m_doc.State().m_bVariableMail ? PageNavigation::VariableMails
                                                               : PageNavigation::Mails);
        }
        return true;
    }
    // EnterEditMode passes askToMerge false, so changing the edit mode never prompts and never
    // merges.
    const bool merging = m_doc.MailRun().State().m_bMailsSplit && askToMerge;
    if (merging &&
        (!m_frame.AskOkCancel(ASK_MERGE_MAILS) || !m_doc.MailRun().MergeAllMails(FALSE))) {
        return false;
    }
    SwitchRibbon([&] {
        m_frame.ShowNavigationPane(false);
        if (m_doc.GetEditMode() == EDITMODE_MAIL_NAVIGATION) m_doc.SetEditMode(EDITMODE_PAGE);
        m_frame.ShowCategory(kCategoryMailNavigation, false);
        // After a merge the address pane is left untouched. Otherwise it shows only for CSV
        // addresses, unless the caller asks to hide it.
        if (!merging) m_frame.ShowAddressPane(!hideAddressPane && m_doc.Addresses().IsFromCsv());
    });
    // The mail groups are cleared only after a merge has succeeded and the ribbon has switched.
    if (merging) m_doc.MailRun().ClearMailGroups();
    return true;
}

void LayoutCommands::ShowPatternCategory(int category) {
    m_doc.MailRun().SetMailsSplit(false);
    SwitchRibbon([this, category] {
        // The category ids from kCategoryVariableMail to kCategoryAddressList are looped as one
        // range. Only the requested one is shown.
        for (int pattern = kCategoryVariableMail; pattern <= kCategoryAddressList; ++pattern) {
            m_frame.ShowCategory(pattern, pattern == category);
        }
        m_frame.ActivateCategory(category);
        m_frame.ShowNavigationPane(false);
        m_doc.SetEditMode(EDITMODE_PAGE);
        m_frame.ShowCategory(kCategoryMailNavigation, false);
    });
}

// Variable-mail and envelope-pages patterns hide the address pane. Every other pattern gets the
// address-list category and front edit mode.
void LayoutCommands::ShowRibbonForPattern(DOCPATTERNTYPE pattern) {
    switch (static_cast<int>(pattern)) {
        case DOCPATTERNTYPE_VARIABLE_MAIL:
            ShowPatternCategory(kCategoryVariableMail);
            m_frame.ShowAddressPane(false);
            break;
        case DOCPATTERNTYPE_ENVELOPE_PAGES:
            ShowPatternCategory(kCategoryEnvelopePages);
            m_frame.ShowAddressPane(false);
            break;
        default:
            ShowPatternCategory(kCategoryAddressList);
            m_frame.ShowAddressPane(m_doc.Addresses().IsFromCsv());
            // The envelope pages the package holds are kept.
            EnterEditMode(EDITMODE_FRONT, false);
            break;
    }
}

void LayoutCommands::SetEditMode(EDITMODE mode) {
    // A mode change from the ribbon always deletes any envelope pages.
    EnterEditMode(mode, true);
}

void LayoutCommands::EnterEditMode(EDITMODE mode, bool dropEnvelopes) {
    const bool wholeSheet = mode == EDITMODE_WHOLE_SHEET;
    m_doc.SetEditMode(mode);
    // The mode is set before this call. So a request for EDITMODE_MAIL_NAVIGATION is turned back
    // to EDITMODE_PAGE when the navigation is hidden.
    ShowMailNavigation(false, false, wholeSheet);
    m_tools.currentTool = wholeSheet ? kSelectToolId : kRectToolId;
    // The envelope pages make way for the envelope composed of the areas.
    if (dropEnvelopes && m_doc.HasEnvelopes()) m_doc.MailRun().DeleteAllEnvelopes();
    // The selection is cleared before ShowAreaInView, so that its tool and cursor settings come
    // after the deselection and are not overridden by it.
    m_doc.MarkSet().ClearSelection();
    ShowAreaInView(mode);
}

void LayoutCommands::ShowAreaInView(EDITMODE mode) {
    ILayoutView* view = m_frame.MainView();
    if (view == nullptr) return;
    const bool panel = mode != EDITMODE_WHOLE_SHEET;
    if (panel) {
        // The deselection took the view back to the select tool.
        m_tools.cursor = kCrossCursor;
        m_tools.currentTool = kRectToolId;
    }
    view->ResetForAreaEditing();
    const int zoom = panel ? kAreaZoom : kWholeSheetZoom;
    // When the view is already at the target zoom, it is refreshed in place rather than zoomed.
    if (m_frame.ZoomPercent() == zoom) {
        view->RefreshLayout();
    } else {
        view->ZoomTo(zoom);
    }
    // Child controls are laid out only in panel modes and only once the document is set up.
    if (panel && m_doc.State().m_bSetUp) view->LayoutChildControls();
}

void LayoutCommands::Rotate(int degrees) {
    ILayoutView* view = m_frame.MainView();
    if (view == nullptr) return;
    // For example, a view at 270 turned by 180 ends at 90.
    view->SetRotation(TurnRotation(view->Rotation(), degrees));
}

void LayoutCommands::OnToolCommand(bool activateView) {
    ILayoutView* view = m_frame.MainView();
    if (view == nullptr) return;
    view->TakeFocus(activateView);
    // The view's own rule on a mouse move, without making the cross the
    // remembered cursor first.
    m_tools.currentTool = m_tools.cursor.cross ? kRectToolId : kSelectToolId;
}

void LayoutCommands::OnEditModeButton(int id) {
    // Every entry whose button matches the id applies its mode, in table order. An unknown id does
    // nothing.
    for (const auto& [button, mode] : kEditModeButtons) {
        if (button == id) SetEditMode(mode);
    }
}

void LayoutCommands::OnSelectTool() {
    ILayoutView* view = m_frame.MainView();
    if (view == nullptr) return;
    view->TakeFocus(true);
    m_tools.currentTool = kSelectToolId;
    // Storing the arrow makes later tool commands pick the select tool.
    m_tools.cursor = kArrowCursor;
}

bool LayoutCommands::OnAffixKeyUp(bool prefix, std::u16string& text) {
    // While an IME composition is under way, the text is left uncut and the view is not told.
    if (m_content.imeComposing) return false;
    const bool cut = CutAffixText(text);
    // The view receives the text even when nothing was cut.
    if (ILayoutView* view = m_frame.MainView()) view->SetPendingAffixText(text, prefix);
    return cut;
}

void LayoutCommands::StepMailNumber(int step) {
    const int number = ReadNumber(m_frame.MailNumberText()) + step;
    // A step outside 1 to the mail count is ignored. For example, "1" stepped by -1 gives 0, and
    // the text stays "1". Only the text and the timer change here. ShowMail is called in
    // ApplyMailNumber.
    if (number < 1 || number > m_doc.MailRun().State().m_nMailCount) return;
    m_frame.SetMailNumberText(win32::Format(u"%d", number));
    m_frame.RestartMailNumberTimer();
}

void LayoutCommands::OnPreviousMail() {
    StepMailNumber(-1);
}

void LayoutCommands::OnNextMail() {
    StepMailNumber(1);
}

void LayoutCommands::ApplyMailNumber() {
    const int number =
        ClampMailNumber(m_frame.MailNumberText(), m_doc.MailRun().State().m_nMailCount);
    // The text is rewritten in normalized form. For example, "abc" becomes "1", and "99" with 10
    // mails becomes "10".
    m_frame.SetMailNumberText(win32::Format(u"%d", number));
    m_doc.MailRun().ShowMail(number);
}

void LayoutCommands::OnSplitByPageCount() {
    // This first hides navigation with the merge prompt. A decline or a failed merge stops the
    // split.
    if (!ShowMailNavigation(true, false, false)) return;
    const int proposed = m_doc.Printing().GetMaxEnclosurePages();
    const int total = m_doc.GetAllPageCount();
    int count = 0;
    // A cancel or a count below 1 stops here, after any merge has already taken place. From here
    // on, count is at least 1, so the unsigned cast keeps its value.
    if (!m_frame.AskPageCount(proposed, total, count) || count < 1) return;
    m_doc.LoadMailPages();
    // Navigation is shown again only when the split returns nonzero.
    if (m_doc.MailRun().SplitMailsByPageCount(static_cast<unsigned int>(count)) != 0) {
        ShowMailNavigation(false, true, false);
    }
}

void LayoutCommands::OnRestartKeywordSplit() {
    // The mail pages are loaded before the keyword split restarts.
    m_doc.LoadMailPages();
    m_frame.RestartKeywordSplit();
}

void LayoutCommands::OnAddPages() {
    if (IPageCommands* pages = m_frame.PageView()) {
        if (m_doc.State().m_bVariableMail) {
            pages->AddVariableMailPages();
        } else {
            pages->AddPagesFromFile();
        }
    }
}

void LayoutCommands::OnDeletePages() {
    if (IPageCommands* pages = m_frame.PageView()) {
        if (m_doc.State().m_bVariableMail) {
            pages->DeleteVariableMailPages();
        } else {
            pages->DeleteSelectedPages();
        }
    }
}

void LayoutCommands::OnMovePages() {
    if (IPageCommands* pages = m_frame.PageView()) pages->MoveSelectedPages();
}

void LayoutCommands::OnTrayCommand(int id) {
    if (IPageCommands* pages = m_frame.PageView()) pages->RunTrayCommand(id);
}

PageCommandState LayoutCommands::PageCommands() {
    PageCommandState state;
    if (m_doc.Pages().GetGroupCount() > 0) {
        // The first group's page count minus one. It and maxPages are set only when at least one
        // group exists.
        state.firstMailPages = static_cast<int>(m_doc.Pages().GetGroup(0).size()) - 1;
        state.maxPages = m_doc.Printing().MaxEnclosurePagesKept();
    }
    const IPageCommands* pages = m_frame.PageView();
    state.paneReady = pages != nullptr && pages->Navigation() != PageNavigation::None &&
                      m_frame.IsNavigationPaneShown();
    // Selection counts as present when there is no page view.
    state.selection = pages == nullptr || pages->HasPageSelection();
    state.mailsSplit = m_doc.MailRun().State().m_bMailsSplit != FALSE;
    state.extraPages = m_doc.MailRun().State().m_bHeadExtra != FALSE ||
                       m_doc.MailRun().State().m_bTailExtra != FALSE;
    return state;
}

}  // namespace commands
