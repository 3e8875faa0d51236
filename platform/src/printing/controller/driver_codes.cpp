/*
 * Turns the platform's paper, tray and mark data into the values the controller driver reads, and
 * sizes the largest page image the print paths accept. The paper tables give driver indexes and
 * sizes in tenths of a millimetre. The local sheet table, in millimetres, feeds PageBitmapBytes,
 * whose result is EmfMaxSize's profile default. No state is shared; only EnclosurePageTray changes
 * its input.
 */
#include "printing/controller/driver_codes.h"

#include <cmath>
#include <cstddef>

#include "envelope/sheet_geometry.h"
#include "printing/throttle.h"
#include "printopts/printopts.h"
#include "win32/profile.h"

namespace piececore {

BYTE* FindControllerBlock(DEVMODEW* dm) {
    return Kelvo_GetPrivateAddress(dm);
}

ControllerPaper EnclosureControllerPaper(int paperCode) {
    switch (paperCode) {
        case PAPERSIZETYPE_A4:
            return {0, 2, 2100, 2970};
        case PAPERSIZETYPE_B5:
            return {1, 6, 1820, 2570};
        case PAPERSIZETYPE_LETTER:
            return {2, 11, 2159, 2794};
        case PAPERSIZETYPE_LEGAL:
            return {3, 10, 2159, 3556};
        default:
            return {0, 0, 0, 0};
    }
}

ControllerEnvelope EnvelopeControllerPaper(int paperCode) {
    switch (paperCode) {
        case PAPERSIZETYPE_ENVELOPE_233X391:
            return {1, 2330, 3910};
        case PAPERSIZETYPE_ENVELOPE_243X296:
            return {2, 2430, 2960};
        default:
            return {0, 2330, 2960};
    }
}

namespace {

struct SheetMm {
    double width;
    double length;
};

SheetMm Sheet(int paperCode) {
    switch (paperCode) {
        case PAPERSIZETYPE_A4:
            return {210, 297};
        case PAPERSIZETYPE_B5:
            return {182, 257};
        case PAPERSIZETYPE_LETTER:
            return {215.9, 279.4};
        case PAPERSIZETYPE_LEGAL:
            return {215.9, 355.6};
        default:
            break;
    }
    // Any other code is taken as the 243 x 296 envelope sheet.
    const EnvelopeSheet* envelope = &EnvelopeSheetOf(static_cast<PAPERSIZETYPE>(paperCode));
    // Codes the envelope table does not know come back with code 0; they then take the 243 x 296
    // entry.
    if (envelope->code == 0) envelope = &EnvelopeSheetOf(PAPERSIZETYPE_ENVELOPE_243X296);
    return {envelope->width, envelope->length};
}

}  // namespace

unsigned int PageBitmapBytes(int paperCode, double dpiX) {
    // Any dpi above 300 rounds up to 600, so 360 and 1200 both size at 600 dpi.
    const double resolution = dpiX <= 300.0 ? 300.0 : 600.0;
    const SheetMm sheet = Sheet(paperCode);
    const auto dots = [resolution](double mm) {
        return static_cast<unsigned int>(std::lround(mm / 25.4 * resolution));
    };
    // Three bytes per dot. Example: A4 at 300 dpi is 2480 x 3508 dots (210 and 297 mm rounded), so
    // 3 x 2480 x 3508 = 26,099,520 bytes.
    return 3U * dots(sheet.width) * dots(sheet.length);
}

unsigned int EmfMaxSize(int paperCode, double dpiX) {
    // The computed size is only the fallback, passed as INT; a profile value replaces it outright.
    return GetProfileIntW(kPrintingProfileSection, u"EmfMaxSize",
                          static_cast<INT>(PageBitmapBytes(paperCode, dpiX)));
}

void GetMarkTextForMail(const PrintContext& context, int markValue, int mailIndex,
                        const WCHAR** text) {
    if (text == nullptr) return;
    *text = nullptr;
    if (markValue < 0 || mailIndex < 0) return;
    const auto& table = context.attribute.markTexts;
    if (table.size() < static_cast<std::size_t>(mailIndex) + 1) return;
    const auto& map = table[static_cast<std::size_t>(mailIndex)];
    if (map.size() < static_cast<std::size_t>(markValue) + 1) return;
    // Map keys are 1-based, so mark value 0 is looked up as key 1. The size check above also
    // rejects a value at or past the map's size.
    if (const auto entry = map.find(markValue + 1); entry != map.end()) *text = entry->second;
}

int EnclosurePageTray(PrintAttribute& attribute, int pageNumber) {
    // operator[] inserts 0 for a missing page, which is why attribute is non-const.
    return attribute.pageTrays[pageNumber];
}

// Tray codes 0 to 4 each have their own source; every other code, negative included, gives 261.
SHORT TraySource(int trayCode) {
    switch (trayCode) {
        case 0:
            return 15;
        case 1:
            return 258;
        case 2:
            return 259;
        case 3:
            return 260;
        case 4:
            return 257;
        default:
            return 261;
    }
}

}  // namespace piececore
