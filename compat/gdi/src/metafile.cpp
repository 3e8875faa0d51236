// Enhanced metafiles over cairo recording surfaces.
#include "gdi/metafile.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "dc.h"
#include "gdi/desktop.h"

namespace gdi::detail {
namespace {

// Enhanced-metafile frames are given in hundredths of a millimetre: 2540 to the inch.
constexpr double kHundredthsPerInch = 2540.0;
// Without a frame a recording spans this many pixels around the origin.
constexpr double kUnframedSpan = 65536;

// The reference's resolution and page, taken when the recording starts.
struct Reference {
    int dpiX = kDefaultDpi;
    int dpiY = kDefaultDpi;
    PageGeometry page;
};

class MetafileBackend final : public DcBackend {
public:
    // Without a frame, the recording is bounded all the same (cairo's PDF
    // output leaks with an unbounded recording as its source).
    MetafileBackend(const Reference& reference, const cairo_rectangle_t* frame)
        : m_reference(reference), m_framed(frame != nullptr) {
        // A span of 65536 gives extents from -32768 to 32768 on each axis.
        const cairo_rectangle_t unframed{-kUnframedSpan / 2, -kUnframedSpan / 2, kUnframedSpan,
                                         kUnframedSpan};
        m_surface.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA,
                                                       m_framed ? frame : &unframed));
    }
    DcKind Kind() const override { return DcKind::Metafile; }
    cairo_surface_t* Surface() const override { return m_surface.get(); }
    // The recording reports the reference's page, so GetDeviceCaps on it answers as the reference
    // did.
    PageGeometry Geometry() const override { return m_reference.page; }
    std::shared_ptr<Bitmap> SelectedBitmap() const override { return nullptr; }
    // Returning null makes bitmap selection fail with ERROR_NOT_SUPPORTED.
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap>) override { return nullptr; }

    const Reference& Ref() const { return m_reference; }
    bool Framed() const { return m_framed; }
    // This leaves the backend without a surface, so the Dc's context must be dropped and the
    // backend destroyed right after.
    SurfacePtr TakeSurface() { return std::move(m_surface); }

private:
    Reference m_reference;
    bool m_framed;
    SurfacePtr m_surface;
};

class EnhMetaFile final : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::EnhMetaFile;
    EnhMetaFile(SurfacePtr recording, const cairo_rectangle_t& picture, const ENHMETAHEADER& header)
        : Object(kKind, false),
          m_recording(std::move(recording)),
          m_picture(picture),
          m_header(header) {}
    cairo_surface_t* Recording() const { return m_recording.get(); }
    // The part of the recording's pixel space that the picture holds.
    const cairo_rectangle_t& Picture() const { return m_picture; }
    const ENHMETAHEADER& Header() const { return m_header; }

private:
    const SurfacePtr m_recording;
    const cairo_rectangle_t m_picture;
    const ENHMETAHEADER m_header;
};

LONG Rounded(double value) {
    return static_cast<LONG>(std::lround(std::clamp(value, -1e9, 1e9)));
}

// The frame in whole pixels of the reference; false for an empty frame.
bool FramePixels(const RECT& frame, const Reference& ref, cairo_rectangle_t& pixels) {
    // The corners are ordered first, so a frame given right-to-left or bottom-to-top still works.
    // At 96 dpi, frame (0, 0, 2540, 2540) becomes pixels 0 to 96, a 96 x 96 rectangle.
    const LONG left = Rounded(std::min(frame.left, frame.right) * ref.dpiX / kHundredthsPerInch);
    const LONG top = Rounded(std::min(frame.top, frame.bottom) * ref.dpiY / kHundredthsPerInch);
    const LONG right = Rounded(std::max(frame.left, frame.right) * ref.dpiX / kHundredthsPerInch);
    const LONG bottom = Rounded(std::max(frame.top, frame.bottom) * ref.dpiY / kHundredthsPerInch);
    pixels = {static_cast<double>(left), static_cast<double>(top),
              static_cast<double>(right - left), static_cast<double>(bottom - top)};
    // A frame that rounds to zero width or height is rejected.
    return right > left && bottom > top;
}

cairo_status_t CountBytes(void* closure, const unsigned char*, unsigned int length) {
    *static_cast<std::uint64_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

// The size of the picture written out as one PDF page by cairo (fonts
// subset, images compressed), counted without keeping the file. The date is
// fixed so that the count does not depend on the clock.
std::uint64_t PdfSize(cairo_surface_t* recording, const cairo_rectangle_t& picture) {
    std::uint64_t bytes = 0;
    // The picture's pixel size is used as the PDF page size.
    SurfacePtr pdf(
        cairo_pdf_surface_create_for_stream(CountBytes, &bytes, picture.width, picture.height));
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                   "2000-01-01T00:00:00Z");
    {
        CairoPtr cr(cairo_create(pdf.get()));
        // The picture's corner is moved to the page origin, so only the picture's area lands on
        // the page.
        cairo_set_source_surface(cr.get(), recording, -picture.x, -picture.y);
        cairo_paint(cr.get());
    }
    // Finishing writes out the whole file through CountBytes, so the count is complete only after
    // this call. The drawing context is closed first, by the scope above.
    cairo_surface_finish(pdf.get());
    return bytes;
}

