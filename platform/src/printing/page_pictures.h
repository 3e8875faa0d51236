// The page pictures of one print job: a page that is the same for every mail
// is drawn once into an enhanced metafile recorded against the printer, and
// replayed for the following mails; a picture that is too large is turned
// into a bitmap of the page. One picture per key at most; everything is
// deleted with the cache (the end of the job).
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "gdi/metafile.h"
#include "gdiplus/image.h"
#include "vqdlib/types.h"
#include "win32/base.h"

namespace piececore {

// Whether the jobs of the document pattern print pages through page
// pictures (every pattern but the variable mail's). Such a job is drawn in
// this process: its pictures are replayed onto each mail's page, where a job
// whose renderer draws the files' pages would draw each replay again.
bool PrintsPictures(int docPattern);

// Where a page picture lands on the printer: the page in device pixels, and
// the metafile frame of the page in 0.01 mm.
struct PagePictureArea {
    int width = 0;
    int height = 0;
    RECT frame{};
};
// The area of a page of this paper (PIXEL96) at the device's resolution.
PagePictureArea PictureAreaOf(HDC dc, const PAPERSIZE& paper);

class PagePictureCache {
public:
    PagePictureCache() = default;
    ~PagePictureCache();
    PagePictureCache(const PagePictureCache&) = delete;
    PagePictureCache& operator=(const PagePictureCache&) = delete;

    bool Has(int key) const;
    // Records a page into a metafile (dc the reference) and caches it under
    // key; false, with nothing cached, when draw fails or no metafile can be
    // made. draw gets the recording device context.
    bool Record(int key, HDC dc, const PagePictureArea& area, const std::function<bool(HDC)>& draw);
    // The size (header nBytes) of the metafile under key; 0 when there is none.
    DWORD MetafileBytes(int key) const;
    // Replaces the metafile under key by a 32-bit bitmap of the area, white
    // with the metafile drawn over it; false when there is no metafile or no
    // bitmap can be made (the metafile then stays).
    bool Rasterise(int key, const PagePictureArea& area);
    // Draws the picture under key into the area on dc: a metafile played in
    // advanced mode with the identity transform (the mode restored after), a
    // bitmap through a graphics in pixel units clipped to the area.
    bool Draw(int key, HDC dc, const PagePictureArea& area) const;
    void Clear();

private:
    struct MetafileRelease {
        void operator()(HENHMETAFILE metafile) const noexcept;
    };
    using MetafilePtr = std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, MetafileRelease>;

    std::map<int, MetafilePtr> m_metafiles;
    std::map<int, std::unique_ptr<Gdiplus::Bitmap>> m_bitmaps;
};

}  // namespace piececore
