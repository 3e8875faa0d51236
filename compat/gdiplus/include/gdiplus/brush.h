// Brushes: what fills a shape or colours text.
#pragma once

#include "gdiplus/export.h"
#include "gdiplus/types.h"

namespace Gdiplus {

enum BrushType {
    // Solid colour is the only type declared.
    BrushTypeSolidColor = 0,
};

class GDIPLUSCOMPAT_API Brush {
public:
    virtual ~Brush();
    virtual Brush* Clone() const = 0;
    BrushType GetType() const noexcept { return m_type; }
    // Ok in every case; a brush keeps no status of its own.
    Status GetLastStatus() const noexcept { return Ok; }

protected:
    // Protected, so only subclasses construct a brush, and each passes its own type.
    explicit Brush(BrushType type) noexcept : m_type(type) {}
    // A protected copy lets subclasses copy the base part in Clone, while outside code cannot copy
    // a bare Brush.
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;

private:
    BrushType m_type;
};

class GDIPLUSCOMPAT_API SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) noexcept : Brush(BrushTypeSolidColor), m_color(color) {}
    SolidBrush* Clone() const override;
    Status GetColor(Color* color) const noexcept;
    Status SetColor(const Color& color) noexcept;

private:
    Color m_color;
};

}  // namespace Gdiplus
