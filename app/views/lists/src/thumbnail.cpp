// The thumbnail view's mouse, hints, tray commands and command states.
#include <algorithm>
#include <set>
#include <utility>

#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "pagekinds.h"
#include "views/thumbnail.h"

using views_lists::HasTwoTailPages;
using views_lists::IsBlankSide;
using views_lists::IsEnvelopePage;

// ThumbnailCommands turns the navigation list's mouse presses, drops and document hints into
// selection state, tray check marks and page commands on the document. Mouse handlers forward to
// m_list, and when the list reports a changed selection, OnSelChange sets m_nSelectionKind from
// the first selected entry, refreshes the tray checks and asks the UI to show a page.
// m_nSelectionKind decides which tray checks, tray commands, select-all and command states apply,
// so it must be set before those run. Document hints go to the list first. A mails-changed hint
// then selects either the place DeleteThenSelect stored or the previous first position again.
ThumbnailCommands::ThumbnailCommands(IThumbnailUi& ui, int dpi) : m_ui(ui), m_list(dpi) {}

// The list gets the same document, so its selection entries and the page lookups made here refer
// to the same pages.
void ThumbnailCommands::SetDocument(CFennocDoc* doc) {
    m_doc = doc;
    m_list.SetDocument(doc);
}

// Positions are zero-based. In duplex an even page number is a back side and maps to the front of
// its sheet: position 3 gives number 4, which becomes sheet 3. Position 2 stays 3. In simplex the
// number is the sheet.
int ThumbnailCommands::SheetOf(const SELPAGEINFO& entry) const {
    const int number = entry.head.position + 1;
    return m_doc->Pages().m_bDuplex == TRUE && number % 2 == 0 ? number - 1 : number;
}

// Counts every entry of mail 0, including its envelope and any blank side, so callers subtract one
// for the page count. Four enclosure pages plus the envelope give 5. With no groups the result is
// 0.
int ThumbnailCommands::FirstMailEntries() const {
    return m_doc->Pages().GetGroupCount() > 0 ? static_cast<int>(m_doc->Pages().GetGroup(0).size())
                                              : 0;
}

// Blank sides are skipped because they carry their front page's id, and taking them too would name
// that page twice. The envelope is kept only when withEnvelope is set.
std::vector<UINT> ThumbnailCommands::SelectedPageIds(bool withEnvelope) const {
    std::vector<UINT> ids;
    for (const SELPAGEINFO& entry : m_list.Selection().selection) {
        if (!IsBlankSide(entry) && (withEnvelope || !IsEnvelopePage(entry)))
            ids.push_back(entry.info.id);
    }
    return ids;
}

// The list returns true only when the press changed the selection, so an unchanged selection does
// not reset the tray checks or the shown page.
void ThumbnailCommands::OnListPress(POINT client, UINT keys) {
    if (m_list.OnPress(client, keys)) OnSelChange(false);
}

void ThumbnailCommands::OnListRelease(POINT client, UINT keys) {
    if (m_list.OnRelease(client, keys)) OnSelChange(false);
}

// Nothing happens before the document is set up, not even the OnRightPress call. That call runs
// before the list changes the selection. OnSelChange(true) then keeps a right press on a
// multi-selection from changing the shown page.
void ThumbnailCommands::OnListRightPress(POINT client) {
    if (!m_list.IsDocumentSetUp()) return;
    OnRightPress();
    if (m_list.OnRightPress(client)) OnSelChange(true);
}

// Passing true marks the drag as one started in this list; the list refuses a drop from another
// source.
void ThumbnailCommands::OnListDrop() {
    if (m_list.Drop(true)) OnPageDrop(m_list.Dropped());
}

// Only the first selected entry sets the kind, so a selection that starts with the envelope counts
// as an envelope selection as a whole.
void ThumbnailCommands::OnSelChange(bool rightPress) {
    const auto& selection = m_list.Selection().selection;
    m_nSelectionKind = kSelectionNone;
    if (!selection.empty()) {
        m_nSelectionKind =
            IsEnvelopePage(selection.front()) ? kSelectionEnvelope : kSelectionEnclosures;
    }
    RefreshTrayChecks();
    ShowSelectedPage(rightPress);
}

