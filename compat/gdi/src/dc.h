// Device contexts behind HDC handles. The drawing target comes from a
// backend, so that printer and recording device contexts can join the
// memory ones without changing the drawing code.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gdi/cairo.h"
#include "gdi/types.h"
#include "guard.h"
#include "handles.h"
#include "objects.h"

namespace gdi::detail {

enum class DcKind { Memory, Printer, Metafile };

struct PageGeometry {
    int width = 0;  // drawable area, pixels
    int height = 0;
    int physicalWidth = 0;  // whole page, pixels
    int physicalHeight = 0;
    int offsetX = 0;  // drawable area within the page
    int offsetY = 0;
};

class DcBackend {
public:
    virtual ~DcBackend() = default;
    virtual DcKind Kind() const = 0;
    // The surface drawing goes to; never null.
    virtual cairo_surface_t* Surface() const = 0;
    virtual PageGeometry Geometry() const = 0;
    // Sets up a new cairo context on the surface before any drawing.
    virtual void PrepareContext(cairo_t* /*cr*/) const {}
    // The selected bitmap; null when this kind holds none.
    virtual std::shared_ptr<Bitmap> SelectedBitmap() const = 0;
    // Puts the bitmap in place and gives the previous one; null when this
    // kind of device context holds no bitmap. The bitmap is claimed already.
    virtual std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap> bitmap) = 0;
};

// A memory device context: draws into its selected bitmap, or into a
// private 1 x 1 surface while the stock default bitmap is selected.
class MemoryBackend final : public DcBackend {
public:
    MemoryBackend();
    ~MemoryBackend() override;
    DcKind Kind() const override { return DcKind::Memory; }
    cairo_surface_t* Surface() const override;
    PageGeometry Geometry() const override;
    std::shared_ptr<Bitmap> SelectedBitmap() const override { return m_bitmap; }
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap> bitmap) override;

private:
    SurfacePtr m_scratch;
    std::shared_ptr<Bitmap> m_bitmap;
};

// What SaveDC keeps.
struct DcState {
    POINT viewportOrg{0, 0};
    std::optional<RECT> clip;  // device pixels; none = the whole surface
    int stretchMode = BLACKONWHITE;
    std::shared_ptr<Brush> brush;
    int mapMode = MM_TEXT;
    int graphicsMode = GM_COMPATIBLE;
    cairo_matrix_t world{1, 0, 0, 1, 0, 0};  // logical -> page space
};

class Dc final : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Dc;
    Dc(std::unique_ptr<DcBackend> backend, int dpiX, int dpiY);
    ~Dc() override;

    // Guards every member below. Two device contexts are locked together
    // with std::scoped_lock; the registry lock is never held meanwhile.
    std::recursive_mutex mutex;
    int dpiX;
    int dpiY;
    DcState state;
    std::vector<DcState> saved;
    int accessDepth = 0;                 // live CairoAccess objects (same thread only)
    bool deleted = false;                // DeleteDC ran; calls that found it before fail
    std::unique_ptr<DcBackend> backend;  // null once deleted

    // The cairo context on the backend's current surface.
    cairo_t* Context();
    // Forgets the context, before the surface changes.
    void DropContext() { m_cr.reset(); }
    // Logical coordinates to device pixels: world transform, mapping mode,
    // viewport origin.
    cairo_matrix_t LogicalToDevice() const;
    // Back to the default map mode, graphics mode, world transform, viewport
    // origin and clip; saved states are dropped. Brush and stretch mode stay.
    void ResetCoordinates();

private:
    CairoPtr m_cr;  // declared after the backend: destroyed before it
};

constexpr int kDefaultDpi = 96;

// One drawing call on a locked device context: the context is saved, clipped
// to the device context's clip and given its logical-to-device transform, so
// that the caller draws in logical coordinates; everything is undone at the
// end.
class DrawingScope {
public:
    explicit DrawingScope(Dc& dc);
    ~DrawingScope();
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

    cairo_t* cr() const { return m_cr; }

private:
    cairo_t* m_cr;
};

// Runs body(dc) on the locked device context of a handle, inside Guarded;
// an invalid handle fails with ERROR_INVALID_HANDLE.
template <class Result, class Body>
Result WithDc(HDC handle, Result failure, Body&& body) noexcept {
    return Guarded(failure, [&]() -> Result {
        const std::shared_ptr<Dc> dc = FindAs<Dc>(handle);
        if (!dc) return failure;
        std::lock_guard lock(dc->mutex);
        if (dc->deleted) return Fail(ERROR_INVALID_HANDLE, failure);
        return body(*dc);
    });
}

}  // namespace gdi::detail
