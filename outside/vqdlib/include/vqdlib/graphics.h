// Form images and graphics objects. The form-image list (IGraphicsHost) holds
// the document's form images, its two graphics collections (front and back
// panel) and the link to the address CSV that address marks show. Regions,
// pasting types, kinds, line styles and alignments are stored unchanged.
#pragma once

#include "vqdlib/fwd.h"
#include "vqdlib/types.h"

struct IGraphicsHost : IUnknown {
    virtual HRESULT GetImage(LONG index, IFormImage** image) = 0;
    // Appends a form image of region REGIONTYPE_OTHER with zero rectangles.
    virtual HRESULT AddImage(IFormImage** image) = 0;
    virtual HRESULT DeleteImage(LONG index) = 0;
    // Deletes the first image of a region (VQD_E_NOTFOUND when none).
    virtual HRESULT DeleteImageOfRegion(REGIONTYPE region) = 0;
    virtual HRESULT DeleteAllImages() = 0;
    // The first image of a region; VQD_E_NOTFOUND (and null) when none.
    virtual HRESULT FindImage(REGIONTYPE region, IFormImage** image) = 0;
    virtual HRESULT GetCount(LONG* count) = 0;
    // The graphics collections of the front and of the back panel.
    virtual HRESULT GetFrontGraphics(IGraphicsCollection** collection) = 0;
    virtual HRESULT GetBackGraphics(IGraphicsCollection** collection) = 0;
    virtual HRESULT GetAddressLink(IAddressLink** link) = 0;

protected:
    ~IGraphicsHost() = default;
};

// Which stored address CSV is the document's address data.
struct IAddressLink : IUnknown {
    // Links the CSV item (a current item of the same document's holder).
    virtual HRESULT SetSource(ICsvItem* item) = 0;
    // The linked item; S_OK with null when none is linked or the linked CSV
    // is no longer the stored one.
    virtual HRESULT GetSource(ICsvItem** item) = 0;

protected:
    ~IAddressLink() = default;
};

// A form image: a cut-out of a PDF page pasted onto a region of the envelope.
struct IFormImage : IUnknown {
    virtual HRESULT GetId(ULONG* id) = 0;
    virtual HRESULT GetRegion(REGIONTYPE* region) = 0;
    virtual HRESULT SetRegion(REGIONTYPE region) = 0;
    virtual HRESULT GetCutRect(DBLRECT* rect) = 0;
    virtual HRESULT SetCutRect(DBLRECT rect) = 0;
    virtual HRESULT GetPastingType(PASTINGTYPE* type) = 0;
    virtual HRESULT SetPastingType(PASTINGTYPE type) = 0;
    virtual HRESULT GetOffset(POINT_2D* offset) = 0;
    virtual HRESULT SetOffset(POINT_2D offset) = 0;
    virtual HRESULT GetPasteRect(DBLRECT* rect) = 0;
    virtual HRESULT SetPasteRect(DBLRECT rect) = 0;
    // The reference holder: content references like a page's.
    virtual HRESULT GetReferences(IContentList** references) = 0;

protected:
    ~IFormImage() = default;
};

// The graphics objects of one panel, in order.
struct IGraphicsCollection : IUnknown {
    virtual HRESULT FindObject(ULONG id, IGraphicsObject** object) = 0;
    virtual HRESULT GetObject(LONG index, IGraphicsObject** object) = 0;
    // Appends an object of a package kind (the platform uses 4 to 9).
    virtual HRESULT AddObject(LONG kind, IGraphicsObject** object) = 0;
    virtual HRESULT DeleteObject(ULONG id) = 0;
    // A free colour value object (reserved must be 0), transparent black.
    virtual HRESULT NewColor(LONG reserved, IGraphicsColor** color) = 0;
    virtual HRESULT GetCount(LONG* count) = 0;

protected:
    ~IGraphicsCollection() = default;
};

// A graphics object. Query it for IGraphicsShape and IGraphicsText. Colour
// objects are values: setting one copies its colour, getting one gives a new
// colour object holding a copy.
struct IGraphicsObject : IUnknown {
    virtual HRESULT GetKind(LONG* kind) = 0;
    virtual HRESULT GetId(ULONG* id) = 0;
    virtual HRESULT GetAuxiliary(ULONG* value) = 0;
    virtual HRESULT SetAuxiliary(ULONG value) = 0;
    virtual HRESULT GetRegion(REGIONTYPE* region) = 0;
    virtual HRESULT SetRegion(REGIONTYPE region) = 0;
    virtual HRESULT GetMatrix(PKGMATRIX* matrix) = 0;
    virtual HRESULT SetMatrix(PKGMATRIX matrix) = 0;
    virtual HRESULT GetPenWidth(double* width) = 0;
    virtual HRESULT SetPenWidth(double width) = 0;
    virtual HRESULT GetPenColor(IGraphicsColor** color) = 0;
    virtual HRESULT SetPenColor(IGraphicsColor* color) = 0;
    virtual HRESULT GetLineStyle(LONG* style) = 0;
    virtual HRESULT SetLineStyle(LONG style) = 0;

protected:
    ~IGraphicsObject() = default;
};