void ThumbnailCommands::OnPageDrop(const NAVDROPINFO& drop) {
    // A drop that carries the envelope moves nothing. Blank sides are removed before the move,
    // since their ids repeat their front pages. A target of -1 from the list places the pages at
    // the end.
    if (std::any_of(drop.pages.begin(), drop.pages.end(), IsEnvelopePage)) return;
    std::vector<UINT> ids;
    for (const SELPAGEINFO& entry : drop.pages) {
        if (!IsBlankSide(entry)) ids.push_back(entry.info.id);
    }
    m_doc->MailRun().MovePages(ids.data(), static_cast<int>(ids.size()), drop.targetId);
}

NavUpdate ThumbnailCommands::OnUpdate(UPDATEHINT hint) {
    NavUpdate update;
    // Hint 0, or no document, returns the default update untouched.
    if (hint == 0 || m_doc == nullptr) return update;
    // The list handles the hint first, so the tray checks and the reselection below read its
    // updated pages.
    update = m_list.OnDocumentUpdate(hint);
    if (hint == HINT_DOCUMENT_CREATED || hint == HINT_DOCUMENT_OPENED ||
        hint == HINT_DOCUMENT_CLOSED || hint == HINT_MAILS_CHANGED ||
        hint == HINT_PAGE_TRAY_CHANGED) {
        RefreshTrayChecks();
    }
    // A change of the mails can shift positions, so the selection is rebuilt and the shown page is
    // refreshed.
    if (hint == HINT_MAILS_CHANGED) {
        SelectAfterMailsChanged();
        ShowSelectedPage();
    }
    return update;
}

void ThumbnailCommands::SelectAfterMailsChanged() {
    if (m_selectAfterDelete) {
        // std::exchange clears the stored place, so it is used by one hint only. The entry now at
        // that group and position gives the id, and the id gives the page number to select.
        const EntryPlace place = *std::exchange(m_selectAfterDelete, std::nullopt);
        m_list.ClearSelection();
        const UINT id = m_doc->Pages().GetEnclosureSelPageInfo(place.group, place.position).info.id;
        m_list.SelectPageNumber(m_doc->Pages().GetPageNumberOfId(place.group, id), false);
        m_nSelectionKind = kSelectionEnclosures;
        return;
    }
    const auto& selection = m_list.Selection().selection;
    // Without a stored place, the old first position is selected again, e.g. position 2 gives page
    // number 3. The list clamps a number past the enclosure pages to the last one. The envelope
    // flag keeps an envelope selection on the envelope.
    const int number = selection.empty() ? 1 : selection.front().head.position + 1;
    m_list.SelectPageNumber(number, !selection.empty() && IsEnvelopePage(selection.front()));
}

// The kind is stored even without a document. With one, the list is rebuilt on its first enclosure
// page, and the window is told to reset its cache, zero its rows and repaint.
NavUpdate ThumbnailCommands::SetNavigationKind(int kind) {
    m_nNavigationKind = kind;
    NavUpdate update;
    if (m_doc == nullptr) return update;
    m_list.ResetList();
    m_nSelectionKind = kSelectionEnclosures;
    m_list.SelectPageNumber(1, false);
    ShowSelectedPage();
    update.resetCache = true;
    update.zeroRows = true;
    update.repaint = true;
    return update;
}

void ThumbnailCommands::ShowSelectedPage(bool rightPress) {
    const auto& selection = m_list.Selection().selection;
    // Nothing is shown for an empty selection, or when a right press lands on two or more entries.
    if (m_doc == nullptr || selection.empty() || (selection.size() >= 2 && rightPress)) return;
    const auto enclosure =
        std::find_if(selection.begin(), selection.end(),
                     [](const SELPAGEINFO& e) { return e.info.type == MAILPAGETYPE_ENCLOSURE; });
    // The first enclosure page in the selection is preferred. A selection with none, such as the
    // envelope alone, shows its last entry.
    const SELPAGEINFO& shown = enclosure != selection.end() ? *enclosure : selection.back();
    m_ui.ShowPage(m_nSelectionKind == kSelectionEnvelope,
                  m_doc->Pages().GetPageNumberOfId(m_list.MailGroup(), shown.info.id));
}

