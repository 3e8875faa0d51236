// The envelope image: the envelope sheet with the pasted pieces of its form
// images, printed as one page to the PDF driver's printer, which writes it
// as a PDF file into the folder of the first piece.
#include "printing/envimage.h"

#include <cmath>

#include "base/errorstate.h"
#include "base/heaptext.h"
#include "drawing/piece_blit.h"
#include "envelope/sheet_geometry.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "package/packagecontext.h"
#include "pdf/page_documents.h"
#include "piececore/errors.h"
#include "piececore/units.h"
#include "printing/page_paper.h"
#include "printing/pdfdriver_printer.h"
#include "printing/printcontext.h"
#include "printing/printdevice.h"
#include "printopts/printopts.h"
#include "win32/debug.h"

namespace piececore {

namespace {

constexpr WCHAR kDocumentName[] = u"tmpEnvImage";

// The print-setting library's pair, when it holds one, becomes the
// platform's.
void TakePrintSettingError() {
    const _KELVO_RESULTEX error = Kelvo_GetError();
    if (error.category != 0 || error.code != 0) SetLastPlatformError(error.category, error.code);
}

// The envelope paper of the package's document, or 0 when it has none.
int DocumentEnvelopeCode() {
    const IDocumentPtr document = GetCurrentDocument();
    ISettingsPtr settings;
    if (!document || FAILED(document->GetSettings(&settings)) || !settings) return 0;
    PAPERSIZE paper{};
    return SUCCEEDED(settings->GetEnvelopePaper(&paper)) ? paper.code : 0;
}

// The sheet of the page: the first record's envelope paper; a record of no
// envelope paper (the one record of an envelope without form images) takes
// the document's envelope, else the 233 x 296 sheet.
int EnvelopeImageSheet(PAPERSIZETYPE recordPaper) {
    if (EnvelopeSheetOf(recordPaper).code != 0) return recordPaper;
    return EnvelopePagePaper(DocumentEnvelopeCode()).code;
}

// The page's print settings: A4 by number, simplex and the orientation,
// then the envelope sheet as a user size. False with (9, 7) without a
// DEVMODE; a refused setting leaves the error pair as it was.
bool SetEnvelopePaper(PRINTER_INFO_2W* info, const COMPOSEENVIMAGEATTRIBUTE& first) {
    const UINT orientation = first.orientation != ORIENTATION_PORTRAIT ? 2 : 1;
    DEVMODEW* devMode = Kelvo_GetDevMode(info);
    if (devMode == nullptr) {
        SetLastPlatformError(ERRCAT_PRINTSETTING, KELVO_ERROR_NO_MEMORY);
        return false;
    }
    constexpr UINT kA4 = 1;
    if (!Kelvo_SetInt(info, KELVOPARAM_PAPERSIZE_BY_NUMBER, kA4) ||
        !Kelvo_SetInt(info, KELVOPARAM_DUPLEX, 0) ||
        !Kelvo_SetInt(info, KELVOPARAM_ORIENTATION, orientation)) {
        Kelvo_GetError();
        return false;
    }
    SetEnvelopeSheet(*devMode, DMPAPER_USER, EnvelopeImageSheet(first.paperSize));
    return true;
}

bool PastePieces(HDC dc, const std::vector<COMPOSEENVIMAGEATTRIBUTE>& items) {
    for (const COMPOSEENVIMAGEATTRIBUTE& item : items) {
        if (item.region == REGIONTYPE_OTHER) continue;
        if (ComposeEnvImage(dc, item.paperSize, item.orientation, item.region, item.cutRect,
                            item.pasteRect, item.pastingType, item.offset, item.perforation) == 0) {
            OutputDebugStringW(u"DrawContents() failed.\n");
            return false;
        }
    }
    return true;
}

bool PrintJob(const KelvoPrinter& printer, const std::vector<COMPOSEENVIMAGEATTRIBUTE>& items) {
    const DOCINFOW document{20, kDocumentName, nullptr, nullptr, 0};
    SetLastError(ERROR_SUCCESS);
    if (JobCalls().startDoc(printer.Dc(), &document) <= 0) return JobCallFailed();
    if (!PrintEnvelopePage(printer.Info(), printer.Dc(), items)) {
        if (JobCalls().abortDoc(printer.Dc()) <= 0)
            SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_PRINT_JOB);
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return JobCalls().endDoc(printer.Dc()) > 0 || JobCallFailed();
}

// Device pixels of a device context per PIXEL96.
struct DeviceScale {
    double x;
    double y;
};
DeviceScale ScaleOf(HDC dc) {
    return {GetDeviceCaps(dc, LOGPIXELSX) / 96.0, GetDeviceCaps(dc, LOGPIXELSY) / 96.0};
}

// The piece of one record in device pixels; false for a region without a
// place on the sheet.
bool PlaceEnvelopePiece(DeviceScale scale, PAPERSIZETYPE paperSize, ORIENTATION orientation,
                        REGIONTYPE region, PERFORATION perforation, const DBLRECT& cutRect,
                        const DBLRECT& pasteRect, POINT_2D offset, Piece& piece) {
    DBLRECT area{};
    if (!GetEnvelopePieceRect96(paperSize, region, orientation, perforation, area)) return false;
    const DBLSIZE pasted{pasteRect.width, pasteRect.height};
    piece.upsideDown =
        PieceUpsideDownOnSheet(RegionOnSheet(region, orientation, perforation), orientation);
    const POINT_2D at = PlacePiece(area, pasted, offset, piece.upsideDown);
    const double sx = scale.x;
    const double sy = scale.y;
    piece.cut = {cutRect.x * sx, cutRect.y * sy, cutRect.width * sx, cutRect.height * sy};
    piece.pasted = {pasted.width * sx, pasted.height * sy};
    piece.at = {at.x * sx, at.y * sy};
    return true;
}

}  // namespace

bool PrintEnvelopePage(PRINTER_INFO_2W* info, HDC dc,
                       const std::vector<COMPOSEENVIMAGEATTRIBUTE>& items) {
    if (!SetEnvelopePaper(info, items.front())) return false;
    JobCalls().resetDc(dc, Kelvo_GetDevMode(info));
    SetLastError(ERROR_SUCCESS);
    if (JobCalls().startPage(dc) <= 0) return JobCallFailed();
    if (!PastePieces(dc, items)) return false;
    SetLastError(ERROR_SUCCESS);
    return JobCalls().endPage(dc) > 0 || JobCallFailed();
}

}  // namespace piececore

