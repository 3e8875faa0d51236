/*
 * Draws rectangles and text blocks on top of the CDrawObj base. CDrawRect fills and outlines the
 * rectangle under the object's matrix and the zoom, widening outlines that would come out thinner
 * than 1.5 device pixels. CDrawTextBlock adds a prefix, text and suffix drawn as one string, along
 * with a font block, alignments, a vertical flag and a transparency. The transparency becomes the
 * alpha of the pen, fill and text colours that are on. The text alpha drops to 0 while the box is
 * lower than the font's cell height, and it is worked out again after changes to the size or the
 * font.
 */
#include "document/drawtext.h"

#include <algorithm>
#include <cmath>

#include "document/appresources.h"
#include "drawcolor.h"
#include "gdiplus/font.h"
#include "gdiplus/graphics.h"
#include "gdiplus/stringformat.h"
#include "piececore/markplacement.h"
#include "piececore/units.h"
#include "win32/text.h"

namespace {

// 11 points at 96 pixels per inch: 11 × 96 / 72 ≈ 14.67 pixels.
constexpr double kElevenPoints = 11.0 * 96.0 / 72.0;
// Outlines are never drawn thinner than this, in device pixels.
constexpr double kThinnestOutline = 1.5;

BYTE AlphaByte(int alpha) {
    // Out-of-range values are clamped: 300 gives 255 and -5 gives 0.
    return static_cast<BYTE>(std::clamp(alpha, 0, 255));
}

Gdiplus::StringAlignment AlignmentOf(int value) {
    // 1 centres, 2 is far, and 0 or any other value is near.
    return value == 1   ? Gdiplus::StringAlignmentCenter
           : value == 2 ? Gdiplus::StringAlignmentFar
                        : Gdiplus::StringAlignmentNear;
}

// The line alignment of vertical text from the horizontal alignment: its
// lines run from the right edge, so left is far and right is near.
Gdiplus::StringAlignment ReversedAlignmentOf(int value) {
    return value == 0   ? Gdiplus::StringAlignmentFar
           : value == 1 ? Gdiplus::StringAlignmentCenter
                        : Gdiplus::StringAlignmentNear;
}

}  // namespace

// CDrawRect.

void CDrawRect::InitDefaults() {
    // Both pen and fill start off, with alpha 0.
    SetDashStyle(LINEDASHTYPE_SOLID);
    SetFillColor(kNoWhite);
    SetPenColor(kNoWhite);
}

void CDrawRect::DrawContent(HDC dc, double zoom, const Gdiplus::Matrix* extra) {
    NoteZoom(zoom);
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeLowQuality);
    Gdiplus::Matrix world;
    ScaleTransform(&world, zoom, extra);
    graphics.SetTransform(&world);
    const Gdiplus::RectF rect = DrawableRect();
    if (IsFillOn()) graphics.FillRectangle(&FillBrush(), rect);
    if (!IsPenOn()) return;
    // scale turns the pen width into display pixels, and multiplied by zoom it gives the outline's
    // width on the device. With width 1, 96 dpi and zoom 1 that is 1, below 1.5, so the pen
    // becomes 1.5 / zoom units, which is 1.5 device pixels after the zoom scale. At 144 dpi, a
    // width of 2 gives 3 and is drawn 3 units wide.
    const double scale = GetDisplayDpi() / 96.0;
    const double width = GetPenWidth();
    Gdiplus::Pen pen(Pen());
    if (width * scale * zoom < kThinnestOutline) {
        pen.SetWidth(static_cast<Gdiplus::REAL>(kThinnestOutline / zoom));
        pen.SetDashCap(Gdiplus::DashCapTriangle);
    } else {
        pen.SetWidth(static_cast<Gdiplus::REAL>(scale * width));
    }
    graphics.DrawRectangle(&pen, rect);
}

// CDrawTextBlock.