ENHMETAHEADER MakeHeader(cairo_surface_t* recording, const cairo_rectangle_t& picture,
                         const Reference& ref) {
    ENHMETAHEADER header{};
    header.iType = EMR_HEADER;
    header.nSize = sizeof(ENHMETAHEADER);
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // The ink bounds are inclusive whole pixels. For x 10.5 and width 20, the left edge is 10 and
    // the right is ceil(30.5) - 1 = 30. With nothing drawn, rclBounds stays all zeros.
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    if (width > 0 && height > 0) {
        header.rclBounds = {Rounded(std::floor(x)), Rounded(std::floor(y)),
                            Rounded(std::ceil(x + width)) - 1, Rounded(std::ceil(y + height)) - 1};
    }
    const auto hundredths = [](double pixels, int dpi) {
        return Rounded(pixels * kHundredthsPerInch / dpi);
    };
    // The frame uses the inclusive convention too: a 96 x 96 picture at the origin, at 96 dpi,
    // gives (0, 0, 2539, 2539).
    header.rclFrame = {hundredths(picture.x, ref.dpiX), hundredths(picture.y, ref.dpiY),
                       hundredths(picture.x + picture.width, ref.dpiX) - 1,
                       hundredths(picture.y + picture.height, ref.dpiY) - 1};
    header.dSignature = ENHMETA_SIGNATURE;
    header.nVersion = 0x10000;
    // The reported size is the header plus the PDF form of the picture. It is capped at the
    // largest DWORD.
    header.nBytes = static_cast<DWORD>(std::min<std::uint64_t>(
        sizeof(ENHMETAHEADER) + PdfSize(recording, picture), std::numeric_limits<DWORD>::max()));
    header.nHandles = 1;
    header.szlDevice = {ref.page.physicalWidth, ref.page.physicalHeight};
    // The size in millimetres is the page size over the DPI: 816 pixels at 96 dpi gives 216.
    // Without a reference device context the page is all zeros, and so are these sizes.
    header.szlMillimeters = {Rounded(ref.page.physicalWidth * 25.4 / ref.dpiX),
                             Rounded(ref.page.physicalHeight * 25.4 / ref.dpiY)};
    // The micrometres come from the rounded millimetres, so they are always multiples of 1000.
    header.szlMicrometers = {header.szlMillimeters.cx * 1000, header.szlMillimeters.cy * 1000};
    return header;
}

// The picture of a closed recording: its frame, or else what was drawn.
cairo_rectangle_t PictureOf(cairo_surface_t* recording, bool framed) {
    cairo_rectangle_t picture{};
    if (framed) {
        // A framed recording was created with the frame in pixels as its extents, so those extents
        // are the picture.
        cairo_recording_surface_get_extents(recording, &picture);
        return picture;
    }
    cairo_recording_surface_ink_extents(recording, &picture.x, &picture.y, &picture.width,
                                        &picture.height);
    // An empty recording still gets a 1 x 1 picture, so playing it never divides by a zero width
    // or height.
    if (picture.width <= 0 || picture.height <= 0) return {0, 0, 1, 1};  // nothing drawn
    return picture;
}

Reference ReferenceOf(HDC handle, bool& found) {
    Reference ref;
    if (handle == nullptr) {
        // Without a reference the display resolution is used, and the page geometry stays zero.
        ref.dpiX = ref.dpiY = DisplayResolution();
        found = true;
        return ref;
    }
    // The resolution and page are copied under the reference's lock. found is false for an invalid
    // handle, with the last error already set.
    found = WithDc(handle, false, [&](Dc& dc) {
        ref = {dc.dpiX, dc.dpiY, dc.backend->Geometry()};
        return true;
    });
    return ref;
}

}  // namespace
}  // namespace gdi::detail

using namespace gdi::detail;

HDC CreateEnhMetaFileW(HDC referenceDc, LPCWSTR file, const RECT* frame, LPCWSTR) {
    // Only in-memory metafiles are made; a file name fails before anything is created. The
    // description argument is ignored.
    if (file != nullptr) return Fail<HDC>(ERROR_NOT_SUPPORTED, nullptr);
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        bool found = false;
        const Reference ref = ReferenceOf(referenceDc, found);
        if (!found) return nullptr;
        cairo_rectangle_t pixels{};
        if (frame != nullptr && !FramePixels(*frame, ref, pixels)) {
            return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
        }
        // Pixels stays unused when no frame was given, and the recording then gets the unframed
        // extents.
        auto backend = std::make_unique<MetafileBackend>(ref, frame != nullptr ? &pixels : nullptr);
        return static_cast<HDC>(
            Register(std::make_shared<Dc>(std::move(backend), ref.dpiX, ref.dpiY)));
    });
}