using namespace piececore;

extern "C" {

bool PrintEnvImage(PrintProgressCallback /*progress*/, WCHAR* printerName,
                   const std::vector<COMPOSEENVIMAGEATTRIBUTE>* items) {
    const HeapText name(printerName);
    if (items == nullptr || items->empty()) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT);
        return false;
    }
    CreatePrintContext();
    const PdfDriverSetup driver(items->front().saveFolder);
    const KelvoPrinter printer(name.get());
    if (!printer) {
        TakePrintSettingError();
        return false;
    }
    return PrintJob(printer, *items);
}

int ComposeEnvImage(HDC dc, PAPERSIZETYPE paperSize, ORIENTATION orientation, REGIONTYPE region,
                    DBLRECT cutRect, DBLRECT pasteRect, PASTINGTYPE /*pastingType*/,
                    POINT_2D offset, PERFORATION perforation) {
    CachedPdf pdf;
    if (!AcquireCachedPdf(region, pdf)) return 0;
    double width = 0;
    double height = 0;
    pdf.document->getPageSize(1, &width, &height);
    const DeviceScale scale = ScaleOf(dc);
    Piece piece{};
    if (!PlaceEnvelopePiece(scale, paperSize, orientation, region, perforation, cutRect, pasteRect,
                            offset, piece)) {
        return 0;
    }
    // Page 1 at its natural size at dc's resolution.
    const SIZE pageSize{TruncateToInt(scale.x * TWIPTOPIXEL96(width, false)),
                        TruncateToInt(scale.y * TWIPTOPIXEL96(height, false))};
    return pdf.document->PastePiece(dc, piece, 1.0F, pageSize, true) ? 1 : 0;
}

}  // extern "C"
