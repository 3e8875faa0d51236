/*
 * Tests for CPageSequence, which lays out the print order of mailing pages from its page lists and
 * answers queries by page number and id over the mail groups it builds. The tests fill the lists
 * directly through GetPageList, set m_bDuplex, call a Build method, and then read the result back
 * as text through Describe and Groups, so that one string checks a whole order. The per-group
 * queries take a group index and a 1-based displayed page number, and they read the groups that
 * BuildMailGroups produced. The last test feeds the loaders from FakePages, an in-memory
 * IPageSource that also counts the attribute objects it hands out and takes back.
 */
#include "document/pagesequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kEnclosure = MAILPAGETYPE_ENCLOSURE;
constexpr int kEnvelope = MAILPAGETYPE_ENVELOPE;

// A page record with only id and type set; the empty braces zero every other field, the mail index
// among them.
PAGEINFO Page(UINT id, int type) {
    PAGEINFO page{};
    page.id = id;
    page.type = type;
    return page;
}

// Enclosure pages by id, envelope pages by id and '*', blank sides by 'b' and
// the id they copy, each with its mail index after '@' when asked.
std::string Describe(const PageList& list, bool mails = false) {
    std::string text;
    for (const PAGEINFO& e : list) {
        if (!text.empty()) text += ' ';
        if (e.type == MAILPAGETYPE_BLANKSIDE) text += 'b';
        text += std::to_string(e.id);
        if (e.type == kEnvelope) text += '*';
        if (mails) text += '@' + std::to_string(e.mail);
    }
    return text;
}

// The groups joined by " | ", so one string shows both the order and where each mail ends.
std::string Groups(const CPageSequence& sequence) {
    std::string text;
    for (std::size_t g = 0; g < sequence.GetGroupCount(); ++g) {
        text += (g > 0 ? " | " : "") + Describe(sequence.GetGroup(static_cast<int>(g)));
    }
    return text;
}

// The id followed by the blank and side flags the sequence set on the entry; a clear front flag
// reads as "back".
std::string Flags(const SELPAGEINFO& page) {
    return std::to_string(page.info.id) + (page.head.flags.blank ? " blank" : "") +
           (page.head.flags.front ? " front" : " back");
}

class PageSequence : public testing::Test {
protected:
    void SetAll(std::initializer_list<PAGEINFO> pages) {
        // Replaces the list of all pages, which is the input that BuildMailGroups splits into
        // mails.
        m_sequence.GetPageList(PAGELIST_ALL) = PageList(pages);
    }
    // One mail group of pages.
    void OneMail(std::initializer_list<PAGEINFO> pages, bool duplex) {
        m_sequence.m_bDuplex = duplex;
        SetAll(pages);
        // A limit of 100 is above any page count used here, and no pattern adds blanks, so the
        // build returns 1 and forms exactly one group.
        ASSERT_EQ(m_sequence.BuildMailGroups(100, VARIABLEPATTERNTYPE_NONE), 1);
        ASSERT_EQ(m_sequence.GetGroupCount(), 1U);
    }
    CPageSequence m_sequence;
};

