// A graphics draws on a device context or into a bitmap. A point goes
// through the world transform, then the page transform (page unit times page
// scale, at the target's resolution) to device pixels. A new graphics has the
// identity world transform, UnitDisplay (a device pixel) and no clip.
#pragma once

#include <memory>

#include "gdi/types.h"
#include "gdiplus/brush.h"
#include "gdiplus/export.h"
#include "gdiplus/image.h"
#include "gdiplus/matrix.h"
#include "gdiplus/modes.h"
#include "gdiplus/pen.h"
#include "gdiplus/types.h"

namespace Gdiplus {

class Font;
class StringFormat;

class GDIPLUSCOMPAT_API Graphics {
public:
    explicit Graphics(HDC dc);
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    Status GetLastStatus() const noexcept;
    REAL GetDpiX() const noexcept;
    REAL GetDpiY() const noexcept;

    // Transforms.
    Status SetTransform(const Matrix* matrix) noexcept;
    Status GetTransform(Matrix* matrix) const noexcept;
    Status ResetTransform() noexcept;
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) noexcept;
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) noexcept;
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) noexcept;
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) noexcept;
    // UnitWorld is refused (InvalidParameter).
    Status SetPageUnit(Unit unit) noexcept;
    Unit GetPageUnit() const noexcept;
    Status SetPageScale(REAL scale) noexcept;
    REAL GetPageScale() const noexcept;

    // The clip is kept in device pixels: the rectangle goes through the
    // transforms as they are when it is set.
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status IntersectClip(const RectF& rect);
    Status ResetClip() noexcept;

    // Quality settings. Shapes are smoothed only in the anti-alias and
    // high-quality modes.
    Status SetSmoothingMode(SmoothingMode mode) noexcept;
    SmoothingMode GetSmoothingMode() const noexcept;
    Status SetPixelOffsetMode(PixelOffsetMode mode) noexcept;
    Status SetInterpolationMode(InterpolationMode mode) noexcept;
    Status SetTextRenderingHint(TextRenderingHint hint) noexcept;

    // Drawing. Clear fills the whole clip, whatever the transforms.
    Status Clear(const Color& color);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& from, const PointF& to);
    // The whole image stretched into the rectangle.
    Status DrawImage(Image* image, const RectF& rect);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    // The image at its pixel size.
    Status DrawImage(Image* image, REAL x, REAL y);

    // Text laid out in the rectangle (a width or height of 0 leaves that
    // direction open); `length` -1 reads up to the terminator.
    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* format, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                      const Brush* brush);
    // The box the text takes when laid out in `layoutRect`.
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* format, RectF* boundingBox) const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace Gdiplus