void ThumbnailCommands::RefreshTrayChecks() {
    // Check marks are recomputed only for enclosure selections; other kinds leave the current
    // marks as they are.
    if (m_doc == nullptr || m_nSelectionKind != kSelectionEnclosures) return;
    m_bTrayChecked.fill(0);
    std::set<int> trays;
    for (const SELPAGEINFO& entry : m_list.Selection().selection) {
        trays.insert(EnclosurePageTray(*m_doc, SheetOf(entry)));
    }
    // A tray is checked only when every selected sheet uses the same one. Mixed trays leave all
    // marks cleared. at() throws std::out_of_range for a tray outside the array.
    if (trays.size() == 1) m_bTrayChecked.at(static_cast<std::size_t>(*trays.begin())) = 1;
}

void ThumbnailCommands::OnTrayCommand(int tray) {
    const auto& selection = m_list.Selection().selection;
    const bool enclosures = m_nSelectionKind == kSelectionEnclosures && m_doc != nullptr;
    // The envelope's own tray is refused before anything changes.
    if (enclosures && !selection.empty() && m_doc->State().m_nEnvelopeTray != 0 &&
        m_doc->State().m_nEnvelopeTray == tray) {
        m_ui.Messages().ShowErrorMessage(0, ERR_ENVELOPE_TRAY);
        return;
    }
    // The check mark moves to the chosen tray even when the selection is not enclosure pages. Only
    // enclosure selections change the document.
    m_bTrayChecked.fill(0);
    m_bTrayChecked.at(static_cast<std::size_t>(tray)) = 1;
    if (!enclosures) return;
    std::vector<int> sheets;
    // Both sides of a duplex sheet map to one sheet, so each sheet is passed once. Positions 0 and
    // 1 both give sheet 1.
    for (const SELPAGEINFO& entry : selection) {
        if (std::find(sheets.begin(), sheets.end(), SheetOf(entry)) == sheets.end()) {
            sheets.push_back(SheetOf(entry));
        }
    }
    m_doc->SetEnclosurePageTrays(sheets, static_cast<INPUTTRAY>(tray));
}

TrayCommandState ThumbnailCommands::GetTrayCommandState(int tray, bool compositionFlag0,
                                                        bool compositionFlag1) const {
    TrayCommandState state;
    state.checked = m_bTrayChecked.at(static_cast<std::size_t>(tray)) != 0;
    // Tray 4 takes its other label whenever compositionFlag1 is set.
    if (tray == 4 && compositionFlag1) state.textId = IDS_TRAY_4_OPTION;
    // With compositionFlag0 and a document, only tray 4 is enabled, and only for enclosure
    // selections. Otherwise enabled keeps its default.
    if (m_doc != nullptr && compositionFlag0) {
        state.enabled = tray == 4 && m_nSelectionKind == kSelectionEnclosures;
    }
    return state;
}

int ThumbnailCommands::GetVmPageSelection() const {
    const auto& selection = m_list.Selection().selection;
    if (m_doc == nullptr || m_nSelectionKind != kSelectionEnclosures || selection.empty()) {
        return 0;
    }
    // The tail sheet is the last page of mail 0: five entries give 4. Patterns with two tail pages
    // take one more off, giving 3.
    const VARIABLEPATTERNTYPE pattern = m_doc->MailRun().GetVariablePattern();
    int tail = FirstMailEntries() - 1;
    if (HasTwoTailPages(pattern)) --tail;
    int heads = 0;
    int tails = 0;
    int others = 0;
    for (const SELPAGEINFO& entry : selection) {
        const int sheet = SheetOf(entry);
        // Sheet 1 counts as a head even when tail is also 1, because the tail and other counts
        // both exclude sheet 1.
        heads += sheet == 1 ? 1 : 0;
        tails += sheet != 1 && sheet == tail ? 1 : 0;
        others += sheet != 1 && sheet != tail ? 1 : 0;
    }
    const bool both = heads > 0 && tails > 0 && others == 0;
    // One entry is the head, the tail or another page. Two entries count as head or tail only when
    // both are on that sheet, as the two sides of a duplex sheet are. Otherwise any head-and-tail
    // mix with nothing else is both.
    if (selection.size() == 1)
        return heads == 1 ? kVmSelectionHead : tails == 1 ? kVmSelectionTail : kVmSelectionOther;
    if (selection.size() == 2 && heads == 2) return kVmSelectionHead;
    if (selection.size() == 2 && tails == 2) return kVmSelectionTail;
    return both ? kVmSelectionBoth : kVmSelectionOther;
}

