/*
 * Draws a document's marks (page numbers, dates, watermarks, address blocks and region objects) on
 * thumbnails, single-panel views, the whole sheet and the turned envelope picture. MarkSceneOf
 * copies what painting needs into a MarkScene, including pointers to the document's mark lists, so
 * the document must outlive the scene. CMarkPainter then only reads the scene. A mark's text,
 * rectangle, alignment and transform are changed in place just for one drawing, through SavedMark,
 * whose destructor restores them. Each list-walking Draw method clears the DC's clip when it
 * finishes.
 */
#include "views/markpainter.h"

#include <cmath>
#include <optional>
#include <utility>

#include "document/drawtext.h"
#include "document/marks.h"
#include "gdi/dc.h"
#include "piececore/units.h"

namespace {

// The affine identity, which Place resets to so that a turn starts from an unturned mark instead
// of adding to its own angle.
constexpr double kIdentity[6] = {1, 0, 0, 1, 0, 0};
constexpr double kMarginStripMm = 5.0;
// The panels' places on the whole sheet, in millimetres.
constexpr double kSheetFrontTop = 110;
constexpr double kSheetPanelWidth = 212;
constexpr double kSheetBackHeight = 98.25;

bool IsAddressOrWatermark(const CDrawObj& mark) {
    const GRAPHICSOBJECTTYPE kind = mark.GetKind();
    return kind == GRAPHICSOBJECTTYPE_ADDRESS || kind == GRAPHICSOBJECTTYPE_WATERMARK;
}

bool IsPanel(int region) {
    return region == REGIONTYPE_FRONT || region == REGIONTYPE_BACK;
}

// A mark's own text, rectangle, horizontal alignment and transform, given
// back to it when the guard ends.
class SavedMark {
public:
    // For marks that are not text blocks the cast yields null, and every text step becomes a
    // no-op.
    explicit SavedMark(CDrawObj& mark)
        : m_mark(mark), m_text(dynamic_cast<CDrawTextBlock*>(&mark)), m_rect(mark.GetRect()) {
        mark.GetMatrix(m_matrix);
        if (m_text != nullptr) {
            m_savedText = m_text->GetText();
            m_alignment = m_text->GetHorzAlign();
        }
    }
    // Restoration also runs during unwinding if drawing throws.
    ~SavedMark() {
        if (m_text != nullptr) m_text->SetHorzAlign(m_alignment);
        m_mark.SetRect(m_rect, FALSE);
        if (m_text != nullptr) m_text->SetText(std::move(m_savedText));
        m_mark.SetMatrix(m_matrix);
    }
    SavedMark(const SavedMark&) = delete;
    SavedMark& operator=(const SavedMark&) = delete;

    void SetText(std::u16string text) const {
        if (m_text != nullptr) m_text->SetText(std::move(text));
    }
    void SetAlignment(int alignment) const {
        if (m_text != nullptr) m_text->SetHorzAlign(alignment);
    }
    // At a rectangle, turned by an angle about its centre (0: not turned).
    void Place(const DBLRECT& rect, int angle) const {
        m_mark.SetRect(rect, FALSE);
        m_mark.SetMatrix(kIdentity);
        if (angle != 0) m_mark.SetRotation(angle);
    }

private:
    CDrawObj& m_mark;
    CDrawTextBlock* m_text;
    DBLRECT m_rect;
    double m_matrix[6]{};
    std::u16string m_savedText;
    int m_alignment = 0;
};

// The device context's viewport origin moved for a drawing and put back.
class MovedOrigin {
public:
    // Shifts only horizontally, by dx device units on top of the current origin.
    MovedOrigin(HDC dc, int dx) : m_dc(dc) {
        GetViewportOrgEx(dc, &m_origin);
        SetViewportOrgEx(dc, m_origin.x + dx, m_origin.y, nullptr);
    }
    ~MovedOrigin() { SetViewportOrgEx(m_dc, m_origin.x, m_origin.y, nullptr); }
    MovedOrigin(const MovedOrigin&) = delete;
    MovedOrigin& operator=(const MovedOrigin&) = delete;

private:
    HDC m_dc;
    POINT m_origin{};
};

// Every drawing ends without a clip.
void EndDrawing(HDC dc) {
    // A null region removes the clip, so a clip left by one mark cannot cut off later drawing on
    // this DC.
    SelectClipRgn(dc, nullptr);
}

}  // namespace

