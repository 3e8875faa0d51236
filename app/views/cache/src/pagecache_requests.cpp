// The cache's draw requests and the callbacks of their jobs.
#include <cmath>
#include <limits>

#include "document/fennocdoc.h"
#include "gdi/blit.h"
#include "gdi/objects.h"
#include "piececore/envelopesheet.h"
#include "piececore/units.h"
#include "views/pagecache.h"

namespace {

// Width in millimetres of the binding strip that CreateCutRegion takes off one side of a page.
constexpr double kBindingStripMm = 5.0;

// int(zoom x length + 0.5), or 0 when that is no size.
LONG ZoomedLength(double zoom, double length) {
    // Example: zoom 1.5 and length 100 give 150.5, stored as 150; zoom 0.004 and length 100 give
    // 0.9, below 1, so 0. NaN, infinity and values past LONG's range also give 0.
    const double scaled = zoom * length + 0.5;
    if (!std::isfinite(scaled) || scaled < 1 || scaled > std::numeric_limits<LONG>::max()) return 0;
    return static_cast<LONG>(scaled);
}

void PostToOwner(HWND owner, UINT message, WPARAM key) {
    if (owner != nullptr && IsWindow(owner)) PostMessageW(owner, message, key, 0);
}

void FillWhite(HDC dc, const RECT& rect) {
    // Empty or inverted rectangles are skipped; the brush is made and deleted on each call.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &rect, white);
    DeleteObject(white);
}

// The form layout's size: the whole sheet, or both panels one after the
// other, turned with the sheet.
DBLSIZE FormLayoutSize(const CFennocDoc* document, ORIENTATION orientation, REGIONTYPE region) {
    // An empty size comes back without a set-up document or with a sheet code of 0; ZoomedLength
    // then gives 0 and no buffer is made.
    if (document == nullptr || document->State().m_bSetUp == FALSE) return {};
    const piececore::EnvelopeSheet& sheet =
        piececore::EnvelopeSheetOf(document->State().m_envelopePaper.code);
    if (sheet.code == 0) return {};
    // For the panels, the panel width is paired with the back and front heights stacked.
    DBLSIZE mm = region == REGIONTYPE_WHOLE_SHEET
                     ? DBLSIZE{sheet.width, sheet.length}
                     : DBLSIZE{sheet.panelWidth, sheet.backHeight + sheet.frontHeight};
    if (orientation != ORIENTATION_PORTRAIT) std::swap(mm.width, mm.height);
    return {MMTOPIXEL96(mm.width, true), MMTOPIXEL96(mm.height, true)};
}

}  // namespace

std::unique_ptr<PAGEDRAWCONTEXT> CPageDrawingManager::NewContext(
    const CSafePageBufferList::Buffer& buffer) {
    // The margin comes from the document, or is zeroed without one; whiteFill starts empty. The
    // context carries the owner window, buffer and UI thread id that EndDrawJob needs on whatever
    // thread the job ends.
    const MARGIN margin = m_pDocument != nullptr ? m_pDocument->State().m_margin : MARGIN{};
    return std::make_unique<PAGEDRAWCONTEXT>(
        PAGEDRAWCONTEXT{m_pOwnerWnd, buffer, m_uiThread, margin, {}});
}

CSafePageBufferList::Buffer CPageDrawingManager::NewBuffer(Kind kind, HDC reference,
                                                           unsigned int key, double width,
                                                           double height) {
    auto buffer = std::make_shared<CSyncPageBufferDC>();
    const SIZE size{ZoomedLength(m_dZoom, width), ZoomedLength(m_dZoom, height)};
    // The buffer starts white at the zoomed size; a zero side skips creation, so IsCreated fails
    // below.
    if (size.cx > 0 && size.cy > 0) buffer->CreateFilled(reference, &size, RGB(255, 255, 255));
    // A buffer that cannot be made is never queued: no job, no buffer.
    if (!buffer->IsCreated()) return nullptr;
    // The buffer the key held before goes through Discard: one still drawing is cancelled and set
    // aside rather than freed under its job.
    CSafePageBufferList::Discard(m_current[kind].Put(key, buffer), m_aside);
    return buffer;
}

