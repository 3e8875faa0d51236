// What the drawing entries put around and over page pictures: frames,
// shadows, page numbers, insertion markers, the tray icons and the
// head-or-tail marker.
#include <cairo.h>

#include <array>
#include <string>

#include "drawsupport.h"
#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "views/pagecache.h"
#include "win32/module.h"
#include "win32/resource.h"

using views::draw::Round;

namespace {

// Tray icons are squares of this side; the outline PaintIcon strokes at {0, 0, 20, 20} covers
// columns and rows 0 to 20, all 21 pixels of it.
constexpr int kIconSide = 21;
// Must stay equal to views::draw::kMarkerSide, the side that items.cpp copies out of the marker
// composition.
constexpr int kMarkerSide = 32;
constexpr UINT kMarkerBitmap = 546;
// The same grey as the dark pixels HatchPattern writes as 0x555555.
constexpr COLORREF kHatch = RGB(0x55, 0x55, 0x55);
// The shadow is grey 0x40 drawn at alpha 0x80, about half covering what lies beneath it.
constexpr double kShadeGrey = 0x40 / 255.0;
constexpr double kShadeAlpha = 0x80 / 255.0;
// Height in pixels of the band at the foot of an item where the page number is centred.
constexpr int kNumberBand = 15;

// The hatch of a blank page: a fifth of the pixels dark grey, evenly spread.
gdi::PatternPtr HatchPattern() {
    constexpr int kTile = 5;
    // RGB24 keeps each pixel in one 32-bit word with its top byte unused, which is why the rows
    // below are written as std::uint32_t.
    const gdi::SurfacePtr tile(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTile, kTile));
    unsigned char* data = cairo_image_surface_get_data(tile.get());
    const int stride = cairo_image_surface_get_stride(tile.get());
    // Cairo must finish any pending drawing before its pixels are written directly; mark_dirty
    // afterwards tells it the data changed.
    cairo_surface_flush(tile.get());
    for (int y = 0; y < kTile; ++y) {
        // Rows are reached through the stride, which may be wider than five pixels times four
        // bytes.
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Each row has exactly one x with (x + 2y) divisible by 5 (x = 0, 3, 1, 4, 2 for rows 0 to
        // 4), so each row and column holds one dark pixel: 5 of the 25.
        for (int x = 0; x < kTile; ++x) row[x] = (x + 2 * y) % kTile == 0 ? 0x555555U : 0xFFFFFFU;
    }
    cairo_surface_mark_dirty(tile.get());
    // The pattern keeps its own reference to the surface, so the tile can be released on return.
    gdi::PatternPtr pattern(cairo_pattern_create_for_surface(tile.get()));
    // Repeat tiles the 5×5 cell over any fill, and nearest filtering keeps the pixels sharp
    // instead of blending them.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    return pattern;
}

// The viewport origin of a composition: item rectangles are device pixels.
POINT DeviceToLogical(HDC dc) {
    // With a viewport origin of (12, 20), device pixel (0, 0) is logical (-12, -20), so adding
    // this shift puts an item rectangle back at its device position.
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    return {-origin.x, -origin.y};
}

// Icons of input trays 1 to 3: a coloured square with the tray's number;
// 4: lines of a stack of sheets.
void PaintIcon(HDC dc, int type) {
    using views::draw::Line;
    // The whole 21-pixel square is cleared first; the parts below draw only on top of it.
    views::draw::Fill(dc, {0, 0, kIconSide, kIconSide}, views::draw::kPage);
    if (type == 4) {
        // Seven sheet lines at rows 3, 5, …, 15; the doubled rows 17–18 and columns 19–20 then
        // form the stack's thick lower and right edges.
        for (int y = 3; y <= 15; y += 2) Line(dc, 3, y, 20, y, RGB(0, 0, 0), 1);
        Line(dc, 0, 18, 20, 18, RGB(0, 0, 0), 1);
        Line(dc, 0, 17, 20, 17, RGB(0, 0, 0), 1);
        Line(dc, 19, 0, 19, 20, RGB(0, 0, 0), 1);
        Line(dc, 20, 0, 20, 20, RGB(0, 0, 0), 1);
        return;
    }
    // Indexed by type - 1, so only types 1 to 3 reach here; at() throws for any other value.
    static constexpr std::array<COLORREF, 3> kColours{RGB(0xAF, 0xDF, 0xE4), RGB(0xF5, 0x8F, 0x98),
                                                      RGB(0xFF, 0xB7, 0x4C)};
    views::draw::Fill(dc, {0, 0, 20, 20}, kColours.at(static_cast<std::size_t>(type - 1)));
    views::draw::Outline(dc, {0, 0, 20, 20}, RGB(0, 0, 0));
    // Drawn after the outline, so the top edge is white rather than black.
    Line(dc, 0, 0, 20, 0, RGB(0xFF, 0xFF, 0xFF), 1);
    // The digits are ASCII, so widening each byte into char16_t gives the same text.
    const std::string number = std::to_string(type);
    // The box is shifted one pixel right and down, inside the outline.
    views::draw::CentredText(dc, std::u16string(number.begin(), number.end()), {1, 1, 21, 21});
}

// Bitmap 546 of the loaded language library (a PNG) painted into dc.
void PaintMarker(HDC dc) {
    // This only looks up a library that is already loaded; when none is, the null handle makes
    // FindResourceW search the process's executable.
    HMODULE module = GetModuleHandleW(u"langpack.dll");
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kMarkerBitmap), RT_BITMAP);
    if (found == nullptr) return;
    // A cursor over the locked resource bytes and the count still unread, which the read callback
    // moves forward.
    struct Reader {
        const unsigned char* data;
        DWORD left;
    } reader{static_cast<const unsigned char*>(LockResource(LoadResource(module, found))),
             SizeofResource(module, found)};
    if (reader.data == nullptr) return;
    // Cairo asks for exact chunk lengths; a request past the end fails the decode instead of
    // reading beyond the resource.
    const auto read = [](void* closure, unsigned char* into, unsigned int length) {
        auto* from = static_cast<Reader*>(closure);
        if (length > from->left) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(from->data, length, into);
        from->data += length;
        from->left -= length;
        return CAIRO_STATUS_SUCCESS;
    };
    // A failed decode gives an error surface rather than null, so its status is checked before
    // painting.
    const gdi::SurfacePtr png(cairo_image_surface_create_from_png_stream(read, &reader));
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access || cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return;
    // Painted at (0, 0) without scaling, so the PNG appears at its own pixel size.
    cairo_set_source_surface(access.get(), png.get(), 0, 0);
    cairo_paint(access.get());
}

}  // namespace