struct IGraphicsShape : IUnknown {
    virtual HRESULT GetRect(double* x, double* y, double* width, double* height) = 0;
    virtual HRESULT SetRect(double x, double y, double width, double height) = 0;
    virtual HRESULT GetFillColor(IGraphicsColor** color) = 0;
    virtual HRESULT SetFillColor(IGraphicsColor* color) = 0;

protected:
    ~IGraphicsShape() = default;
};

struct IGraphicsColor : IUnknown {
    virtual HRESULT GetColor(PKGCOLOR* color) = 0;
    virtual HRESULT SetColor(PKGCOLOR color) = 0;

protected:
    ~IGraphicsColor() = default;
};

// The text of a graphics object. A text, prefix or suffix never set is null:
// the getter then gives S_OK and a null string; a null argument makes it null
// again. The writing direction is 1 for horizontal and 0 for vertical text.
struct IGraphicsText : IUnknown {
    virtual HRESULT GetVerticalAlignment(LONG* alignment) = 0;
    virtual HRESULT SetVerticalAlignment(LONG alignment) = 0;
    virtual HRESULT GetHorizontalAlignment(LONG* alignment) = 0;
    virtual HRESULT SetHorizontalAlignment(LONG alignment) = 0;
    virtual HRESULT GetWritingDirection(LONG* direction) = 0;
    virtual HRESULT SetWritingDirection(LONG direction) = 0;
    virtual HRESULT GetText(LPWSTR* text) = 0;
    virtual HRESULT SetText(LPCWSTR text) = 0;
    // face comes from the task allocator (null when never set).
    virtual HRESULT GetFont(PKGFONT* font) = 0;
    virtual HRESULT SetFont(const PKGFONT* font) = 0;
    virtual HRESULT GetPrefix(LPWSTR* prefix) = 0;
    virtual HRESULT SetPrefix(LPCWSTR prefix) = 0;
    virtual HRESULT GetSuffix(LPWSTR* suffix) = 0;
    virtual HRESULT SetSuffix(LPCWSTR suffix) = 0;

protected:
    ~IGraphicsText() = default;
};

inline constexpr IID IID_IGraphicsHost{
    0xb74ce1ae, 0x01aa, 0x45df, {0xb9, 0x67, 0xc2, 0x03, 0xe3, 0x91, 0x20, 0xe6}};
inline constexpr IID IID_IAddressLink{
    0xde992a45, 0x483c, 0x48e9, {0xa9, 0xa0, 0x0d, 0x5e, 0x47, 0x90, 0x77, 0x6a}};
inline constexpr IID IID_IFormImage{
    0x170d28f0, 0x6db2, 0x403e, {0xbe, 0xf7, 0x7d, 0xe0, 0x33, 0x43, 0xa3, 0x20}};
inline constexpr IID IID_IGraphicsCollection{
    0x1e832b75, 0x6c61, 0x4649, {0x81, 0x62, 0xf7, 0xf6, 0x91, 0xdd, 0xda, 0x67}};
inline constexpr IID IID_IGraphicsObject{
    0x50234a33, 0x4d27, 0x4df8, {0xad, 0xe1, 0x03, 0xb4, 0xfd, 0x3b, 0xfb, 0x74}};
inline constexpr IID IID_IGraphicsShape{
    0x3449a38d, 0x44e0, 0x4313, {0xa2, 0xbe, 0x0f, 0x67, 0xca, 0x0c, 0xd5, 0x97}};
inline constexpr IID IID_IGraphicsColor{
    0x0016c09e, 0xcddd, 0x4ea6, {0xa6, 0xa9, 0x38, 0xa5, 0x00, 0x20, 0x2c, 0x12}};
inline constexpr IID IID_IGraphicsText{
    0x47722d94, 0xbaf8, 0x44a8, {0x9f, 0x1e, 0xff, 0x1b, 0x3d, 0x31, 0x1f, 0x98}};
TOLVANE_DECLARE_IID(IGraphicsHost, IID_IGraphicsHost);
TOLVANE_DECLARE_IID(IAddressLink, IID_IAddressLink);
TOLVANE_DECLARE_IID(IFormImage, IID_IFormImage);
TOLVANE_DECLARE_IID(IGraphicsCollection, IID_IGraphicsCollection);
TOLVANE_DECLARE_IID(IGraphicsObject, IID_IGraphicsObject);
TOLVANE_DECLARE_IID(IGraphicsShape, IID_IGraphicsShape);
TOLVANE_DECLARE_IID(IGraphicsColor, IID_IGraphicsColor);
TOLVANE_DECLARE_IID(IGraphicsText, IID_IGraphicsText);
