// Mails built from the page lists, whole kinds of pages emptied or
// replaced, and the page edits of the thumbnail list.
#include <algorithm>
#include <iterator>
#include <set>

#include "docjobs.h"
#include "document/fennocdoc.h"

// Makes one mail per envelope page, in envelope order: each group holds the first taken enclosures
// and then its envelope. The all-pages list gets only mail 0's enclosures plus every envelope.
// Always returns 1.
int CFennocDoc::BuildMailsFromEnvelopes(BOOL useEnclosures) {
    const ScopedWaitCursor wait = WaitCursor();
    const PageList& enclosures = GetPageList(PAGELIST_ENCLOSURE);
    std::size_t taken = enclosures.size();
    // Without useEnclosures, taken is capped at the old group 0 less its last entry, read before
    // ClearGroups below; an empty group 0 gives 0 rather than wrapping size() - 1. With 5
    // enclosures and an old group 0 of 4 entries, taken is 3.
    if (GetGroupCount() > 0 && useEnclosures == FALSE) {
        taken = std::min(taken, GetGroup(0).empty() ? 0 : GetGroup(0).size() - 1);
    }
    PageList& all = GetPageList(PAGELIST_ALL);
    all.clear();
    ClearGroups();
    int mail = 0;
    // envelope is a copy, so setting its mail leaves the envelope list as it was.
    for (PAGEINFO envelope : GetPageList(PAGELIST_ENVELOPE)) {
        PageList& group = AddGroup();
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
    m_nMailCount = mail;
    Hint(HINT_MAILS_CHANGED);
    return 1;
}

// Makes count mails, each with every enclosure and then the first envelope page; unlike
// BuildMailsFromEnvelopes, the all-pages list gets each mail's enclosures. With count 3, 2
// enclosures and 1 envelope there are 3 groups of 3 and 9 entries in all; count 0 leaves no mails.
int CFennocDoc::BuildMailsByCount(unsigned int count) {
    const ScopedWaitCursor wait = WaitCursor();
    PageList& all = GetPageList(PAGELIST_ALL);
    all.clear();
    ClearGroups();
    const PageList& envelopes = GetPageList(PAGELIST_ENVELOPE);
    for (unsigned int mail = 0; mail < count; ++mail) {
        PageList& group = AddGroup();
        for (PAGEINFO entry : GetPageList(PAGELIST_ENCLOSURE)) {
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
    m_nMailCount = static_cast<int>(count);
    Hint(HINT_MAILS_CHANGED);
    return 1;
}

// Address rows, when there are any, set the mail count; otherwise each envelope makes a mail with
// all enclosures. 0 means no enclosures, or no rows and no envelopes.
int CFennocDoc::RebuildMails() {
    if (GetPageList(PAGELIST_ENCLOSURE).empty()) return 0;
    if (const std::size_t rows = m_addresses.GetList().GetRowCount(); rows > 0) {
        return BuildMailsByCount(static_cast<unsigned int>(rows));
    }
    if (GetPageList(PAGELIST_ENVELOPE).empty()) return 0;
    return BuildMailsFromEnvelopes(TRUE);
}

// Page lists and groups are kept; only the count, the split flag and the current mail change.
void CFennocDoc::ResetMails() {
    m_nMailCount = 0;
    m_nCurrentMail = 1;
    m_bMailsSplit = FALSE;
}

// Unlike ResetMails, this also empties the all-pages list and the groups and sets the package's
// variable pattern to none.
void CFennocDoc::ResetVariableMails() {
    GetPageList(PAGELIST_ALL).clear();
    ResetMails();
    m_bHeadExtra = FALSE;
    m_bTailExtra = FALSE;
    Invoker().ZT7_SetVariablePattern(VARIABLEPATTERNTYPE_NONE);
    ClearGroups();
}

BOOL CFennocDoc::DeleteAllMails() {
    // The package deletes come first and short-circuit: on any failure FALSE returns with the
    // local lists and counts untouched.
    if (!Invoker().ZT7_DeleteAllMail() || !Invoker().ZT7_DeletePDF()) return FALSE;
    ResetVariableMails();
    return TRUE;
}

BOOL CFennocDoc::DeleteAllEnclosures() {
    // As in DeleteAllMails, local state changes only after the package call succeeds.
    if (!Invoker().ZT7_DeleteAllEnclosure(0)) return FALSE;
    GetPageList(PAGELIST_ENCLOSURE).clear();
    ResetMails();
    return TRUE;
}

BOOL CFennocDoc::DeleteAllEnvelopes() {
    if (!Invoker().ZT7_DeleteAllEnvelopeAndPDF()) return FALSE;
    GetPageList(PAGELIST_ENVELOPE).clear();
    ResetMails();
    return TRUE;
}

BOOL CFennocDoc::ImportVariableMail(const std::u16string& path) {
    return Import(path, &docjobs::ImportVariableMailTask, 0, &CFennocDoc::ReloadMailPages);
}

// The page set is read before the import. On success the old pages of kind, or of every kind when
// kind is empty, are deleted so only the new ones remain; on failure the pages the import added
// are deleted. With old ids {1, 2} and a failed import leaving {1, 2, 7}, only 7 goes.
BOOL CFennocDoc::ReplacePages(std::optional<MAILPAGETYPE> kind,
                              const std::function<BOOL()>& import) {
    const PageList before = ReadAllPages(*this);
    const BOOL imported = import();
    std::vector<UINT> dropped;
    if (imported != FALSE) {
        for (const PAGEINFO& page : before) {
            if (!kind || page.type == *kind) dropped.push_back(page.id);
        }
    } else {
        std::set<UINT> kept;
        for (const PAGEINFO& page : before) kept.insert(page.id);
        for (const PAGEINFO& page : ReadAllPages(*this)) {
            if (kept.count(page.id) == 0) dropped.push_back(page.id);
        }
    }
    if (!dropped.empty()) {
        Invoker().ZT7_DeletePagesAndPDF(dropped.data(), static_cast<int>(dropped.size()));
    }
    return imported;
}

BOOL CFennocDoc::ReplaceVariableMails(const std::u16string& path) {
    if (ReplacePages(std::nullopt, [&] { return ImportVariableMail(path); }) == FALSE) {
        return FALSE;
    }
    // Local state is rebuilt only after a successful replace.
    ResetVariableMails();
    LoadMailPages(*this);
    return TRUE;
}

BOOL CFennocDoc::ReplaceEnclosures(const std::u16string& path, int limit) {
    if (ReplacePages(MAILPAGETYPE_ENCLOSURE, [&] { return ImportEnclosure(path, limit); }) ==
        FALSE) {
        return FALSE;
    }
    ResetMails();
    ReloadEnclosurePages();
    return TRUE;
}

BOOL CFennocDoc::ReplaceEnvelopes(const std::u16string& path) {
    if (ReplacePages(MAILPAGETYPE_ENVELOPE, [&] { return ImportEnvelope(path); }) == FALSE) {
        return FALSE;
    }
    ResetMails();
    ReloadEnvelopePages();
    return TRUE;
}

// Shared end of every page edit: the enclosure list is reloaded from the package before the views
// hear of it.
void CFennocDoc::EndPageEdit() {
    LoadEnclosurePages(*this);
    SetModifiedFlag();
    Hint(HINT_MAILS_CHANGED);
}

void CFennocDoc::DeletePages(const UINT* ids, int count) {
    for (int i = 0; i < count; ++i) {
        // A page the package won't delete stays in the groups; otherwise its first entry leaves
        // each of the first m_nMailCount groups that exist.
        if (!Invoker().ZT7_DeletePage(ids[i])) continue;
        for (int g = 0; g < m_nMailCount && static_cast<std::size_t>(g) < GetGroupCount(); ++g) {
            PageList& group = GetGroup(g);
            const auto found = std::find_if(group.begin(), group.end(), [&](const PAGEINFO& entry) {
                return entry.id == ids[i];
            });
            if (found != group.end()) group.erase(found);
        }
    }
    EndPageEdit();
}

// In each group holding id, moves its entry before the target's entry; with target -1, or a target
// not in that group, it goes before the group's last entry, so [e1, e2, env] with e1 and -1
// becomes [e2, e1, env].
void CFennocDoc::MoveInGroups(UINT id, int target) {
    for (int g = 0; g < m_nMailCount && static_cast<std::size_t>(g) < GetGroupCount(); ++g) {
        PageList& group = GetGroup(g);
        const auto moved = std::find_if(group.begin(), group.end(),
                                        [&](const PAGEINFO& entry) { return entry.id == id; });
        if (moved == group.end()) continue;
        auto before = std::find_if(group.begin(), group.end(), [&](const PAGEINFO& entry) {
            return target != -1 && entry.id == static_cast<UINT>(target);
        });
        if (before == group.end()) before = std::prev(group.end());
        group.splice(before, group, moved);
    }
}

void CFennocDoc::MovePages(const UINT* ids, int count, int target) {
    for (int i = 0; i < count; ++i) {
        // The destination number is read anew for each id, since every move can renumber the
        // pages; -1 uses the page count of mail 0.
        const int position = target == -1 ? Invoker().ZT7_GetMailPageCount(0)
                                          : Invoker().ZT7_GetPageNumber(static_cast<UINT>(target));
        Invoker().ZT7_MovePage(ids[i], static_cast<UINT>(position));
        MoveInGroups(ids[i], target);
    }
    EndPageEdit();
}

void CFennocDoc::MovePagesTo(const UINT* ids, int count, int position) {
    for (int i = 0; i < count; ++i) {
        POSITION place;
        const UINT atPosition = GetPageInfoAt(0, position, place).id;
        int target = atPosition == 0 ? -1 : static_cast<int>(atPosition);
        int number = Invoker().ZT7_GetPageNumber(static_cast<UINT>(target));
        // When the destination number is at or after the moved page's own number, it is raised by
        // one and target becomes the page at the raised number: moving page 2 to position 5 uses
        // number 6.
        if (number >= Invoker().ZT7_GetPageNumber(ids[i])) {
            ++number;
            target = static_cast<int>(GetPageInfoAt(0, number, place).id);
        }
        Invoker().ZT7_MovePage(ids[i], static_cast<UINT>(number));
        MoveInGroups(ids[i], target);
    }
    EndPageEdit();
}

BOOL CFennocDoc::AddEnclosurePages(const std::u16string& path, int position, int current,
                                   int limit) {
    const docjobs::AddEnclosureParam param{nullptr, true, position, current, limit};
    const bool added = RunImportTask(path, &docjobs::ImportAddEnclosureTask, param, nullptr);
    // The enclosure list reloads only on success, but the modified flag and RebuildMails run
    // either way.
    if (added) ReloadEnclosurePages();
    SetModifiedFlag();
    RebuildMails();
    return added ? TRUE : FALSE;
}
