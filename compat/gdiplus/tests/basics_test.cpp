/*
 * Tests startup token counting and the matrix: composition order, element values after scaling,
 * inversion, rejection of a singular matrix, and rotation about a point.
 */
#include <gtest/gtest.h>

#include "gdiplus/matrix.h"
#include "gdiplus/startup.h"

namespace {

using namespace Gdiplus;

TEST(Startup, TokensKeepTheLayerStartedUntilTheLastShutdown) {
    GdiplusStartupInput input;
    ULONG_PTR first = 0;
    ULONG_PTR second = 0;
    // This relies on a default-constructed input being accepted.
    ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
    ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
    EXPECT_NE(first, second);
    GdiplusShutdown(first);
    // The second shutdown of the same token is ignored, so the second token alone keeps the layer
    // started.
    GdiplusShutdown(first);  // no longer outstanding: ignored
    EXPECT_TRUE(GdiplusStarted());
    GdiplusShutdown(second);
    EXPECT_FALSE(GdiplusStarted());

    input.GdiplusVersion = 2;
    ULONG_PTR refused = 0;
    EXPECT_EQ(GdiplusStartup(&refused, &input, nullptr), UnsupportedGdiplusVersion);
    input.GdiplusVersion = 1;
    input.SuppressBackgroundThread = TRUE;
    // Both refused calls hand out no token, so the layer is still not started.
    EXPECT_EQ(GdiplusStartup(&refused, &input, nullptr), InvalidParameter);
    EXPECT_FALSE(GdiplusStarted());
}

PointF Apply(const Matrix& m, PointF p) {
    m.TransformPoints(&p);
    return p;
}

TEST(Matrix, OrderDecidesWhichStepComesFirst) {
    struct Case {
        const char* name;
        MatrixOrder order;
        PointF want;  // (1, 0) after translate (10, 0) and rotate 90
    };
    const Case cases[] = {
        // Appended: translate, then turn: (11, 0) -> (0, 11).
        {"append", MatrixOrderAppend, {0, 11}},
        // Prepended: turn, then translate: (0, 1) -> (10, 1).
        {"prepend", MatrixOrderPrepend, {10, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        m.Translate(10, 0);
        m.Rotate(90, c.order);
        const PointF p = Apply(m, {1, 0});
        EXPECT_NEAR(p.X, c.want.X, 1e-5);
        EXPECT_NEAR(p.Y, c.want.Y, 1e-5);
    }
}

TEST(Matrix, ElementsInverseAndRotationAboutAPoint) {
    Matrix m(2, 0, 0, 4, 6, 8);
    // Appending a scale of 0.5 in x halves the x column: m11 goes from 2 to 1 and dx from 6 to 3.
    m.Scale(0.5F, 1, MatrixOrderAppend);
    REAL e[6];
    ASSERT_EQ(m.GetElements(e), Ok);
    const REAL want[6] = {1, 0, 0, 4, 3, 8};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(e[i], want[i]) << i;

    Matrix inverse(m);
    ASSERT_EQ(inverse.Invert(), Ok);
    // The inverse (1, 0, 0, 0.25, −3, −2) is exact in float, so the exact-equality identity check
    // holds.
    inverse.Multiply(&m, MatrixOrderAppend);
    EXPECT_TRUE(inverse.IsIdentity());

    // The determinant 1·4 − 2·2 is 0, so Invert fails and the elements stay unchanged.
    Matrix flat(1, 2, 2, 4, 0, 0);
    EXPECT_EQ(flat.Invert(), InvalidParameter);
    EXPECT_FLOAT_EQ(flat.OffsetX(), 0);

    Matrix turn;
    turn.RotateAt(180, {5, 5});
    const PointF p = Apply(turn, {0, 0});
    EXPECT_NEAR(p.X, 10, 1e-5);
    EXPECT_NEAR(p.Y, 10, 1e-5);
}

}  // namespace
