// Mails built from the page lists, whole kinds of pages emptied, and the
// variable pattern's head and tail parts.
#include <algorithm>
#include <iterator>

#include "document/fennocdoc.h"

namespace {

// The pattern after adding a part: by the part the pattern has on the other
// side (none, one page, two pages) and the pages added (1 or 2).
VARIABLEPATTERNTYPE AddedPattern(bool head, int pattern, int count) {
    const int side = head ? (pattern == 2 || pattern == 3 || pattern == 6   ? 1
                             : pattern == 5 || pattern == 7 || pattern == 8 ? 2
                                                                            : 0)
                          : (pattern == 1 || pattern == 3 || pattern == 7   ? 1
                             : pattern == 4 || pattern == 6 || pattern == 8 ? 2
                                                                            : 0);
    // [side][pages - 1]
    constexpr int kHead[3][2] = {{1, 4}, {3, 6}, {7, 8}};
    constexpr int kTail[3][2] = {{2, 5}, {3, 7}, {6, 8}};
    const int pages = count >= 2 ? 1 : 0;
    return static_cast<VARIABLEPATTERNTYPE>(head ? kHead[side][pages] : kTail[side][pages]);
}

}  // namespace

int CFennocDoc::BuildMailsFromEnvelopes(BOOL useEnclosures) {
    const PageList& enclosures = GetPageList(PAGELIST_ENCLOSURE);
    std::size_t taken = enclosures.size();
    if (GetGroupCount() > 0 && useEnclosures == FALSE) {
        taken = std::min(taken, GetGroup(0).empty() ? 0 : GetGroup(0).size() - 1);
    }
    PageList& all = GetPageList(PAGELIST_ALL);
    all.clear();
    ClearGroups();
    int mail = 0;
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
    const CUpdateInfo info(static_cast<const void*>(&m_margin));
    Hint(HINT_MAILS_CHANGED, &info);
    return 1;
}

int CFennocDoc::BuildMailsByCount(unsigned int count) {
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
    const CUpdateInfo info(static_cast<const void*>(&m_margin));
    Hint(HINT_MAILS_CHANGED, &info);
    return 1;
}

BOOL CFennocDoc::DeleteAllMails() {
    if (!Invoker().ZT7_DeleteAllMail() || !Invoker().ZT7_DeletePDF()) return FALSE;
    GetPageList(PAGELIST_ALL).clear();
    m_nMailCount = 0;
    m_nCurrentMail = 1;
    m_bMailsSplit = FALSE;
    m_bHeadExtra = FALSE;
    m_bTailExtra = FALSE;
    Invoker().ZT7_SetVariablePattern(VARIABLEPATTERNTYPE_NONE);
    ClearGroups();
    return TRUE;
}

BOOL CFennocDoc::DeleteAllEnclosures() {
    if (!Invoker().ZT7_DeleteAllEnclosure(0)) return FALSE;
    GetPageList(PAGELIST_ENCLOSURE).clear();
    m_nMailCount = 0;
    m_nCurrentMail = 1;
    m_bMailsSplit = FALSE;
    return TRUE;
}

BOOL CFennocDoc::DeleteAllEnvelopes() {
    if (!Invoker().ZT7_DeleteAllEnvelopeAndPDF()) return FALSE;
    GetPageList(PAGELIST_ENVELOPE).clear();
    m_nMailCount = 0;
    m_nCurrentMail = 1;
    m_bMailsSplit = FALSE;
    return TRUE;
}

VARIABLEPATTERNTYPE CFennocDoc::UpdateVariablePattern(BOOL head, int count) {
    const VARIABLEPATTERNTYPE pattern =
        AddedPattern(head == TRUE, Invoker().ZT7_GetVariablePattern(), count);
    (head == TRUE ? m_bHeadExtra : m_bTailExtra) = TRUE;
    Invoker().ZT7_SetVariablePattern(pattern);
    return pattern;
}