CSyncPageBufferDC* CPageDrawingManager::CreatePageBuffer(HDC reference, unsigned int key,
                                                         double width, double height, int kind) {
    // Kind 1 gives an envelope buffer and any other value an enclosure buffer; the raw pointer
    // stays valid while the cache holds the buffer.
    return NewBuffer(kind == 1 ? Envelope : Enclosure, reference, key, width, height).get();
}

RECT CPageDrawingManager::CreateCutRegion(double zoom, const RECT* page, unsigned int key) const {
    if (page == nullptr) return {};
    RECT cut = *page;
    // A strip is cut only with the margin on and gallery index 1; otherwise the page comes back
    // whole.
    if (m_pDocument == nullptr || m_pDocument->State().m_margin.on == FALSE ||
        m_pDocument->State().m_margin.galleryIndex != 1) {
        return cut;
    }
    bool front = true;
    // Single-sided pages are all fronts. In duplex, group 0 (or the whole list without groups) is
    // walked: each enclosure flips the side, so the 1st and 3rd enclosures are fronts, and a
    // non-enclosure entry before the key makes it a front. Example: the key is the second
    // enclosure, so front is false and the strip comes off the right.
    if (m_pDocument->Pages().m_bDuplex != FALSE) {
        const PageList& pages = m_pDocument->Pages().GetGroupCount() > 0
                                    ? m_pDocument->Pages().GetGroup(0)
                                    : m_pDocument->Pages().GetPageList(PAGELIST_ALL);
        front = false;
        for (const PAGEINFO& entry : pages) {
            if (entry.type != MAILPAGETYPE_ENCLOSURE) {
                front = true;
                break;
            }
            front = !front;
            if (entry.id == key) break;
        }
    }
    // A zoom of 0 falls back to the cache's own zoom.
    const LONG strip = ZoomedLength(zoom != 0 ? zoom : m_dZoom, MMTOPIXEL96(kBindingStripMm, true));
    if (front) {
        cut.left += strip;
    } else {
        cut.right -= strip;
    }
    return cut;
}

CSyncPageBufferDC* CPageDrawingManager::RequestPageBuffer(Kind kind, HDC reference,
                                                          unsigned int key, int mail, bool asStored,
                                                          int rotation) {
    DeleteEndedAside();
    // A settled buffer is reused only when it was drawn at the asked rotation.
    if (CSyncPageBufferDC* found = FindSettled(kind, key)) {
        if (found->m_nDrawnRotation == rotation) return found;
        DropCurrent(kind, key);  // drawn at another rotation
    }
    // No document, key 0, or a key for which the mail has no page gives null without making a
    // buffer.
    if (m_pDocument == nullptr || key == 0 ||
        m_pDocument->Pages().FindPageInfo(mail, key).id != key) {
        return nullptr;
    }
    const DBLSIZE page = kind == Envelope ? m_envelopeSize : m_enclosureSize;
    // At 90 or 270 degrees, the page's width and height trade places for the buffer.
    const bool turned = rotation == 90 || rotation == 270;
    const CSafePageBufferList::Buffer buffer = NewBuffer(
        kind, reference, key, turned ? page.height : page.width, turned ? page.width : page.height);
    if (buffer == nullptr) return nullptr;
    buffer->m_nDrawnRotation = rotation;
    std::unique_ptr<PAGEDRAWCONTEXT> context = NewContext(buffer);
    // The white fill covers the cut strip: from 0 to cut.left when the left side was cut,
    // otherwise from cut.right to the right edge. With a zero strip, that right-side rectangle is
    // empty and FillWhite skips it.
    if (context->margin.on != FALSE && context->margin.galleryIndex == 1) {
        const RECT all{0, 0, buffer->GetWidth(), buffer->GetHeight()};
        const RECT cut = CreateCutRegion(m_dZoom, &all, key);
        context->whiteFill = cut.left > 0 ? RECT{0, 0, cut.left, all.bottom}
                                          : RECT{cut.right, 0, all.right, all.bottom};
    }
    const Queue queue = kind == Envelope ? &QueueEnvelope : &QueueEnclosure;
    // From here the job's callback owns the context.
    PAGEDRAWCONTEXT* handed = context.release();
    // If queuing fails, no callback will free the context, so it is freed here.
    if (!queue(*this, *buffer, handed, key, mail, asStored, rotation)) {
        delete handed;
        m_current[kind].Take(key);  // no job will reach it
        return nullptr;
    }
    return buffer.get();
}