TEST_F(PageSequence, PagesForCommonEnclosures) {
    PageList& enclosures = m_sequence.GetPageList(PAGELIST_ENCLOSURE);
    PageList& envelopes = m_sequence.GetPageList(PAGELIST_ENVELOPE);
    const PageList& all = m_sequence.GetPageList(PAGELIST_ALL);
    enclosures = {Page(1, kEnclosure), Page(2, kEnclosure)};
    envelopes = {Page(10, kEnvelope), Page(11, kEnvelope)};

    // BuildPagesForEnvelopes puts the enclosures before each envelope: 1 2 10* 1 2 11*.
    // BuildPagesForAddresses(2, 3) instead writes the enclosures and then every envelope once per
    // row, giving three repeats for three rows.
    EXPECT_EQ(m_sequence.BuildPagesForEnvelopes(2), 1);
    EXPECT_EQ(Describe(all), "1 2 10* 1 2 11*");
    EXPECT_EQ(m_sequence.BuildPagesForAddresses(2, 3), 1);
    EXPECT_EQ(Describe(all), "1 2 10* 11* 1 2 10* 11* 1 2 10* 11*");
    // Zero rows: the enclosures, whatever the envelopes.
    EXPECT_EQ(m_sequence.BuildPagesForAddresses(2, 0), 1);
    EXPECT_EQ(Describe(all), "1 2");
    // More enclosure pages than the limit: nothing changes.
    SetAll({Page(99, kEnclosure)});
    // The limit of 1 is below the two enclosure pages, so both builds return -2 and the list of
    // all pages keeps the 99 set just before.
    EXPECT_EQ(m_sequence.BuildPagesForEnvelopes(1), -2);
    EXPECT_EQ(m_sequence.BuildPagesForAddresses(1, 1), -2);
    EXPECT_EQ(Describe(all), "99");

    envelopes.clear();
    // Without envelopes, only the enclosures are written.
    EXPECT_EQ(m_sequence.BuildPagesForEnvelopes(2), 1);
    EXPECT_EQ(Describe(all), "1 2");
    enclosures.clear();
    envelopes = {Page(10, kEnvelope)};
    // A limit of 0 passes when there are no enclosure pages, and the envelope then stands alone.
    EXPECT_EQ(m_sequence.BuildPagesForEnvelopes(0), 1);
    EXPECT_EQ(Describe(all), "10*");
    // Without enclosures, two rows still give a single 10*.
    EXPECT_EQ(m_sequence.BuildPagesForAddresses(0, 2), 1);
    EXPECT_EQ(Describe(all), "10*");
}

