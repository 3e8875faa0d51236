// CPageSequence: filling the page lists and building the mail groups.
#include "document/pagesequence.h"

#include "variablepattern.h"

namespace {

// The count is signed so an int limit compares directly, and a negative limit is below any size.
long long Count(const PageList& list) {
    return static_cast<long long>(list.size());
}

// Kept by the loader of every mail page.
constexpr int kAnyType = -2;

// Keeps the id, mail and values of the source; only the type changes and reserved is zeroed.
PAGEINFO BlankSideOf(const PAGEINFO& from) {
    PAGEINFO blank = from;
    blank.type = MAILPAGETYPE_BLANKSIDE;
    blank.reserved = 0;
    return blank;
}

// Inserts a blank side before `at`, copied from the entry before it (a
// blank of the group's mail when there is none).
void InsertBlankBefore(PageList& group, PageList::iterator at, int mail) {
    // At the front of the group the blank copies a zeroed record that carries only the group's
    // mail.
    PAGEINFO from{};
    from.mail = mail;
    if (at != group.begin()) from = *std::prev(at);
    group.insert(at, BlankSideOf(from));
}

// The n-th entry from the end (1: the last), or the beginning.
PageList::iterator FromEnd(PageList& group, std::size_t n) {
    // Stops at the beginning: n of 2 in a one-entry group gives begin.
    auto it = group.end();
    for (std::size_t i = 0; i < n && it != group.begin(); ++i) --it;
    return it;
}

}  // namespace

CPageSequence::~CPageSequence() = default;

// Creates, reads and deletes one page object at a time, numbering pages from 1 within each of the
// first mailCount mails. entry.mail is seeded with the mail index as input to the attribute call.
// Unreadable pages are dropped; kAnyType keeps every type.
void CPageSequence::LoadPages(IPageSource& source, PageList& list, int mailCount, int keptType) {
    list.clear();
    for (int mail = 0; mail < mailCount; ++mail) {
        const int pages = source.ZT7_GetMailPageCount(mail);
        for (int page = 1; page <= pages; ++page) {
            void* object = source.ZT7_CreatePageAttributeObj(static_cast<UINT>(page));
            PAGEINFO entry{};
            entry.mail = mail;
            MAILPAGETYPE type = MAILPAGETYPE_UNASSIGNED;
            const bool read =
                object != nullptr &&
                source.ZT7_GetPageAttributeM(object, entry.id, entry.value, type, entry.mail);
            entry.type = type;
            if (read && (keptType == kAnyType || type == keptType)) list.push_back(entry);
            source.ZT7_DeletePageAttributeObj(object);
        }
    }
}

void CPageSequence::LoadMailPages(IPageSource& source) {
    LoadPages(source, m_pageLists[PAGELIST_ALL], source.ZT7_GetMailCount(), kAnyType);
}

PageList CPageSequence::ReadAllPages(IPageSource& source) {
    PageList pages;
    LoadPages(source, pages, source.ZT7_GetMailCount(), kAnyType);
    return pages;
}

void CPageSequence::LoadEnclosurePages(IPageSource& source) {
    // Only mail 0 is scanned for enclosures.
    LoadPages(source, m_pageLists[PAGELIST_ENCLOSURE], 1, MAILPAGETYPE_ENCLOSURE);
}

void CPageSequence::LoadEnvelopePages(IPageSource& source) {
    LoadPages(source, m_pageLists[PAGELIST_ENVELOPE], source.ZT7_GetMailCount(),
              MAILPAGETYPE_ENVELOPE);
}

void CPageSequence::LoadFormImages(IPageSource& source) {
    PageList& list = m_pageLists[PAGELIST_FORMIMAGE];
    list.clear();
    const int count = source.ZT7_GetFormImageCount();
    for (int i = 0; i < count; ++i) {
        // Form images are numbered from 0, pages from 1.
        void* object = source.ZT7_CreatePageAttributeObj(static_cast<UINT>(i));
        PAGEINFO entry{};
        entry.number = i;
        REGIONTYPE region = REGIONTYPE_OTHER;
        const bool read =
            object != nullptr &&
            source.ZT7_GetFormImageAttribute(object, entry.id, entry.value, region, entry.number);
        entry.region = region;
        if (read) list.push_back(entry);
        source.ZT7_DeletePageAttributeObj(object);
    }
}

