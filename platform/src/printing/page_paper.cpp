/*
 * Turns paper codes into the sheet a page is drawn on, in PIXEL96, and into the paper fields of a
 * DEVMODE. For an envelope page both the size and the code are marked as given; for an enclosure
 * page the size is dropped whenever the driver's table has none.
 */
#include "printing/page_paper.h"

#include "envelope/sheet_geometry.h"
#include "piececore/units.h"
#include "printing/controller/driver_codes.h"

namespace piececore {

PAPERSIZE EnvelopePagePaper(int envelopeCode) {
    // Only the 233x391 and 243x296 envelope codes keep their own sheet; any other code, including
    // an unknown one, falls back to the 233x296 sheet.
    const auto code = envelopeCode == PAPERSIZETYPE_ENVELOPE_233X391 ||
                              envelopeCode == PAPERSIZETYPE_ENVELOPE_243X296
                          ? static_cast<PAPERSIZETYPE>(envelopeCode)
                          : PAPERSIZETYPE_ENVELOPE_233X296;
    const EnvelopeSheet& sheet = EnvelopeSheetOf(code);
    return {code, MMTOPIXEL96(sheet.width, false), MMTOPIXEL96(sheet.length, false)};
}

void SetEnvelopeSheet(DEVMODEW& devMode, SHORT paperCode, int envelopeCode) {
    const ControllerEnvelope sheet = EnvelopeControllerPaper(envelopeCode);
    devMode.dmPaperSize = paperCode;
    devMode.dmPaperWidth = static_cast<SHORT>(sheet.width);
    devMode.dmPaperLength = static_cast<SHORT>(sheet.length);
    // The width and length flags are set as well, so the driver reads the user size written above,
    // not just the code.
    devMode.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
}

void SetEnclosureSheet(DEVMODEW& devMode, int paperCode) {
    const ControllerPaper paper = EnclosureControllerPaper(paperCode);
    devMode.dmPaperSize = static_cast<SHORT>(paperCode);
    devMode.dmPaperWidth = static_cast<SHORT>(paper.width);
    devMode.dmPaperLength = static_cast<SHORT>(paper.length);
    devMode.dmFields |= DM_PAPERSIZE;
    // A width of 0 means the driver's table had no size for this code: the zero sizes stay
    // written, but their flags are cleared, so dmPaperSize alone names the paper.
    if (paper.width == 0) ClearUserSheet(devMode);
}

void ClearUserSheet(DEVMODEW& devMode) {
    devMode.dmFields &= ~(DM_PAPERWIDTH | DM_PAPERLENGTH);
}

}  // namespace piececore