HENHMETAFILE CloseEnhMetaFile(HDC handle) {
    return Guarded<HENHMETAFILE>(nullptr, [&]() -> HENHMETAFILE {
        gdi::SurfacePtr recording;
        Reference ref;
        bool framed = false;
        const bool taken = WithDc(handle, false, [&](Dc& dc) {
            // A device context that is not recording fails here and remains usable.
            if (dc.backend->Kind() != DcKind::Metafile) return Fail(ERROR_INVALID_HANDLE, false);
            if (dc.accessDepth > 0) return Fail(ERROR_INVALID_PARAMETER, false);
            // The context over the recording is dropped before its surface is taken.
            dc.DropContext();
            auto& backend = static_cast<MetafileBackend&>(*dc.backend);
            ref = backend.Ref();
            framed = backend.Framed();
            recording = backend.TakeSurface();
            // From here on the handle behaves as after DeleteDC: lookups fail, and callers already
            // waiting on the lock see deleted.
            Unregister(handle);
            dc.deleted = true;
            dc.backend.reset();
            return true;
        });
        if (!taken) return nullptr;
        // The picture and header are computed after the device context's lock is released, so
        // rendering the PDF for the size count blocks no one else.
        const cairo_rectangle_t picture = PictureOf(recording.get(), framed);
        const ENHMETAHEADER header = MakeHeader(recording.get(), picture, ref);
        return static_cast<HENHMETAFILE>(
            Register(std::make_shared<EnhMetaFile>(std::move(recording), picture, header)));
    });
}

UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, ENHMETAHEADER* header) {
    return Guarded<UINT>(0, [&]() -> UINT {
        const auto metafile = FindAs<EnhMetaFile>(handle);
        if (!metafile) return 0;
        // With no buffer, the call reports how many bytes the header needs.
        if (header == nullptr) return sizeof(ENHMETAHEADER);
        // A smaller buffer receives only the first size bytes of the header.
        const UINT copied = std::min<UINT>(size, sizeof(ENHMETAHEADER));
        std::memcpy(header, &metafile->Header(), copied);
        return copied;
    });
}

BOOL PlayEnhMetaFile(HDC handle, HENHMETAFILE handleMf, const RECT* rect) {
    if (rect == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // The metafile is looked up before the device context is locked, and the shared pointer keeps
    // the recording alive even if DeleteEnhMetaFile runs meanwhile.
    const auto metafile = Guarded<std::shared_ptr<EnhMetaFile>>(
        nullptr, [&] { return FindAs<EnhMetaFile>(handleMf); });
    if (!metafile) return FALSE;
    return WithDc(handle, FALSE, [&](Dc& dc) -> BOOL {
        const cairo_rectangle_t& picture = metafile->Picture();
        DrawingScope scope(dc);
        cairo_t* cr = scope.cr();
        // rect is in logical units, because DrawingScope has already applied the transform. The
        // picture is clipped to rect.
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left,
                        rect->bottom - rect->top);
        cairo_clip(cr);
        cairo_translate(cr, rect->left, rect->top);
        // The scale maps the picture onto rect: a 96 x 96 picture played into (0, 0, 192, 192) is
        // drawn at twice its size. A rect with right left of left gives a negative scale, which
        // mirrors the picture.
        cairo_scale(cr, (rect->right - rect->left) / picture.width,
                    (rect->bottom - rect->top) / picture.height);
        cairo_set_source_surface(cr, metafile->Recording(), -picture.x, -picture.y);
        cairo_paint(cr);
        // Any cairo failure during playback is reported as ERROR_NOT_ENOUGH_MEMORY.
        return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? TRUE
                                                        : Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
    });
}

BOOL DeleteEnhMetaFile(HENHMETAFILE handle) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        // The kind check keeps this call from deleting other objects.
        if (!FindAs<EnhMetaFile>(handle)) return FALSE;
        // Unregister can still fail if another thread deleted the handle after the lookup. The
        // recording is freed once the last holder, such as a playback in progress, lets go.
        return Unregister(handle) ? TRUE : Fail(ERROR_INVALID_HANDLE, FALSE);
    });
}

namespace gdi {

SurfacePtr MetafilePicture(HENHMETAFILE metafile, double* width, double* height) noexcept {
    return Guarded<SurfacePtr>(nullptr, [&]() -> SurfacePtr {
        const auto found = FindAs<EnhMetaFile>(metafile);
        if (!found) return nullptr;
        const cairo_rectangle_t& picture = found->Picture();
        // The returned surface shows only the picture's part of the recording, with the picture's
        // corner at its origin.
        SurfacePtr surface(cairo_surface_create_for_rectangle(
            found->Recording(), picture.x, picture.y, picture.width, picture.height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        // The size outputs are optional and are written only on success.
        if (width != nullptr) *width = picture.width;
        if (height != nullptr) *height = picture.height;
        return surface;
    });
}

}  // namespace gdi