MarkScene MarkSceneOf(const CFennocDoc& document, AddressCellText addressText) {
    MarkScene scene;
    scene.marks = &document.MarkSet().GetMarks();
    scene.regionObjects = &document.MarkSet().GetRegionObjects();
    scene.envelopeCode =
        EnvelopeSheetCode(document.State().m_bSetUp, document.State().m_envelopePaper);
    scene.orientation = document.State().m_nEnvOrientation;
    // Document flags are stored as plain bools.
    scene.marginOn = document.State().m_margin.on != FALSE;
    scene.duplex = document.Pages().m_bDuplex != FALSE;
    scene.currentMail = document.MailRun().State().m_nCurrentMail;
    scene.currentAddressRow = document.Addresses().GetCurrentRow();
    scene.addressText = std::move(addressText);
    return scene;
}

bool PlaceOnEnvelope(PAPERSIZETYPE code, ORIENTATION orientation, PERFORATION perforation,
                     int rotation, int region, const DBLRECT& rect,
                     piececore::MarkPlacement& place) {
    const std::optional<piececore::PanelLayout> layout =
        piececore::PanelLayoutOf(orientation, perforation);
    const int quarter = piececore::QuarterOf(rotation);
    // Fails for non-panel regions, orientation and perforation pairs without a layout, and
    // rotations QuarterOf rejects.
    if (!IsPanel(region) || !layout || quarter < 0) return false;
    // The resolution of display pixels: an inch of them.
    const double dpi = MMTOPIXEL96(25.4, true);
    place = piececore::PlaceMarkOnSheet(piececore::EnvelopeSheetOf(code), *layout,
                                        region == REGIONTYPE_FRONT, quarter, rect, dpi);
    return true;
}

CMarkPainter::CMarkPainter(MarkScene scene, double zoom)
    : m_scene(std::move(scene)), m_zoom(zoom) {}

std::u16string CMarkPainter::AddressText(const CDrawObj& mark, int row) const {
    // Without a callback, address marks draw empty text.
    return m_scene.addressText ? m_scene.addressText(mark.GetAuxValue(), row) : std::u16string();
}

void CMarkPainter::DrawThumbnailMarks(HDC dc, double zoom) const {
    if (m_scene.marks == nullptr) return;
    zoom = ZoomOr(zoom);
    // The margin strip width in zoomed pixels, rounded to nearest, or 0 when the margin is off.
    const int strip = m_scene.marginOn
                          ? static_cast<int>(std::lround(MMTOPIXEL96(kMarginStripMm, true) * zoom))
                          : 0;
    {
        // In duplex the marks are shifted right by the strip. The inner scope restores the origin
        // before the clip is cleared.
        const MovedOrigin origin(dc, m_scene.duplex ? strip : 0);
        for (const std::unique_ptr<CDrawObj>& mark : *m_scene.marks) {
            const GRAPHICSOBJECTTYPE kind = mark->GetKind();
            if (kind != GRAPHICSOBJECTTYPE_PAGENUMBER && kind != GRAPHICSOBJECTTYPE_WATERMARK &&
                kind != GRAPHICSOBJECTTYPE_DATE) {
                continue;
            }
            const SavedMark saved(*mark);
            const auto* number = dynamic_cast<const CDrawPageNumber*>(mark.get());
            // Page numbers starting at 1 use alignment 0 in the thumbnail; SavedMark puts the
            // mark's own alignment back.
            if (number != nullptr && number->GetFirstNumber() == 1) saved.SetAlignment(0);
            mark->DrawContent(dc, zoom, nullptr);
        }
    }
    EndDrawing(dc);
}

