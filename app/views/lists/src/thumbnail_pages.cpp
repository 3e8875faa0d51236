// The thumbnail view's page commands: pages moved, added from a file and
// deleted, and the head and tail pages of a variable-mail document.

#include <algorithm>

#include "document/fennocdoc.h"
#include "pagekinds.h"
#include "piececore/errors.h"
#include "views/thumbnail.h"
#include "win32/files.h"
#include "win32/folders.h"

namespace {

using views_lists::HasTwoTailPages;

// Whether the file can be read while others are kept from writing it.
bool CanReadExclusively(const std::u16string& path) {
    // Only ReadShare::Readable accepts the file; any other answer refuses it.
    return win32::GetReadShare(path) == win32::ReadShare::Readable;
}

}  // namespace

// Returns Cancelled when the dialog is dismissed, and Refused after the in-use error is shown.
// Callers stop on Refused, but AddPagesFromFile still marks the document modified on Cancelled.
ThumbnailCommands::FileChoice ThumbnailCommands::ChooseReadableFile(std::u16string& path) {
    if (!m_ui.ChooseImportFile(path)) return FileChoice::Cancelled;
    if (CanReadExclusively(path)) return FileChoice::Chosen;
    m_ui.Messages().ShowErrorMessage(0, ERR_FILE_IN_USE);
    return FileChoice::Refused;
}

void ThumbnailCommands::MoveSelectedPages() {
    if (m_doc == nullptr || m_doc->State().m_bVariableMail == TRUE) return;
    // The limit is the size of the enclosure page list. The answer, which starts at 1, is clamped
    // to it before the move. The envelope id is included if selected.
    const auto limit = static_cast<int>(m_doc->Pages().GetPageList(PAGELIST_ENCLOSURE).size());
    int number = 1;
    if (!m_ui.AskMoveTo(limit, number)) return;
    const std::vector<UINT> ids = SelectedPageIds(true);
    m_doc->MailRun().MovePagesTo(ids.data(), static_cast<int>(ids.size()), std::min(number, limit));
}

void ThumbnailCommands::AddPagesFromFile() {
    if (m_doc == nullptr || m_doc->State().m_bVariableMail == TRUE) return;
    const int limit = m_doc->Printing().GetMaxEnclosurePages();
    // current is the page count of mail 0. At the maximum, the error is shown before any dialog
    // opens.
    const int current = FirstMailEntries() - 1;
    if (current >= limit) {
        m_ui.Messages().ShowErrorMessage(0, ERR_TOO_MANY_ENCLOSURES);
        return;
    }
    // The offered position defaults to one past the last enclosure page, i.e. appending: four
    // pages give 5. The answer is clamped to that value.
    const int last = static_cast<int>(m_doc->Pages().GetPageList(PAGELIST_ENCLOSURE).size()) + 1;
    int position = last;
    if (!m_ui.AskAddTo(last, position)) return;
    std::u16string path;
    const FileChoice file = ChooseReadableFile(path);
    if (file == FileChoice::Refused) return;
    // A cancelled file dialog still leaves the document modified.
    if (file == FileChoice::Chosen) {
        m_doc->MailRun().AddEnclosurePages(path, std::min(position, last), current, limit);
    } else {
        m_doc->SetModifiedFlag();
    }
}

void ThumbnailCommands::AddVariableMailPages() {
    if (m_doc == nullptr || m_doc->State().m_bVariableMail == FALSE) return;
    const VARIABLEPATTERNTYPE pattern = m_doc->MailRun().GetVariablePattern();
    const int entries = FirstMailEntries();
    const int pages = entries - 1;
    // Every mail must have as many entries as mail 0, or the error is shown and nothing is asked.
    for (std::size_t g = 1; g < m_doc->Pages().GetGroupCount(); ++g) {
        if (static_cast<int>(m_doc->Pages().GetGroup(static_cast<int>(g)).size()) != entries) {
            m_ui.Messages().ShowErrorMessage(0, ERR_VM_PAGE_COUNTS);
            return;
        }
    }
    // The dialog defaults to the tail only when the tail sheet alone is selected and tail extras
    // exist; otherwise it defaults to the head.
    int choice =
        GetVmPageSelection() == kVmSelectionTail && m_doc->MailRun().State().m_bTailExtra == TRUE
            ? 1
            : 0;
    if (!m_ui.AskVmAdd(choice)) return;
    const bool head = choice == 0;
    // When that kind already has extras, the new pages replace them after a confirmation.
    const bool replace = (head ? m_doc->MailRun().State().m_bHeadExtra
                               : m_doc->MailRun().State().m_bTailExtra) == TRUE;
    if (replace && !m_ui.AskOkCancel(IDS_REPLACE_VM_PAGES, false)) return;
    const bool duplex = m_doc->Pages().m_bDuplex == TRUE;
    if (!replace) {
        // A duplex mail with an odd page count also has a blank side, so it is counted: 3 pages
        // give 4 sides.
        const int sides = duplex && pages % 2 == 1 ? entries : pages;
        if (sides >= m_doc->Printing().GetMaxEnclosurePages()) {
            m_ui.Messages().ShowErrorMessage(0, ERR_TOO_MANY_ENCLOSURES);
            return;
        }
    }
    std::u16string path;
    if (ChooseReadableFile(path) != FileChoice::Chosen) return;
    // Head pages go to position 1 and tail pages after mail 0's entries.
    int position = head ? 1 : entries;
    if (replace) {
        // The old tail's pages and the blank side before them leave the mail.
        const bool blankBeforeTail = m_doc->Pages().HasBlankPageForPattern(pattern) == TRUE;
        m_doc->MailRun().DeleteVmPages(head ? 1 : -1, head ? -1 : pages);
        // Replacing a tail moves the insertion point back by the old tail page, the blank side and
        // the second tail page. With 6 entries, a blank side and two tail pages, that gives 6 - 3
        // = 3.
        if (!head) position -= 1 + (blankBeforeTail ? 1 : 0) + (HasTwoTailPages(pattern) ? 1 : 0);
    }
    // The pattern is read again after any deletion above, so this check uses the pattern then in
    // force.
    const VARIABLEPATTERNTYPE now = m_doc->MailRun().GetVariablePattern();
    if (duplex && (now == 1 || now == 3 || now == 7)) --position;
    m_doc->MailRun().AddVariableMailPages(path, head ? TRUE : FALSE, position);
}

