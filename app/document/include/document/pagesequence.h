// The document's page bookkeeping: a page list per page kind, the list of
// every mail page in display and print order, one list per mail (the mail
// groups), and the numbering of pages as the views show them, with the blank
// back sides of two-sided enclosures. UI thread only.
#pragma once

#include <array>
#include <cstddef>
#include <list>
#include <utility>
#include <vector>

#include "vqdlib/types.h"
#include "win32/base.h"

// A blank back side inserted here; never passed to the platform.
constexpr int MAILPAGETYPE_BLANKSIDE = -1;

// One entry of a page list. A page entry holds a mail index and a
// MAILPAGETYPE; a form-image entry (page list 4) a REGIONTYPE and the image's
// number from 0.
struct PAGEINFO {
    UINT id;
    int value;  // 0 as the platform reports it
    union {
        int mail;  // from 0
        REGIONTYPE region;
    };
    union {
        int type;  // MAILPAGETYPE or MAILPAGETYPE_BLANKSIDE
        int number;
    };
    LONGLONG reserved;  // 0 in every entry made here
};
static_assert(sizeof(PAGEINFO) == 24);

// A page of a query: single-page queries give blank and front flags, the
// range query the page's displayed position from 0.
struct SELPAGEINFO {
    union {
        struct {
            BYTE blank;
            BYTE front;
            BYTE unused[2];
        } flags;
        int position;
    } head;
    PAGEINFO info;
};

enum PAGELIST : int {
    PAGELIST_0 = 0,  // never filled
    PAGELIST_1 = 1,  // never filled
    PAGELIST_ENCLOSURE = 2,
    PAGELIST_ENVELOPE = 3,
    PAGELIST_FORMIMAGE = 4,
    PAGELIST_ALL = 5,
};

using PageList = std::list<PAGEINFO>;
// A place in a page list; the list's end stands for none.
using POSITION = PageList::iterator;

// The package queries the page lists are filled from (the invoker's
// synchronous calls of the same names).
class IPageSource {
public:
    virtual int ZT7_GetMailCount() = 0;
    virtual int ZT7_GetMailPageCount(int mail) = 0;
    virtual void* ZT7_CreatePageAttributeObj(UINT pageNumber) = 0;
    virtual bool ZT7_DeletePageAttributeObj(void* object) = 0;
    // mail is the mail asked about, on input.
    virtual bool ZT7_GetPageAttributeM(void* object, UINT& id, int& value, MAILPAGETYPE& type,
                                       int& mail) = 0;
    virtual int ZT7_GetFormImageCount() = 0;
    virtual bool ZT7_GetFormImageAttribute(void* object, UINT& id, int& value, REGIONTYPE& region,
                                           int& number) = 0;

protected:
    ~IPageSource() = default;
};

class CPageSequence {
public:
    CPageSequence() = default;
    virtual ~CPageSequence();

    // Filling the lists from the package; each empties its list first. A page
    // that cannot be read is left out.
    void LoadMailPages(IPageSource& source);       // list 5, every mail page
    void LoadEnclosurePages(IPageSource& source);  // list 2, mail 0's enclosure pages
    void LoadEnvelopePages(IPageSource& source);   // list 3, every envelope page
    void LoadFormImages(IPageSource& source);      // list 4
    // Every page of every mail, in order, the lists left as they are.
    PageList ReadAllPages(IPageSource& source);

    // Deletes every group; always TRUE (the group vector lives with the object).
    BOOL ClearGroups();
    // Exchanges the mail groups with those of another sequence.
    void SwapGroups(CPageSequence& other) noexcept { m_mailGroups.swap(other.m_mailGroups); }
    // A new empty group after the last.
    PageList& AddGroup() { return m_mailGroups.emplace_back(); }
    // List 5 for the patterns with common enclosures; -2 without touching
    // anything when list 2 holds more pages than the limit, else 1.
    int BuildPagesForEnvelopes(int limit);
    int BuildPagesForAddresses(int limit, int rows);
    // The mail groups from list 5 by the variable pattern, with the blank
    // sides duplex needs; -2 (and no groups) when a group's pages before its
    // envelope exceed the limit, else 1.
    int BuildMailGroups(int limit, VARIABLEPATTERNTYPE pattern);

    // Queries. g is a mail group, n a displayed page number from 1.
    int GetPageCount(int g) const;
    PAGEINFO GetPageInfoAt(int g, int n, POSITION& position);
    // The entry with the id (of list 5 when there are no groups); when none
    // has it, the last entry, so the caller compares ids.
    PAGEINFO FindPageInfo(int g, UINT id, POSITION& position);
    // The same entries, for a reader that takes no place in the list.
    PAGEINFO GetPageInfoAt(int g, int n) const;
    PAGEINFO FindPageInfo(int g, UINT id) const;
    int GetPageIdAt(int g, int n) const;
    int GetPageNumberOfId(int g, UINT id) const;
    // (position from 1 or -1, position reached).
    std::pair<int, int> GetPagePosition(int g, UINT id) const;
    SELPAGEINFO GetSelPageInfo(int g, int n) const;
    SELPAGEINFO GetEnclosureSelPageInfo(int g, int n) const;
    // One list for the process, refilled by each call: displayed pages
    // from..to (either order) with their displayed positions.
    const std::vector<SELPAGEINFO>& GetPageRange(int g, int from, int to) const;
    BOOL HasBlankPageForPattern(VARIABLEPATTERNTYPE pattern) const;

    PageList& GetPageList(PAGELIST list) { return m_pageLists.at(list); }
    const PageList& GetPageList(PAGELIST list) const { return m_pageLists.at(list); }
    std::size_t GetGroupCount() const noexcept { return m_mailGroups.size(); }
    PageList& GetGroup(int g) { return m_mailGroups.at(static_cast<std::size_t>(g)); }
    const PageList& GetGroup(int g) const { return m_mailGroups.at(static_cast<std::size_t>(g)); }

    BOOL m_bDuplex = FALSE;  // enclosures printed on both sides

private:
    void LoadPages(IPageSource& source, PageList& list, int mailCount, int keptType);
    const PageList& GroupOrAll(int g) const;
    // The place of a query's entry in self's list; false when it has none.
    template <typename Self>
    static auto PlaceAt(Self& self, int g, int n);
    template <typename Self>
    static auto PlaceOf(Self& self, int g, UINT id);

    std::array<PageList, 6> m_pageLists;
    std::vector<PageList> m_mailGroups;
    PageList m_none;  // what a group number out of range reads: always empty
};
