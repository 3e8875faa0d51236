// Enhanced metafiles in memory: a recording device context whose drawing is
// kept (a cairo recording surface) and played back into another device
// context, scaled to a rectangle. Files on disk are not supported.
//
// The recording device context draws in the pixels of its reference device
// context (its resolution and GetDeviceCaps values); the frame, in 0.01 mm,
// is the part of that pixel space that the picture holds, rounded to whole
// pixels. Without a frame the picture holds what was drawn.
//
// nBytes of the header measures what was recorded: the header's own size
// plus the size of the picture written out by cairo as a one-page PDF (fonts
// subset, images compressed, a fixed date), counted as it streams out and
// not kept. It is the same for the same drawing and grows with it: an image
// costs about its compressed pixel data, a fill or a line of text a few
// dozen bytes, each font used once its subset. It is counted once, at
// CloseEnhMetaFile.
// nRecords is not kept (0).
#pragma once

#include "gdi/cairo.h"
#include "gdi/export.h"
#include "gdi/types.h"

struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct SIZEL {
    LONG cx;
    LONG cy;
};

struct ENHMETAHEADER {
    DWORD iType;       // EMR_HEADER
    DWORD nSize;       // of this record
    RECTL rclBounds;   // device pixels drawn, inclusive
    RECTL rclFrame;    // 0.01 mm, inclusive
    DWORD dSignature;  // ENHMETA_SIGNATURE
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;  // reference device, pixels
    SIZEL szlMillimeters;
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};
static_assert(sizeof(ENHMETAHEADER) == 108);

constexpr DWORD EMR_HEADER = 1;
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;

extern "C" {
// reference: null for the desktop. file: must be null (memory only);
// description: ignored. Null with the last error on failure.
GDICOMPAT_API HDC CreateEnhMetaFileW(HDC reference, LPCWSTR file, const RECT* frame,
                                     LPCWSTR description);
// Ends the recording; the device context is gone afterwards.
GDICOMPAT_API HENHMETAFILE CloseEnhMetaFile(HDC dc);
// Copies up to size bytes of the header; gives the header's size (the bytes
// copied, or the whole size when header is null), 0 on failure.
GDICOMPAT_API UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// Draws the picture with its frame mapped onto rect (logical coordinates of
// dc, its transform and clip applying).
GDICOMPAT_API BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
GDICOMPAT_API BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
}

namespace gdi {
// The picture of a metafile as a cairo surface whose origin is the picture's
// corner and whose size is the picture's, in the reference's pixels (width
// and height set); null for a handle that is not a metafile. The surface
// keeps the recording alive after DeleteEnhMetaFile.
GDICOMPAT_API SurfacePtr MetafilePicture(HENHMETAFILE metafile, double* width,
                                         double* height) noexcept;
}  // namespace gdi
