/*
 * Chooses which form image and which mode a region's view draws, from the ids held for the front,
 * back and whole sheet. It also returns the key whose buffers stay mapped, and maps a perforation
 * to the sheet's rotation.
 */
#include "views/regionlayout.h"

#include "views/pagecache.h"

UINT RegionImages::Of(REGIONTYPE region) const {
    switch (region) {
        case REGIONTYPE_FRONT:
            return front;
        case REGIONTYPE_BACK:
            return back;
        case REGIONTYPE_WHOLE_SHEET:
            return sheet;
        default:
            return 0;
    }
}

RegionLayout ChooseRegionLayout(REGIONTYPE region, const RegionImages& images) {
    const REGIONTYPE other = region == REGIONTYPE_FRONT ? REGIONTYPE_BACK : REGIONTYPE_FRONT;
    const REGIONTYPE second = region == REGIONTYPE_FRONT ? REGIONTYPE_FRONT : REGIONTYPE_BACK;
    RegionLayout layout;
    // For the front, with front 7 and back 8, the image is 7 in REGIONTYPE_OTHER mode; with back 0
    // the mode is the front itself.
    if (images.Of(region) != 0) {
        layout.image = images.Of(region);
        layout.mode = images.Of(other) != 0 ? REGIONTYPE_OTHER : region;
    } else if (images.Of(other) != 0 || images.Of(second) != 0) {
        layout.mode = other;
    } else {
        layout.image = images.sheet;
        layout.mode = REGIONTYPE_WHOLE_SHEET;
    }
    // The buffers of the sheet's layout in that mode stay mapped.
    layout.key = GetFormLayoutKey(REGIONTYPE_WHOLE_SHEET, layout.mode);
    return layout;
}

int SheetRotation(PERFORATION perforation) {
    if (perforation == PERFORATION_2) return 270;
    if (perforation == PERFORATION_1) return 90;
    return 0;
}
