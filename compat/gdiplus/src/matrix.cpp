/*
 * A 2D affine matrix of six elements m11 m12 m21 m22 dx dy, acting on row vectors: x' = m11 x +
 * m21 y + dx and y' = m12 x + m22 y + dy. Translate, Scale, Rotate and RotateAt each build a step
 * matrix and pass it to Multiply. The order then decides whether the step acts before (prepend) or
 * after (append) the current transform. Invert works in double and leaves a singular matrix
 * unchanged.
 */
#include "gdiplus/matrix.h"

#include <cmath>
#include <numbers>

namespace Gdiplus {

namespace {

// first then second, as one matrix.
void Compose(const REAL* first, const REAL* second, REAL* out) noexcept {
    // A point goes through first and then second. The result goes into r before copying, because
    // Multiply passes m_e as both input and output.
    const REAL r[6] = {
        first[0] * second[0] + first[1] * second[2],
        first[0] * second[1] + first[1] * second[3],
        first[2] * second[0] + first[3] * second[2],
        first[2] * second[1] + first[3] * second[3],
        first[4] * second[0] + first[5] * second[2] + second[4],
        first[4] * second[1] + first[5] * second[3] + second[5],
    };
    for (int i = 0; i < 6; ++i) out[i] = r[i];
}

}  // namespace

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) noexcept
    : m_e{m11, m12, m21, m22, dx, dy} {}

Matrix* Matrix::Clone() const {
    return new Matrix(*this);
}

Status Matrix::GetElements(REAL* elements) const noexcept {
    if (!elements) return InvalidParameter;
    for (int i = 0; i < 6; ++i) elements[i] = m_e[i];
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) noexcept {
    *this = Matrix(m11, m12, m21, m22, dx, dy);
    return Ok;
}

Status Matrix::Reset() noexcept {
    *this = Matrix();
    return Ok;
}

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order) noexcept {
    if (!matrix) return InvalidParameter;
    // Prepend applies the argument first and then this matrix; append applies this matrix and then
    // the argument.
    if (order == MatrixOrderPrepend) {
        Compose(matrix->m_e, m_e, m_e);
    } else {
        Compose(m_e, matrix->m_e, m_e);
    }
    return Ok;
}

Status Matrix::Translate(REAL offsetX, REAL offsetY, MatrixOrder order) noexcept {
    const Matrix step(1, 0, 0, 1, offsetX, offsetY);
    return Multiply(&step, order);
}

Status Matrix::Scale(REAL scaleX, REAL scaleY, MatrixOrder order) noexcept {
    const Matrix step(scaleX, 0, 0, scaleY, 0, 0);
    return Multiply(&step, order);
}

Status Matrix::Rotate(REAL angle, MatrixOrder order) noexcept {
    // The step maps (x, y) to (c x − s y, s x + c y), so 90 degrees sends (1, 0) to (0, 1). cos 90
    // is a tiny nonzero value rather than 0, so results need a tolerance.
    const double radians = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const auto c = static_cast<REAL>(std::cos(radians));
    const auto s = static_cast<REAL>(std::sin(radians));
    const Matrix step(c, s, -s, c, 0, 0);
    return Multiply(&step, order);
}

Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order) noexcept {
    // The centre moves to the origin, the matrix turns, and the centre moves back. For 180 degrees
    // about (5, 5), (0, 0) goes to (−5, −5), then (5, 5), then (10, 10).
    Matrix turn;
    turn.Translate(-center.X, -center.Y, MatrixOrderAppend);
    turn.Rotate(angle, MatrixOrderAppend);
    turn.Translate(center.X, center.Y, MatrixOrderAppend);
    return Multiply(&turn, order);
}

Status Matrix::Invert() noexcept {
    const double det = static_cast<double>(m_e[0]) * m_e[3] - static_cast<double>(m_e[1]) * m_e[2];
    // A zero or non-finite determinant returns before any element changes.
    if (det == 0.0 || !std::isfinite(det)) return InvalidParameter;
    const double a = m_e[3] / det;
    const double b = -m_e[1] / det;
    const double c = -m_e[2] / det;
    const double d = m_e[0] / det;
    // The offset is the old offset run through the inverse linear part and negated. For example,
    // (1, 0, 0, 4, 3, 8) inverts to (1, 0, 0, 0.25, −3, −2).
    const double dx = -(m_e[4] * a + m_e[5] * c);
    const double dy = -(m_e[4] * b + m_e[5] * d);
    return SetElements(static_cast<REAL>(a), static_cast<REAL>(b), static_cast<REAL>(c),
                       static_cast<REAL>(d), static_cast<REAL>(dx), static_cast<REAL>(dy));
}

Status Matrix::TransformPoints(PointF* points, INT count) const noexcept {
    // A count of 0 is accepted and changes nothing.
    if (!points || count < 0) return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        const PointF p = points[i];
        points[i] = {m_e[0] * p.X + m_e[2] * p.Y + m_e[4], m_e[1] * p.X + m_e[3] * p.Y + m_e[5]};
    }
    return Ok;
}

bool Matrix::IsIdentity() const noexcept {
    const Matrix identity;
    return Equals(&identity);
}

bool Matrix::IsInvertible() const noexcept {
    // A copy is inverted, so the test leaves this matrix as it was.
    Matrix copy(*this);
    return copy.Invert() == Ok;
}

bool Matrix::Equals(const Matrix* matrix) const noexcept {
    if (!matrix) return false;
    for (int i = 0; i < 6; ++i) {
        // Comparison is exact with no tolerance, so rounding differences make matrices unequal.
        if (m_e[i] != matrix->m_e[i]) return false;
    }
    return true;
}

}  // namespace Gdiplus
