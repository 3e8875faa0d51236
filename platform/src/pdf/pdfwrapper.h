// A PDF document as the platform holds it: the viewer's document together
// with its file, its reference name in the package and the last message of
// the viewer. A wrapper opened with deleteOnClose removes its file when it is
// destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/heaptext.h"
#include "pdfviewer/pdfdocument.h"

namespace piececore {

struct Piece;

class PdfDocumentWrapper : public AvsViewerSDK::PDFDocument {
public:
    // Ready to open: ten pages kept loaded; the file is read as it is needed.
    PdfDocumentWrapper();
    ~PdfDocumentWrapper() override;

    // False with (6, run-time error) when the path cannot be kept, (5, viewer
    // code) when the file does not open, (1, 14) when it forbids printing
    // (the document then stays open).
    bool OpenPdfSource(const WCHAR* path, bool deleteOnClose);
    // False with (6, run-time error) when the name cannot be kept.
    bool SetReferenceName(const WCHAR* name);
    // Null until set.
    const WCHAR* ReferenceName() const { return m_referenceName.get(); }
    const WCHAR* FilePath() const { return m_filePath.get(); }

    // Draws page (from 1) into dc fitted into a box of boxWidth x boxHeight
    // PIXEL96 at origin (PIXEL96), scaled by zoom. A page whose orientation
    // differs from the box's is turned by turnAngle (degrees) first; halfTurn
    // turns it by 180 degrees, and so does extraHalfTurn on a turned page
    // when keepTurn is 0. A page smaller than the box is centred, at natural
    // size unless enlarge. The page keeps the turn it had. False with (5,
    // viewer code) on a fatal viewer error.
    bool DrawPdfPage(int page, double turnAngle, HDC dc, const POINT* origin, double boxWidth,
                     double boxHeight, bool halfTurn, bool enlarge, float zoom, int keepTurn,
                     bool extraHalfTurn);
    // Pastes the piece of page 1, as it is turned, on white paper, scaled by
    // zoom (a page of pageSize pixels), onto dc: only the part that the cut
    // takes is drawn. printing draws it as for print. False with (5, viewer
    // code) on a fatal viewer error, and with (5, too large) when that part
    // needs a bitmap beyond the limit.
    bool PastePiece(HDC dc, const Piece& piece, float zoom, SIZE pageSize, bool printing);

private:
    // Takes every error out of the viewer's queue, keeping the last message;
    // the code of the last fatal one, none when none was fatal.
    std::optional<std::uint16_t> DrainViewerErrors();

    HeapText m_referenceName;
    HeapText m_filePath;
    bool m_deleteOnClose = false;
    std::unique_ptr<WCHAR[]> m_lastMessage;
};

}  // namespace piececore
