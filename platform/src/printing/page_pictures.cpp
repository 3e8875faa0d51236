/*
 * Keeps at most one picture per key for a print job. Record draws a page into an enhanced metafile
 * made against the printer; Rasterise can swap that metafile for a white-backed bitmap; Draw
 * replays whichever form the key holds. Record and Rasterise each erase the key from the other
 * map, so no key ends up in both. All three take the same area from PictureAreaOf.
 */
#include "printing/page_pictures.h"

#include "gdi/dc.h"
#include "gdi/transform.h"
#include "gdiplus/graphics.h"
#include "piececore/units.h"

namespace piececore {
namespace {

const XFORM kIdentity{1, 0, 0, 1, 0, 0};

// Plays a metafile with the device context's coordinates as they are at the
// start of a page, whatever a previous drawing left.
bool PlayMetafile(HDC dc, HENHMETAFILE metafile, const PagePictureArea& area) {
    // SetWorldTransform works only in advanced mode; a previous mode of 0 means the call failed,
    // so there is nothing to restore.
    const int previous = SetGraphicsMode(dc, GM_ADVANCED);
    SetWorldTransform(dc, &kIdentity);
    const RECT rect{0, 0, area.width, area.height};
    const BOOL played = PlayEnhMetaFile(dc, metafile, &rect);
    // Resetting to identity afterwards keeps any transform left by the metafile's records from
    // reaching later drawing on dc.
    SetWorldTransform(dc, &kIdentity);
    if (previous != 0) SetGraphicsMode(dc, previous);
    return played != FALSE;
}

Gdiplus::RectF AreaRect(const PagePictureArea& area) {
    return {0, 0, static_cast<Gdiplus::REAL>(area.width), static_cast<Gdiplus::REAL>(area.height)};
}

}  // namespace

bool PrintsPictures(int docPattern) {
    return docPattern != DOCPATTERNTYPE_VARIABLE_MAIL;
}

PagePictureArea PictureAreaOf(HDC dc, const PAPERSIZE& paper) {
    PagePictureArea area;
    // The PIXEL96 size is scaled to the device resolution and truncated: a width of 960 at 600 dpi
    // gives 6000 device pixels.
    area.width = static_cast<int>(paper.width * GetDeviceCaps(dc, LOGPIXELSX) / 96.0);
    area.height = static_cast<int>(paper.height * GetDeviceCaps(dc, LOGPIXELSY) / 96.0);
    // The size is multiplied by 100 before the millimetre conversion, so the frame is in the 0.01
    // mm units that CreateEnhMetaFileW takes.
    area.frame = {0, 0, static_cast<LONG>(PIXEL96TOMM(paper.width * 100, false)),
                  static_cast<LONG>(PIXEL96TOMM(paper.height * 100, false))};
    return area;
}

void PagePictureCache::MetafileRelease::operator()(HENHMETAFILE metafile) const noexcept {
    DeleteEnhMetaFile(metafile);
}

PagePictureCache::~PagePictureCache() {
    Clear();
}

bool PagePictureCache::Has(int key) const {
    return m_metafiles.contains(key) || m_bitmaps.contains(key);
}

bool PagePictureCache::Record(int key, HDC dc, const PagePictureArea& area,
                              const std::function<bool(HDC)>& draw) {
    HDC recorder = CreateEnhMetaFileW(dc, nullptr, &area.frame, nullptr);
    if (recorder == nullptr) return false;
    const bool drawn = draw(recorder);
    // The recorder is closed even when draw failed; on the early return, MetafilePtr deletes the
    // closed metafile.
    MetafilePtr metafile(CloseEnhMetaFile(recorder));
    if (!drawn || !metafile) return false;
    m_bitmaps.erase(key);
    m_metafiles[key] = std::move(metafile);
    return true;
}

DWORD PagePictureCache::MetafileBytes(int key) const {
    const auto it = m_metafiles.find(key);
    if (it == m_metafiles.end()) return 0;
    ENHMETAHEADER header{};
    // A header that cannot be read whole reports 0, so the caller never sees it as over the limit.
    if (GetEnhMetaFileHeader(it->second.get(), sizeof header, &header) != sizeof header) return 0;
    return header.nBytes;
}

bool PagePictureCache::Rasterise(int key, const PagePictureArea& area) {
    const auto it = m_metafiles.find(key);
    if (it == m_metafiles.end()) return false;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(area.width, area.height);
    if (bitmap->GetLastStatus() != Gdiplus::Ok) return false;
    {
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.SetPageUnit(Gdiplus::UnitPixel);
        graphics.SetClip(AreaRect(area));
        // The white fill makes any area the metafile leaves undrawn print as blank paper.
        graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
        Gdiplus::Metafile picture(it->second.get());
        graphics.DrawImage(&picture, AreaRect(area));
    }
    m_metafiles.erase(it);
    m_bitmaps[key] = std::move(bitmap);
    return true;
}

bool PagePictureCache::Draw(int key, HDC dc, const PagePictureArea& area) const {
    if (const auto it = m_metafiles.find(key); it != m_metafiles.end()) {
        return PlayMetafile(dc, it->second.get(), area);
    }
    const auto it = m_bitmaps.find(key);
    if (it == m_bitmaps.end()) return false;
    Gdiplus::Graphics graphics(dc);
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    graphics.SetClip(AreaRect(area));
    return graphics.DrawImage(it->second.get(), AreaRect(area)) == Gdiplus::Ok;
}

void PagePictureCache::Clear() {
    m_metafiles.clear();
    m_bitmaps.clear();
}

}  // namespace piececore