// Returns true whenever there is a document, and asStored is not used; the first value of the
// page's position in the mail is passed as the page.
bool CPageDrawingManager::QueueEnclosure(CPageDrawingManager& manager, CSyncPageBufferDC& buffer,
                                         PAGEDRAWCONTEXT* context, unsigned int key, int mail, bool,
                                         int rotation) {
    if (manager.m_pDocument == nullptr) return false;
    const int page = manager.m_pDocument->Pages().GetPagePosition(mail, key).first;
    manager.m_pDocument->DrawEnclosureAsync(
        buffer.GetSafeHdc(), manager.m_dZoom, page, &OnEnclosureDrawn,
        ENCLOSURECALL_PARAM{static_cast<int>(key), &buffer, context}, mail, rotation, &manager);
    return true;
}

bool CPageDrawingManager::QueueEnvelope(CPageDrawingManager& manager, CSyncPageBufferDC& buffer,
                                        PAGEDRAWCONTEXT* context, unsigned int key, int mail,
                                        bool asStored, int rotation) {
    // The result is DrawEnvelopeAsync's, and the callback is m_envelopeDrawn rather than a fixed
    // function.
    return manager.m_pDocument->DrawEnvelopeAsync(
        buffer.GetSafeHdc(), key, manager.m_dZoom, manager.m_envelopeDrawn,
        ENVELOPCALL_PARAM{static_cast<int>(key), &buffer, context}, mail, asStored, rotation,
        &manager);
}

CSyncPageBufferDC* CPageDrawingManager::RequestEnclosureBuffer(HDC reference, unsigned int key,
                                                               int mail, int rotation) {
    return RequestPageBuffer(Enclosure, reference, key, mail, false, rotation);
}

CSyncPageBufferDC* CPageDrawingManager::RequestEnvelopeBuffer(HDC reference, unsigned int key,
                                                              int mail, bool asStored,
                                                              int rotation) {
    return RequestPageBuffer(Envelope, reference, key, mail, asStored, rotation);
}

CSyncPageBufferDC* CPageDrawingManager::RequestFormImageBuffer(HDC reference, unsigned int key,
                                                               DBLSIZE size) {
    DeleteEndedAside();
    // Form images carry no rotation, so any settled buffer is reused as it is.
    if (CSyncPageBufferDC* found = FindSettled(FormImage, key)) return found;
    const CSafePageBufferList::Buffer buffer =
        m_pDocument != nullptr ? NewBuffer(FormImage, reference, key, size.width, size.height)
                               : nullptr;
    if (buffer == nullptr) return nullptr;
    // The context is released into the job's parameter and freed later by OnFormImageDrawn through
    // EndDrawJob.
    const FORMIMAGECALL_PARAM param{
        static_cast<int>(key), REGIONTYPE_OTHER, size.width,
        size.height,           buffer.get(),     NewContext(buffer).release()};
    m_pDocument->DrawFormImageAsync(buffer->GetSafeHdc(), m_dZoom, &OnFormImageDrawn, param, this);
    return buffer.get();
}

// Whole sheet stays whole sheet. Otherwise, the side that has a form image id gives the mode, and
// both or neither give REGIONTYPE_OTHER; for example, front id 5 and back 0 give REGIONTYPE_FRONT.
int CPageDrawingManager::FormLayoutMode(REGIONTYPE second) {
    if (second == REGIONTYPE_WHOLE_SHEET) return REGIONTYPE_WHOLE_SHEET;
    const unsigned int front =
        m_pDocument != nullptr ? m_pDocument->GetFormImageId(REGIONTYPE_FRONT) : 0;
    const unsigned int back =
        m_pDocument != nullptr ? m_pDocument->GetFormImageId(REGIONTYPE_BACK) : 0;
    if ((front != 0) == (back != 0)) return REGIONTYPE_OTHER;
    return front != 0 ? REGIONTYPE_FRONT : REGIONTYPE_BACK;
}

