/*
 * Memory device contexts draw into the selected bitmap's surface, or into a 1 x 1 scratch surface
 * when that bitmap has none. Dc keeps one cairo context over whatever surface its backend gives.
 * DrawingScope brackets each drawing call: it clips in device pixels, applies LogicalToDevice, and
 * undoes both at the end.
 */
#include "dc.h"

namespace gdi::detail {

MemoryBackend::MemoryBackend()
    : m_scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)), m_bitmap(DefaultBitmap()) {}

MemoryBackend::~MemoryBackend() {
    // The bitmap still held at destruction, the stock default included, is unclaimed so that
    // another device context may select it.
    m_bitmap->Unclaim();
}

cairo_surface_t* MemoryBackend::Surface() const {
    cairo_surface_t* surface = m_bitmap->Surface();
    return surface != nullptr ? surface : m_scratch.get();
}

PageGeometry MemoryBackend::Geometry() const {
    cairo_surface_t* surface = Surface();
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    return {width, height, width, height, 0, 0};
}

std::shared_ptr<Bitmap> MemoryBackend::SelectBitmap(std::shared_ptr<Bitmap> bitmap) {
    std::swap(m_bitmap, bitmap);
    // The caller claimed the incoming bitmap already; only the outgoing one is released here.
    bitmap->Unclaim();
    return bitmap;
}

Dc::Dc(std::unique_ptr<DcBackend> backendIn, int dpiXIn, int dpiYIn)
    : Object(kKind, false), dpiX(dpiXIn), dpiY(dpiYIn), backend(std::move(backendIn)) {
    state.brush = WhiteBrush();
}

Dc::~Dc() = default;

cairo_t* Dc::Context() {
    cairo_surface_t* surface = backend->Surface();
    // The context is rebuilt when there is none, when the backend now gives another surface (a new
    // bitmap was selected), or when it is in an error state, because an errored cairo context
    // ignores all drawing.
    if (!m_cr || cairo_get_target(m_cr.get()) != surface ||
        cairo_status(m_cr.get()) != CAIRO_STATUS_SUCCESS) {
        m_cr.reset(cairo_create(surface));
        backend->PrepareContext(m_cr.get());
    }
    return m_cr.get();
}

cairo_matrix_t Dc::LogicalToDevice() const {
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, state.viewportOrg.x, state.viewportOrg.y);
    // MM_LOWMETRIC units are tenths of a millimetre, 254 per inch, with y flipped. At 96 dpi with
    // viewport origin (10, 20), logical (254, 254) maps to (106, -76).
    if (state.mapMode == MM_LOWMETRIC) cairo_matrix_scale(&matrix, dpiX / 254.0, -dpiY / 254.0);
    if (state.graphicsMode == GM_ADVANCED) {
        cairo_matrix_t result;
        // The first matrix is applied first, so the world transform acts before the mapping-mode
        // scale and the viewport shift.
        cairo_matrix_multiply(&result, &state.world, &matrix);
        return result;
    }
    return matrix;
}

void Dc::ResetCoordinates() {
    DcState fresh;
    fresh.brush = std::move(state.brush);
    fresh.stretchMode = state.stretchMode;
    state = std::move(fresh);
    saved.clear();
}

DrawingScope::DrawingScope(Dc& dc) : m_cr(dc.Context()) {
    cairo_surface_mark_dirty(cairo_get_target(m_cr));  // the caller may have written the bits
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    // The clip is added while the matrix is still identity, so its rectangle is in device pixels.
    if (dc.state.clip) {
        const RECT& clip = *dc.state.clip;
        cairo_rectangle(m_cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_clip(m_cr);
    }
    const cairo_matrix_t toDevice = dc.LogicalToDevice();
    cairo_transform(m_cr, &toDevice);
}

DrawingScope::~DrawingScope() {
    cairo_restore(m_cr);
    cairo_surface_flush(cairo_get_target(m_cr));
}

}  // namespace gdi::detail
