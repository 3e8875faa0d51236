// Mails built from the page lists, whole kinds of pages imported, emptied
// or replaced, and the page edits of the thumbnail list.
#include <algorithm>
#include <iterator>
#include <set>

#include "asyncbridge/invoker.h"
#include "document/fennocdoc.h"
#include "document/importtasks.h"
#include "document/mailrun.h"
#include "importrun.h"

// Builds one mail per envelope page. Each group gets the first taken enclosures and then its
// envelope, all tagged with the mail index. PAGELIST_ALL lists the enclosures once, for mail 0
// only, followed by every envelope. The return value is always 1.
int CMailRun::BuildMailsFromEnvelopes(BOOL useEnclosures) {
    const ScopedWaitCursor wait = WaitCursor();
    CPageSequence& pages = m_parts.pages;
    const PageList& enclosures = pages.GetPageList(PAGELIST_ENCLOSURE);
    std::size_t taken = enclosures.size();
    // When useEnclosures is FALSE, the current first group's size less one caps the enclosures
    // taken: a first group of 4 entries allows 3. The cap is read before ClearGroups below wipes
    // the groups.
    if (pages.GetGroupCount() > 0 && useEnclosures == FALSE) {
        taken = std::min(taken, pages.GetGroup(0).empty() ? 0 : pages.GetGroup(0).size() - 1);
    }
    PageList& all = pages.GetPageList(PAGELIST_ALL);
    all.clear();
    pages.ClearGroups();
    int mail = 0;
    for (PAGEINFO envelope : pages.GetPageList(PAGELIST_ENVELOPE)) {
        PageList& group = pages.AddGroup();
        for (auto page = enclosures.begin(); page != std::next(enclosures.begin(), taken); ++page) {
            PAGEINFO entry = *page;
            entry.mail = mail;
            group.push_back(entry);
            if (mail == 0) all.push_back(entry);
        }
        envelope.mail = mail;
        group.push_back(envelope);
        all.push_back(envelope);
        ++mail;
    }
    m_state.m_nMailCount = mail;
    Hint(HINT_MAILS_CHANGED);
    return 1;
}

// Builds count mails. Each holds every enclosure followed by a copy of the first envelope page,
// and PAGELIST_ALL repeats the enclosures for every mail. A count of 0 leaves no groups and a mail
// count of zero.
int CMailRun::BuildMailsByCount(unsigned int count) {
    const ScopedWaitCursor wait = WaitCursor();
    CPageSequence& pages = m_parts.pages;
    PageList& all = pages.GetPageList(PAGELIST_ALL);
    all.clear();
    pages.ClearGroups();
    const PageList& envelopes = pages.GetPageList(PAGELIST_ENVELOPE);
    for (unsigned int mail = 0; mail < count; ++mail) {
        PageList& group = pages.AddGroup();
        for (PAGEINFO entry : pages.GetPageList(PAGELIST_ENCLOSURE)) {
            entry.mail = static_cast<int>(mail);
            group.push_back(entry);
            all.push_back(entry);
        }
        // Without an envelope page the mails hold their enclosures only.
        if (envelopes.empty()) continue;
        PAGEINFO envelope = envelopes.front();
        envelope.mail = static_cast<int>(mail);
        group.push_back(envelope);
        all.push_back(envelope);
    }
    m_state.m_nMailCount = static_cast<int>(count);
    Hint(HINT_MAILS_CHANGED);
    return 1;
}

// Returns 0 without building when there are no enclosures, or when there are neither address rows
// nor envelopes. Address rows take precedence and give one mail per row.
int CMailRun::RebuildMails() {
    if (m_parts.pages.GetPageList(PAGELIST_ENCLOSURE).empty()) return 0;
    if (const std::size_t rows = m_parts.host.AddressRows(); rows > 0) {
        return BuildMailsByCount(static_cast<unsigned int>(rows));
    }
    if (m_parts.pages.GetPageList(PAGELIST_ENVELOPE).empty()) return 0;
    return BuildMailsFromEnvelopes(TRUE);
}

// Clears the combined list and the mail state and drops both extra flags. It then sets the
// platform pattern to none before the groups are emptied.
void CMailRun::ResetVariableMails() {
    m_parts.pages.GetPageList(PAGELIST_ALL).clear();
    ResetMails();
    m_state.m_bHeadExtra = FALSE;
    m_state.m_bTailExtra = FALSE;
    Package().ZT7_SetVariablePattern(VARIABLEPATTERNTYPE_NONE);
    m_parts.pages.ClearGroups();
}

