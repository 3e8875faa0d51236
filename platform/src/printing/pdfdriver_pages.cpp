/*
 * Holds the PDF driver's page rules as plain functions of codes and counts: enclosure paper
 * indexes and pages, how many pages of a mail are printed, and which page and mail each printed
 * page shows.
 */
#include "printing/pdfdriver_pages.h"

#include "envelope/sheet_geometry.h"
#include "piececore/units.h"
#include "printing/controller/driver_codes.h"

namespace piececore {
namespace {

PAPERSIZE PageOfSheet(PAPERSIZETYPE code, double widthMm, double lengthMm) {
    return {code, MMTOPIXEL96(widthMm, false), MMTOPIXEL96(lengthMm, false)};
}

}  // namespace

int EnclosurePaperIndex(int paperCode) {
    switch (paperCode) {
        case PAPERSIZETYPE_A4:
            return 1;
        case PAPERSIZETYPE_B5:
            return 5;
        case PAPERSIZETYPE_LETTER:
            return 10;
        case PAPERSIZETYPE_LEGAL:
            return 9;
        default:
            return -1;
    }
}

std::optional<PAPERSIZE> EnclosurePagePaper(int paperCode) {
    // Only the four codes known to EnclosurePaperIndex get a page; any other gives nothing, so the
    // caller keeps its current paper.
    if (EnclosurePaperIndex(paperCode) < 0) return std::nullopt;
    const ControllerPaper sheet = EnclosureControllerPaper(paperCode);  // 0.1 mm
    // Controller sizes in 0.1 mm become millimetres: 2100 gives 210.0.
    return PageOfSheet(static_cast<PAPERSIZETYPE>(paperCode), sheet.width / 10.0,
                       sheet.length / 10.0);
}

int MailPagesPrinted(int pageCount, int variablePattern, bool duplex, int tailFlag) {
    const bool shortByOne = duplex && (variablePattern == VARIABLEPATTERNTYPE_HEAD1 ||
                                       variablePattern == VARIABLEPATTERNTYPE_HEAD1_TAIL1 ||
                                       variablePattern == VARIABLEPATTERNTYPE_HEAD1_TAIL2);
    const int pages = shortByOne ? pageCount - 1 : pageCount;
    // Example: pageCount 5, the head-1 pattern and duplex give 4; a tail flag of 1 then gives 3.
    return tailFlag == 1 ? pages - 1 : pages;
}

std::optional<int> JobMailIndex(const std::vector<int>& mailNumbers, std::size_t position) {
    // Mail numbers count from 1, so they are shifted to 0-based indexes; with no numbers, the
    // position itself is the index.
    if (mailNumbers.empty()) return static_cast<int>(position);
    if (position >= mailNumbers.size()) return std::nullopt;
    return mailNumbers[position] - 1;
}

PageSource PageSourceOf(int docPattern, int page, int lastPage, int mailIndex) {
    if (docPattern == DOCPATTERNTYPE_VARIABLE_MAIL) return {page, mailIndex, false};
    if (page == lastPage && docPattern == DOCPATTERNTYPE_ENVELOPE_PAGES)
        return {mailIndex != 0 ? 1 : page, mailIndex, false};
    // These pages show mail 0 and are pictured under their page number, so each page number is
    // recorded once and replayed for later mails.
    return {page, 0, true};
}

}  // namespace piececore
