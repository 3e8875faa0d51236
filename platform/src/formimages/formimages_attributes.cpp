// The attribute exports of a region's form image: cut rectangle, pasting
// type, offset and paste rectangle.
#include <type_traits>

#include "formimages/formimages.h"
#include "package/packagecall.h"
#include "piececore/formimages.h"

namespace piececore {

namespace {

// The region's image. The list is taken without recording its failure; a
// failing look-up is (7, result), an image missing with success (7,
// E_POINTER).
IFormImagePtr RegionImage(REGIONTYPE region) {
    const IGraphicsHostPtr list = TakeFormImageList(false).list;
    if (!list) return nullptr;
    IFormImagePtr image;
    if (!PackageGave(FindRegionImage(*list, region, image), image)) return nullptr;
    return image;
}

template <typename Value>
bool WriteAttribute(REGIONTYPE region, HRESULT (IFormImage::*write)(Value),
                    std::type_identity_t<Value> value) {
    const IFormImagePtr image = RegionImage(region);
    return image && PackageOk(((*image).*write)(value));
}

// Writes out only on success; a failing read records (7, result) when
// recordFailure.
template <typename Value>
bool ReadAttribute(REGIONTYPE region, HRESULT (IFormImage::*read)(Value*),
                   std::type_identity_t<Value>& out, bool recordFailure = true) {
    const IFormImagePtr image = RegionImage(region);
    if (!image) return false;
    Value stored{};
    const HRESULT result = ((*image).*read)(&stored);
    if (result != S_OK) return recordFailure && PackageOk(result);
    out = stored;
    return true;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool SetCutRect(REGIONTYPE region, DBLRECT rect) {
    return WriteAttribute(region, &IFormImage::SetCutRect, rect);
}

bool GetCutRect(REGIONTYPE region, DBLRECT& rect) {
    return ReadAttribute(region, &IFormImage::GetCutRect, rect);
}

bool SetPastingType(REGIONTYPE region, PASTINGTYPE type) {
    return WriteAttribute(region, &IFormImage::SetPastingType, StoredPastingType(type));
}

bool GetPastingType(REGIONTYPE region, PASTINGTYPE& type) {
    PASTINGTYPE stored = PASTINGTYPE_NONE;
    if (!ReadAttribute(region, &IFormImage::GetPastingType, stored)) return false;
    type = StoredPastingType(stored);
    return true;
}

bool SetOffset(REGIONTYPE region, POINT_2D offset) {
    return WriteAttribute(region, &IFormImage::SetOffset, offset);
}

bool GetOffset(REGIONTYPE region, POINT_2D& offset) {
    return ReadAttribute(region, &IFormImage::GetOffset, offset);
}

bool SetPasteRect(REGIONTYPE region, DBLRECT rect) {
    return WriteAttribute(region, &IFormImage::SetPasteRect, rect);
}

bool GetPasteRect(REGIONTYPE region, DBLRECT& rect) {
    // A failing read of the paste rectangle records nothing.
    return ReadAttribute(region, &IFormImage::GetPasteRect, rect, false);
}

}  // extern "C"
