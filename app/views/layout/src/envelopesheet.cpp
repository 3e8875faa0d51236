#include "views/envelopesheet.h"

namespace {

// The flap is the sheet's last 50 mm; it narrows by 7.5 mm on each side,
// then tapers to its edge 27 mm in from each side.
constexpr double kFlapLength = 50;
constexpr double kFlapShoulder = 7.5;
constexpr double kFlapEdgeInset = 27;

}  // namespace

bool IsEnvelopeSheetCode(PAPERSIZETYPE code) {
    return piececore::EnvelopeSheetOf(code).code != 0;
}

piececore::EnvelopeSheet GetEnvelopeSheet(PAPERSIZETYPE code) {
    if (IsEnvelopeSheetCode(code)) return piececore::EnvelopeSheetOf(code);
    piececore::EnvelopeSheet sheet = piececore::EnvelopeSheetOf(PAPERSIZETYPE_ENVELOPE_233X296);
    sheet.frontHeight = 0;
    sheet.backHeight = 0;
    return sheet;
}

double FlapStart(const piececore::EnvelopeSheet& sheet) {
    return sheet.length - kFlapLength;
}

double InnerFlap(const piececore::EnvelopeSheet& sheet) {
    return sheet.width - kFlapEdgeInset;
}

double FlapShoulder(const piececore::EnvelopeSheet& sheet) {
    return sheet.width - kFlapShoulder;
}

PAPERSIZETYPE EnvelopeSheetCode(BOOL setUp, const PAPERSIZE& paper) {
    return setUp == 1 ? paper.code : static_cast<PAPERSIZETYPE>(0);
}
