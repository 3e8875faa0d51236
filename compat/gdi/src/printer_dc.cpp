// Printer device contexts: a recording surface the size of the page.
#include "dc.h"
#include "gdi/printdc.h"

namespace gdi::detail {
namespace {

bool Valid(const PrinterPage& page) {
    return page.dpiX > 0 && page.dpiY > 0 && page.physicalWidth > 0 && page.physicalHeight > 0 &&
           page.width > 0 && page.height > 0;
}

class PrinterBackend final : public DcBackend {
public:
    explicit PrinterBackend(const PrinterPage& page) { SetPage(page); }
    DcKind Kind() const override { return DcKind::Printer; }
    cairo_surface_t* Surface() const override { return m_surface.get(); }
    PageGeometry Geometry() const override {
        return {m_page.width,          m_page.height,  m_page.physicalWidth,
                m_page.physicalHeight, m_page.offsetX, m_page.offsetY};
    }
    std::shared_ptr<Bitmap> SelectedBitmap() const override { return nullptr; }
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap>) override { return nullptr; }

    void SetPage(const PrinterPage& page) {
        m_page = page;
        const cairo_rectangle_t extents{0, 0, static_cast<double>(page.width),
                                        static_cast<double>(page.height)};
        m_surface.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    }

private:
    PrinterPage m_page;
    SurfacePtr m_surface;
};

}  // namespace
}  // namespace gdi::detail

namespace gdi {

using namespace detail;

HDC CreatePrinterDc(const PrinterPage& page) noexcept {
    if (!Valid(page)) return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        return static_cast<HDC>(Register(
            std::make_shared<Dc>(std::make_unique<PrinterBackend>(page), page.dpiX, page.dpiY)));
    });
}

bool ResetPrinterDc(HDC handle, const PrinterPage& page) noexcept {
    if (!Valid(page)) return Fail(ERROR_INVALID_PARAMETER, false);
    return WithDc(handle, false, [&](Dc& dc) {
        if (dc.backend->Kind() != DcKind::Printer) return Fail(ERROR_INVALID_HANDLE, false);
        if (dc.accessDepth > 0) return Fail(ERROR_INVALID_PARAMETER, false);
        dc.DropContext();
        static_cast<PrinterBackend&>(*dc.backend).SetPage(page);
        dc.dpiX = page.dpiX;
        dc.dpiY = page.dpiY;
        return true;
    });
}

bool IsPrinterDc(HDC handle) noexcept {
    return WithDc(handle, false, [](Dc& dc) { return dc.backend->Kind() == DcKind::Printer; });
}

}  // namespace gdi
