/*
 * Memory device contexts over 32-bit bottom-up DIB sections, and the copies out of them: plain,
 * stretched, turned by 180 degrees or by any angle, or with one colour keyed out through cairo.
 * CFileMappedMemDc puts the pixels in a page-buffer file from its folder. It maps a view of the
 * file when the buffer is made and again for each Draw or DrawRotated, then unmaps it, unless a
 * keep count holds it. With no file the pixels stay in memory and are never unmapped. Release
 * hands the file back to the folder, which can reuse it for a later buffer.
 */
#include "views/memorydc.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "views/pagebufferfile.h"

namespace {

// The source block of a copy: src, or the whole bitmap where src is empty.
RECT SourceBlock(const RECT* src, int width, int height) {
    // Each side is filled in on its own: src {5,5,5,5} on a 100 x 40 bitmap gives {5,5,105,45},
    // keeping src's corner.
    RECT block = src != nullptr ? *src : RECT{};
    if (block.right - block.left == 0) block.right = block.left + width;
    if (block.bottom - block.top == 0) block.bottom = block.top + height;
    return block;
}

}  // namespace

CMemoryDc::~CMemoryDc() {
    ReleaseDcAndBitmap();
}

void CMemoryDc::Create(HDC reference, const SIZE* size) {
    // Only the first call with a size does anything; m_bCreated is set only when both the bitmap
    // and its DC exist.
    if (m_bCreated || size == nullptr) return;
    m_pReferenceDc = reference;
    m_nWidth = size->cx;
    m_nHeight = size->cy;
    if (CreateDibBitmap(reference, size) && AttachCompatibleDc(reference)) m_bCreated = true;
}