BOOL CMailRun::DeleteAllMails() {
    // Both platform deletions must succeed. Because of short-circuiting, the PDF is not deleted
    // when mail deletion fails, and the local state stays as it was on either failure.
    if (!Package().ZT7_DeleteAllMail() || !Package().ZT7_DeletePDF()) return FALSE;
    ResetVariableMails();
    return TRUE;
}

BOOL CMailRun::DeleteAllEnclosures() {
    // The local enclosure list is cleared only after the platform deletion succeeds.
    if (!Package().ZT7_DeleteAllEnclosure(0)) return FALSE;
    m_parts.pages.GetPageList(PAGELIST_ENCLOSURE).clear();
    ResetMails();
    return TRUE;
}

BOOL CMailRun::DeleteAllEnvelopes() {
    if (!Package().ZT7_DeleteAllEnvelopeAndPDF()) return FALSE;
    m_parts.pages.GetPageList(PAGELIST_ENVELOPE).clear();
    ResetMails();
    return TRUE;
}

// RunImportTask fills in the param's document for the job. On success, reload is called through
// the member pointer to refresh the kind of pages this import fills, and the host is marked
// modified. A failed import leaves the page lists untouched.
BOOL CMailRun::Import(const std::u16string& path, PROGRESSTASK task, int limit,
                      void (CMailRun::*reload)()) {
    const docjobs::ImportParam param{nullptr, true, limit};
    if (!docjobs::RunImportTask(*m_parts.services.progress, path, task, param, nullptr)) {
        return FALSE;
    }
    (this->*reload)();
    m_parts.host.MailsModified();
    return TRUE;
}

BOOL CMailRun::ImportVariableMail(const std::u16string& path) {
    return Import(path, &docjobs::ImportVariableMailTask, 0, &CMailRun::ReloadMailPages);
}

BOOL CMailRun::ImportEnclosure(const std::u16string& path, int limit) {
    return Import(path, &docjobs::ImportEnclosureTask, limit, &CMailRun::ReloadEnclosurePages);
}

BOOL CMailRun::ImportEnvelope(const std::u16string& path) {
    return Import(path, &docjobs::ImportEnvelopeTask, 0, &CMailRun::ReloadEnvelopePages);
}

void CMailRun::ReloadEnclosurePages() {
    m_parts.pages.LoadEnclosurePages(m_parts.source);
    // In variable-mail mode, the mail pages are reloaded along with the enclosure pages.
    if (m_parts.settings.m_bVariableMail == TRUE) m_parts.pages.LoadMailPages(m_parts.source);
}

void CMailRun::ReloadEnvelopePages() {
    m_parts.pages.LoadEnvelopePages(m_parts.source);
}

void CMailRun::ReloadMailPages() {
    m_parts.pages.LoadMailPages(m_parts.source);
}

// Takes a snapshot of the page ids before the import. On success, every earlier page of kind is
// deleted, or every earlier page when kind is empty. On failure, only pages that appeared during
// the failed import are deleted, so the earlier set remains. The import's result is returned
// either way.
BOOL CMailRun::ReplacePages(std::optional<MAILPAGETYPE> kind, const std::function<BOOL()>& import) {
    const PageList before = m_parts.pages.ReadAllPages(m_parts.source);
    const BOOL imported = import();
    std::vector<UINT> dropped;
    if (imported != FALSE) {
        for (const PAGEINFO& page : before) {
            // Example: before holds enclosures 3 and 4 and envelope 9, and an enclosure replace
            // drops 3 and 4 but keeps 9.
            if (!kind || page.type == *kind) dropped.push_back(page.id);
        }
    } else {
        std::set<UINT> kept;
        for (const PAGEINFO& page : before) kept.insert(page.id);
        for (const PAGEINFO& page : m_parts.pages.ReadAllPages(m_parts.source)) {
            if (kept.count(page.id) == 0) dropped.push_back(page.id);
        }
    }
    if (!dropped.empty()) {
        Package().ZT7_DeletePagesAndPDF(dropped.data(), static_cast<int>(dropped.size()));
    }
    return imported;
}

BOOL CMailRun::ReplaceVariableMails(const std::u16string& path) {
    if (ReplacePages(std::nullopt, [&] { return ImportVariableMail(path); }) == FALSE) {
        return FALSE;
    }
    ResetVariableMails();
    ReloadMailPages();
    return TRUE;
}

BOOL CMailRun::ReplaceEnclosures(const std::u16string& path, int limit) {
    if (ReplacePages(MAILPAGETYPE_ENCLOSURE, [&] { return ImportEnclosure(path, limit); }) ==
        FALSE) {
        return FALSE;
    }
    // The old mails are reset before the reload, so no group still refers to the deleted pages.
    ResetMails();
    ReloadEnclosurePages();
    return TRUE;
}

