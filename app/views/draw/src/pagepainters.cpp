// The page-buffer painters: a white page, then the cached picture over it
// once its job has drawn it, so that a missing picture leaves a white page.
#include <cmath>
#include <numbers>
#include <utility>

#include "asyncbridge/invoker.h"
#include "document/fennocdoc.h"
#include "drawsupport.h"
#include "gdi/cairo.h"
#include "views/pagecache.h"
#include "views/pagepicture.h"

using views::draw::kEnclosurePage;
using views::draw::kEnvelopePage;
using views::draw::Round;

namespace {

// Paints cached page pictures into a device context. Each painter first fills the page's area
// white at the current zoom, then copies a buffer over it only once that buffer holds a picture,
// so a missing or unfinished picture leaves a white page. The turned painters swap width and
// height for 90 and 270 before filling. The envelope painter turns both the white page and the
// picture by any angle, using cairo for the fill. The form image and form layout painters pass a
// newly requested buffer and the previous one stored under the key to PreferDrawn, and hand layout
// pictures to the envelope guides wrapped in a BufferPicture.
bool Sideways(int rotation) {
    return rotation == 90 || rotation == 270;
}

// The white page of size (PIXEL96) at a zoom with its corner at origin.
void FillWhitePage(HDC target, POINT_2D origin, DBLSIZE size, double zoom) {
    // Corner and extent are rounded separately, so the right edge is Round(origin.x) + Round(width
    // * zoom). With origin.x 10.6 and width * zoom 20.6 that is 11 + 21 = 32, where rounding the
    // sum would give 31.
    views::draw::Fill(target,
                      {Round(origin.x), Round(origin.y), Round(origin.x) + Round(size.width * zoom),
                       Round(origin.y) + Round(size.height * zoom)},
                      views::draw::kPage);
}

// Copies a buffer onto the destination once it has its picture: stretched
// when it was drawn at another zoom.
void CopyBuffer(HDC target, const RECT& destination, CSyncPageBufferDC* buffer) {
    // Without a buffer, or before its job has put a picture in it, nothing is copied and the white
    // fill the callers drew first stays visible.
    if (buffer == nullptr || !buffer->HasPicture()) return;
    const RECT whole{};
    // The stretch flag is set only when the buffer reports a stretch of 1; this copy never turns
    // the picture by half.
    buffer->Draw(target, &destination, buffer->GetStretch() == 1, false, &whole);
}

// A cached form layout as the envelope guides show it.
class BufferPicture final : public IPagePicture {
public:
    // Holds a reference, not a copy, so the buffer must outlive the picture; DrawFormLayoutBuffer
    // keeps both within one call.
    explicit BufferPicture(CSyncPageBufferDC& buffer) : m_buffer(buffer) {}
    bool IsReady() const override { return m_buffer.HasPicture(); }
    bool IsStretched() const override { return m_buffer.GetStretch() == 1; }
    SIZE GetSize() const override { return {m_buffer.GetWidth(), m_buffer.GetHeight()}; }
    void Draw(HDC target, const RECT& destination, bool stretch, bool rotate180,
              const RECT& source) override {
        m_buffer.Draw(target, &destination, stretch, rotate180, &source);
    }

private:
    CSyncPageBufferDC& m_buffer;
};

}  // namespace

void CPageDrawingManager::DrawEnclosureBuffer(HDC target, POINT_2D origin, unsigned int key,
                                              int mail) {
    // The white page is filled before the buffer lookup, so it shows even when no buffer comes
    // back.
    FillWhitePage(target, origin, m_enclosureSize, m_dZoom);
    const RECT destination = GetPageRectAt(m_dZoom, origin, kEnclosurePage);
    CopyBuffer(target, destination, GetEnclosureBuffer(target, key, mail, 0));
}

void CPageDrawingManager::DrawTurnedBuffer(HDC target, POINT_2D origin, int kind, int rotation,
                                           CSyncPageBufferDC* buffer) {
    DBLSIZE page = kind == kEnvelopePage ? m_envelopeSize : m_enclosureSize;
    RECT destination = GetPageRectAt(m_dZoom, origin, kind);
    // For 90 and 270 the white fill gets swapped width and height. With the corner at {0, 0}, as
    // the page painters pass it, swapping right and bottom transposes the destination: {0, 0, 99,
    // 140} becomes {0, 0, 140, 99}.
    if (Sideways(rotation)) {
        std::swap(page.width, page.height);
        std::swap(destination.right, destination.bottom);
    }
    FillWhitePage(target, origin, page, m_dZoom);
    CopyBuffer(target, destination, buffer);
}