void CPageDrawingManager::DrawPageFrame(HDC dc, const DBLRECT& page, bool hatched) const {
    // The page's pixels run from Round(x·zoom) to Round(x·zoom) + Round(width·zoom) - 1, and
    // Outline covers both end columns, so this one-pixel-larger frame lies just outside the page.
    // With x 0, width 100 and zoom 0.5, the page covers columns 0–49 and the frame lies on columns
    // -1 and 50.
    const RECT frame{Round(page.x * m_dZoom) - 1, Round(page.y * m_dZoom) - 1,
                     Round(page.x * m_dZoom) + Round(page.width * m_dZoom),
                     Round(page.y * m_dZoom) + Round(page.height * m_dZoom)};
    // The hatch fills the frame including its edge pixels, and the outline is drawn over it
    // afterwards.
    if (hatched) {
        const gdi::CairoAccess access = gdi::CairoOf(dc);
        if (access) {
            const gdi::PatternPtr hatch = HatchPattern();
            cairo_set_source(access.get(), hatch.get());
            cairo_rectangle(access.get(), frame.left, frame.top, frame.right - frame.left,
                            frame.bottom - frame.top);
            cairo_fill(access.get());
        }
    }
    views::draw::Outline(dc, frame, views::draw::kOutline);
}

// Two strips of width·zoom pixels: one under the page, shifted right by the shadow width, and one
// right of it, shifted down. With page (0, 0, 100, 140), width 4 and zoom 1, they cover x 4–104 by
// y 140–144 and x 100–104 by y 4–144.
void CPageDrawingManager::DrawPageShadow(HDC dc, const DBLRECT& page, double width) const {
    const double z = m_dZoom;
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) return;
    cairo_t* cr = access.get();
    // The strips overlap in the corner square; under the winding rule that square is filled like
    // the rest rather than left as a hole, and a single fill shades it only once.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, Round(page.x * z + width * z), Round((page.y + page.height) * z),
                    Round(page.width * z), Round(width * z));
    cairo_rectangle(cr, Round((page.x + page.width) * z), Round(page.y * z + width * z),
                    Round(width * z), Round(page.height * z));
    cairo_set_source_rgba(cr, kShadeGrey, kShadeGrey, kShadeGrey, kShadeAlpha);
    cairo_fill(cr);
}

