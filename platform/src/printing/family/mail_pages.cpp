/*
 * Plans the pages one family-printer mail gets and what each drawn page shows. PlanMailPages walks
 * every page slot and asks PlaceholderRules which placeholder rules of the variable pattern hold
 * there. It blanks those slots and the added back page, and numbers the rest among the mail's own
 * pages.
 */
#include "printing/family/mail_pages.h"

#include "envelope/sheet_geometry.h"
#include "piececore/units.h"

namespace piececore {
namespace {

bool OnePageBefore(int pattern) {
    return pattern == VARIABLEPATTERNTYPE_HEAD1 || pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL1 ||
           pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL2;
}
bool OnePageAfter(int pattern) {
    return pattern == VARIABLEPATTERNTYPE_TAIL1 || pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL1 ||
           pattern == VARIABLEPATTERNTYPE_HEAD2_TAIL1;
}
bool TwoPagesAfter(int pattern) {
    return pattern == VARIABLEPATTERNTYPE_TAIL2 || pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL2 ||
           pattern == VARIABLEPATTERNTYPE_HEAD2_TAIL2;
}

// How many placeholder rules hold for enclosure page index j; a page that
// meets two counts twice.
int PlaceholderRules(int j, int ownEnclosures, const FamilyPageRules& rules) {
    const int v = rules.variablePattern;
    int holding = 0;
    if (OnePageBefore(v) && rules.duplex && j == 1) ++holding;
    if (rules.tailFlag == 1) {
        if (OnePageAfter(v) && j == ownEnclosures - 2) ++holding;
        if (TwoPagesAfter(v) && j == ownEnclosures - 3) ++holding;
    }
    return holding;
}

}  // namespace

FamilyPageRules PageRulesOf(const PrintAttribute& attribute) {
    return {DuplexOn(attribute), static_cast<int>(attribute.variablePattern), attribute.tailFlag};
}

FamilyMailPages PlanMailPages(int ownEnclosures, const FamilyPageRules& rules) {
    FamilyMailPages mail{};
    // An odd count under duplex gets a back page: 3 enclosures give 4 slots, and 4 give 4.
    mail.addedBlank = rules.duplex && ownEnclosures % 2 == 1;
    const int pages = ownEnclosures + (mail.addedBlank ? 1 : 0);
    int placeholders = 0;
    for (int j = 0; j < pages; ++j) {
        const int holding = PlaceholderRules(j, ownEnclosures, rules);
        placeholders += holding;
        const bool blank = holding > 0 || (mail.addedBlank && j == pages - 1);
        // placeholders already includes this slot. With duplex, HEAD1 and tail flag 0, 3
        // enclosures give the slots 1, blank, 2, blank (added), and the envelope becomes page
        // 4-1+1-1 = 3.
        mail.enclosures.push_back({blank, blank ? 0 : j - placeholders + 1});
    }
    mail.envelopePageNumber = pages - placeholders + 1 - (mail.addedBlank ? 1 : 0);
    return mail;
}

// Page 3 of mail 2 draws as page 3 of mail 0 for ADDRESS_LIST, as page 1 of mail 2 for
// ENVELOPE_PAGES, and unchanged otherwise.
FamilyEnvelopeDrawing EnvelopeDrawingOf(DOCPATTERNTYPE pattern, int pageNumber, int mailIndex) {
    if (pattern == DOCPATTERNTYPE_ADDRESS_LIST) return {pageNumber, 0};
    if (pattern == DOCPATTERNTYPE_ENVELOPE_PAGES && mailIndex >= 1) return {1, mailIndex};
    return {pageNumber, mailIndex};
}

}  // namespace piececore
