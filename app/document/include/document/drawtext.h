// CDrawRect draws its rectangle: a fill and an outline that is never thinner
// than 1.5 device pixels. CDrawTextBlock also draws a prefix, a text and a
// suffix in its rectangle, in one font, colour, alignment and writing
// direction, with one transparency for all its colours. The text's alpha is
// derived: the transparency while the text fits its box, 0 (hidden) while a
// horizontal box is lower than the font's cell.
#pragma once

#include <string>

#include "document/drawobj.h"
#include "gdiplus/logfont.h"

class CDrawRect : public CDrawObj {
public:
    // No fill, no outline, a solid line.
    void InitDefaults() override;
    void DrawContent(HDC dc, double zoom, const Gdiplus::Matrix* extra) override;
};

class CDrawTextBlock : public CDrawRect {
public:
    CDrawTextBlock();
    // The text part of a record (transparency, font, alignments, direction,
    // strings); the common part is left for SetAttribute.
    explicit CDrawTextBlock(const GRAPHICSOBJECTATTRIBUTE& record);

    void GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const override;
    void SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record) override;
    std::size_t GetRecordSize() const override { return kTextRecordSize; }
    bool WritesText() const override { return true; }

    // A 30 x 10 mm box (10 x 30 mm vertical), 11-point face, black text on
    // a white fill, centred; the writing direction is kept.
    void InitDefaults() override;
    void DrawContent(HDC dc, double zoom, const Gdiplus::Matrix* extra) override;
    void MoveHandleToInView(int handle, POINT_2D point, IDrawObjView& view) override;
    // Edits this mark alone: the view's selection is cleared up to it.
    void BeginEdit(IDrawObjView& view) override;
    void SetRectValues(const DBLRECT& rect) override;
    // The colour's alpha becomes 0 when it is off, else the transparency.
    void SetPenColor(const DRAWCOLOR& color) override;
    void SetFillColor(const DRAWCOLOR& color) override;

    const DRAWFONTBLOCK& GetFontBlock() const noexcept { return m_fontBlock; }
    void SetFontBlock(const DRAWFONTBLOCK& font);
    // At most 31 characters, as face names are.
    void SetFaceName(std::u16string_view face);
    // The font's cell height in 96-DPI pixels.
    void SetFontSize(double size);
    // Red, green, blue and none are kept; the alpha is 0 when none is set,
    // else the transparency.
    void SetTextColor(const DRAWCOLOR& color);
    void SetBold(BOOL bold) noexcept { m_fontBlock.bold = bold ? 1 : 0; }
    void SetItalic(BOOL italic) noexcept { m_fontBlock.italic = italic ? 1 : 0; }
    void SetUnderline(BOOL underline) noexcept { m_fontBlock.underline = underline ? 1 : 0; }
    // 1: top to bottom, lines from right to left; 0: horizontal.
    int IsVerticalText() const noexcept { return m_nVertical; }
    void SetVerticalText(int vertical) noexcept { m_nVertical = vertical; }
    // 0 left, 1 centre, 2 right.
    int GetHorzAlign() const noexcept { return m_nHorzAlign; }
    void SetHorzAlign(int align) noexcept { m_nHorzAlign = align; }
    // 0 top, 1 middle, 2 bottom.
    int GetVertAlign() const noexcept { return m_nVertAlign; }
    void SetVertAlign(int align) noexcept { m_nVertAlign = align; }
    void SetText(std::u16string text) { m_strText = std::move(text); }
    const std::u16string& GetText() const noexcept { return m_strText; }
    // Alpha 0 to 255 of the text and of the pen and fill that are on.
    void SetTransparency(int alpha);
    int GetTransparency() const noexcept { return m_nTransparency; }
    void SetPrefix(std::u16string prefix) { m_strPrefix = std::move(prefix); }
    const std::u16string& GetPrefix() const noexcept { return m_strPrefix; }
    void SetSuffix(std::u16string suffix) { m_strSuffix = std::move(suffix); }
    const std::u16string& GetSuffix() const noexcept { return m_strSuffix; }

    // The font record of the block at the display's resolution.
    LOGFONTW BuildLogFont() const;
    // Vertical text always fits; horizontal text fits a box at least as high
    // as the font's cell.
    BOOL TextFitsHeight() const;

protected:
    // For the marks: the text block of a record, with the text a null
    // pointer gives.
    CDrawTextBlock(const GRAPHICSOBJECTATTRIBUTE& record, std::u16string defaultText);

    // Copies this block's record into a new object of the same class; the
    // copy is not in the package, so it has no package id.
    template <class Mark>
    std::unique_ptr<CDrawObj> CloneAs() const {
        auto copy = std::make_unique<Mark>();
        if (!CopyInto(*copy)) return nullptr;
        return copy;
    }

private:
    bool CopyInto(CDrawTextBlock& copy) const;
    void UpdateTextAlpha();
    void SetTextAlpha(int alpha) noexcept;

    std::u16string m_strText;
    DRAWFONTBLOCK m_fontBlock{};
    int m_nVertical = 0;
    int m_nHorzAlign = 0;
    int m_nVertAlign = 0;
    int m_nTransparency = 255;
    std::u16string m_strPrefix;
    std::u16string m_strSuffix;
};
