// Which form layout an envelope region shows: the form image, the layout
// mode (the region or panel pair drawn) and the key of the buffers kept
// mapped while it is shown.
#pragma once

#include "vqdlib/types.h"
#include "win32/base.h"

// The form image ids of the panels and the sheet; 0 for none.
struct RegionImages {
    UINT front = 0;
    UINT back = 0;
    UINT sheet = 0;

    UINT Of(REGIONTYPE region) const;
};

struct RegionLayout {
    UINT image = 0;
    REGIONTYPE mode = REGIONTYPE_WHOLE_SHEET;
    unsigned int key = 0;
    bool operator==(const RegionLayout&) const = default;
};

// The layout of a region (2, 3 or 4) from the images the package holds.
RegionLayout ChooseRegionLayout(REGIONTYPE region, const RegionImages& images);

// The turn of the whole sheet for a perforation: 270 for 2, 90 for 1, else 0.
int SheetRotation(PERFORATION perforation);