void CMemoryDc::FillBitmapInfo(const SIZE* size) {
    m_bitmapInfo = {};
    // A positive height makes the DIB bottom-up, which DrawTransparent's row order relies on; 32
    // bits per pixel with BI_RGB leaves the fourth byte unused as alpha.
    m_bitmapInfo.bmiHeader = {
        sizeof(BITMAPINFOHEADER), size->cx, size->cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
}

bool CMemoryDc::CreateDibBitmap(HDC reference, const SIZE* size) {
    FillBitmapInfo(size);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(reference, &m_bitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    SetBitmap(bitmap, bits);
    return bitmap != nullptr;
}

void CMemoryDc::SetBitmap(HBITMAP bitmap, void* bits) noexcept {
    m_hBitmap = bitmap;
    m_pBits = bits;
}

bool CMemoryDc::AttachCompatibleDc(HDC reference) {
    if (m_hBitmap == nullptr) return false;
    m_hDC = CreateCompatibleDC(reference);
    if (m_hDC == nullptr) return false;
    m_hPreviousBitmap = SelectObject(m_hDC, m_hBitmap);
    return m_hPreviousBitmap != nullptr;
}

bool CMemoryDc::ReleaseDcAndBitmap() {
    // False when there is nothing to free, so a second call is harmless.
    if (m_hDC == nullptr && m_hBitmap == nullptr) return false;
    if (m_hDC != nullptr) {
        // The DC's first bitmap is selected back, so the DIB is no longer selected into a DC when
        // it is deleted.
        if (m_hPreviousBitmap != nullptr) SelectObject(m_hDC, m_hPreviousBitmap);
        DeleteDC(m_hDC);
    }
    // A bitmap kept for a user outlives this object; only the handles here are forgotten.
    if (m_hBitmap != nullptr && !m_bKeepBitmap) DeleteObject(m_hBitmap);
    m_hDC = nullptr;
    m_hPreviousBitmap = nullptr;
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    return true;
}

void CMemoryDc::Release() {
    // Frees once; CFileMappedMemDc::CreateDibBitmap refuses to make a bitmap while m_bReleased is
    // set.
    if (m_bReleased) return;
    ReleaseDcAndBitmap();
    m_bReleased = true;
}

void CMemoryDc::SetOrigin(const POINT* origin) {
    if (!m_bCreated || origin == nullptr) return;
    m_requestedOrigin = *origin;
    // The origin in place before is kept in m_savedOrigin for CopyToReference.
    if (m_hDC != nullptr) SetViewportOrgEx(m_hDC, origin->x, origin->y, &m_savedOrigin);
}

void CMemoryDc::CopyToReference(const RECT* dst) {
    if (!m_bCreated || dst == nullptr || m_hDC == nullptr) return;
    // The origin that SetOrigin replaced is put back, so the source point 0,0 of the copy is read
    // under that origin rather than the drawing offset.
    m_requestedOrigin = m_savedOrigin;
    SetViewportOrgEx(m_hDC, m_requestedOrigin.x, m_requestedOrigin.y, &m_savedOrigin);
    BitBlt(m_pReferenceDc, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top,
           m_hDC, 0, 0, SRCCOPY);
}

void CMemoryDc::Draw(HDC target, const RECT* dst, bool stretch, bool rotate180, const RECT* src) {
    if (!m_bCreated || dst == nullptr || m_hDC == nullptr) return;
    if (!rotate180) {
        Blit(target, dst, stretch, src);
        return;
    }
    // The source's upper-left corner lands on dst's lower-right corner: the
    // picture turned by 180 degrees covers dst exactly.
    const RECT block = SourceBlock(src, m_nWidth, m_nHeight);
    // For dst (10,20)-(110,220) the parallelogram is (110,220), (10,220), (110,20).
    const POINT corners[3] = {
        {dst->right, dst->bottom}, {dst->left, dst->bottom}, {dst->right, dst->top}};
    SetStretchBltMode(target, HALFTONE);
    PlgBlt(target, corners, m_hDC, block.left, block.top, block.right - block.left,
           block.bottom - block.top, nullptr, 0, 0);
}

void CMemoryDc::Blit(HDC target, const RECT* dst, bool stretch, const RECT* src) {
    if (!m_bCreated || dst == nullptr || m_hDC == nullptr) return;
    const RECT block = SourceBlock(src, m_nWidth, m_nHeight);
    const int width = dst->right - dst->left;
    const int height = dst->bottom - dst->top;
    if (stretch) {
        SetStretchBltMode(target, HALFTONE);
        StretchBlt(target, dst->left, dst->top, width, height, m_hDC, block.left, block.top,
                   block.right - block.left, block.bottom - block.top, SRCCOPY);
    } else {
        // Without stretching the copy takes dst's size from block's top-left corner and ignores
        // block's own size.
        BitBlt(target, dst->left, dst->top, width, height, m_hDC, block.left, block.top, SRCCOPY);
    }
}

void CMemoryDc::DrawRotated(HDC target, const RECT* dst, bool stretch, double angle) {
    if (!m_bCreated || dst == nullptr || m_hDC == nullptr) return;
    // The unturned rectangle sits at dst's top-left corner: dst's size when stretching, else the
    // bitmap's. In either case it is turned about dst's centre.
    const double width = stretch ? dst->right - dst->left : m_nWidth;
    const double height = stretch ? dst->bottom - dst->top : m_nHeight;
    const double centreX = dst->left + 0.5 * (dst->right - dst->left);
    const double centreY = dst->top + 0.5 * (dst->bottom - dst->top);
    const double radians = angle * std::numbers::pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Clockwise on the screen, whose y axis points down.
    const auto turned = [&](double x, double y) {
        const double dx = x - centreX;
        const double dy = y - centreY;
        return POINT{static_cast<LONG>(std::lround(centreX + dx * cosine - dy * sine)),
                     static_cast<LONG>(std::lround(centreY + dx * sine + dy * cosine))};
    };
    const double left = dst->left;
    const double top = dst->top;
    // At 90 degrees with dst (0,0)-(100,200) and stretching, the centre is (50,100) and the
    // top-left corner lands on (150,50), to the right of and above the centre.
    const POINT corners[3] = {turned(left, top), turned(left + width, top),
                              turned(left, top + height)};
    SetStretchBltMode(target, HALFTONE);
    PlgBlt(target, corners, m_hDC, 0, 0, m_nWidth, m_nHeight, nullptr, 0, 0);
}

void CMemoryDc::DrawTransparent(HDC target, const RECT* dst, COLORREF transparent) {
    if (!m_bCreated || dst == nullptr || m_pBits == nullptr || m_nWidth <= 0 || m_nHeight <= 0) {
        return;
    }
    const gdi::SurfacePtr keyed(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_nWidth, m_nHeight));
    if (cairo_surface_status(keyed.get()) != CAIRO_STATUS_SUCCESS) return;
    // The bitmap's rows run bottom-up; the fourth byte is not alpha.
    const std::uint32_t key = (std::uint32_t{GetRValue(transparent)} << 16) |
                              (std::uint32_t{GetGValue(transparent)} << 8) | GetBValue(transparent);
    const auto* bits = static_cast<const std::uint32_t*>(m_pBits);
    unsigned char* data = cairo_image_surface_get_data(keyed.get());
    const int stride = cairo_image_surface_get_stride(keyed.get());
    for (int y = 0; y < m_nHeight; ++y) {
        const std::uint32_t* from =
            bits + static_cast<std::size_t>(m_nHeight - 1 - y) * static_cast<std::size_t>(m_nWidth);
        auto* to = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < m_nWidth; ++x) {
            const std::uint32_t colour = from[x] & 0xFFFFFFU;
            // The key colour becomes all zeros, fully transparent in cairo's premultiplied ARGB32;
            // every other pixel is made opaque.
            to[x] = colour == key ? 0 : colour | 0xFF000000U;
        }
    }
    cairo_surface_mark_dirty(keyed.get());
    const gdi::CairoAccess access = gdi::CairoOf(target);
    // When target gives no cairo access, nothing is painted.
    if (!access) return;
    cairo_t* cr = access.get();
    cairo_rectangle(cr, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top);
    cairo_clip(cr);
    cairo_translate(cr, dst->left, dst->top);
    cairo_scale(cr, double(dst->right - dst->left) / m_nWidth,
                double(dst->bottom - dst->top) / m_nHeight);
    cairo_set_source_surface(cr, keyed.get(), 0, 0);
    // Nearest-neighbour sampling keeps the keyed edge hard instead of blending transparent pixels
    // into their neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
}

