// Pen settings of the line styles, for outlines drawn over printed pages.
#include <iterator>

#include "piececore/graphics.h"

namespace piececore {

namespace {

// Dash styles and caps as the pen takes them.
constexpr int kSolid = 0;
constexpr int kDash = 1;
constexpr int kDot = 2;
constexpr int kDashDot = 3;
constexpr int kCustom = 5;
constexpr int kFlat = 0;
constexpr int kRound = 2;

// Indexed by LINEDASHTYPE.
constexpr LINEDASHPARAM kDashParams[] = {
    {kSolid, kFlat, kFlat, {}, 0},
    {kDot, kFlat, kRound, {}, 0},
    {kDot, kFlat, kFlat, {}, 0},
    {kDash, kFlat, kFlat, {}, 0},
    {kCustom, kFlat, kFlat, {8, 3, 8, 3}, 4},
    {kDashDot, kFlat, kFlat, {}, 0},
    {kCustom, kFlat, kFlat, {8, 3, 1, 3}, 4},
    {kCustom, kFlat, kFlat, {8, 3, 1, 3, 1, 3}, 6},
};
static_assert(std::size(kDashParams) == LINEDASHTYPE_LONG_DASH_DOT_DOT + 1);

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

void GetLineDashParam(int lineStyle, LINEDASHPARAM* param) {
    if (param == nullptr) return;
    const bool known = lineStyle >= 0 && lineStyle < static_cast<int>(std::size(kDashParams));
    *param = kDashParams[known ? lineStyle : LINEDASHTYPE_SOLID];
}

}  // extern "C"
