// Splitting a variable-mail document into mails and merging them back. The
// package and the mail groups change together; page list 5 keeps the
// entries as loaded.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "areatext.h"
#include "asyncbridge/invoker.h"
#include "document/fennocdoc.h"
#include "document/mailrun.h"
#include "variablepattern.h"

namespace {

// Message ids shown by ShowErrorMessage when a keyword split stops. SplitMailsAtKeyword also
// returns the id it hit, while a finished split returns 1.
constexpr int ERR_KEYWORDS_IN_A_ROW = 184;
constexpr int ERR_NO_ENCLOSURE = 147;
constexpr int ERR_BAD_ENDING = 528;

}  // namespace

// Every package call in this file goes through the one instance GetInstanse hands back, so the
// split, the merge and the page groups all act on the same package state.
CZT7Invoker& CMailRun::Package() {
    return *CZT7Invoker::GetInstanse();
}

// The walk of a split: the mail being built (g), the next page's number in
// it (p) and the pages moved out of mail 0.
class CMailRun::Split {
public:
    // The old groups are dropped and group 0 is created at once, so Place can push into mail 0's
    // group before any CloseMail.
    explicit Split(CPageSequence& pages) : m_pages(pages) {
        m_pages.ClearGroups();
        m_pages.AddGroup();
    }

    // Places the e-th entry (from 1) of page list 5 as kind in the mail
    // being built.
    void Place(const PAGEINFO& entry, int e, MAILPAGETYPE kind) {
        CZT7Invoker& invoker = Package();
        // All pages start in mail 0, and each page moved out shifts the later ones down, so entry
        // e sits at e - moved there. With 3 pages moved, entry 5 is page 2 of mail 0.
        const auto current = static_cast<unsigned int>(e - m_moved);
        invoker.ZT7_SetPageType(0, current, kind);
        PAGEINFO placed = entry;
        // Pages of mail 0 stay in place and keep their ids. A page moved into a later mail gets a
        // new id from the package, which is stored in its group entry.
        if (m_mail != 0) {
            ULONG id = 0;
            invoker.ZT7_MovePageToOtherMail(0, current, m_mail, static_cast<unsigned int>(m_page),
                                            id);
            placed.id = static_cast<UINT>(id);
            ++m_moved;
        }
        placed.mail = m_mail;
        placed.type = kind;
        m_pages.GetGroup(m_mail).push_back(placed);
        ++m_page;
    }

    // After an envelope page: the next mail, unless that page was the last.
    void CloseMail(bool last) {
        // Counts mails ended by an envelope. The count becomes the mail count, so a trailing mail
        // without an envelope is not counted.
        ++m_closed;
        // No new mail follows the last page, so a split never ends on an empty mail.
        if (last) return;
        Package().ZT7_AddMail();
        m_pages.AddGroup();
        ++m_mail;
        m_page = 1;
    }

    // Turns the page before into the envelope of the mail being built.
    void MakePreviousPageEnvelope() {
        // The page before is the last one placed in this mail, at m_page - 1. The caller must have
        // placed at least one page since the last CloseMail.
        Package().ZT7_SetPageType(m_mail, static_cast<unsigned int>(m_page - 1),
                                  MAILPAGETYPE_ENVELOPE);
        m_pages.GetGroup(m_mail).back().type = MAILPAGETYPE_ENVELOPE;
    }

    int Page() const noexcept { return m_page; }
    int Mail() const noexcept { return m_mail; }
    int Moved() const noexcept { return m_moved; }
    int Closed() const noexcept { return m_closed; }

private:
    CPageSequence& m_pages;
    // Zero-based index of the mail being built, which is also its group index.
    int m_mail = 0;
    // One-based position the next placed page takes in that mail. CloseMail resets it to 1.
    int m_page = 1;
    // Entries moved out of mail 0 so far.
    int m_moved = 0;
    int m_closed = 0;
};

// Each mail gets n enclosures and then one envelope. With n = 2, entries 1 and 2 are enclosures, 3
// is the envelope that closes mail 0, and 4 and 5 start mail 1. Pages left after the last envelope
// stay enclosures of an unclosed mail, and n = 0 makes every page an envelope of its own mail. The
// method always returns 1.
int CMailRun::SplitMailsByPageCount(unsigned int n) {
    const ScopedWaitCursor wait = WaitCursor();
    Split split(m_parts.pages);
    const PageList pages = m_parts.pages.GetPageList(PAGELIST_ALL);
    int e = 0;
    for (const PAGEINFO& entry : pages) {
        ++e;
        if (static_cast<unsigned int>(split.Page()) <= n) {
            split.Place(entry, e, MAILPAGETYPE_ENCLOSURE);
        } else {
            split.Place(entry, e, MAILPAGETYPE_ENVELOPE);
            split.CloseMail(e == static_cast<int>(pages.size()));
        }
    }
    m_state.m_nMailCount = split.Closed();
    Hint(HINT_MAILS_CHANGED);
    return 1;
}

