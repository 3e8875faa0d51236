// What the printer-family print paths hand to the controller driver besides
// the standard DEVMODE fields: the private block's position, the paper and
// tray codes of the driver, the default page-image size limit, and the text
// of a printed mark for the mail being printed.
#pragma once

#include "piececore/printattribute.h"
#include "printing/printcontext.h"
#include "spooler/devmode.h"
#include "win32/base.h"

namespace piececore {

// The first byte of the private block's marker in dm's driver-extra bytes
// (the dmDriverExtra bytes from byte dmSize), or null; a block counts only
// when it lies whole inside them. The print-setting library's search.
BYTE* FindControllerBlock(DEVMODEW* dm);

// The driver's codes of an enclosure paper; 0 for a code outside the table.
struct ControllerPaper {
    int enclosureIndex;
    int qrPaperCode;
    int width;  // 0.1 mm
    int length;
};
ControllerPaper EnclosureControllerPaper(int paperCode);

// The driver's codes of an envelope paper; any unknown code is the 261 sheet.
struct ControllerEnvelope {
    int envelopeIndex;
    int width;  // 0.1 mm
    int length;
};
ControllerEnvelope EnvelopeControllerPaper(int paperCode);

// The byte size of a 24-bit bitmap of the whole sheet, at 300 dpi when dpiX
// is 300 or less, else at 600 dpi.
unsigned int PageBitmapBytes(int paperCode, double dpiX);
// The limit in force: EmfMaxSize of the Printing profile section, with
// PageBitmapBytes as its default; read afresh on every call.
unsigned int EmfMaxSize(int paperCode, double dpiX);

// The text the mark text table holds for a mark value in the map of the mail
// with a 0-based index; null when there is none. Nothing is changed.
void GetMarkTextForMail(const PrintContext& context, int markValue, int mailIndex,
                        const WCHAR** text);

// The tray code of a 1-based enclosure page from the per-page tray map; a
// page without an entry gets 0, and the entry is added.
int EnclosurePageTray(PrintAttribute& attribute, int pageNumber);
// The DEVMODE paper source of a tray code.
SHORT TraySource(int trayCode);

}  // namespace piececore