BOOL CMailRun::ReplaceEnvelopes(const std::u16string& path) {
    if (ReplacePages(MAILPAGETYPE_ENVELOPE, [&] { return ImportEnvelope(path); }) == FALSE) {
        return FALSE;
    }
    ResetMails();
    ReloadEnvelopePages();
    return TRUE;
}

// The host is marked modified and the mails rebuilt even when the add fails. position, current and
// limit reach the task as position, existingPages and maxPages.
BOOL CMailRun::AddEnclosurePages(const std::u16string& path, int position, int current, int limit) {
    const docjobs::AddEnclosureParam param{nullptr, true, position, current, limit};
    const bool added = docjobs::RunImportTask(*m_parts.services.progress, path,
                                              &docjobs::ImportAddEnclosureTask, param, nullptr);
    if (added) ReloadEnclosurePages();
    m_parts.host.MailsModified();
    RebuildMails();
    return added ? TRUE : FALSE;
}

// Every delete and move ends here. Only the enclosure list is reloaded, and the groups keep the
// edits made to them in place.
void CMailRun::EndPageEdit() {
    m_parts.pages.LoadEnclosurePages(m_parts.source);
    m_parts.host.MailsModified();
    Hint(HINT_MAILS_CHANGED);
}

void CMailRun::DeletePages(const UINT* ids, int count) {
    CPageSequence& pages = m_parts.pages;
    for (int i = 0; i < count; ++i) {
        // A page the platform refuses to delete stays in the groups.
        if (!Package().ZT7_DeletePage(ids[i])) continue;
        // Only groups below both the mail count and the group count are searched. In each, the
        // first entry with the id is removed.
        for (int g = 0;
             g < m_state.m_nMailCount && static_cast<std::size_t>(g) < pages.GetGroupCount(); ++g) {
            PageList& group = pages.GetGroup(g);
            const auto found = std::find_if(group.begin(), group.end(), [&](const PAGEINFO& entry) {
                return entry.id == ids[i];
            });
            if (found != group.end()) group.erase(found);
        }
    }
    EndPageEdit();
}

// In each searched group holding id, the entry moves in front of the target's entry. When target
// is -1 or absent from the group, it moves in front of the group's last entry instead, which keeps
// that last entry at the end.
void CMailRun::MoveInGroups(UINT id, int target) {
    CPageSequence& pages = m_parts.pages;
    for (int g = 0; g < m_state.m_nMailCount && static_cast<std::size_t>(g) < pages.GetGroupCount();
         ++g) {
        PageList& group = pages.GetGroup(g);
        const auto moved = std::find_if(group.begin(), group.end(),
                                        [&](const PAGEINFO& entry) { return entry.id == id; });
        if (moved == group.end()) continue;
        auto before = std::find_if(group.begin(), group.end(), [&](const PAGEINFO& entry) {
            return target != -1 && entry.id == static_cast<UINT>(target);
        });
        // The group is not empty here, since moved was found in it. Example: [a, b, c, E] moving a
        // with target -1 becomes [b, c, a, E].
        if (before == group.end()) before = std::prev(group.end());
        group.splice(before, group, moved);
    }
}

void CMailRun::MovePages(const UINT* ids, int count, int target) {
    for (int i = 0; i < count; ++i) {
        // A target of -1 sends the page to mail 0's page count, the end. Otherwise it goes to the
        // target's page number.
        const int position = target == -1 ? Package().ZT7_GetMailPageCount(0)
                                          : Package().ZT7_GetPageNumber(static_cast<UINT>(target));
        Package().ZT7_MovePage(ids[i], static_cast<UINT>(position));
        MoveInGroups(ids[i], target);
    }
    EndPageEdit();
}

void CMailRun::MovePagesTo(const UINT* ids, int count, int position) {
    for (int i = 0; i < count; ++i) {
        POSITION place;
        // Looks up the page at position in list 0. An id of 0 there means no page, which becomes
        // target -1.
        const UINT atPosition = m_parts.pages.GetPageInfoAt(0, position, place).id;
        int target = atPosition == 0 ? -1 : static_cast<int>(atPosition);
        int number = Package().ZT7_GetPageNumber(static_cast<UINT>(target));
        // When the target number is at or after the moved page's own number, the number goes up by
        // one. The target then becomes the page at that new number in list 0. For example, page 2
        // placed at 5 moves to 6.
        if (number >= Package().ZT7_GetPageNumber(ids[i])) {
            ++number;
            target = static_cast<int>(m_parts.pages.GetPageInfoAt(0, number, place).id);
        }
        Package().ZT7_MovePage(ids[i], static_cast<UINT>(number));
        MoveInGroups(ids[i], target);
    }
    EndPageEdit();
}
