/*
 * Paints one navigation list cell into an HDC. It picks the page cache's drawing entry by the
 * cell's kind and passes it only the cell fields that kind uses.
 */
#include "navcell.h"

#include "gdi/blit.h"
#include "gdi/objects.h"
#include "views/pagecache.h"

namespace views {

namespace {

void FillWhite(HDC target, const RECT& rect) {
    // WHITENESS fills the rectangle with white without needing a brush.
    PatBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, WHITENESS);
}

}  // namespace

void DrawNavCell(CPageDrawingManager& cache, HDC target, const RECT& rect, const NavCell& cell) {
    switch (cell.kind) {
        case NavCellKind::White:
            FillWhite(target, rect);
            break;
        case NavCellKind::Tray:
            cache.DrawFormImageItem(target, rect, cell.tray, cell.marker);
            break;
        case NavCellKind::Empty:
            cache.DrawEmptyItem(target, rect);
            break;
        case NavCellKind::Blank:
            cache.DrawBlankItem(target, rect, cell.selected, cell.index);
            break;
        case NavCellKind::Enclosure:
            cache.DrawEnclosureItem(target, rect, cell.selected, cell.pageId, cell.index,
                                    cell.dropPosition, cell.mail);
            break;
        case NavCellKind::Envelope:
            cache.DrawEnvelopeItem(target, rect, cell.selected, cell.pageId, cell.mail);
            break;
        // Draws nothing, so whatever was already painted there stays.
        case NavCellKind::Nothing:
            break;
    }
}

}  // namespace views