bool ThumbnailCommands::IsCommandEnabled(UINT id) {
    // Clear and select-all stay enabled even without a document; every other command needs at
    // least one mail.
    if (id == ID_EDIT_CLEAR || id == ID_EDIT_SELECT_ALL) return true;
    if (m_doc == nullptr || m_doc->MailRun().State().m_nMailCount <= 0) return false;
    const bool enclosures = m_nSelectionKind == kSelectionEnclosures;
    const bool pages = m_list.IsSelectionEmpty() == FALSE;
    switch (id) {
        case ID_PAGE_MOVE:
            // Moving also needs navigation kind 1.
            return enclosures && m_nNavigationKind == 1 && pages;
        case ID_PAGE_DELETE:
            // Two entries in mail 0 are one page and its envelope, so the last page cannot be
            // deleted.
            return FirstMailEntries() != 2 && enclosures && pages;
        case ID_PAGE_ADD:
            // Adding is allowed while the page count, entries minus the envelope, is below the
            // kept maximum.
            return FirstMailEntries() - 1 < m_doc->Printing().MaxEnclosurePagesKept();
        case ID_VM_PAGE_DELETE:
        case ID_VM_PAGE_ADD: {
            const int vm = GetVmPageSelection();
            // Both variable-mail commands need the selected head or tail to already have extra
            // pages of that kind.
            return enclosures &&
                   ((vm == kVmSelectionTail && m_doc->MailRun().State().m_bTailExtra == TRUE) ||
                    (vm == kVmSelectionHead && m_doc->MailRun().State().m_bHeadExtra == TRUE));
        }
        default:
            return false;
    }
}

bool ThumbnailCommands::OnCommand(UINT id) {
    // Tray commands are handled before the document check, so their check marks move even with no
    // document open.
    if (id >= ID_PAGE_TRAY_FIRST && id <= ID_PAGE_TRAY_LAST) {
        OnTrayCommand(static_cast<int>(id - ID_PAGE_TRAY_FIRST));
        return true;
    }
    if (m_doc == nullptr) return false;
    switch (id) {
        case ID_PAGE_MOVE:
            MoveSelectedPages();
            return true;
        case ID_PAGE_DELETE:
        case ID_VM_PAGE_DELETE:
        // Clear, delete and the variable-mail delete share one path, and the document's
        // variable-mail state, not the command, picks which deletion runs.
        case ID_EDIT_CLEAR:
            DeletePages();
            return true;
        case ID_PAGE_ADD:
        case ID_VM_PAGE_ADD:
            AddPages();
            return true;
        case ID_EDIT_SELECT_ALL:
            OnSelectAll();
            return true;
        default:
            return false;
    }
}

void ThumbnailCommands::OnDeleteKey() {
    if (m_doc == nullptr) return;
    // In a variable-mail document, the key acts only when the selected head or tail has extra
    // pages. A head-and-tail selection qualifies through either one.
    if (m_doc->State().m_bVariableMail == TRUE) {
        const int vm = GetVmPageSelection();
        const bool tail = (vm == kVmSelectionTail || vm == kVmSelectionBoth) &&
                          m_doc->MailRun().State().m_bTailExtra == TRUE;
        const bool head = (vm == kVmSelectionHead || vm == kVmSelectionBoth) &&
                          m_doc->MailRun().State().m_bHeadExtra == TRUE;
        if (!tail && !head) return;
    }
    DeletePages();
}

void ThumbnailCommands::DeletePages() {
    if (m_doc->State().m_bVariableMail == TRUE) {
        DeleteVariableMailPages();
    } else {
        DeleteSelectedPages();
    }
}

void ThumbnailCommands::AddPages() {
    if (m_doc->State().m_bVariableMail == TRUE) {
        AddVariableMailPages();
    } else {
        AddPagesFromFile();
    }
}

void ThumbnailCommands::OnSelectAll() {
    // Select-all works only on an enclosure selection in a set-up document.
    if (m_doc == nullptr || m_nSelectionKind != kSelectionEnclosures || !m_list.IsDocumentSetUp()) {
        return;
    }
    m_list.SelectAll();
}
