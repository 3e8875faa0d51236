// Device contexts over a cairo context made elsewhere (a window's paint).
#include "dc.h"
#include "gdi/cairo.h"
#include "gdi/desktop.h"

namespace gdi::detail {
namespace {

// Drawing goes to a surface of the target's size, clear at first; the
// deletion lays it over the outside context in one step, so that the
// outside context's transform and clip apply and nothing half-drawn shows.
class CairoTargetBackend final : public DcBackend {
public:
    CairoTargetBackend(cairo_t* target, int width, int height)
        : m_target(cairo_reference(target)),
          m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}
    ~CairoTargetBackend() override {
        cairo_surface_flush(m_surface.get());
        cairo_save(m_target.get());
        cairo_set_source_surface(m_target.get(), m_surface.get(), 0, 0);
        cairo_paint(m_target.get());
        cairo_restore(m_target.get());
    }
    CairoTargetBackend(const CairoTargetBackend&) = delete;
    CairoTargetBackend& operator=(const CairoTargetBackend&) = delete;

    bool Valid() const {
        return cairo_status(m_target.get()) == CAIRO_STATUS_SUCCESS &&
               cairo_surface_status(m_surface.get()) == CAIRO_STATUS_SUCCESS;
    }
    DcKind Kind() const override { return DcKind::Memory; }
    cairo_surface_t* Surface() const override { return m_surface.get(); }
    PageGeometry Geometry() const override {
        const int width = cairo_image_surface_get_width(m_surface.get());
        const int height = cairo_image_surface_get_height(m_surface.get());
        return {width, height, width, height, 0, 0};
    }
    std::shared_ptr<Bitmap> SelectedBitmap() const override { return nullptr; }
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap>) override { return nullptr; }

private:
    CairoPtr m_target;
    SurfacePtr m_surface;
};

}  // namespace
}  // namespace gdi::detail

namespace gdi {

HDC CreateCairoTargetDc(cairo_t* cr, int width, int height) noexcept {
    using namespace detail;
    constexpr int kMaxSide = 32767;
    if (cr == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
    }
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        auto backend = std::make_unique<CairoTargetBackend>(cr, width, height);
        if (!backend->Valid()) return Fail<HDC>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        const int dpi = DisplayResolution();
        return static_cast<HDC>(Register(std::make_shared<Dc>(std::move(backend), dpi, dpi)));
    });
}

}  // namespace gdi
