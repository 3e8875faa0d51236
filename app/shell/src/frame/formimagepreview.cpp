/*
 * Gives the envelope background image dialog a page preview backed by a page-drawing cache of its
 * own. Attach creates a message window and the cache, and points the cache's owner handle at that
 * window. The window's handler repaints the dialog when a page buffer is ready or needs redrawing.
 * Before Attach there is no cache, so DrawPage draws a blank page and both zoom calls do nothing.
 */
#include "frame/formimagepreview.h"

#include <wx/window.h>

#include "document/fennocdoc.h"
#include "views/pagecache.h"
#include "views/painttarget.h"
#include "views/viewmessagewindow.h"

namespace shell {
namespace {

// The dialog's first zoom, 25 %.
constexpr double kFirstZoom = 0.25;

}  // namespace

FormImagePreview::FormImagePreview(CFennocDoc& document) : m_document(document) {}

FormImagePreview::~FormImagePreview() {
    m_cache.reset();
}

void FormImagePreview::Attach(wxWindow& dialog) {
    m_dialog = &dialog;
    m_messages = std::make_unique<views::CViewMessageWindow>(
        dialog, [this](UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
            if (m_dialog != nullptr &&
                (message == WM_PAGEBUFFER_READY || message == WM_PAGEBUFFER_REDRAW)) {
                m_dialog->Refresh(true);
                m_dialog->Update();
            }
        });
    m_cache = std::make_unique<CPageDrawingManager>(&m_document, kFirstZoom);
    m_cache->m_pOwnerWnd = m_messages->GetHwnd();
    m_cache->RefreshPageSizes();
}

void FormImagePreview::DrawPage(wxDC& dc, const wxPoint& origin, double zoom, UINT imageId,
                                const DBLSIZE& pageSize) {
    if (!m_cache) {
        dialogs::BlankPagePreview().DrawPage(dc, origin, zoom, imageId, pageSize);
        return;
    }
    const views::CPaintTarget target(dc);
    if (!target) return;
    // The cache's origin is the page point the client's corner shows.
    m_cache->DrawBackgroundPreview(target.GetHdc(), target.GetClientRect(),
                                   POINT{-origin.x, -origin.y}, imageId, pageSize);
}

void FormImagePreview::OnZoomChanging(double zoom, bool movePictures) {
    if (!m_cache) return;
    m_cache->DoCacheOperation(
        movePictures ? CACHEOPERATIONTYPE_MOVE : static_cast<CACHEOPERATIONTYPE>(0), false,
        PAGEBUFFERKIND_FORMIMAGE, zoom);
}

void FormImagePreview::OnZoomSettled(double zoom) {
    if (!m_cache) return;
    // The zoom is stored and a draw requested before the sizes are recomputed, so the new sizes
    // use this zoom.
    m_cache->m_dZoom = zoom;
    m_cache->m_bRequestDraw = true;
    m_cache->RefreshPageSizes();
}

}  // namespace shell
