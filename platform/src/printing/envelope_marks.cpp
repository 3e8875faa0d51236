/*
 * Draws the print attribute's marks over one mail's envelope page. Each mark is copied and, for
 * address and watermark marks, its text is replaced by the mail's entry from the mark text table
 * before it goes to the overlay drawer.
 */
#include "printing/envelope_marks.h"

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "printing/controller/driver_codes.h"
#include "printing/overlay.h"

namespace piececore {

bool ShowsAddressColumn(const GRAPHICSOBJECTATTRIBUTE& mark) {
    return mark.type == GRAPHICSOBJECTTYPE_ADDRESS || mark.type == GRAPHICSOBJECTTYPE_WATERMARK;
}

bool DrawEnvelopeMarks(HDC dc, const PrintContext& context, int mailIndex) {
    const PrintAttribute& attribute = context.attribute;
    for (GRAPHICSOBJECTATTRIBUTE mark : attribute.marks) {
        if (ShowsAddressColumn(mark)) {
            const WCHAR* text = nullptr;
            GetMarkTextForMail(context, static_cast<int>(mark.auxiliary), mailIndex, &text);
            // The copy takes the lookup's result even when it is null, so a missing entry prints
            // no text. The attribute's own marks never change.
            mark.text = const_cast<WCHAR*>(text);
        }
        if (!DrawOverlayMark(dc, &mark, attribute.envelopeLandscape == 1,
                             attribute.perforation == 1, attribute.envelopePaper)) {
            // On failure, the mark's alignments decide the error: valid ones blame the drawing
            // step, invalid ones blame the argument.
            SetLastPlatformError(ERRCAT_INTERNAL, OverlayAlignmentsValid(mark)
                                                      ? ERRINT_PRINT_STEP
                                                      : ERRINT_INVALID_ARGUMENT);
            return false;
        }
    }
    return true;
}

}  // namespace piececore