TEST_F(PageSequence, MailGroupsGetTheBlankSidesTheirPatternNeeds) {
    struct Case {
        const char* name;
        VARIABLEPATTERNTYPE pattern;
        bool duplex;
        std::vector<PAGEINFO> pages;
        const char* groups;
    };
    const PAGEINFO p1 = Page(1, kEnclosure), p2 = Page(2, kEnclosure), p3 = Page(3, kEnclosure),
                   p4 = Page(4, kEnclosure), p5 = Page(5, kEnclosure), v10 = Page(10, kEnvelope),
                   v11 = Page(11, kEnvelope);
    // An envelope closes a mail, and pages after the last envelope form a group of their own. With
    // duplex, the patterns add blank sides so that a head page sits alone on its sheet and a tail
    // starts on a front side. TAIL1 with four enclosures would put page 4 at position 4, a back,
    // so a blank after 3 moves it to 5; with three pages, page 3 is already at 3. Without duplex
    // HEAD1 adds nothing, and HEAD2 with three pages needs no blank.
    const Case cases[] = {
        {"no pattern",
         VARIABLEPATTERNTYPE_NONE,
         true,
         {p1, p2, p3, v10, p4, v11},
         "1 2 3 10* | 4 11*"},
        {"one-page head",
         VARIABLEPATTERNTYPE_HEAD1,
         true,
         {p1, p2, v10, p3, p4, v11},
         "1 b1 2 10* | 3 b3 4 11*"},
        {"one-page head, one side", VARIABLEPATTERNTYPE_HEAD1, false, {p1, p2, v10}, "1 2 10*"},
        {"one-page tail after an even count",
         VARIABLEPATTERNTYPE_TAIL1,
         true,
         {p1, p2, p3, p4, v10},
         "1 2 3 b3 4 10*"},
        {"one-page tail after an odd count",
         VARIABLEPATTERNTYPE_TAIL1,
         true,
         {p1, p2, p3, v10},
         "1 2 3 10*"},
        {"two-page tail after an odd count",
         VARIABLEPATTERNTYPE_TAIL2,
         true,
         {p1, p2, p3, p4, p5, v10},
         "1 2 3 b3 4 5 10*"},
        {"two-page tail after an even count",
         VARIABLEPATTERNTYPE_TAIL2,
         true,
         {p1, p2, p3, p4, v10},
         "1 2 3 4 10*"},
        {"one-page head and tail",
         VARIABLEPATTERNTYPE_HEAD1_TAIL1,
         true,
         {p1, p2, p3, v10},
         "1 b1 2 b2 3 10*"},
        {"two-page head", VARIABLEPATTERNTYPE_HEAD2, true, {p1, p2, p3, v10}, "1 2 3 10*"},
        {"pages after the last envelope",
         VARIABLEPATTERNTYPE_NONE,
         true,
         {p1, v10, p2},
         "1 10* | 2"},
        {"an envelope alone", VARIABLEPATTERNTYPE_NONE, true, {v10, v11}, "10* | 11*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case resets duplex and the list on the same fixture, and the exact group strings
        // show that a build replaces the groups of the case before.
        m_sequence.m_bDuplex = c.duplex;
        m_sequence.GetPageList(PAGELIST_ALL) = PageList(c.pages.begin(), c.pages.end());
        ASSERT_EQ(m_sequence.BuildMailGroups(10, c.pattern), 1);
        EXPECT_EQ(Groups(m_sequence), c.groups);
    }
    // Every copy carries its group's mail index, blank sides included.
    m_sequence.m_bDuplex = TRUE;
    SetAll({p1, p2, v10, p3, p4, v11});
    ASSERT_EQ(m_sequence.BuildMailGroups(10, VARIABLEPATTERNTYPE_HEAD1), 1);
    // Group 1 is the second mail; its blank b3 carries mail index 1 like the pages around it.
    EXPECT_EQ(Describe(m_sequence.GetGroup(1), true), "3@1 b3@1 4@1 11*@1");
}

TEST_F(PageSequence, AMailOverTheLimitLeavesNoGroups) {
    SetAll({Page(1, kEnclosure), Page(2, kEnclosure), Page(3, kEnclosure), Page(4, kEnclosure),
            Page(5, kEnclosure), Page(10, kEnvelope)});
    // Five enclosures fail a limit of 4 and pass a limit of 5, so the envelope is not counted
    // against the limit. A failed build leaves no groups, even after an earlier success.
    EXPECT_EQ(m_sequence.BuildMailGroups(4, VARIABLEPATTERNTYPE_NONE), -2);
    EXPECT_EQ(m_sequence.GetGroupCount(), 0U);
    EXPECT_EQ(m_sequence.BuildMailGroups(5, VARIABLEPATTERNTYPE_NONE), 1);
    EXPECT_EQ(m_sequence.GetGroupCount(), 1U);
    // Blank sides count against the limit.
    m_sequence.m_bDuplex = TRUE;
    // HEAD1 adds b1, making six enclosure sides against a limit of 5.
    EXPECT_EQ(m_sequence.BuildMailGroups(5, VARIABLEPATTERNTYPE_HEAD1), -2);
    EXPECT_EQ(m_sequence.GetGroupCount(), 0U);
}

TEST_F(PageSequence, DuplexNumberingImpliesABlankBeforeTheEnvelope) {
    OneMail({Page(1, kEnclosure), Page(2, kEnclosure), Page(3, kEnclosure), Page(10, kEnvelope)},
            true);
    // The group holds four entries (1 2 3 10*), but page 3 falls on a front side, so a blank back
    // is implied before the envelope and the count is 5.
    EXPECT_EQ(m_sequence.GetPageCount(0), 5);
    const char* shown[] = {"1 front", "2 back", "3 front", "3 blank back", "10 front"};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const SELPAGEINFO page = m_sequence.GetSelPageInfo(0, n);
        EXPECT_EQ(Flags(page), shown[n - 1]);
        EXPECT_EQ(page.info.type, n == 4   ? MAILPAGETYPE_BLANKSIDE
                                  : n == 5 ? kEnvelope
                                           : kEnclosure);
    }
    // A number past the count gives an empty record with id 0.
    EXPECT_EQ(m_sequence.GetSelPageInfo(0, 6).info.id, 0U);
    // The envelope's number counts the implied blank, so it is 5, not 4.
    EXPECT_EQ(m_sequence.GetPageNumberOfId(0, 10), 5);
    EXPECT_EQ(m_sequence.GetPageNumberOfId(0, 3), 3);
    // An id that is not in the group gives 0.
    EXPECT_EQ(m_sequence.GetPageNumberOfId(0, 99), 0);
    // The enclosure query gives the last side for the implied blank.
    EXPECT_EQ(Flags(m_sequence.GetEnclosureSelPageInfo(0, 4)), "3 front");
    EXPECT_EQ(Flags(m_sequence.GetEnclosureSelPageInfo(0, 2)), "2 back");

    // The range: displayed positions, the implied blank with the envelope's record.
    const std::vector<SELPAGEINFO>& range = m_sequence.GetPageRange(0, 5, 2);
    // Four entries come back, numbered 1 to 4 in head.position. The third is the implied blank,
    // which carries the envelope's id 10 with the blank-side type.
    ASSERT_EQ(range.size(), 4U);
    for (std::size_t i = 0; i < range.size(); ++i)
        EXPECT_EQ(range[i].head.position, static_cast<int>(i) + 1);
    EXPECT_EQ(range[2].info.id, 10U);
    EXPECT_EQ(range[2].info.type, MAILPAGETYPE_BLANKSIDE);
    EXPECT_EQ(range[3].info.type, kEnvelope);

    // With two enclosures the last one falls on a back side, so no blank is implied and the
    // envelope is number 3.
    OneMail({Page(1, kEnclosure), Page(2, kEnclosure), Page(10, kEnvelope)}, true);
    EXPECT_EQ(m_sequence.GetPageCount(0), 3);
    EXPECT_EQ(Flags(m_sequence.GetSelPageInfo(0, 3)), "10 front");
    EXPECT_EQ(m_sequence.GetPageNumberOfId(0, 10), 3);
}