void ThumbnailCommands::DeleteThenSelect(const EntryPlace& place,
                                         const std::function<void()>& remove) {
    // The place is set only while remove runs, so only a mails-changed hint raised during it
    // reselects there. The ribbon is reset afterwards.
    m_selectAfterDelete = place;
    remove();
    m_selectAfterDelete.reset();
    m_ui.ResetRibbon();
}

void ThumbnailCommands::DeleteSelectedPages() {
    const auto& selection = m_list.Selection().selection;
    if (m_doc == nullptr || m_doc->State().m_bVariableMail == TRUE || selection.empty()) return;
    const SELPAGEINFO first = selection.front();
    const bool firstIsEnvelope = first.info.type == MAILPAGETYPE_ENVELOPE;
    // With a single page in mail 0, only an envelope-led selection goes on, and that ends at the
    // single-entry error below.
    if (FirstMailEntries() == 2 && !firstIsEnvelope) return;
    if (selection.size() == 1 && (firstIsEnvelope || first.info.type == MAILPAGETYPE_BLANKSIDE)) {
        m_ui.Messages().ShowErrorMessage(0, ERR_DELETE_NOT_ENCLOSURE);
        return;
    }
    const std::vector<UINT> ids = SelectedPageIds(false);
    // Selecting every page is refused: four pages selected out of five entries gives 4 == 5 - 1.
    if (static_cast<int>(ids.size()) == FirstMailEntries() - 1) {
        m_ui.Messages().ShowErrorMessage(0, ERR_DELETE_ALL_PAGES);
        return;
    }
    // The confirmation comes before the empty check, so a selection of only blank sides and the
    // envelope still asks first.
    if (!m_ui.AskOkCancel(IDS_DELETE_PAGES, true) || ids.empty()) return;
    const int f = first.head.position;
    // The place kept is f when the entry at f in mail 0 is a blank side past the first position,
    // and f + 1 otherwise.
    const bool blankAtF =
        f + 1 > 1 && m_doc->Pages().GetSelPageInfo(0, f).info.type == MAILPAGETYPE_BLANKSIDE;
    DeleteThenSelect({0, blankAtF ? f : f + 1}, [&] {
        m_doc->MailRun().DeletePages(ids.data(), static_cast<int>(ids.size()));
    });
}

void ThumbnailCommands::DeleteVariableMailPages() {
    if (m_doc == nullptr || m_doc->State().m_bVariableMail == FALSE) return;
    int choice =
        GetVmPageSelection() == kVmSelectionTail && m_doc->MailRun().State().m_bTailExtra == TRUE
            ? 1
            : 0;
    if (!m_ui.AskVmDelete(choice)) return;
    const bool head = choice == 0;
    // Choosing a kind with no extra pages gives a warning and deletes nothing.
    if ((head ? m_doc->MailRun().State().m_bHeadExtra : m_doc->MailRun().State().m_bTailExtra) ==
        FALSE) {
        m_ui.Messages().ShowWarningMessage(0, ERR_NO_VM_PAGES);
        return;
    }
    const auto& selection = m_list.Selection().selection;
    // The reselection targets the last mail, at the first selected number, or at 1 when nothing is
    // selected.
    const int n = selection.empty() ? 1 : selection.front().head.position + 1;
    const int tail = FirstMailEntries() - 1;
    DeleteThenSelect({m_doc->MailRun().State().m_nMailCount - 1, n},
                     [&] { m_doc->MailRun().DeleteVmPages(head ? 1 : -1, head ? -1 : tail); });
}
