// CPageSequence: the pages as the views number them. Without duplex a group's
// n-th entry is displayed page n. With duplex the enclosure sides (entries of
// MAILPAGETYPE 2 and blank sides) alternate front and back from a front; an
// envelope after an odd number of sides is preceded by an implied blank back
// side that is not stored; the envelope is one page and a front side; other
// entries are not displayed.
#include <algorithm>
#include <iterator>
#include <utility>

#include "document/pagesequence.h"
#include "variablepattern.h"

namespace {

using ConstIt = PageList::const_iterator;

bool IsSide(const PAGEINFO& entry) {
    return entry.type == MAILPAGETYPE_ENCLOSURE || entry.type == MAILPAGETYPE_BLANKSIDE;
}

enum class Shown { Side, ImpliedBlank, Envelope };

struct Displayed {
    Shown kind;
    ConstIt entry;  // the side or envelope; for an implied blank the envelope
                    // it precedes, or the list's end when it closes the sides
    bool front;
};

// A group's displayed pages under duplex. closeSides: an odd number of sides
// without an envelope after them is closed by an implied blank.
std::vector<Displayed> DuplexPages(const PageList& group, bool closeSides) {
    std::vector<Displayed> pages;
    int sides = 0;
    for (auto it = group.begin(); it != group.end(); ++it) {
        if (IsSide(*it)) {
            pages.push_back({Shown::Side, it, sides % 2 == 0});
            ++sides;
        } else if (it->type == MAILPAGETYPE_ENVELOPE) {
            if (sides % 2 == 1) pages.push_back({Shown::ImpliedBlank, it, false});
            pages.push_back({Shown::Envelope, it, true});
            sides = 0;
        }
    }
    if (closeSides && sides % 2 == 1) pages.push_back({Shown::ImpliedBlank, group.end(), false});
    return pages;
}

SELPAGEINFO Selected(const PAGEINFO& info, bool blank, bool front) {
    SELPAGEINFO selected{};
    selected.head.flags.blank = blank ? 1 : 0;
    selected.head.flags.front = front ? 1 : 0;
    selected.info = info;
    return selected;
}

// The blank side shown at `at`: the record of the entry before it (its own
// when it is the first) as a blank side.
PAGEINFO BlankAt(const PageList& group, ConstIt at) {
    PAGEINFO blank = at != group.begin() ? *std::prev(at) : *at;
    blank.type = MAILPAGETYPE_BLANKSIDE;
    return blank;
}

// A page shown as the single-page queries give it.
SELPAGEINFO SelectedPage(const PageList& group, const Displayed& page) {
    switch (page.kind) {
        case Shown::Side:
            if (page.entry->type == MAILPAGETYPE_BLANKSIDE) {
                return Selected(BlankAt(group, page.entry), true, page.front);
            }
            return Selected(*page.entry, false, page.front);
        case Shown::ImpliedBlank:
            return Selected(BlankAt(group, page.entry), true, page.front);
        case Shown::Envelope:
            break;
    }
    return Selected(*page.entry, false, true);
}

ConstIt EntryAt(const PageList& list, int n) {
    if (n < 1 || n > static_cast<int>(list.size())) return list.end();
    return std::next(list.begin(), n - 1);
}

}  // namespace

const PageList& CPageSequence::GroupOrAll(int g) const {
    static const PageList none;
    if (m_mailGroups.empty()) return m_pageLists[PAGELIST_ALL];
    if (g < 0 || g >= static_cast<int>(m_mailGroups.size())) return none;
    return m_mailGroups[static_cast<std::size_t>(g)];
}

int CPageSequence::GetPageCount(int g) const {
    if (g < 0 || g >= static_cast<int>(m_mailGroups.size())) return 0;
    const PageList& group = m_mailGroups[static_cast<std::size_t>(g)];
    if (!m_bDuplex) return static_cast<int>(group.size());
    const auto sides = static_cast<int>(std::count_if(group.begin(), group.end(), IsSide));
    return 1 + (sides + 1) / 2 * 2;  // the envelope counts even when absent
}

template <typename Self>
auto CPageSequence::PlaceAt(Self& self, int g, int n) {
    auto& group = g >= 0 && g < static_cast<int>(self.m_mailGroups.size())
                      ? self.m_mailGroups[static_cast<std::size_t>(g)]
                      : self.m_none;
    if (self.m_bDuplex && n < 1) n = 1;
    if (n < 1 || n > static_cast<int>(group.size())) return std::pair{group.end(), false};
    return std::pair{std::next(group.begin(), n - 1), true};
}

template <typename Self>
auto CPageSequence::PlaceOf(Self& self, int g, UINT id) {
    auto& list = self.m_mailGroups.empty() ? self.m_pageLists[PAGELIST_ALL]
                 : g >= 0 && g < static_cast<int>(self.m_mailGroups.size())
                     ? self.m_mailGroups[static_cast<std::size_t>(g)]
                     : self.m_none;
    if (list.empty()) return std::pair{list.end(), false};
    auto it =
        std::find_if(list.begin(), list.end(), [id](const PAGEINFO& e) { return e.id == id; });
    if (it == list.end()) it = std::prev(list.end());
    return std::pair{it, true};
}

PAGEINFO CPageSequence::GetPageInfoAt(int g, int n, POSITION& position) {
    const auto [at, found] = PlaceAt(*this, g, n);
    position = at;
    return found ? *at : PAGEINFO{};
}

PAGEINFO CPageSequence::GetPageInfoAt(int g, int n) const {
    const auto [at, found] = PlaceAt(*this, g, n);
    return found ? *at : PAGEINFO{};
}

PAGEINFO CPageSequence::FindPageInfo(int g, UINT id, POSITION& position) {
    const auto [at, found] = PlaceOf(*this, g, id);
    if (!found) return {};
    position = at;
    return *at;
}