TEST_F(PageSequence, DuplexWithStoredBlanksAndWithoutAnEnvelope) {
    m_sequence.m_bDuplex = TRUE;
    SetAll({Page(1, kEnclosure), Page(2, kEnclosure), Page(10, kEnvelope)});
    ASSERT_EQ(m_sequence.BuildMailGroups(10, VARIABLEPATTERNTYPE_HEAD1), 1);  // 1 b1 2 10*
    // The stored blank counts as an entry: 1 b1 2 10* is four. Page 2 then sits at position 3, a
    // front, so an implied blank back at 4 pushes the envelope to 5.
    EXPECT_EQ(m_sequence.GetPageCount(0), 5);
    EXPECT_EQ(Flags(m_sequence.GetSelPageInfo(0, 2)), "1 blank back");
    EXPECT_EQ(Flags(m_sequence.GetSelPageInfo(0, 4)), "2 blank back");
    EXPECT_EQ(m_sequence.GetPageNumberOfId(0, 10), 5);
    // A stored blank side is skipped where positions are counted.
    EXPECT_EQ(m_sequence.GetPagePosition(0, 2), std::make_pair(2, 2));
    // An id that is not in the group gives -1 as the first value.
    EXPECT_EQ(m_sequence.GetPagePosition(0, 77), std::make_pair(-1, 4));

    // Without an envelope the count still holds one for it, and a range
    // closes an odd number of sides with a blank.
    OneMail({Page(1, kEnclosure), Page(2, kEnclosure), Page(3, kEnclosure)}, true);
    // Three enclosures plus an implied blank after page 3 and a slot for the absent envelope make
    // 5.
    EXPECT_EQ(m_sequence.GetPageCount(0), 5);
    // The range closes with a blank that copies page 3, making four sides, yet number 4 gives an
    // empty record through GetSelPageInfo.
    const std::vector<SELPAGEINFO>& range = m_sequence.GetPageRange(0, 1, 9);
    ASSERT_EQ(range.size(), 4U);
    EXPECT_EQ(range[3].info.id, 3U);
    EXPECT_EQ(range[3].info.type, MAILPAGETYPE_BLANKSIDE);
    EXPECT_EQ(m_sequence.GetSelPageInfo(0, 4).info.id, 0U);
}