CFileMappedMemDc::CFileMappedMemDc(CPageBufferFolder* folder) : m_pFolder(folder) {}

CFileMappedMemDc::~CFileMappedMemDc() {
    // The qualified call hands the file back to the folder; the base destructor only frees the DC
    // and bitmap.
    CFileMappedMemDc::Release();
}

CPageBufferFolder& CFileMappedMemDc::Folder() const {
    return m_pFolder != nullptr ? *m_pFolder : CPageBufferFolder::Default();
}

void CFileMappedMemDc::Create(HDC reference, const SIZE* size) {
    CreateOverFile(reference, size, true);
}

void CFileMappedMemDc::CreateFilled(HDC reference, const SIZE* size, COLORREF colour) {
    if (IsCreated()) return;
    CreateOverFile(reference, size, false);
    // No zeroing pass is made before the fill, since the fill reaches every pixel itself.
    if (!IsCreated() || GetSafeHdc() == nullptr) return;
    // One pass over the pixels, whatever an earlier buffer left in them.
    const RECT all{0, 0, GetWidth(), GetHeight()};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(GetSafeHdc(), &all, brush);
    DeleteObject(brush);
}

void CFileMappedMemDc::CreateOverFile(HDC reference, const SIZE* size, bool zeroUsed) {
    if (IsCreated() || size == nullptr) return;
    // Without a file the buffer keeps its pixels in memory.
    m_pFileMap = Folder().CreateBufferFile(size->cx, size->cy);
    CMemoryDc::Create(reference, size);
    if (!IsCreated() || !m_pFileMap || GetBits() == nullptr) return;
    // Computed in size_t so that large sides do not overflow int: 1000 x 1414 gives 5,656,000
    // bytes.
    const std::size_t bytes =
        static_cast<std::size_t>(GetWidth()) * static_cast<std::size_t>(GetHeight()) * 4;
    // A new buffer is filled whole by its maker; a file an earlier buffer
    // held is zeroed here first, to start as a new one, unless its maker
    // fills it whole at once.
    if (zeroUsed && m_pFileMap->WasUsed()) std::memset(GetBits(), 0, bytes);
}

bool CFileMappedMemDc::CreateDibBitmap(HDC reference, const SIZE* size) {
    if (m_bReleased) return false;
    if (!m_pFileMap) return CMemoryDc::CreateDibBitmap(reference, size);
    FillBitmapInfo(size);
    void* bits = nullptr;
    // Made for its maker, who fills it whole: its pages are mapped in one
    // step. Mapped again to be copied, it is read.
    HBITMAP bitmap = gdi::CreateFileDIBSection(&m_bitmapInfo, m_pFileMap->Descriptor(),
                                               kPageBufferPixelOffset, &bits, !IsCreated());
    SetBitmap(bitmap, bits);
    return bitmap != nullptr;
}

void CFileMappedMemDc::MapBuffer(HDC reference) {
    if (IsMapped() || !IsCreated() || !m_pFileMap) return;
    // m_bReleased is cleared, since CreateDibBitmap returns false while it is set.
    m_bReleased = false;
    m_pReferenceDc = reference;
    const SIZE size{GetWidth(), GetHeight()};
    if (CreateDibBitmap(reference, &size)) AttachCompatibleDc(reference);
}

void CFileMappedMemDc::UnmapBuffer() {
    // A buffer without a file is never unmapped, since freeing its memory bitmap would lose its
    // pixels; m_nKeepMapped nonzero keeps the view.
    if (m_nKeepMapped != 0 || !m_pFileMap) return;
    ReleaseDcAndBitmap();
}

void CFileMappedMemDc::Draw(HDC target, const RECT* dst, bool stretch, bool rotate180,
                            const RECT* src) {
    // The view exists only for the copy and is unmapped right after.
    MapBuffer(target);
    CMemoryDc::Draw(target, dst, stretch, rotate180, src);
    UnmapBuffer();
}

void CFileMappedMemDc::DrawRotated(HDC target, const RECT* dst, bool stretch, double angle) {
    MapBuffer(target);
    CMemoryDc::DrawRotated(target, dst, stretch, angle);
    UnmapBuffer();
}

void CFileMappedMemDc::Release() {
    // The DC and bitmap go first, so a file passed on is no longer viewed by this buffer's bitmap.
    CMemoryDc::Release();
    // A bitmap kept by a user still shows the file's pixels: not kept for
    // another buffer.
    if (m_pFileMap && !m_bKeepBitmap) Folder().LetGo(std::move(m_pFileMap));
    // Clears the file that stays behind when the bitmap is kept, so the file goes with its object
    // instead of being reused; a second Release finds nothing to do.
    m_pFileMap.reset();
}
