// A cell of the navigation list drawn by the page-image cache's item entry
// for what it shows.
#pragma once

#include "gdi/types.h"
#include "views/navlist.h"

class CPageDrawingManager;

namespace views {

void DrawNavCell(CPageDrawingManager& cache, HDC target, const RECT& rect, const NavCell& cell);

}  // namespace views
