// A page picture that a window shows: a cached page buffer of the page-image
// cache, or any bitmap that can copy itself into a device context.
#pragma once

#include "gdi/types.h"

class IPagePicture {
public:
    // Whether its drawing is done, and whether it was drawn at another zoom
    // and is to be shown stretched.
    virtual bool IsReady() const = 0;
    virtual bool IsStretched() const = 0;
    // Its size in pixels.
    virtual SIZE GetSize() const = 0;
    // The source block (an empty one: the whole picture) onto the
    // destination, stretched, or turned by 180 degrees.
    virtual void Draw(HDC target, const RECT& destination, bool stretch, bool rotate180,
                      const RECT& source) = 0;

protected:
    ~IPagePicture() = default;
};
