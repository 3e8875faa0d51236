/*
 * Turns a cache thumbnail bitmap into a wxBitmap for the drag image. It blits the thumbnail into a
 * 32-bit top-down DIB held by DibCanvas, then copies those pixels into a wxImage with black as the
 * mask colour. DibCanvas owns its DIB section and memory DC and restores the DC's previous object
 * before deleting them. ThumbnailBitmap takes ownership of the HBITMAP it is given.
 */
#include "dragpicture.h"

#include <wx/image.h>

#include <cstddef>
#include <cstdint>

#include "gdi/blit.h"
#include "gdi/dc.h"
#include "gdi/objects.h"

namespace views {

namespace {

// A top-down 32-bit bitmap the caller reads, selected into a memory
// device context for as long as it lives.
class DibCanvas {
public:
    // The negative height makes row 0 of m_bits the top row, which is the same row order wxImage
    // uses, so Image() can copy straight through without flipping.
    DibCanvas(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        // The bitmap is selected only when both handles exist, so m_previous stays null if either
        // creation failed.
        if (m_bitmap != nullptr && m_dc != nullptr) m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~DibCanvas() {
        if (m_dc != nullptr) {
            // The DIB is swapped back out before the DC is deleted, so DeleteObject below deletes
            // a bitmap that is no longer selected.
            SelectObject(m_dc, m_previous);
            DeleteDC(m_dc);
        }
        if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    // Checks m_bits rather than m_bitmap, because Image() reads from m_bits.
    bool IsOk() const { return m_bits != nullptr && m_dc != nullptr; }
    HDC dc() const { return m_dc; }
    // The pixels as an image.
    wxImage Image() const {
        // The false argument skips clearing, since the loop writes every byte.
        wxImage image(m_width, m_height, false);
        const auto* pixels = static_cast<const std::uint8_t*>(m_bits);
        unsigned char* out = image.GetData();
        const auto count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
        for (std::size_t i = 0; i < count; ++i) {
            // A 32-bit BI_RGB DIB stores each pixel as blue, green, red, unused, while wxImage
            // stores red, green, blue. For example, pixel 1 takes bytes 4 to 7: out[3] gets byte 6
            // (red) and out[5] gets byte 4 (blue).
            out[3 * i] = pixels[4 * i + 2];
            out[3 * i + 1] = pixels[4 * i + 1];
            out[3 * i + 2] = pixels[4 * i];
        }
        return image;
    }

private:
    int m_width;
    int m_height;
    void* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace

wxBitmap ThumbnailBitmap(HBITMAP bitmap) {
    if (bitmap == nullptr) return {};
    constexpr int kWidth = 100;
    constexpr int kHeight = 148;
    wxBitmap picture;
    {
        // The canvas lives in its own block so its DC and DIB are released before the source
        // bitmap is deleted.
        DibCanvas canvas(kWidth, kHeight);
        HDC source = CreateCompatibleDC(nullptr);
        if (canvas.IsOk() && source != nullptr) {
            HGDIOBJ previous = SelectObject(source, bitmap);
            // Copies only the top-left 100 x 148 pixels of the source. Any part of the canvas the
            // source does not cover is left as the DIB section's initial contents.
            BitBlt(canvas.dc(), 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
            SelectObject(source, previous);
            wxImage image = canvas.Image();
            // Black pixels become transparent in the drag image.
            image.SetMaskColour(0, 0, 0);
            picture = wxBitmap(image);
        }
        if (source != nullptr) DeleteDC(source);
    }
    // The thumbnail is deleted whether or not the picture was made, so the caller gives up
    // ownership on every non-null call.
    DeleteObject(bitmap);
    return picture;
}

}  // namespace views
