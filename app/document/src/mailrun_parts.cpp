// The variable pattern's head and tail parts: the pages every mail gets
// before or after its own pages, added and removed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "asyncbridge/invoker.h"
#include "document/importtasks.h"
#include "document/mailrun.h"
#include "importrun.h"
#include "variablepattern.h"

namespace {

// The pattern of a head part and a tail part of so many pages.
VARIABLEPATTERNTYPE ComposedPattern(int head, int tail) {
    // Rows are head page counts 0 to 2 and columns are tail page counts 0 to 2. at() throws
    // std::out_of_range for any count outside that range.
    constexpr std::array<std::array<int, 3>, 3> kPattern = {{{0, 2, 5}, {1, 3, 7}, {4, 6, 8}}};
    return static_cast<VARIABLEPATTERNTYPE>(
        kPattern.at(static_cast<std::size_t>(head)).at(static_cast<std::size_t>(tail)));
}

// Removes the entries from first up to end (an index), as far as the group
// holds them.
void EraseEntries(PageList& group, int first, int end) {
    // Both bounds are clamped, so a negative start or an end past the group erases only entries
    // that exist. An end below first erases nothing.
    const auto size = static_cast<int>(group.size());
    first = std::clamp(first, 0, size);
    end = std::clamp(end, first, size);
    group.erase(std::next(group.begin(), first), std::next(group.begin(), end));
}

}  // namespace

// A count of 2 or more makes a two-page part, and anything else one page. The other part keeps the
// page count read from the current platform pattern. The matching extra flag is set and the new
// pattern is sent to the platform and returned.
VARIABLEPATTERNTYPE CMailRun::UpdateVariablePattern(BOOL head, int count) {
    const int current = Package().ZT7_GetVariablePattern();
    const int pages = count >= 2 ? 2 : 1;
    const VARIABLEPATTERNTYPE pattern = head == TRUE ? ComposedPattern(pages, TailPages(current))
                                                     : ComposedPattern(HeadPages(current), pages);
    (head == TRUE ? m_state.m_bHeadExtra : m_state.m_bTailExtra) = TRUE;
    Package().ZT7_SetVariablePattern(pattern);
    return pattern;
}

// A positive tail or head deletes that part, tail first. Platform page numbers and group entries
// are both adjusted for duplex and blank sides. The final pattern keeps only the parts whose extra
// flag is still set.
void CMailRun::DeleteVmPages(int head, int tail) {
    const VARIABLEPATTERNTYPE pattern = Package().ZT7_GetVariablePattern();
    const bool blank = m_parts.pages.HasBlankPageForPattern(pattern) == TRUE;
    if (tail > 0) {
        const bool twoPages = TailPages(pattern) == 2;
        int number = tail;
        if (m_parts.pages.m_bDuplex == TRUE && HeadPages(pattern) == 1) --number;
        if (blank) --number;
        // Example: tail 6, duplex, a one-page head, a blank page and a two-page tail. The number
        // goes 6 to 5 to 4, deleting pages 4 and 3, and entries is 3, so every group loses indices
        // 3 to 5.
        if (twoPages) Package().ZT7_DeleteVmPage(number--, false);
        Package().ZT7_DeleteVmPage(number, true);
        // The tail pages and the blank side in front of them end at tail - 1.
        const int entries = (twoPages ? 2 : 1) + (blank ? 1 : 0);
        for (std::size_t g = 0; g < m_parts.pages.GetGroupCount(); ++g) {
            EraseEntries(m_parts.pages.GetGroup(static_cast<int>(g)), tail - entries, tail);
        }
        m_state.m_bTailExtra = FALSE;
    }
    if (head > 0) {
        const bool twoPages = HeadPages(pattern) == 2;
        if (twoPages) Package().ZT7_DeleteVmPage(head, false);
        Package().ZT7_DeleteVmPage(head, true);
        // A head leaves two entries per group when it has two pages or when the document is
        // duplex, which adds a blank side.
        const int entries = twoPages || m_parts.pages.m_bDuplex == TRUE ? 2 : 1;
        for (std::size_t g = 0; g < m_parts.pages.GetGroupCount(); ++g) {
            EraseEntries(m_parts.pages.GetGroup(static_cast<int>(g)), 0, entries);
        }
        m_state.m_bHeadExtra = FALSE;
    }
    Package().ZT7_SetVariablePattern(
        ComposedPattern(m_state.m_bHeadExtra == TRUE ? HeadPages(pattern) : 0,
                        m_state.m_bTailExtra == TRUE ? TailPages(pattern) : 0));
    m_parts.host.MailsModified();
    Hint(HINT_MAILS_CHANGED);
}