CDrawTextBlock::CDrawTextBlock()
    : m_strText(fennoc::LoadAppString(IDS_TEXT_BLOCK_TEXT)),
      m_strPrefix(fennoc::LoadAppString(IDS_TEXT_BLOCK_TEXT)),
      m_strSuffix(fennoc::LoadAppString(IDS_TEXT_BLOCK_TEXT)) {
    // All three strings start as the same resource text; the text alpha is then set from the
    // default box and font.
    UpdateTextAlpha();
}

CDrawTextBlock::CDrawTextBlock(const GRAPHICSOBJECTATTRIBUTE& record)
    : CDrawTextBlock(record, fennoc::LoadAppString(IDS_TEXT_BLOCK_TEXT)) {}

CDrawTextBlock::CDrawTextBlock(const GRAPHICSOBJECTATTRIBUTE& record, std::u16string defaultText)
    : CDrawTextBlock() {
    // Every default comes from the delegated constructor; only the text-specific fields are taken
    // here, and position, colours and the other shared fields are left to SetAttribute. A null
    // text field gives defaultText, and a null prefix or suffix keeps the resource text.
    m_nTransparency = record.transparency;
    m_fontBlock = record.font;
    m_nHorzAlign = record.horizontalAlignment;
    m_nVertAlign = record.verticalAlignment;
    m_nVertical = record.vertical;
    UpdateTextAlpha();
    m_strText = record.text != nullptr ? std::u16string(win32::WideView(record.text))
                                       : std::move(defaultText);
    if (record.prefix != nullptr) m_strPrefix = win32::WideView(record.prefix);
    if (record.suffix != nullptr) m_strSuffix = win32::WideView(record.suffix);
    UpdateTextAlpha();
}

void CDrawTextBlock::GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const {
    CDrawObj::GetAttribute(record);
    // The base allocates the record and fills the shared fields. The strings are duplicated with
    // malloc and freed with the record when it is released as a text record; a failed duplication
    // leaves that field null.
    if (record == nullptr || *record == nullptr) return;
    GRAPHICSOBJECTATTRIBUTE& r = **record;
    r.vertical = m_nVertical;
    r.horizontalAlignment = m_nHorzAlign;
    r.verticalAlignment = m_nVertAlign;
    r.font = m_fontBlock;
    r.transparency = m_nTransparency;
    r.text = DuplicateRecordString(m_strText);
    r.prefix = DuplicateRecordString(m_strPrefix);
    r.suffix = DuplicateRecordString(m_strSuffix);
}

void CDrawTextBlock::SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record) {
    CDrawObj::SetAttribute(record);
    if (record == nullptr) return;
    m_nVertical = record->vertical;
    m_nHorzAlign = record->horizontalAlignment;
    m_nVertAlign = record->verticalAlignment;
    m_fontBlock = record->font;  // its alpha as stored
    m_nTransparency = record->transparency;
    // A null string field keeps the current string.
    if (record->text != nullptr) m_strText = win32::WideView(record->text);
    if (record->prefix != nullptr) m_strPrefix = win32::WideView(record->prefix);
    if (record->suffix != nullptr) m_strSuffix = win32::WideView(record->suffix);
}

bool CDrawTextBlock::CopyInto(CDrawTextBlock& copy) const {
    // Copies by a round trip through a record, then gives the copy id 0 and this object's zoom,
    // which fires the copy's OnZoomChanged if its zoom differed. Returns false only when the
    // record could not be allocated.
    const GraphicsRecordPtr record = WriteAttribute();
    if (!record) return false;
    copy.SetAttribute(record.get());
    copy.SetObjectId(0);
    copy.NoteZoom(GetZoom());
    return true;
}

void CDrawTextBlock::InitDefaults() {
    CDrawRect::InitDefaults();
    // The box is 30 × 10 mm, or 10 × 30 mm for vertical text, and is set without rebuilding the
    // matrix.
    DBLRECT box = GetRect();
    const bool vertical = m_nVertical != 0;
    box.width = MMTOPIXEL96(vertical ? 10.0 : 30.0, true);
    box.height = MMTOPIXEL96(vertical ? 30.0 : 10.0, true);
    SetRectValues(box);
    SetFaceName(fennoc::IsJapaneseSystemLocale() ? u"MS PGothic" : u"Microsoft Sans Serif");
    SetFontSize(kElevenPoints);
    SetBold(FALSE);
    SetItalic(FALSE);
    SetUnderline(FALSE);
    // The text and fill colours take the transparency as their alpha through this class's
    // SetTextColor and SetFillColor, so the 255 in these constants is not kept. Alignment value 1
    // centres the text both ways.
    SetTextColor(kOpaqueBlack);
    SetFillColor(kOpaqueWhite);
    m_nHorzAlign = 1;
    m_nVertAlign = 1;
}