BOOL CPageSequence::ClearGroups() {
    m_mailGroups.clear();
    return TRUE;
}

int CPageSequence::BuildPagesForEnvelopes(int limit) {
    const PageList& enclosures = m_pageLists[PAGELIST_ENCLOSURE];
    const PageList& envelopes = m_pageLists[PAGELIST_ENVELOPE];
    if (limit < Count(enclosures)) return -2;
    PageList& all = m_pageLists[PAGELIST_ALL];
    if (envelopes.empty()) {
        all = enclosures;
    } else if (enclosures.empty()) {
        all = envelopes;
    } else {
        // The enclosures repeat before each envelope: E1 E2 with V1 V2 gives E1 E2 V1 E1 E2 V2.
        all.clear();
        for (const PAGEINFO& envelope : envelopes) {
            all.insert(all.end(), enclosures.begin(), enclosures.end());
            all.push_back(envelope);
        }
    }
    return 1;
}

int CPageSequence::BuildPagesForAddresses(int limit, int rows) {
    const PageList& enclosures = m_pageLists[PAGELIST_ENCLOSURE];
    const PageList& envelopes = m_pageLists[PAGELIST_ENVELOPE];
    if (limit < Count(enclosures)) return -2;
    PageList& all = m_pageLists[PAGELIST_ALL];
    // With rows of 0 or less the list holds only the enclosures. With no enclosures the envelopes
    // appear once, whatever rows is.
    if (rows <= 0) {
        all = enclosures;
    } else if (enclosures.empty()) {
        all = envelopes;
    } else {
        all.clear();
        for (int row = 0; row < rows; ++row) {
            all.insert(all.end(), enclosures.begin(), enclosures.end());
            all.insert(all.end(), envelopes.begin(), envelopes.end());
        }
    }
    return 1;
}

// Splits list 5 into groups, each closed by an envelope, and renumbers each entry's mail to its
// group index. c counts the group's stored entries including inserted blanks, so in duplex an odd
// c is a front side. An empty list leaves one empty group.
int CPageSequence::BuildMailGroups(int limit, VARIABLEPATTERNTYPE pattern) {
    if (!ClearGroups()) return 0;
    const PageList& all = m_pageLists[PAGELIST_ALL];
    m_mailGroups.emplace_back();
    int g = 0;
    std::size_t c = 0;
    for (auto it = all.begin(); it != all.end(); ++it) {
        PAGEINFO entry = *it;
        entry.mail = g;
        PageList& group = m_mailGroups.back();
        const bool envelope = entry.type == MAILPAGETYPE_ENVELOPE;
        if (envelope && m_bDuplex) {
            // The tail starts a sheet of its own.
            if (TailPages(pattern) == 1 && c % 2 == 0) {
                InsertBlankBefore(group, FromEnd(group, 1), g);
                ++c;
            }
            // For a two-page tail with c odd, the last two entries sit at c-1 and c. The blank
            // moves them to c and c+1, a front and its back.
            if (TailPages(pattern) == 2 && c % 2 == 1) {
                InsertBlankBefore(group, FromEnd(group, 2), g);
                ++c;
            }
        }
        group.push_back(entry);
        ++c;
        // The mail's own pages start a sheet after a one-page head.
        if (m_bDuplex && HeadPages(pattern) == 1 && c == 1) {
            group.push_back(BlankSideOf(entry));
            c = 2;
        }
        if (!envelope) continue;
        // Blanks count toward the limit and the envelope does not. With limit 6, six sides plus an
        // envelope pass; seven fail and clear every group.
        if (Count(group) - 1 > limit) {
            ClearGroups();
            return -2;
        }
        // A new group opens only when entries follow, so no empty group trails the last envelope.
        if (std::next(it) != all.end()) {
            m_mailGroups.emplace_back();
            ++g;
            c = 0;
        }
    }
    return 1;
}
