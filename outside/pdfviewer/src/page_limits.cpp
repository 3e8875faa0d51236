/*
 * Rejects a page whose width or height is not a finite, positive number of points up to
 * kMaxPageSide, raising TooLarge with both sides in the message.
 */
#include "page_limits.h"

#include <cmath>
#include <string>

#include "errors.h"

namespace pdfviewer {

void CheckPageSize(int number, PageBox box) {
    const auto fits = [](double side) {
        // NaN and infinity fail isfinite; 0 or less fails; 14400 passes, 14400.5 fails.
        return std::isfinite(side) && side > 0 && side <= kMaxPageSide;
    };
    if (!fits(box.width) || !fits(box.height)) {
        Raise(ErrorCode::TooLarge,
              "Page " + std::to_string(number) + " measures " + std::to_string(box.width) + " x " +
                  std::to_string(box.height) + " points; a page may measure at most " +
                  std::to_string(static_cast<int>(kMaxPageSide)) +
                  " points a side. The page is not drawn.");
    }
}

}  // namespace pdfviewer