void CDrawTextBlock::DrawContent(HDC dc, double zoom, const Gdiplus::Matrix* extra) {
    // CDrawRect draws the box first; the text goes on a second Graphics on the same device context
    // with the same transform.
    CDrawRect::DrawContent(dc, zoom, extra);
    Gdiplus::Graphics graphics(dc);
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::Matrix world;
    ScaleTransform(&world, zoom, extra);
    graphics.SetTransform(&world);
    const LOGFONTW logfont = BuildLogFont();
    const Gdiplus::Font font(dc, &logfont);

    // The shared typographic format is cloned so that the flags set below do not change it; the
    // unique_ptr deletes the clone.
    const std::unique_ptr<Gdiplus::StringFormat> format(
        Gdiplus::StringFormat::GenericTypographic()->Clone());
    // LineLimit shows only whole lines, and NoFitBlackBox lets glyphs overhang the box. Only
    // m_nVertical equal to 1 turns on vertical, right-to-left flow.
    INT flags = Gdiplus::StringFormatFlagsLineLimit | Gdiplus::StringFormatFlagsNoFitBlackBox;
    if (m_nVertical == 1) {
        flags |= Gdiplus::StringFormatFlagsDirectionVertical |
                 Gdiplus::StringFormatFlagsDirectionRightToLeft;
    }
    format->SetFormatFlags(flags);
    format->SetTrimming(Gdiplus::StringTrimmingCharacter);
    if (m_nVertical == 0) {
        format->SetAlignment(AlignmentOf(m_nHorzAlign));
        format->SetLineAlignment(AlignmentOf(m_nVertAlign));
    } else {
        // Vertical lines run across the box, so the horizontal setting places the lines and the
        // vertical setting places the text along each line.
        format->SetLineAlignment(ReversedAlignmentOf(m_nHorzAlign));
        format->SetAlignment(AlignmentOf(m_nVertAlign));
    }

    const DRAWCOLOR& color = m_fontBlock.color;  // its none byte is not read here
    const Gdiplus::SolidBrush brush(
        Gdiplus::Color(color.alpha, color.red, color.green, color.blue));
    // Prefix, text and suffix are drawn as one string into the drawable rectangle; a text alpha of
    // 0 leaves them invisible.
    const std::u16string shown = m_strPrefix + m_strText + m_strSuffix;
    graphics.DrawString(shown.c_str(), static_cast<INT>(shown.size()), &font, DrawableRect(),
                        format.get(), &brush);
}

void CDrawTextBlock::MoveHandleToInView(int handle, POINT_2D point, IDrawObjView& view) {
    CDrawRect::MoveHandleToInView(handle, point, view);
    // Resizing changes the box height, so the fit of the text is checked again.
    UpdateTextAlpha();
}

void CDrawTextBlock::BeginEdit(IDrawObjView& view) {
    SetEditing(TRUE);
    // Each selected mark listed before this one is deselected and repainted. The loop stops at the
    // first mark with this object's id, so marks after it stay selected.
    for (CDrawObj* selected : view.GetMarkSelection()) {
        if (selected->GetObjectId() == GetObjectId()) break;
        view.InvalidateObject(selected);
        selected->SetSelected(FALSE);
        view.InvalidateObject(selected);
    }
    view.SelectMark(this, FALSE);
}

void CDrawTextBlock::SetRectValues(const DBLRECT& rect) {
    CDrawRect::SetRectValues(rect);
    UpdateTextAlpha();
}

