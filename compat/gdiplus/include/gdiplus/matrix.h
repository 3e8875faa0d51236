// An affine 2 x 3 transform: a point (x, y) goes to
// (m11 x + m21 y + dx, m12 x + m22 y + dy).
#pragma once

#include "gdiplus/export.h"
#include "gdiplus/types.h"

namespace Gdiplus {

// Whether an operation's matrix comes before (prepend) or after (append) the
// existing transform.
enum MatrixOrder {
    MatrixOrderPrepend = 0,
    MatrixOrderAppend = 1,
};

class GDIPLUSCOMPAT_API Matrix {
public:
    Matrix() noexcept = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) noexcept;

    Matrix* Clone() const;
    // m11, m12, m21, m22, dx, dy.
    Status GetElements(REAL* elements) const noexcept;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) noexcept;
    REAL OffsetX() const noexcept { return m_e[4]; }
    REAL OffsetY() const noexcept { return m_e[5]; }

    Status Reset() noexcept;
    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) noexcept;
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend) noexcept;
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend) noexcept;
    // Degrees; positive turns x towards y (clockwise with y down).
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend) noexcept;
    Status RotateAt(REAL angle, const PointF& center,
                    MatrixOrder order = MatrixOrderPrepend) noexcept;
    // InvalidParameter when the matrix has no inverse; it is left as it was.
    Status Invert() noexcept;

    Status TransformPoints(PointF* points, INT count = 1) const noexcept;
    bool IsIdentity() const noexcept;
    bool IsInvertible() const noexcept;
    bool Equals(const Matrix* matrix) const noexcept;
    Status GetLastStatus() const noexcept { return Ok; }

private:
    REAL m_e[6] = {1, 0, 0, 1, 0, 0};
};

}  // namespace Gdiplus
