// The main frame's layouts and edit modes: the ribbon categories of each
// document pattern, the mail navigation, the three envelope edit modes, the
// main view's rotation and tools, the split of the pages into mails by a
// page count, the mail-number navigation and the page commands of the
// thumbnail view. Plain code over the document and the frame's content
// flags; the frame's ribbon, panes and views answer through ILayoutFrame,
// ILayoutView and IPageCommands. UI thread only.
#pragma once

#include <string>
#include <utility>

#include "document/drawtool.h"
#include "document/editmode.h"
#include "document/fennocdoc.h"
#include "fennocshell/commands/commandframe.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/framerules.h"

namespace commands {

// Ribbon categories by index.
enum LayoutCategory : int {
    kCategoryStart = 0,
    kCategoryVariableMail = 1,
    kCategoryEnvelopePages = 2,
    kCategoryAddressList = 3,
    kCategoryMailNavigation = 4,
    kCategoryContext = 5,
};

// The question before the mails of a split are merged again.
inline constexpr UINT ASK_MERGE_MAILS = 1123;

// The edit-mode buttons and the envelope edit mode of each.
inline constexpr std::pair<int, EDITMODE> kEditModeButtons[] = {
    {ID_EDIT_FRONT, EDITMODE_FRONT},
    {ID_EDIT_BACK, EDITMODE_BACK},
    {ID_EDIT_WHOLE_SHEET, EDITMODE_WHOLE_SHEET}};

// How the thumbnail view's page list navigates: not at all, by mail, by the
// mails of a variable-mail document.
enum class PageNavigation : int { None = 0, Mails = 1, VariableMails = 2 };

// What the layout commands ask of the main editing view.
class ILayoutView {
public:
    // The turn of the page shown in the mail navigation: 0, 90, 180 or 270.
    [[nodiscard]] virtual int Rotation() const = 0;
    // The page turned; the view redraws once its turn timer fires.
    virtual void SetRotation(int degrees) = 0;
    // Before an envelope area is edited: the page unturned, no envelope
    // page shown, no address mark pending.
    virtual void ResetForAreaEditing() = 0;
    // The scroll layout computed again and the view repainted at once.
    virtual void RefreshLayout() = 0;
    virtual void ZoomTo(int percent) = 0;
    virtual void LayoutChildControls() = 0;
    // The view takes the focus and, with activate, becomes the active view.
    virtual void TakeFocus(bool activate) = 0;
    // Text typed into the prefix (or suffix) box, which the view applies to
    // the selected marks once its prefix (suffix) timer fires.
    virtual void SetPendingAffixText(const std::u16string& text, bool prefix) = 0;

protected:
    ~ILayoutView() = default;
};

// The thumbnail view's page commands.
class IPageCommands {
public:
    virtual void AddVariableMailPages() = 0;
    virtual void AddPagesFromFile() = 0;
    virtual void DeleteVariableMailPages() = 0;
    virtual void DeleteSelectedPages() = 0;
    virtual void MoveSelectedPages() = 0;
    [[nodiscard]] virtual PageNavigation Navigation() const = 0;
    // The navigation set and the page list refreshed from the start.
    virtual void SetNavigation(PageNavigation navigation) = 0;
    // Whether pages are selected (true when the view has no page list).
    [[nodiscard]] virtual bool HasPageSelection() const = 0;
    // A tray command of the page list's context menu on its selected pages.
    virtual void RunTrayCommand(int id) = 0;

protected:
    ~IPageCommands() = default;
};

// What the layout commands ask of the frame's windows.
class ILayoutFrame {
public:
    // Ribbon categories by index. Categories switch while the ribbon shows
    // its panels (a minimised ribbon is restored first and minimised again
    // afterwards); every switch ends with EndRibbonSwitch: the ribbon laid
    // out and redrawn, the frame's commands enabled and the context
    // categories hidden.
    virtual void ShowCategory(int category, bool show) = 0;
    virtual void ActivateCategory(int category) = 0;
    virtual void EndRibbonSwitch() = 0;
    // Whether the ribbon shows its tabs alone; minimised or restored.
    [[nodiscard]] virtual bool IsMinimized() const = 0;
    virtual void SetMinimized(bool minimized) = 0;
    virtual void ShowNavigationPane(bool show) = 0;
    virtual void ShowAddressPane(bool show) = 0;
    virtual bool IsNavigationPaneShown() const = 0;
    // A question with OK and Cancel: true for OK.
    virtual bool AskOkCancel(UINT textId) = 0;