int CMailRun::SplitMailsAtKeywordFirstPage(RECT area) {
    return SplitMailsAtKeyword(area, KEYWORDPOSITION_FIRST_PAGE);
}
int CMailRun::SplitMailsAtKeywordNextPage(RECT area) {
    return SplitMailsAtKeyword(area, KEYWORDPOSITION_NEXT_PAGE);
}
int CMailRun::SplitMailsAtKeywordLastPage(RECT area) {
    return SplitMailsAtKeyword(area, KEYWORDPOSITION_LAST_PAGE);
}

int CMailRun::SplitMailsAtKeyword(RECT area, int mode) {
    const ScopedWaitCursor wait = WaitCursor();
    const PageList pages = m_parts.pages.GetPageList(PAGELIST_ALL);
    const int count = static_cast<int>(pages.size());
    const int limit = m_parts.host.EnclosureLimit();
    const PAPERSIZETYPE paper = m_parts.settings.m_enclosurePaper.code;
    const std::u16string keyword = docjobs::NormaliseAreaText(m_state.m_strKeyword);
    Split split(m_parts.pages);
    // Starting at -1 means entry 1 never counts as following a keyword.
    int previousKeyword = -1;
    bool afterKeyword = false;
    int error = 0;
    int e = 0;
    // The loop stops at the first error. ERR_BAD_ENDING on the last entry needs no break, because
    // the loop ends there anyway.
    for (auto entry = pages.begin(); entry != pages.end() && error == 0; ++entry) {
        ++e;
        // A page without text there reads as an empty text.
        const bool isKeyword =
            docjobs::ReadAreaText(static_cast<unsigned int>(e),
                                  static_cast<unsigned int>(e - split.Moved()), area, paper, 0)
                .value_or(std::u16string()) == keyword;
        const bool last = e == count;
        // Two keyword pages in a row would leave no page between them, so this fails in every
        // mode.
        if (isKeyword && e == previousKeyword + 1) {
            error = ERR_KEYWORDS_IN_A_ROW;
            break;
        }
        if (isKeyword) previousKeyword = e;
        // Pages already placed in the mail being built.
        const int enclosures = split.Page() - 1;
        // In last-page mode the keyword page is the envelope that ends its mail, the page after it
        // starts the next mail, and the final page must be a keyword.
        if (mode == KEYWORDPOSITION_LAST_PAGE) {
            if (isKeyword) {
                // e == 1 only catches the first page. Later, a keyword right after a closing
                // keyword is already stopped by the check above.
                if (enclosures > limit)
                    error = ERR_TOO_MANY_ENCLOSURES;
                else if (e == 1)
                    error = ERR_NO_ENCLOSURE;
                if (error != 0) break;
                split.Place(*entry, e, MAILPAGETYPE_ENVELOPE);
                split.CloseMail(last);
            } else if (last) {
                error = ERR_BAD_ENDING;
            } else {
                split.Place(*entry, e, MAILPAGETYPE_ENCLOSURE);
            }
        } else if (mode == KEYWORDPOSITION_FIRST_PAGE) {
            if (last) {
                if (isKeyword)
                    error = ERR_BAD_ENDING;
                else if (enclosures > limit)
                    error = ERR_TOO_MANY_ENCLOSURES;
                if (error != 0) break;
                split.Place(*entry, e, MAILPAGETYPE_ENVELOPE);
                split.CloseMail(true);
            } else if (isKeyword && e >= 2) {
                if (e == 2)
                    error = ERR_NO_ENCLOSURE;
                else if (enclosures - 1 > limit)
                    error = ERR_TOO_MANY_ENCLOSURES;
                if (error != 0) break;
                split.MakePreviousPageEnvelope();
                split.CloseMail(false);
                split.Place(*entry, e, MAILPAGETYPE_ENCLOSURE);
            } else {
                split.Place(*entry, e, MAILPAGETYPE_ENCLOSURE);
            }
        } else if (isKeyword) {
            if (enclosures + 1 > limit)
                error = ERR_TOO_MANY_ENCLOSURES;
            else if (last)
                error = ERR_BAD_ENDING;
            if (error != 0) break;
            split.Place(*entry, e, MAILPAGETYPE_ENCLOSURE);
            afterKeyword = true;
        } else if (afterKeyword || last) {
            if (enclosures > limit)
                error = ERR_TOO_MANY_ENCLOSURES;
            else if (split.Page() == 1)
                error = ERR_BAD_ENDING;
            if (error != 0) break;
            split.Place(*entry, e, MAILPAGETYPE_ENVELOPE);
            split.CloseMail(last);
            afterKeyword = false;
        } else {
            split.Place(*entry, e, MAILPAGETYPE_ENCLOSURE);
        }
    }
    if (error != 0) {
        m_parts.services.messages->ShowErrorMessage(0, error);
        // Counting the partial mail keeps the count nonzero. MergeAllMails then runs its package
        // branch even when only mail 0 exists, and resets the page types set there.
        m_state.m_nMailCount = split.Mail() + 1;
        // With undo TRUE the moved pages go back right after group 0's pages, ahead of the pages
        // the loop never reached. The groups are cleared only afterwards, because MergeAllMails
        // reads the size of group 0.
        MergeAllMails(TRUE);
        m_parts.pages.ClearGroups();
        return error;
    }
    m_state.m_nMailCount = split.Closed();
    Hint(HINT_MAILS_CHANGED);
    return 1;
}

