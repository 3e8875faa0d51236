// The pages of the main view, of the area views and of the background
// image preview, and the envelope regions of the main view's envelope
// modes: composed over the window background at the view's page origin.
#include <utility>

#include "document/fennocdoc.h"
#include "drawsupport.h"
#include "views/pagecache.h"
#include "views/regionlayout.h"

using views::draw::SizeOf;

namespace {

// The composition of a client: the window background, the page's top-left
// corner at minus the origin.
bool BeginPage(CMemoryDc& memory, HDC target, const RECT& client, POINT origin) {
    // When Begin fails, BeginPage returns false, and every caller then returns TRUE without
    // drawing or copying anything.
    if (!views::draw::Begin(memory, target, SizeOf(client), views::draw::kWindowBackground)) {
        return false;
    }
    // The memory origin is minus the view's origin, so pages drawn from {0, 0} land scrolled. With
    // origin (30, 40) the page's corner appears at (-30, -40) of the client.
    const POINT corner{-origin.x, -origin.y};
    memory.SetOrigin(&corner);
    return true;
}

DBLSIZE Turned(DBLSIZE size, bool sideways) {
    if (sideways) std::swap(size.width, size.height);
    return size;
}

// The form image ids of the panels and the sheet that the package holds.
RegionImages PackageImages(const CFennocDoc& document) {
    // Listed as front, back, sheet, the order in which RegionImages::Of reads its fields.
    return {document.GetFormImageId(REGIONTYPE_FRONT), document.GetFormImageId(REGIONTYPE_BACK),
            document.GetFormImageId(REGIONTYPE_WHOLE_SHEET)};
}

}  // namespace

// Returns FALSE only while IsClearing; every other path returns TRUE, including a failed start.
// All drawing goes to a memory DC that is copied to the client at the end.
BOOL CPageDrawingManager::DrawEnclosurePage(HDC target, const RECT& client, POINT origin,
                                            unsigned int key, int rotation, int mail) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    if (!BeginPage(memory, target, client, origin)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    // The frame uses the turned size, which matches the sideways white page that DrawTurnedBuffer
    // fills for 90 and 270.
    const DBLSIZE page = Turned(m_enclosureSize, rotation == 90 || rotation == 270);
    UnmapIdleBuffers(key);
    DrawEnclosureBufferTurned(dc, {0, 0}, key, rotation, mail);
    // Drawn after the picture, so the frame lies over it.
    DrawPageFrame(dc, {0, 0, page.width, page.height}, false);
    memory.CopyToReference(&client);
    return TRUE;
}

BOOL CPageDrawingManager::DrawEnvelopePage(HDC target, const RECT& client, POINT origin,
                                           unsigned int key, int rotation, int mail) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    // A missing document short-circuits before BeginPage and is reported as TRUE with nothing
    // drawn.
    if (m_pDocument == nullptr || !BeginPage(memory, target, client, origin)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    const CEnvelopeGuides guides = views::draw::GuidesOf(*m_pDocument, m_dZoom, m_envelopeSize);
    UnmapIdleBuffers(key);
    DrawEnvelopeBufferTurned(dc, {0, 0}, key, rotation, mail);
    guides.DrawEnvelopeBands(dc, rotation);
    // In place of a clip: what lies beside the sheet gets the background.
    guides.MaskOutsideOutline(dc, rotation, views::draw::kWindowBackground);
    // The outline and markers come after the mask, so the background painted beside the sheet
    // cannot cover them; the bands come before it and are cut at the outline.
    guides.DrawEnvelopeOutline(dc, rotation);
    guides.DrawEnvelopeMarkers(dc, rotation);
    CMarkPainter(MarkSceneOf(*m_pDocument, m_addressText), m_dZoom)
        .DrawEnvelopeMarks(dc, rotation, m_pDocument->State().m_nPerforation, m_dZoom);
    memory.CopyToReference(&client);
    return TRUE;
}

BOOL CPageDrawingManager::DrawAreaPage(HDC target, const RECT& client, POINT origin,
                                       unsigned int key) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    if (!BeginPage(memory, target, client, origin)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    UnmapIdleBuffers(key);
    // The area view always draws unturned and for mail 0.
    DrawEnclosureBufferTurned(dc, {0, 0}, key, 0, 0);
    DrawPageFrame(dc, {0, 0, m_enclosureSize.width, m_enclosureSize.height}, false);
    memory.CopyToReference(&client);
    return TRUE;
}

BOOL CPageDrawingManager::DrawBackgroundPreview(HDC target, const RECT& client, POINT origin,
                                                unsigned int key, DBLSIZE size) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    if (!BeginPage(memory, target, client, origin)) return TRUE;
    UnmapIdleBuffers(key);
    // The preview gets no frame, only the white page and the form image.
    DrawFormImageBuffer(memory.GetSafeHdc(), {0, 0}, key, size);
    memory.CopyToReference(&client);
    return TRUE;
}

BOOL CPageDrawingManager::DrawEnvelopeRegion(HDC target, const RECT& client, POINT origin,
                                             ORIENTATION orientation, REGIONTYPE region,
                                             PERFORATION perforation) {
    if (IsClearing()) return FALSE;
    CMemoryDc memory;
    if (m_pDocument == nullptr || !BeginPage(memory, target, client, origin)) return TRUE;
    HDC dc = memory.GetSafeHdc();
    const DBLSIZE size = Turned(GetPageSizePx(region), orientation == ORIENTATION_LANDSCAPE);
    const DBLRECT page{0, 0, size.width, size.height};
    // The layout's key, not the region's, is then passed to UnmapIdleBuffers.
    const RegionLayout layout = ChooseRegionLayout(region, PackageImages(*m_pDocument));
    UnmapIdleBuffers(layout.key);
    const CEnvelopeGuides guides = views::draw::GuidesOf(*m_pDocument, m_dZoom, m_envelopeSize);
    const CMarkPainter marks(MarkSceneOf(*m_pDocument, m_addressText), m_dZoom);
    DrawFormLayoutBuffer(dc, {0, 0}, orientation, region, layout.image, layout.mode, perforation);
    if (region == REGIONTYPE_WHOLE_SHEET) {
        // PERFORATION_2 turns the sheet to 270, PERFORATION_1 to 90, and any other value to 0.
        const int rotation = SheetRotation(perforation);
        guides.DrawEnvelopeBands(dc, rotation);
        guides.MaskOutsideOutline(dc, rotation, views::draw::kWindowBackground);
        guides.DrawEnvelopeOutline(dc, rotation);
        guides.DrawEnvelopeMarkers(dc, rotation);
        // Here the region marks take the layout's mode rather than the region.
        marks.DrawRegionMarks(dc, layout.mode, m_dZoom);
        marks.DrawEnvelopeMarks(dc, rotation, m_pDocument->State().m_nPerforation, m_dZoom);
    } else {
        const int regionMarks = marks.DrawRegionMarks(dc, region, m_dZoom);
        const int addressMarks = marks.DrawPanelAddressMarks(dc, region, m_dZoom);
        // The panel label appears only when neither kind of mark drew anything.
        if (regionMarks == 0 && addressMarks == 0) guides.DrawPanelLabel(dc, page, region);
        DrawPageShadow(dc, page, 10.0);
        DrawPageFrame(dc, page, false);
    }
    memory.CopyToReference(&client);
    return TRUE;
}