    // The mail-number edit: its range from 1, its committed text, and a new
    // text, which the edit normalises to its range.
    virtual void SetMailNumberRange(int maximum) = 0;
    [[nodiscard]] virtual std::u16string MailNumberText() const = 0;
    virtual void SetMailNumberText(const std::u16string& text) = 0;
    virtual void SetMailCountLabel(const std::u16string& text) = 0;
    // The mail-number timer started again: ApplyMailNumber a second later.
    virtual void RestartMailNumberTimer() = 0;

    // The page-count dialog on a proposed count and the run's page count;
    // false when cancelled.
    virtual bool AskPageCount(int proposed, int totalPages, int& count) = 0;
    // The new-document flow again from its keyword-position choice, as the
    // restart of a split.
    virtual void RestartKeywordSplit() = 0;

    // The main view; null when the document's first view is none.
    virtual ILayoutView* MainView() = 0;
    // The thumbnail view; null when the frame has none.
    virtual IPageCommands* PageView() = 0;
    [[nodiscard]] virtual int ZoomPercent() const = 0;

protected:
    ~ILayoutFrame() = default;
};

// What the page commands' update rules read (framerules.h).
using shell::PageCommandState;

// "/" and the mail count, right-aligned in a field that shrinks by one place
// for each digit beyond the first, down to five places.
std::u16string MailCountLabel(int count);
// The mail the mail-number edit's text names, within 1 and the mail count.
int ClampMailNumber(const std::u16string& text, int mailCount);
// The longest prefix or suffix an address block takes, in UTF-16 units.
inline constexpr std::size_t kAffixLength = 10;
// The text cut to kAffixLength, without splitting a surrogate pair; true
// when it was longer.
bool CutAffixText(std::u16string& text);
// A rotation of 0, 90, 180 or 270 turned by a multiple of 90 degrees.
int TurnRotation(int rotation, int degrees);

class LayoutCommands {
public:
    // tools: the mouse tools' state, which the main view shares.
    LayoutCommands(CFennocDoc& document, shell::FrameContent& content, ILayoutFrame& frame,
                   DrawToolState& tools)
        : m_doc(document), m_content(content), m_frame(frame), m_tools(tools) {}

    // Shows the mail navigation, or hides it (with askToMerge, a split is
    // undone after the user agreed). False only when the user declined or
    // the merge failed; nothing has changed then.
    bool ShowMailNavigation(bool askToMerge, bool show, bool hideAddressPane);
    // The ribbon of a document pattern; the address pane with the address
    // list the document holds. The address-list pattern ends in the
    // front-panel edit mode.
    void ShowRibbonForPattern(DOCPATTERNTYPE pattern);
    // EDITMODE_FRONT, EDITMODE_BACK or EDITMODE_WHOLE_SHEET: the envelope
    // pages deleted, the view reset to the area at its zoom.
    void SetEditMode(EDITMODE mode);
    void SetEditModeFront() { SetEditMode(EDITMODE_FRONT); }
    // The edit mode of an edit-mode button (kEditModeButtons).
    void OnEditModeButton(int id);

    void RotateRight() { Rotate(90); }
    void RotateLeft() { Rotate(270); }
    // A tool button: the rectangle tool while the cross is remembered.
    void OnToolCommand(bool activateView);
    void OnSelectTool();

    // A key released in the prefix or suffix box: its text, cut to the
    // length an address block takes, is handed to the main view. True when
    // the box must show the cut text. Nothing while an input method
    // composes: the text is not the user's yet.
    bool OnAffixKeyUp(bool prefix, std::u16string& text);

    void OnMailNumberEdit() { m_frame.RestartMailNumberTimer(); }
    void OnPreviousMail();
    void OnNextMail();
    // The mail-number timer fired: the number clamped, shown and made the
    // document's current mail.
    void ApplyMailNumber();

    // The pages split into mails of a count the user enters.
    void OnSplitByPageCount();
    // The mail pages read again and split anew by a keyword.
    void OnRestartKeywordSplit();

    void OnAddPages();
    void OnDeletePages();
    void OnMovePages();
    void OnTrayCommand(int id);
    [[nodiscard]] PageCommandState PageCommands();

private:
    // The shared part of the pattern layouts.
    void ShowPatternCategory(int category);
    // SetEditMode; the envelope pages deleted only with dropEnvelopes.
    void EnterEditMode(EDITMODE mode, bool dropEnvelopes);
    // The categories changed with the ribbon expanded; the switch ended.
    template <class Change>
    void SwitchRibbon(Change&& change);
    void Rotate(int degrees);
    // The mail number changed by step, when the result is a mail.
    void StepMailNumber(int step);
    void ShowAreaInView(EDITMODE mode);

    CFennocDoc& m_doc;
    shell::FrameContent& m_content;
    ILayoutFrame& m_frame;
    DrawToolState& m_tools;
};

}  // namespace commands