BOOL CMailRun::MergeAllMails(BOOL undo) {
    CZT7Invoker& invoker = Package();
    CPageSequence& pages = m_parts.pages;
    // Every mail of the package goes back, a rest that made no mail too.
    const int mails = invoker.ZT7_GetMailCount();
    if (m_state.m_nMailCount != 0 || mails > 1) {
        // Pages are numbered from 1 in the package calls.
        const int inMailZero = invoker.ZT7_GetMailPageCount(0);
        for (int i = 1; i <= inMailZero; ++i) {
            invoker.ZT7_SetPageType(0, static_cast<unsigned int>(i), MAILPAGETYPE_UNASSIGNED);
        }
        // The first mail's pages stay where they are; the others follow
        // them in their order (an undo leaves the pages not yet split behind).
        const int firstMail = undo == TRUE && pages.GetGroupCount() > 0
                                  ? static_cast<int>(pages.GetGroup(0).size())
                                  : inMailZero;
        // With undo, suppose 10 pages were split so that mail 0 holds 3 placed pages plus 5 never
        // reached, and mail 1 holds 2. firstMail is 3, the two pages go to positions 4 and 5, and
        // the original order comes back.
        std::vector<UINT> newIds;
        for (int mail = 1; mail < mails; ++mail) {
            // Mail 1 is read each time, because moving its pages and deleting it makes the next
            // mail mail 1 and the next page page 1.
            const int count = invoker.ZT7_GetMailPageCount(1);
            for (int i = 0; i < count; ++i) {
                invoker.ZT7_SetPageType(1, 1, MAILPAGETYPE_UNASSIGNED);
                ULONG id = 0;
                // One-based target position, after the first mail's pages and the pages already
                // moved.
                const auto target = static_cast<unsigned int>(firstMail + newIds.size() + 1);
                invoker.ZT7_MovePageToOtherMail(1, 1, 0, target, id);
                newIds.push_back(static_cast<UINT>(id));
            }
            invoker.ZT7_DeleteMail(1);
        }
        // The new ids go, in the order moved, to the entries right after the first mail's entries.
        // This relies on the page list order matching the package order.
        PageList& all = pages.GetPageList(PAGELIST_ALL);
        auto moved = all.begin();
        // min keeps advance from going past the end of a shorter list.
        std::advance(moved, std::min<std::size_t>(static_cast<std::size_t>(firstMail), all.size()));
        for (const UINT id : newIds) {
            if (moved == all.end()) break;
            (moved++)->id = id;
        }
    }
    // This also runs when no split happened, so entry types always end unassigned and every entry
    // ends in mail 0.
    for (PAGEINFO& entry : pages.GetPageList(PAGELIST_ALL)) {
        entry.type = MAILPAGETYPE_UNASSIGNED;
        entry.mail = 0;
    }
    m_state.m_nCurrentMail = 1;
    m_state.m_bMailsSplit = FALSE;
    return TRUE;
}

void CMailRun::ClearMailGroups() {
    // HINT_RESET_PAGES also makes CMarkSet drop its selection.
    m_parts.pages.ClearGroups();
    Hint(HINT_RESET_PAGES);
}

void CMailRun::ShowMail(int number) {
    // No range check: the number is stored as given.
    m_state.m_nCurrentMail = number;
    Hint(HINT_MAILS_CHANGED);
}

void CMailRun::Forget() {
    // ResetMails sets the count to 0, so a later MergeAllMails only touches the package when it
    // holds more than one mail.
    ResetMails();
    m_state.m_bHeadExtra = FALSE;
    m_state.m_bTailExtra = FALSE;
}

void CMailRun::TakeParts(VARIABLEPATTERNTYPE pattern) {
    m_state.m_bHeadExtra = HeadPages(pattern) > 0 ? TRUE : FALSE;
    m_state.m_bTailExtra = TailPages(pattern) > 0 ? TRUE : FALSE;
}

void CMailRun::TakeGroups() {
    m_state.m_nMailCount = static_cast<int>(m_parts.pages.GetGroupCount());
}

// Unlike ResetMails, this leaves the mail count as it is.
void CMailRun::Restart() {
    m_state.m_bMailsSplit = FALSE;
    m_state.m_nCurrentMail = 1;
}

void CMailRun::ResetMails() {
    m_state.m_nMailCount = 0;
    m_state.m_nCurrentMail = 1;
    m_state.m_bMailsSplit = FALSE;
}
