// Lengths become whole pixels as the views place them.
#pragma once

namespace views::layout {

// Toward zero.
inline int Trunc(double value) {
    return static_cast<int>(value);
}

}  // namespace views::layout
