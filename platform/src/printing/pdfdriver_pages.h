// The page rules of the PDF driver's print path: which pages of a mail are
// printed, which mail page each one shows, on which paper, and whether it is
// drawn directly or through the job's page pictures.
#pragma once

#include <optional>
#include <vector>

#include "printing/page_paper.h"
#include "vqdlib/types.h"

namespace piececore {

// The print-setting library's paper-table index of an enclosure paper
// (A4 1, B5 5, letter 10, legal 9); -1 for another code, which the library
// refuses.
int EnclosurePaperIndex(int paperCode);

// The page of an enclosure paper in PIXEL96, or nothing for a code outside
// the four: the page then keeps the paper it has.
std::optional<PAPERSIZE> EnclosurePagePaper(int paperCode);
// The pages printed of a mail counted as pageCount pages: 1 to the result,
// the last one being its envelope page. With variable pattern 1, 3 or 7 and
// duplex one page fewer; with the tail flag 1 the tail page is left out.
int MailPagesPrinted(int pageCount, int variablePattern, bool duplex, int tailFlag);

// The mail index of the job's mail at position (from 0): its mail number
// minus 1, or the position when the job has no mail numbers; nothing past
// the end of the numbers.
std::optional<int> JobMailIndex(const std::vector<int>& mailNumbers, std::size_t position);

// What a printed page shows: the page number and the mail index DrawLetter
// takes, and whether it is drawn through the job's page pictures (keyed by
// the page number) instead of directly.
struct PageSource {
    int pageNumber;
    int mailIndex;
    bool pictured;
};
// Page page of a mail whose envelope page is lastPage. Pattern 0 pages show
// their own mail's page, drawn directly. The envelope page of pattern 1 is
// drawn directly too: page 1 of its own mail (mail 0: its own page number).
// Every other page of a pattern other than 0 shows mail 0 and is pictured.
PageSource PageSourceOf(int docPattern, int page, int lastPage, int mailIndex);

}  // namespace piececore