// Reads the old pattern before updating it, then inserts the new part's pages into every mail
// group. Head pages go at the front and tail pages just before the last entry. Pages are read from
// the package starting at first.
void CMailRun::ReloadVariableMailPages(BOOL head, int count) {
    const VARIABLEPATTERNTYPE old = Package().ZT7_GetVariablePattern();
    UpdateVariablePattern(head, count);
    const int pages = count >= 2 ? 2 : 1;
    const int mails = Package().ZT7_GetMailCount();
    if (mails < 1 || m_parts.pages.GetGroupCount() == 0) return;
    int first = 1;
    if (head == FALSE) {
        // Example: a first group of 5 entries in duplex with old pattern HEAD1 reads the tail from
        // page 4.
        first = static_cast<int>(m_parts.pages.GetGroup(0).size());
        // The blank side behind a one-page head is in the group, not in the package.
        if (m_parts.pages.m_bDuplex == TRUE && old == VARIABLEPATTERNTYPE_HEAD1) --first;
    }
    for (int mail = 0;
         mail < mails && static_cast<std::size_t>(mail) < m_parts.pages.GetGroupCount(); ++mail) {
        PageList& group = m_parts.pages.GetGroup(mail);
        if (head == FALSE && group.empty()) continue;  // no envelope to stand before
        auto at = head == TRUE ? group.begin() : std::prev(group.end());
        // In duplex with an even-sized group, a blank side copied from the entry before the last
        // is placed ahead of the tail pages.
        if (head == FALSE && m_parts.pages.m_bDuplex == TRUE && group.size() % 2 == 0) {
            PAGEINFO blankSide = *std::prev(at);
            blankSide.type = MAILPAGETYPE_BLANKSIDE;
            group.insert(at, blankSide);
        }
        // Each page goes in front of the one read before it: package order.
        for (int page = pages - 1; page >= 0; --page) {
            void* object = Package().ZT7_CreatePageAttributeObj(static_cast<UINT>(first + page));
            PAGEINFO entry{0, 0, {mail}, {MAILPAGETYPE_UNASSIGNED}, 0};
            MAILPAGETYPE kind = MAILPAGETYPE_UNASSIGNED;
            int asked = mail;
            // A page whose attributes cannot be read is skipped, but its attribute object is still
            // deleted.
            if (Package().ZT7_GetPageAttributeM(object, entry.id, entry.value, kind, asked)) {
                entry.type = kind;
                // at now points at the new entry, so the next, earlier page lands in front of it.
                at = group.insert(at, entry);
                // A one-page head in duplex gets a blank side right behind it.
                if (head == TRUE && pages == 1 && m_parts.pages.m_bDuplex == TRUE) {
                    PAGEINFO blankSide = entry;
                    blankSide.type = MAILPAGETYPE_BLANKSIDE;
                    group.insert(std::next(at), blankSide);
                }
            }
            Package().ZT7_DeletePageAttributeObj(object);
        }
    }
}

BOOL CMailRun::AddVariableMailPages(const std::u16string& path, BOOL head, int position) {
    void* result = nullptr;
    const docjobs::VmAddEnclosureParam param{nullptr, true, position};
    const bool added = docjobs::RunImportTask(*m_parts.services.progress, path,
                                              &docjobs::ImportVmAddEnclosureTask, param, &result);
    // The end message's data is read as an int page count. With no data, the count is 0 and gives
    // a one-page part.
    if (added) ReloadVariableMailPages(head, result != nullptr ? *static_cast<int*>(result) : 0);
    // The host is marked modified and the hint sent even when the import fails.
    m_parts.host.MailsModified();
    Hint(HINT_MAILS_CHANGED);
    return added ? TRUE : FALSE;
}

VARIABLEPATTERNTYPE CMailRun::GetVariablePattern() const {
    return Package().ZT7_GetVariablePattern();
}

int CMailRun::GetMailPageCount(int mail) const {
    return Package().ZT7_GetMailPageCount(mail);
}