// index is zero-based, so item 0 is labelled 1. The label is centred across the item's full width
// in its bottom kNumberBand pixels.
void CPageDrawingManager::DrawPageNumberLabel(HDC dc, const RECT& item, int index) const {
    const POINT shift = DeviceToLogical(dc);
    const std::string number = std::to_string(index + 1);
    views::draw::CentredText(dc, std::u16string(number.begin(), number.end()),
                             {item.left + shift.x, item.bottom - kNumberBand + shift.y,
                              item.right + shift.x, item.bottom + shift.y});
}

// Markers 1 to 4 draw a 2-pixel line inside the item's left, top, right or bottom edge; any other
// value draws nothing.
void CPageDrawingManager::DrawInsertMarker(HDC dc, const RECT& item, int marker) const {
    const POINT shift = DeviceToLogical(dc);
    const RECT at{item.left + shift.x, item.top + shift.y, item.right + shift.x,
                  item.bottom + shift.y};
    // A width-2 line centred at left + 1 covers columns left and left + 1; at right - 1 it covers
    // the last two columns before the exclusive right edge.
    constexpr double kWidth = 2;
    switch (marker) {
        case 1:
            views::draw::Line(dc, at.left + 1, at.top, at.left + 1, at.bottom,
                              views::draw::kOutline, kWidth);
            break;
        case 2:
            views::draw::Line(dc, at.left, at.top + 1, at.right, at.top + 1, views::draw::kOutline,
                              kWidth);
            break;
        case 3:
            views::draw::Line(dc, at.right - 1, at.top, at.right - 1, at.bottom,
                              views::draw::kOutline, kWidth);
            break;
        case 4:
            views::draw::Line(dc, at.left, at.bottom - 1, at.right, at.bottom - 1,
                              views::draw::kOutline, kWidth);
            break;
        default:
            break;
    }
}

CMemoryDc* CPageDrawingManager::GetRegionIcon(HDC reference, int type) {
    // Slot 0 marks whether the icons have been made: it is created but never painted, and the
    // other slots are indexed by tray type. reference is used only on this first call.
    if (!m_icons[0]) {
        const SIZE size{kIconSide, kIconSide};
        for (std::size_t icon = 0; icon < m_icons.size(); ++icon) {
            m_icons[icon] = std::make_unique<CMemoryDc>();
            m_icons[icon]->Create(reference, &size);
            if (icon >= 1 && m_icons[icon]->IsCreated()) {
                PaintIcon(m_icons[icon]->GetSafeHdc(), static_cast<int>(icon));
            }
        }
    }
    // Checked after creation, so even a call with a bad type builds the icons.
    if (type < 1 || type > 4) return nullptr;
    CMemoryDc* icon = m_icons.at(static_cast<std::size_t>(type)).get();
    return icon->IsCreated() ? icon : nullptr;
}

CMemoryDc* CPageDrawingManager::GetMarkerBitmap(HDC reference) {
    // The flag is set before creation, so a failed creation is not retried and every later call
    // returns null.
    if (!m_bMarkerMade) {
        m_bMarkerMade = true;
        m_marker = std::make_unique<CMemoryDc>();
        const SIZE size{kMarkerSide, kMarkerSide};
        m_marker->Create(reference, &size);
        if (m_marker->IsCreated()) {
            // White goes down first so any transparency in the PNG shows the page colour; if the
            // resource cannot be read, the square stays white.
            views::draw::Fill(m_marker->GetSafeHdc(), {0, 0, kMarkerSide, kMarkerSide},
                              views::draw::kPage);
            PaintMarker(m_marker->GetSafeHdc());
        }
    }
    return m_marker->IsCreated() ? m_marker.get() : nullptr;
}
