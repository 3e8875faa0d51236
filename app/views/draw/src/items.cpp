// The navigation list's items and drag image: each item composed at its
// own size with the page fitted into it, the buffers drawn at that size.
#include "document/fennocdoc.h"
#include "drawsupport.h"
#include "gdi/blit.h"
#include "gdi/desktop.h"
#include "views/pagecache.h"

using views::draw::Begin;
using views::draw::kMarkerSide;
using views::draw::SizeOf;

namespace {

// Thumbnails are 100×148 pixels, and the page fits in a box inset 10 pixels on three sides and 20
// at the bottom (128 = 148 - 20).
constexpr SIZE kThumbnail{100, 148};
constexpr RECT kThumbnailBox{10, 10, 90, 128};
// 21 pixels square (32 - 11, 36 - 15), the size of the tray icons.
constexpr RECT kIconPlace{11, 15, 32, 36};
constexpr POINT kMarkerPlace{4, 57};

// A composition starts at (0, 0), so item rectangles are moved there before drawing into it.
RECT Local(const RECT& item) {
    return {0, 0, item.right - item.left, item.bottom - item.top};
}

POINT_2D CornerOf(const RECT& rect) {
    return {static_cast<double>(rect.left), static_cast<double>(rect.top)};
}

// The item's background: the selection's fill and outline, or the page.
bool BeginItem(CMemoryDc& memory, HDC target, const RECT& item, bool selected) {
    using namespace views::draw;
    if (!Begin(memory, target, SizeOf(item), selected ? kSelection : kPage)) return false;
    // The outline lies on the last column and row, which the fill leaves.
    if (selected) {
        // A 120-pixel-wide item gets its outline on columns 0 and 119.
        Outline(memory.GetSafeHdc(), {0, 0, item.right - item.left - 1, item.bottom - item.top - 1},
                kSelectionPen);
    }
    return true;
}

}  // namespace

