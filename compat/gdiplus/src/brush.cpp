/*
 * Gives the solid brush copying, a colour getter that refuses a null output, and a setter that
 * always succeeds.
 */
#include "gdiplus/brush.h"

namespace Gdiplus {

Brush::~Brush() = default;

SolidBrush* SolidBrush::Clone() const {
    return new SolidBrush(*this);
}

Status SolidBrush::GetColor(Color* color) const noexcept {
    if (!color) return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color) noexcept {
    m_color = color;
    return Ok;
}

}  // namespace Gdiplus
