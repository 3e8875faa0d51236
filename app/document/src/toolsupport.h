// What the two mouse tools share: the edited region, its page, hit tests
// over the document's objects and the push of a changed mark.
#pragma once

#include <algorithm>
#include <vector>

#include "document/drawobj.h"
#include "document/toolview.h"

namespace drawtool {

// The region the frame's edit mode shows (2, 3 or 4); 0 in any other mode.
int CurrentRegion(const IToolDocument& document);

// The page of a region at zoom 100 %, turned for a landscape envelope.
DBLRECT RegionPage(const IToolView& view, int region);

// The first selected object among those of the region that the point hits,
// else the first hit; null for none or region 0. Selected objects are hit on
// their handles too.
CDrawObj* HitTestDrawObjects(const IToolView& view, POINT_2D point, const MarkList& objects,
                             int region);

// Whether a selection or an object list holds the object.
template <class List>
bool Contains(const List& objects, const CDrawObj* object) {
    return std::any_of(objects.begin(), objects.end(),
                       [object](const auto& listed) { return &*listed == object; });
}

inline POINT_2D ToPoint2D(POINT point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

}  // namespace drawtool