TEST_F(PageSequence, QueriesWithoutDuplex) {
    // The group includes an entry with id 0 and one whose type is 0, to show how the queries treat
    // them.
    OneMail({Page(1, kEnclosure), Page(0, kEnclosure), Page(3, 0), Page(4, kEnclosure),
             Page(10, kEnvelope)},
            false);
    // The count is 5 without duplex because nothing is implied, and any group index other than 0
    // counts 0.
    EXPECT_EQ(m_sequence.GetPageCount(0), 5);
    EXPECT_EQ(m_sequence.GetPageCount(1), 0);
    EXPECT_EQ(m_sequence.GetPageCount(-1), 0);
    POSITION position;
    // Number 2 is the id-0 entry, so its record reads 0.
    EXPECT_EQ(m_sequence.GetPageInfoAt(0, 2, position).id, 0U);
    EXPECT_EQ(m_sequence.GetPageInfoAt(0, 4, position).id, 4U);
    EXPECT_EQ(position->id, 4U);
    // Without duplex, number 0 is out of range: the record is empty and the position is left at
    // the group's end.
    EXPECT_EQ(m_sequence.GetPageInfoAt(0, 0, position).id, 0U);
    EXPECT_EQ(position, m_sequence.GetGroup(0).end());
    EXPECT_EQ(m_sequence.GetPageInfoAt(0, 6, position).id, 0U);
    EXPECT_EQ(m_sequence.GetPageIdAt(0, 5), 10);
    // Past the end, GetPageIdAt gives -1 where the record queries give id 0.
    EXPECT_EQ(m_sequence.GetPageIdAt(0, 6), -1);
    EXPECT_EQ(m_sequence.GetPageNumberOfId(0, 4), 4);
    EXPECT_EQ(Flags(m_sequence.GetSelPageInfo(0, 3)), "3 front");
    // Without duplex the positions are plain indices, so the envelope is 5 in both.
    EXPECT_EQ(m_sequence.GetPagePosition(0, 10), std::make_pair(5, 5));

    // The enclosure nearest a page: the next one with an id, the last entry
    // when none follows, the last one before a number past the end.
    EXPECT_EQ(m_sequence.GetEnclosureSelPageInfo(0, 2).info.id, 4U);
    EXPECT_EQ(m_sequence.GetEnclosureSelPageInfo(0, 5).info.id, 10U);
    EXPECT_EQ(m_sequence.GetEnclosureSelPageInfo(0, 9).info.id, 4U);
    // Number 0 gives the first entry, id 1. From number 2, both the id-0 entry and entry 3, whose
    // type is 0, are passed over, which gives 4.
    EXPECT_EQ(m_sequence.GetEnclosureSelPageInfo(0, 0).info.id, 1U);

    // With duplex a number below 1 is the first entry.
    m_sequence.m_bDuplex = TRUE;
    EXPECT_EQ(m_sequence.GetPageInfoAt(0, 0, position).id, 1U);
}