int CMarkPainter::DrawRegionMarks(HDC dc, int region, double zoom) const {
    if (m_scene.regionObjects == nullptr) return 0;
    zoom = ZoomOr(zoom);
    int count = 0;
    for (const std::unique_ptr<CDrawObj>& object : *m_scene.regionObjects) {
        if (object->GetRegion() == region) {
            object->DrawContent(dc, zoom, nullptr);
            // Selected objects get their selection drawn over their content.
            if (object->IsSelected() != FALSE) object->Draw(dc, 1, zoom);
            ++count;
        } else if (object->GetRegion() == REGIONTYPE_WHOLE_SHEET) {
            ++count;
        }
    }
    EndDrawing(dc);
    return count;
}

void CMarkPainter::DrawPanelMarkOnSheet(HDC dc, CDrawObj& mark, double zoom) const {
    const DBLRECT r = mark.GetBoundRect();
    const auto P = [](double millimetres) { return MMTOPIXEL96(millimetres, true); };
    DBLRECT placed{r.x, r.y, r.width, r.height};
    int angle = 0;
    const bool front = mark.GetRegion() == REGIONTYPE_FRONT;
    // Portrait fronts move down by the front panel's top. Portrait backs are mirrored within the
    // panel's width and back height and then turned 180°: a back mark at x 10 and 50 wide lands at
    // P(212) − 60. Landscape fronts move right, and landscape backs stay put.
    if (m_scene.orientation == ORIENTATION_PORTRAIT) {
        if (front) {
            placed.y = P(kSheetFrontTop) + r.y;
        } else {
            placed.x = P(kSheetPanelWidth) - r.width - r.x;
            placed.y = P(kSheetBackHeight) - r.height - r.y;
            angle = 180;
        }
    } else if (front) {
        placed.x = P(kSheetFrontTop) + r.x;
    }
    const SavedMark saved(mark);
    saved.SetText(AddressText(mark, m_scene.currentAddressRow));
    saved.Place(placed, angle);
    mark.DrawContent(dc, zoom, nullptr);
}

int CMarkPainter::DrawPanelAddressMarks(HDC dc, int region, double zoom) const {
    if (m_scene.marks == nullptr) return 0;
    zoom = ZoomOr(zoom);
    int count = 0;
    for (const std::unique_ptr<CDrawObj>& mark : *m_scene.marks) {
        if (!IsAddressOrWatermark(*mark)) continue;
        if (mark->GetRegion() == region) {
            const SavedMark saved(*mark);
            saved.SetText(AddressText(*mark, m_scene.currentAddressRow));
            mark->DrawContent(dc, zoom, nullptr);
            ++count;
        } else if (region == REGIONTYPE_WHOLE_SHEET && IsPanel(mark->GetRegion())) {
            DrawPanelMarkOnSheet(dc, *mark, zoom);
        }
    }
    // Selection outlines are drawn only in single-panel views, after all the content.
    if (region != REGIONTYPE_WHOLE_SHEET) {
        for (const std::unique_ptr<CDrawObj>& mark : *m_scene.marks) {
            if (mark->GetRegion() == region && mark->IsSelected() != FALSE) mark->Draw(dc, 1, zoom);
        }
    }
    EndDrawing(dc);
    return count;
}

void CMarkPainter::DrawEnvelopeMarks(HDC dc, int rotation, PERFORATION perforation,
                                     double zoom) const {
    if (m_scene.marks == nullptr) return;
    zoom = ZoomOr(zoom);
    for (const std::unique_ptr<CDrawObj>& mark : *m_scene.marks) {
        if (!IsAddressOrWatermark(*mark)) continue;
        const DBLRECT r = mark->GetBoundRect();
        piececore::MarkPlacement place{};
        // Marks whose region, or whose sheet settings, have no envelope placement are skipped.
        if (!PlaceOnEnvelope(m_scene.envelopeCode, m_scene.orientation, perforation, rotation,
                             mark->GetRegion(), r, place)) {
            continue;
        }
        const SavedMark saved(*mark);
        saved.SetText(AddressText(*mark, m_scene.currentMail - 1));
        // The placement's turn is combined with the mark's own angle.
        saved.Place({place.x, place.y, r.width, r.height},
                    piececore::TurnedAngle(mark->GetAngle(), place.turn));
        mark->DrawContent(dc, zoom, nullptr);
    }
    EndDrawing(dc);
}