PAGEINFO CPageSequence::FindPageInfo(int g, UINT id) const {
    const auto [at, found] = PlaceOf(*this, g, id);
    return found ? *at : PAGEINFO{};
}

int CPageSequence::GetPageIdAt(int g, int n) const {
    if (g < 0 || g >= static_cast<int>(m_mailGroups.size())) return -1;
    const PageList& group = m_mailGroups[static_cast<std::size_t>(g)];
    const ConstIt entry = EntryAt(group, n);
    return entry != group.end() ? static_cast<int>(entry->id) : -1;
}

int CPageSequence::GetPageNumberOfId(int g, UINT id) const {
    if (g < 0 || g >= static_cast<int>(m_mailGroups.size())) return 0;
    const PageList& group = m_mailGroups[static_cast<std::size_t>(g)];
    if (!m_bDuplex) {
        const auto it = std::find_if(group.begin(), group.end(),
                                     [id](const PAGEINFO& e) { return e.id == id; });
        return it != group.end() ? static_cast<int>(std::distance(group.begin(), it)) + 1 : 0;
    }
    const std::vector<Displayed> pages = DuplexPages(group, false);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].kind != Shown::ImpliedBlank && pages[i].entry->id == id) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::pair<int, int> CPageSequence::GetPagePosition(int g, UINT id) const {
    int counted = 0;
    for (const PAGEINFO& entry : GroupOrAll(g)) {
        if (m_bDuplex && entry.type == MAILPAGETYPE_BLANKSIDE) continue;
        ++counted;
        if (entry.id == id) return {counted, counted};
    }
    return {-1, counted + 1};
}

SELPAGEINFO CPageSequence::GetSelPageInfo(int g, int n) const {
    if (m_mailGroups.empty() || g < 0 || g >= static_cast<int>(m_mailGroups.size())) return {};
    const PageList& group = m_mailGroups[static_cast<std::size_t>(g)];
    if (!m_bDuplex) {
        const ConstIt entry = EntryAt(group, n);
        return Selected(entry != group.end() ? *entry : PAGEINFO{}, false, true);
    }
    const std::vector<Displayed> pages = DuplexPages(group, false);
    if (n < 1 || n > static_cast<int>(pages.size())) return {};
    return SelectedPage(group, pages[static_cast<std::size_t>(n) - 1]);
}

SELPAGEINFO CPageSequence::GetEnclosureSelPageInfo(int g, int n) const {
    if (g < 0 || g >= static_cast<int>(m_mailGroups.size())) return {};
    const PageList& group = m_mailGroups[static_cast<std::size_t>(g)];
    if (group.empty()) return {};
    const auto enclosure = [](const PAGEINFO& e) {
        return e.id != 0 && e.type == MAILPAGETYPE_ENCLOSURE;
    };
    if (!m_bDuplex) {
        const int count = static_cast<int>(group.size());
        if (n <= count) {
            const auto from = std::next(group.begin(), std::max(n, 1) - 1);
            const auto it = std::find_if(from, group.end(), enclosure);
            return Selected(it != group.end() ? *it : group.back(), false, true);
        }
        const auto last = std::find_if(group.rbegin(), group.rend(), enclosure);
        return Selected(last != group.rend() ? *last : group.front(), false, true);
    }
    const std::vector<Displayed> pages = DuplexPages(group, false);
    if (n < 1 || n > static_cast<int>(pages.size())) return {};
    const auto index = static_cast<std::size_t>(n) - 1;
    if (pages[index].kind == Shown::ImpliedBlank) {
        // The last side stands for it, as a page of its own.
        const Displayed& side = pages[index - 1];
        return Selected(*side.entry, false, side.front);
    }
    return SelectedPage(group, pages[index]);
}

const std::vector<SELPAGEINFO>& CPageSequence::GetPageRange(int g, int from, int to) const {
    static std::vector<SELPAGEINFO> range;
    range.clear();
    if (from > to) std::swap(from, to);
    if (g < 0 || g >= static_cast<int>(m_mailGroups.size())) return range;
    const PageList& group = m_mailGroups[static_cast<std::size_t>(g)];
    const auto add = [](int n, const PAGEINFO& info) {
        SELPAGEINFO page{};
        page.head.position = n - 1;
        page.info = info;
        range.push_back(page);
    };
    if (!m_bDuplex) {
        for (int n = std::max(from, 1); n <= std::min(to, static_cast<int>(group.size())); ++n) {
            add(n, *EntryAt(group, n));
        }
        return range;
    }
    const std::vector<Displayed> pages = DuplexPages(group, true);
    for (int n = std::max(from, 1); n <= std::min(to, static_cast<int>(pages.size())); ++n) {
        const Displayed& page = pages[static_cast<std::size_t>(n) - 1];
        if (page.kind != Shown::ImpliedBlank) {
            add(n, *page.entry);
            continue;
        }
        // The record of the page it precedes, or of the side it closes.
        PAGEINFO blank = page.entry != group.end() ? *page.entry : group.back();
        blank.type = MAILPAGETYPE_BLANKSIDE;
        add(n, blank);
    }
    return range;
}

BOOL CPageSequence::HasBlankPageForPattern(VARIABLEPATTERNTYPE pattern) const {
    if (TailPages(pattern) == 0 || !m_bDuplex || m_mailGroups.empty()) return FALSE;
    // A blank side anywhere for a tail alone; after the head for a head and a tail.
    const int first = HeadPages(pattern) == 0 ? 1 : 3;
    int i = 0;
    for (const PAGEINFO& entry : m_mailGroups.front()) {
        ++i;
        if (entry.type == MAILPAGETYPE_BLANKSIDE && i >= first) return TRUE;
    }
    return FALSE;
}