TEST_F(PageSequence, FindPageInfoFallsBackToTheLastEntry) {
    SetAll({Page(1, kEnclosure), Page(2, kEnclosure), Page(10, kEnvelope)});
    POSITION position;
    // Without groups the list of all pages is read.
    EXPECT_EQ(m_sequence.FindPageInfo(0, 2, position).id, 2U);
    EXPECT_EQ(position->id, 2U);
    // An id that is not found returns the last entry, the envelope 10.
    EXPECT_EQ(m_sequence.FindPageInfo(0, 77, position).id, 10U);
    // There are no groups yet, so even group index 3 reads the list of all pages, where the
    // envelope is third.
    EXPECT_EQ(m_sequence.GetPagePosition(3, 10), std::make_pair(3, 3));

    ASSERT_EQ(m_sequence.BuildMailGroups(10, VARIABLEPATTERNTYPE_NONE), 1);
    const POSITION before = position;
    // Emptying the built group leaves nothing to find and no last entry to fall back to.
    m_sequence.GetGroup(0).clear();
    EXPECT_EQ(m_sequence.FindPageInfo(0, 2, position).id, 0U);
    EXPECT_EQ(position, before);  // left as it was
}

TEST_F(PageSequence, BlankPagesOfAPattern) {
    m_sequence.m_bDuplex = TRUE;
    const PAGEINFO p1 = Page(1, kEnclosure), p2 = Page(2, kEnclosure), p3 = Page(3, kEnclosure),
                   p4 = Page(4, kEnclosure), v10 = Page(10, kEnvelope);
    struct Case {
        VARIABLEPATTERNTYPE pattern;
        std::vector<PAGEINFO> pages;
        BOOL blank;
    };
    // Only a blank added for the tail counts here. HEAD1_TAIL1 with four pages gets only the
    // head's blank and reports FALSE, as HEAD1 does.
    const Case cases[] = {
        {VARIABLEPATTERNTYPE_TAIL1, {p1, p2, p3, p4, v10}, TRUE},         // 1 2 3 b3 4
        {VARIABLEPATTERNTYPE_TAIL1, {p1, p2, p3, v10}, FALSE},            // no blank
        {VARIABLEPATTERNTYPE_HEAD1_TAIL1, {p1, p2, p3, v10}, TRUE},       // 1 b1 2 b2 3
        {VARIABLEPATTERNTYPE_HEAD1_TAIL1, {p1, p2, p3, p4, v10}, FALSE},  // only the head's
        {VARIABLEPATTERNTYPE_HEAD1, {p1, p2, v10}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        m_sequence.GetPageList(PAGELIST_ALL) = PageList(c.pages.begin(), c.pages.end());
        ASSERT_EQ(m_sequence.BuildMailGroups(10, c.pattern), 1);
        EXPECT_EQ(m_sequence.HasBlankPageForPattern(c.pattern), c.blank);
    }
    m_sequence.m_bDuplex = FALSE;
    // Without duplex the answer is FALSE, even though the groups from the last case remain.
    EXPECT_FALSE(m_sequence.HasBlankPageForPattern(VARIABLEPATTERNTYPE_TAIL1));
}

// A package of two mails read through the invoker's page queries.
class FakePages : public IPageSource {
public:
    struct Stored {
        UINT id;
        MAILPAGETYPE type;
        // A false value makes the attribute read fail for that page, and the loader then drops it.
        bool readable = true;
    };
    std::vector<std::vector<Stored>> mails;
    std::vector<REGIONTYPE> images;
    UINT unmade = 0;  // the page number whose object cannot be made
    int made = 0;
    int deleted = 0;

    int ZT7_GetMailCount() override { return static_cast<int>(mails.size()); }
    int ZT7_GetMailPageCount(int mail) override {
        // A mail index past the stored mails gives -1.
        return mail < static_cast<int>(mails.size()) ? static_cast<int>(mails[mail].size()) : -1;
    }
    // Each handle points to a heap UINT holding the 1-based page number. m_objects owns it, so the
    // handle stays valid for as long as the fake lives.
    void* ZT7_CreatePageAttributeObj(UINT number) override {
        if (number == unmade) return nullptr;
        ++made;
        m_objects.push_back(std::make_unique<UINT>(number));
        return m_objects.back().get();
    }
    // Every call is counted, including calls for handles that were never made.
    bool ZT7_DeletePageAttributeObj(void* /*object*/) override {
        ++deleted;
        return true;
    }
    bool ZT7_GetPageAttributeM(void* object, UINT& id, int& value, MAILPAGETYPE& type,
                               int& mail) override {
        // mail is read here as input, and the handle's number is 1-based within that mail, hence
        // the - 1. at() throws on a mail or page that is out of range.
        const Stored& page = mails.at(mail).at(*static_cast<UINT*>(object) - 1);
        if (!page.readable) return false;
        id = page.id;
        value = 0;
        type = page.type;
        return true;
    }
    int ZT7_GetFormImageCount() override { return static_cast<int>(images.size()); }
    bool ZT7_GetFormImageAttribute(void* object, UINT& id, int& value, REGIONTYPE& region,
                                   int& number) override {
        // For form images, the handle's number is taken as a 0-based index. REGIONTYPE_OTHER makes
        // the read fail, and a read that succeeds gives id 100 plus the index.
        const UINT index = *static_cast<UINT*>(object);
        if (images.at(index) == REGIONTYPE_OTHER) return false;
        id = 100 + index;
        value = 0;
        region = images[index];
        number = static_cast<int>(index);
        return true;
    }

private:
    std::vector<std::unique_ptr<UINT>> m_objects;
};

TEST_F(PageSequence, ListsAreReadFromThePackageSkippingPagesThatFail) {
    FakePages pages;
    pages.mails = {
        {{1, MAILPAGETYPE_ENCLOSURE},
         {2, MAILPAGETYPE_ENCLOSURE, false},
         {3, MAILPAGETYPE_ENVELOPE}},
        {{4, MAILPAGETYPE_ENCLOSURE}, {5, MAILPAGETYPE_ENVELOPE}, {6, MAILPAGETYPE_ENCLOSURE}},
    };
    pages.unmade = 3;  // the third page of each mail
    pages.images = {REGIONTYPE_FRONT, REGIONTYPE_OTHER, REGIONTYPE_WHOLE_SHEET};

    for (int pass = 0; pass < 2; ++pass) {  // each load starts from an empty list
        m_sequence.LoadMailPages(pages);
        m_sequence.LoadEnclosurePages(pages);
        m_sequence.LoadEnvelopePages(pages);
        m_sequence.LoadFormImages(pages);
    }
    // Mail 0 keeps page 1, since page 2 cannot be read and page 3 is never made, and mail 1 keeps
    // pages 4 and 5 but loses page 6, its third. The second pass leaves no duplicates.
    EXPECT_EQ(Describe(m_sequence.GetPageList(PAGELIST_ALL), true), "1@0 4@1 5*@1");
    // The enclosure and envelope lists each keep only the pages of their own type from the pages
    // that were read.
    EXPECT_EQ(Describe(m_sequence.GetPageList(PAGELIST_ENCLOSURE)), "1");
    EXPECT_EQ(Describe(m_sequence.GetPageList(PAGELIST_ENVELOPE)), "5*");
    const PageList& images = m_sequence.GetPageList(PAGELIST_FORMIMAGE);
    // Image 1 fails and is skipped. The last of the two that remain is image 2, with id 102, its
    // region, and number 2.
    ASSERT_EQ(images.size(), 2U);
    EXPECT_EQ(images.back().id, 102U);
    EXPECT_EQ(images.back().region, REGIONTYPE_WHOLE_SHEET);
    EXPECT_EQ(images.back().number, 2);
    // Every attempt deletes its object, also the ones that were not made.
    EXPECT_GT(pages.made, 0);
    EXPECT_EQ(pages.deleted, pages.made + 2 * 5);  // 5 unmade objects per pass
}

}  // namespace