// Returns null while clearing or when no bitmap could be made. As a side effect it leaves m_dZoom
// at the thumbnail's scale for later drawing.
HBITMAP CPageDrawingManager::CreateThumbnail(unsigned int key) {
    if (IsClearing()) return nullptr;
    HDC screen = GetDC(nullptr);
    CMemoryDc memory;
    memory.Create(screen, &kThumbnail);
    HBITMAP bitmap = nullptr;
    if (memory.IsCreated()) {
        const RECT page = FitPageRect(kThumbnailBox, false);
        // For example, a fitted width of 80 pixels against an enclosure 800 pixels wide gives a
        // zoom of 0.1; a zero width leaves the zoom as it was.
        if (m_enclosureSize.width > 0) m_dZoom = (page.right - page.left) / m_enclosureSize.width;
        HDC dc = memory.GetSafeHdc();
        // The buffer is placed at the page corner before the origin moves; the marks and frame are
        // then drawn relative to that corner.
        DrawEnclosureBuffer(dc, CornerOf(page), key, 0);
        const POINT corner{page.left, page.top};
        memory.SetOrigin(&corner);
        if (m_pDocument != nullptr) {
            CMarkPainter(MarkSceneOf(*m_pDocument, m_addressText), m_dZoom)
                .DrawThumbnailMarks(dc, m_dZoom);
        }
        DrawPageFrame(dc, {0, 0, m_enclosureSize.width, m_enclosureSize.height}, false);
        memory.m_bKeepBitmap = true;
        bitmap = memory.GetBitmap();
    }
    // Released on both paths, and the screen DC is given back after the composition is done with
    // it.
    memory.Release();
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// FALSE only while clearing; when the composition cannot be made this still returns TRUE with
// nothing drawn.
BOOL CPageDrawingManager::DrawEnclosureItem(HDC target, const RECT& item, bool selected,
                                            unsigned int key, int index, int marker, int mail) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    if (!BeginItem(memory, target, item, selected)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    // FitItemPage also sets m_dZoom, which the buffer and frame below are drawn with.
    const RECT page = FitItemPage(item, false);
    DrawEnclosureBuffer(dc, CornerOf(page), key, mail);
    const POINT corner{page.left, page.top};
    // Drawing after this is relative to the page corner; the label and marker convert item
    // coordinates back with the viewport shift.
    memory.SetOrigin(&corner);
    DrawPageFrame(dc, {0, 0, m_enclosureSize.width, m_enclosureSize.height}, false);
    DrawPageNumberLabel(dc, Local(item), index);
    DrawInsertMarker(dc, Local(item), marker);
    memory.CopyToReference(&item);
    return TRUE;
}

BOOL CPageDrawingManager::DrawBlankItem(HDC target, const RECT& item, bool selected, int index) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    if (!BeginItem(memory, target, item, selected)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    const RECT page = FitItemPage(item, false);
    const POINT corner{page.left, page.top};
    memory.SetOrigin(&corner);
    DrawPageFrame(dc, {0, 0, m_enclosureSize.width, m_enclosureSize.height}, true);
    DrawPageNumberLabel(dc, Local(item), index);
    memory.CopyToReference(&item);
    return TRUE;
}

BOOL CPageDrawingManager::DrawEnvelopeItem(HDC target, const RECT& item, bool selected,
                                           unsigned int key, int mail) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    // With no document, TRUE is returned and nothing is drawn.
    if (m_pDocument == nullptr || !BeginItem(memory, target, item, selected)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    const RECT page = FitItemPage(item, true);
    const POINT corner{page.left, page.top};
    memory.SetOrigin(&corner);
    // The envelope buffer is turned half round only for perforation 1 in landscape.
    const bool halfTurn = m_pDocument->State().m_nPerforation == PERFORATION_1 &&
                          m_pDocument->State().m_nEnvOrientation == ORIENTATION_LANDSCAPE;
    DrawEnvelopeBuffer(dc, {0, 0}, key, halfTurn ? 180 : 0, mail);
    const CEnvelopeGuides guides = views::draw::GuidesOf(*m_pDocument, m_dZoom, m_envelopeSize);
    // In place of a clip: what lies beside the sheet gets the item's colour.
    guides.MaskOutsideOutline(dc, 0, selected ? views::draw::kSelection : views::draw::kPage);
    // Order matters: each step paints over the last, so the mask comes before the outline, marks
    // and markers.
    guides.DrawEnvelopeOutline(dc, 0);
    CMarkPainter(MarkSceneOf(*m_pDocument, m_addressText), m_dZoom)
        .DrawEnvelopeMarks(dc, 0, m_pDocument->State().m_nPerforation, m_dZoom);
    guides.DrawEnvelopeMarkers(dc, 0);
    memory.CopyToReference(&item);
    return TRUE;
}

BOOL CPageDrawingManager::DrawEmptyItem(HDC target, const RECT& item) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    if (Begin(memory, target, SizeOf(item), views::draw::kPage)) memory.CopyToReference(&item);
    return TRUE;
}

BOOL CPageDrawingManager::DrawFormImageItem(HDC target, const RECT& item, int iconType,
                                            bool showMarker) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    const SIZE size = SizeOf(item);
    if (!Begin(memory, target, size, views::draw::kPage)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    // A type outside 1 to 4 yields null, and the item is left without an icon.
    if (CMemoryDc* icon = GetRegionIcon(dc, iconType)) {
        BitBlt(dc, kIconPlace.left, kIconPlace.top, kIconPlace.right - kIconPlace.left,
               kIconPlace.bottom - kIconPlace.top, icon->GetSafeHdc(), 0, 0, SRCCOPY);
    }
    if (showMarker) {
        if (CMemoryDc* marker = GetMarkerBitmap(dc)) {
            BitBlt(dc, kMarkerPlace.x, kMarkerPlace.y, kMarkerSide, kMarkerSide,
                   marker->GetSafeHdc(), 0, 0, SRCCOPY);
        }
    }
    // No origin was set on this composition, so it is copied to the item directly.
    BitBlt(target, item.left, item.top, size.cx, size.cy, dc, 0, 0, SRCCOPY);
    return TRUE;
}