CSyncPageBufferDC* CPageDrawingManager::RequestFormLayoutBuffer(HDC reference,
                                                                unsigned int formImageId,
                                                                ORIENTATION orientation,
                                                                REGIONTYPE region,
                                                                REGIONTYPE second) {
    DeleteEndedAside();
    // Region pairs not in GetFormLayoutKey's table all share key 0.
    const unsigned int key = GetFormLayoutKey(region, second);
    if (CSyncPageBufferDC* found = FindSettled(FormLayout, key)) return found;
    if (m_pDocument == nullptr) return nullptr;
    const DBLSIZE size = FormLayoutSize(m_pDocument, orientation, region);
    const CSafePageBufferList::Buffer buffer =
        NewBuffer(FormLayout, reference, key, size.width, size.height);
    if (buffer == nullptr) return nullptr;
    const auto mode = static_cast<REGIONTYPE>(FormLayoutMode(second));
    PAGEDRAWCONTEXT* handed = NewContext(buffer).release();
    const FORMLAYOUTCALL_PARAM param{static_cast<int>(formImageId), region, second, buffer.get(),
                                     handed};
    // On failure, the context and the new entry are undone, as in RequestPageBuffer.
    if (!m_pDocument->DrawFormLayoutAsync(buffer->GetSafeHdc(), m_dZoom, orientation, region, mode,
                                          m_formLayoutDrawn, param, this)) {
        delete handed;
        m_current[FormLayout].Take(key);
        return nullptr;
    }
    return buffer.get();
}

void CPageDrawingManager::EndDrawJob(void* raw, WPARAM key, bool skipped) {
    // Owning the context here frees it on every path out; each callback hands it over once.
    const std::unique_ptr<PAGEDRAWCONTEXT> context(static_cast<PAGEDRAWCONTEXT*>(raw));
    if (!context || context->buffer == nullptr) return;
    CSyncPageBufferDC& buffer = *context->buffer;
    if (!skipped) {
        // The white strip is filled after drawing, so it covers whatever the job drew there.
        FillWhite(buffer.GetSafeHdc(), context->whiteFill);
        buffer.EndJob(CSyncPageBufferDC::JobEnd::Drawn);
        PostToOwner(context->pOwnerWnd, WM_PAGEBUFFER_READY, key);
        return;
    }
    // Cancelled by the cache, or discarded unrun (on the discarding UI
    // thread); otherwise the job found no page to draw.
    const bool cancelled = buffer.GetIsCancel() != 0;
    // Example: a job discarded unrun on the UI thread without the cancel flag ends Discarded yet
    // still posts a redraw; a skip on a worker thread ends Missing; a cancelled job ends Discarded
    // and posts nothing.
    const bool discarded = cancelled || GetCurrentThreadId() == context->uiThread;
    buffer.EndJob(discarded ? CSyncPageBufferDC::JobEnd::Discarded
                            : CSyncPageBufferDC::JobEnd::Missing);
    // A page the cache still wants is asked for again, or shown from the
    // previous generation, on the redraw.
    if (!cancelled) PostToOwner(context->pOwnerWnd, WM_PAGEBUFFER_REDRAW, key);
}

// Each draw callback hands its context and key to EndDrawJob.
void CPageDrawingManager::OnEnclosureDrawn(ENCLOSURECALL_PARAM param, bool skipped) {
    EndDrawJob(param.pContext, static_cast<unsigned int>(param.key), skipped);
}

void CPageDrawingManager::OnEnvelopeDrawn(ENVELOPCALL_PARAM param, bool skipped) {
    EndDrawJob(param.pContext, static_cast<unsigned int>(param.key), skipped);
}

void CPageDrawingManager::OnFormImageDrawn(FORMIMAGECALL_PARAM param, bool skipped) {
    EndDrawJob(param.pContext, static_cast<unsigned int>(param.key), skipped);
}

void CPageDrawingManager::OnFormLayoutDrawn(FORMLAYOUTCALL_PARAM param, bool skipped) {
    // The form layout's message carries its image id, not the cache key.
    EndDrawJob(param.pContext, static_cast<unsigned int>(param.imageId), skipped);
}
