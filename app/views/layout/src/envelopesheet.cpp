#include "views/envelopesheet.h"

namespace {

// S, N, J, f, g, W, L, F, B, u, t, m.
constexpr EnvelopeSheet kSheet261{233, 296, 246, 206, 225.5, 212, 217, 110, 98.25, 76, 10.5, 3};
constexpr EnvelopeSheet kSheet262{233, 391, 341, 206, 225.5, 212, 311, 158, 97, 77, 10.5, 3};
constexpr EnvelopeSheet kSheet263{243, 296, 246, 216, 235.5, 222, 217, 110, 98.25, 76, 10.5, 3};

}  // namespace

bool IsEnvelopeSheetCode(PAPERSIZETYPE code) {
    return code == PAPERSIZETYPE_ENVELOPE_233X296 || code == PAPERSIZETYPE_ENVELOPE_233X391 ||
           code == PAPERSIZETYPE_ENVELOPE_243X296;
}

EnvelopeSheet GetEnvelopeSheet(PAPERSIZETYPE code) {
    switch (code) {
        case PAPERSIZETYPE_ENVELOPE_233X296:
            return kSheet261;
        case PAPERSIZETYPE_ENVELOPE_233X391:
            return kSheet262;
        case PAPERSIZETYPE_ENVELOPE_243X296:
            return kSheet263;
        default: {
            EnvelopeSheet sheet = kSheet261;
            sheet.frontHeight = 0;
            sheet.backHeight = 0;
            return sheet;
        }
    }
}

PAPERSIZETYPE EnvelopeSheetCode(BOOL setUp, const PAPERSIZE& paper) {
    return setUp == 1 ? paper.code : static_cast<PAPERSIZETYPE>(0);
}