void CDrawTextBlock::SetPenColor(const DRAWCOLOR& color) {
    DRAWCOLOR applied = color;
    // An off colour gets alpha 0 and an on colour gets the clamped transparency: with transparency
    // 128, an on colour is stored with alpha 128.
    applied.alpha = color.none != 0 ? 0 : AlphaByte(m_nTransparency);
    CDrawRect::SetPenColor(applied);
}

void CDrawTextBlock::SetFillColor(const DRAWCOLOR& color) {
    DRAWCOLOR applied = color;
    applied.alpha = color.none != 0 ? 0 : AlphaByte(m_nTransparency);
    CDrawRect::SetFillColor(applied);
}

void CDrawTextBlock::SetFontBlock(const DRAWFONTBLOCK& font) {
    m_fontBlock = font;
    UpdateTextAlpha();
}

void CDrawTextBlock::SetFaceName(std::u16string_view face) {
    std::fill(std::begin(m_fontBlock.faceName), std::end(m_fontBlock.faceName), u'\0');
    // When there is no zero, find returns npos and min gives the limit. At most LF_FACESIZE - 1
    // characters are copied into the zeroed array, so the name always ends in a zero; a
    // 40-character name keeps its first 31.
    const std::size_t length = std::min<std::size_t>(face.find(u'\0'), LF_FACESIZE - 1);
    face.copy(m_fontBlock.faceName, length);
}

void CDrawTextBlock::SetFontSize(double size) {
    m_fontBlock.size = size;
    UpdateTextAlpha();
}

void CDrawTextBlock::SetTextColor(const DRAWCOLOR& color) {
    m_fontBlock.color = color;
    // The alpha is set without the fit test, so it holds until the next UpdateTextAlpha.
    m_fontBlock.color.alpha = color.none != 0 ? 0 : AlphaByte(m_nTransparency);
}

void CDrawTextBlock::SetTransparency(int alpha) {
    m_nTransparency = alpha;
    // The text stays hidden while its box is lower than its font.
    UpdateTextAlpha();
    // A colour that is off keeps its alpha.
    if (IsPenOn()) {
        // Pen and fill get the new alpha through CDrawRect directly, with the colour read back
        // from the pen and brush.
        DRAWCOLOR pen = GetPenColor();
        pen.alpha = AlphaByte(alpha);
        CDrawRect::SetPenColor(pen);
    }
    if (IsFillOn()) {
        DRAWCOLOR fill = GetFillColor();
        fill.alpha = AlphaByte(alpha);
        CDrawRect::SetFillColor(fill);
    }
}

LOGFONTW CDrawTextBlock::BuildLogFont() const {
    LOGFONTW logfont{};
    // The height comes from MarkFontHeight for the size and the display resolution. The face is
    // copied up to its first zero, and the zero-initialised remainder of the structure terminates
    // it.
    logfont.lfHeight = piececore::MarkFontHeight(m_fontBlock.size, GetDisplayDpi());
    logfont.lfWeight = m_fontBlock.bold != 0 ? FW_BOLD : FW_NORMAL;
    logfont.lfItalic = m_fontBlock.italic;
    logfont.lfUnderline = m_fontBlock.underline;
    logfont.lfCharSet = DEFAULT_CHARSET;
    logfont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    logfont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logfont.lfQuality = CLEARTYPE_QUALITY;
    logfont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const WCHAR* face = m_fontBlock.faceName;
    std::copy(face, std::find(face, face + LF_FACESIZE - 1, u'\0'), logfont.lfFaceName);
    return logfont;
}

BOOL CDrawTextBlock::TextFitsHeight() const {
    if (m_nVertical != 0) return TRUE;
    // A font asked for by its cell height has that cell height.
    const LONG cell = std::max<LONG>(BuildLogFont().lfHeight, 0);
    return GetBoundRect().height >= cell ? TRUE : FALSE;
}

void CDrawTextBlock::UpdateTextAlpha() {
    SetTextAlpha(TextFitsHeight() ? m_nTransparency : 0);
}

void CDrawTextBlock::SetTextAlpha(int alpha) noexcept {
    m_fontBlock.color.alpha = AlphaByte(alpha);
}
