#include "views/envelopesheet.h"

#include "piececore/envelopesheet.h"

namespace {

// The flap is the sheet's last 50 mm; it narrows by 7.5 mm on each side,
// then tapers to its edge 27 mm in from each side.
constexpr double kFlapLength = 50;
constexpr double kFlapShoulder = 7.5;
constexpr double kFlapEdgeInset = 27;

EnvelopeSheet FromTable(const piececore::EnvelopeSheet& s) {
    return {s.width,
            s.length,
            s.length - kFlapLength,
            s.width - kFlapEdgeInset,
            s.width - kFlapShoulder,
            s.panelWidth,
            s.printableLength,
            s.frontHeight,
            s.backHeight,
            s.length - s.printableLength - s.topMargin,
            s.sideMargin,
            s.topMargin};
}

}  // namespace

bool IsEnvelopeSheetCode(PAPERSIZETYPE code) {
    return piececore::EnvelopeSheetOf(code).code != 0;
}

EnvelopeSheet GetEnvelopeSheet(PAPERSIZETYPE code) {
    if (IsEnvelopeSheetCode(code)) return FromTable(piececore::EnvelopeSheetOf(code));
    EnvelopeSheet sheet = FromTable(piececore::EnvelopeSheetOf(PAPERSIZETYPE_ENVELOPE_233X296));
    sheet.frontHeight = 0;
    sheet.backHeight = 0;
    return sheet;
}

PAPERSIZETYPE EnvelopeSheetCode(BOOL setUp, const PAPERSIZE& paper) {
    return setUp == 1 ? paper.code : static_cast<PAPERSIZETYPE>(0);
}
