// The page rules of the printer-family paths: which pages a family printer
// gets for one mail (its enclosure pages, an added blank back page when
// duplex needs one, the placeholders of the variable pattern printed blank,
// then its envelope page), and what each drawn page shows.
#pragma once

#include <vector>

#include "piececore/printattribute.h"
#include "printing/printcontext.h"
#include "vqdlib/types.h"

namespace piececore {

struct FamilyPageRules {
    bool duplex;
    int variablePattern;
    int tailFlag;
};
FamilyPageRules PageRulesOf(const PrintAttribute& attribute);

struct FamilyEnclosurePage {
    bool blank;      // the added back page or a placeholder: started, not drawn
    int pageNumber;  // 1-based among the mail's own pages; 0 when blank
};

struct FamilyMailPages {
    std::vector<FamilyEnclosurePage> enclosures;  // in print order
    bool addedBlank;                              // the last enclosure page is the added back page
    int envelopePageNumber;                       // the envelope's page within the mail
};

// The pages of a mail with ownEnclosures enclosure pages.
FamilyMailPages PlanMailPages(int ownEnclosures, const FamilyPageRules& rules);

// How an envelope page is drawn: its page within the mail, and the mail.
struct FamilyEnvelopeDrawing {
    int pageNumber;
    int mailIndex;
};
// With the document pattern 2 every mail shares mail 0's envelope; with the
// pattern 1 a mail after the first holds its envelope as its only page.
FamilyEnvelopeDrawing EnvelopeDrawingOf(DOCPATTERNTYPE pattern, int pageNumber, int mailIndex);

}  // namespace piececore