void CPageDrawingManager::DrawEnclosureBufferTurned(HDC target, POINT_2D origin, unsigned int key,
                                                    int rotation, int mail) {
    CSyncPageBufferDC* buffer = GetEnclosureBuffer(target, key, mail, rotation);
    DrawTurnedBuffer(target, origin, kEnclosurePage, rotation, buffer);
}

void CPageDrawingManager::DrawEnvelopeBufferTurned(HDC target, POINT_2D origin, unsigned int key,
                                                   int rotation, int mail) {
    CSyncPageBufferDC* buffer = GetEnvelopeBuffer(target, key, mail, false, rotation);
    DrawTurnedBuffer(target, origin, kEnvelopePage, rotation, buffer);
}

void CPageDrawingManager::DrawEnvelopeBuffer(HDC target, POINT_2D origin, unsigned int key,
                                             double angle, int mail) {
    const RECT destination = GetPageRectAt(m_dZoom, origin, kEnvelopePage);
    {
        // The white page turned with the picture about the destination's centre.
        const gdi::CairoAccess access = gdi::CairoOf(target);
        // Without cairo access there is no white fill, but the picture below is still drawn once
        // ready. The inner block ends the access before the buffer draws into the same target.
        if (access) {
            cairo_t* cr = access.get();
            const double centreX = destination.left + 0.5 * (destination.right - destination.left);
            const double centreY = destination.top + 0.5 * (destination.bottom - destination.top);
            cairo_translate(cr, centreX, centreY);
            // Degrees become radians, so 90 becomes pi / 2. Translating to the centre, rotating
            // and translating back turns the rectangle about the destination's centre rather than
            // about the origin.
            cairo_rotate(cr, angle * std::numbers::pi / 180);
            cairo_translate(cr, -centreX, -centreY);
            cairo_rectangle(cr, origin.x, origin.y, m_envelopeSize.width * m_dZoom,
                            m_envelopeSize.height * m_dZoom);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
    }
    CSyncPageBufferDC* buffer = GetEnvelopeBuffer(target, key, mail, true, 0);
    // With no picture yet, only the turned white page remains.
    if (buffer == nullptr || !buffer->HasPicture()) return;
    // Only an angle of exactly 0 takes the plain copy; any other angle goes through DrawRotated
    // with the same stretch rule.
    if (angle == 0) {
        CopyBuffer(target, destination, buffer);
    } else {
        buffer->DrawRotated(target, &destination, buffer->GetStretch() == 1, angle);
    }
}

void CPageDrawingManager::DrawFormImageBuffer(HDC target, POINT_2D origin, unsigned int key,
                                              DBLSIZE size) {
    FillWhitePage(target, origin, size, m_dZoom);
    const RECT destination{Round(origin.x), Round(origin.y), Round(origin.x + size.width * m_dZoom),
                           Round(origin.y + size.height * m_dZoom)};
    // A new buffer is requested only while m_bRequestDraw is set; otherwise PreferDrawn gets null
    // and the previous buffer stored under the same key.
    CSyncPageBufferDC* requested =
        m_bRequestDraw ? RequestFormImageBuffer(target, key, size) : nullptr;
    CopyBuffer(target, destination, PreferDrawn(requested, m_previous[FormImage].Find(key)));
}

void CPageDrawingManager::DrawFormLayoutBuffer(HDC target, POINT_2D origin, ORIENTATION orientation,
                                               REGIONTYPE region, UINT formImageId, REGIONTYPE mode,
                                               PERFORATION perforation) {
    // Without a document nothing is drawn, not even the guides.
    if (m_pDocument == nullptr) return;
    const CEnvelopeGuides guides = views::draw::GuidesOf(*m_pDocument, m_dZoom, m_envelopeSize);
    CSyncPageBufferDC* buffer = nullptr;
    // A buffer is looked up only when there is a form image id or the mode is not the whole sheet.
    // A whole sheet with id 0 goes to the guides with no picture.
    if (formImageId != 0 || mode != REGIONTYPE_WHOLE_SHEET) {
        CSyncPageBufferDC* requested =
            m_bRequestDraw ? RequestFormLayoutBuffer(target, formImageId, orientation, region, mode)
                           : nullptr;
        buffer =
            PreferDrawn(requested, m_previous[FormLayout].Find(GetFormLayoutKey(region, mode)));
    }
    // The guides are told there is no picture by a null pointer.
    if (buffer == nullptr) {
        guides.DrawFormLayoutBuffer(target, origin, orientation, region, formImageId, mode,
                                    perforation, nullptr);
        return;
    }
    BufferPicture picture(*buffer);
    guides.DrawFormLayoutBuffer(target, origin, orientation, region, formImageId, mode, perforation,
                                &picture);
}
