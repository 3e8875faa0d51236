#include "document/marks.h"

#include <ctime>

#include "document/appresources.h"
#include "drawcolor.h"
#include "piececore/units.h"

namespace {

// Font sizes are cell heights in 96-DPI pixels.
constexpr double Points(double points) {
    return points * 96.0 / 72.0;
}

std::u16string MarkFace() {
    return fennoc::IsJapaneseSystemLocale() ? u"MS Gothic" : u"Microsoft Sans Serif";
}

void ClearFillAndOutline(CDrawTextBlock& mark) {
    mark.SetFillColor(kNoWhite);
    mark.SetPenColor(kNoBlack);
}

// The style of the marks that fill a panel's width: the address block and
// the watermark.
struct PanelMarkStyle {
    double size;
    int transparency;
    DRAWCOLOR textColor;
    int horzAlign;
};

void ApplyPanelMarkDefaults(CDrawTextBlock& mark, const PanelMarkStyle& style) {
    // The box follows the writing direction, which is then made horizontal.
    DBLRECT box = mark.GetRect();
    const bool vertical = mark.IsVerticalText() != 0;
    box.width = MMTOPIXEL96(vertical ? 30.0 : 140.0, true);
    box.height = MMTOPIXEL96(vertical ? 140.0 : 30.0, true);
    mark.SetRectValues(box);
    mark.SetFaceName(MarkFace());
    mark.SetFontSize(style.size);
    mark.SetTransparency(style.transparency);
    mark.SetTextColor(style.textColor);
    ClearFillAndOutline(mark);
    mark.SetVerticalText(0);
    mark.SetHorzAlign(style.horzAlign);
    mark.SetVertAlign(1);
    mark.SetRotation(0);
}

std::u16string Today() {
    return fennoc::FormatShortDate(std::time(nullptr));
}

constexpr std::size_t kFirstNumber = offsetof(PAGENUMBERATTRIBUTE, firstNumber);
constexpr std::size_t kSecondNumber = offsetof(PAGENUMBERATTRIBUTE, secondNumber);
constexpr std::size_t kThirdNumber = offsetof(PAGENUMBERATTRIBUTE, thirdNumber);
constexpr std::size_t kSerialNumber = offsetof(SERIALNUMBERATTRIBUTE, serialNumber);

}  // namespace

// Address block.

CDrawAddressMark::CDrawAddressMark() {
    SetText(fennoc::LoadAppString(IDS_MARK_TEXT));
}

CDrawAddressMark::CDrawAddressMark(const GRAPHICSOBJECTATTRIBUTE& record)
    : CDrawTextBlock(record, fennoc::LoadAppString(IDS_MARK_TEXT)) {}

void CDrawAddressMark::InitDefaults() {
    CDrawTextBlock::InitDefaults();
    // 16 points at 96 DPI: the size is a 96-DPI cell height at every display.
    ApplyPanelMarkDefaults(*this, {Points(16), 255, kOpaqueBlack, 0});
}

std::unique_ptr<CDrawObj> CDrawAddressMark::Clone() const {
    return CloneAs<CDrawAddressMark>();
}

// Date.

CDrawDateMark::CDrawDateMark() {
    SetText(Today());
}

CDrawDateMark::CDrawDateMark(const GRAPHICSOBJECTATTRIBUTE& record)
    : CDrawTextBlock(record, record.text != nullptr ? std::u16string() : Today()) {}

void CDrawDateMark::InitDefaults() {
    CDrawTextBlock::InitDefaults();
    SetFaceName(MarkFace());
    SetFontSize(Points(10));
    ClearFillAndOutline(*this);
}

std::unique_ptr<CDrawObj> CDrawDateMark::Clone() const {
    return CloneAs<CDrawDateMark>();
}

// Watermark.

CDrawWaterMark::CDrawWaterMark() {
    SetText(fennoc::LoadAppString(IDS_MARK_TEXT));
}

CDrawWaterMark::CDrawWaterMark(const GRAPHICSOBJECTATTRIBUTE& record)
    : CDrawTextBlock(record, fennoc::LoadAppString(IDS_MARK_TEXT)) {}

void CDrawWaterMark::InitDefaults() {
    CDrawTextBlock::InitDefaults();
    ApplyPanelMarkDefaults(*this, {Points(64), 128, kOpaqueRed, 1});
}

std::unique_ptr<CDrawObj> CDrawWaterMark::Clone() const {
    return CloneAs<CDrawWaterMark>();
}

// Page number.

CDrawPageNumber::CDrawPageNumber() {
    SetText(fennoc::LoadAppString(IDS_PAGE_NUMBER_TEXT));
}

CDrawPageNumber::CDrawPageNumber(const GRAPHICSOBJECTATTRIBUTE& record)
    : CDrawTextBlock(record, fennoc::LoadAppString(IDS_PAGE_NUMBER_TEXT)),
      m_nFirstNumber(ReadRecordInt(record, kFirstNumber)),
      m_nSecondNumber(ReadRecordInt(record, kSecondNumber)),
      m_nThirdNumber(ReadRecordInt(record, kThirdNumber)) {}

void CDrawPageNumber::GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const {
    CDrawTextBlock::GetAttribute(record);
    if (record == nullptr || *record == nullptr) return;
    WriteRecordInt(**record, kFirstNumber, m_nFirstNumber);
    WriteRecordInt(**record, kSecondNumber, m_nSecondNumber);
    WriteRecordInt(**record, kThirdNumber, m_nThirdNumber);
}

void CDrawPageNumber::SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record) {
    CDrawTextBlock::SetAttribute(record);
    if (record == nullptr) return;
    m_nFirstNumber = ReadRecordInt(*record, kFirstNumber);
    m_nSecondNumber = ReadRecordInt(*record, kSecondNumber);
    m_nThirdNumber = ReadRecordInt(*record, kThirdNumber);
}

void CDrawPageNumber::InitDefaults() {
    CDrawTextBlock::InitDefaults();
    SetPenOn(FALSE);
}

std::unique_ptr<CDrawObj> CDrawPageNumber::Clone() const {
    return CloneAs<CDrawPageNumber>();
}

// Serial number.

CDrawSerialNumber::CDrawSerialNumber() {
    SetText(fennoc::LoadAppString(IDS_SERIAL_NUMBER_TEXT));
}

CDrawSerialNumber::CDrawSerialNumber(const GRAPHICSOBJECTATTRIBUTE& record)
    : CDrawTextBlock(record, fennoc::LoadAppString(IDS_SERIAL_NUMBER_TEXT)),
      m_nSerialNumber(ReadRecordInt(record, kSerialNumber)) {}

void CDrawSerialNumber::GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const {
    CDrawTextBlock::GetAttribute(record);
    if (record == nullptr || *record == nullptr) return;
    WriteRecordInt(**record, kSerialNumber, m_nSerialNumber);
}

void CDrawSerialNumber::SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record) {
    CDrawTextBlock::SetAttribute(record);
    if (record != nullptr) m_nSerialNumber = ReadRecordInt(*record, kSerialNumber);
}

// From the package.

namespace {

// A mark of a kind: read from a record, or (null) new with its kind's
// defaults; null for a kind that is no mark.
template <class Mark>
std::unique_ptr<CDrawTextBlock> MakeMark(const GRAPHICSOBJECTATTRIBUTE* record) {
    if (record != nullptr) return std::make_unique<Mark>(*record);
    auto mark = std::make_unique<Mark>();
    mark->InitDefaults();
    return mark;
}

std::unique_ptr<CDrawTextBlock> MakeMark(GRAPHICSOBJECTTYPE type,
                                         const GRAPHICSOBJECTATTRIBUTE* record) {
    switch (type) {
        case GRAPHICSOBJECTTYPE_TEXTBLOCK:
            return MakeMark<CDrawTextBlock>(record);
        case GRAPHICSOBJECTTYPE_PAGENUMBER:
            return MakeMark<CDrawPageNumber>(record);
        case GRAPHICSOBJECTTYPE_SERIALNUMBER:
            return MakeMark<CDrawSerialNumber>(record);
        case GRAPHICSOBJECTTYPE_DATE:
            return MakeMark<CDrawDateMark>(record);
        case GRAPHICSOBJECTTYPE_WATERMARK:
            return MakeMark<CDrawWaterMark>(record);
        case GRAPHICSOBJECTTYPE_ADDRESS:
            return MakeMark<CDrawAddressMark>(record);
        default:
            return nullptr;
    }
}

// The transparency of a mark whose text was stored hidden (alpha 0, the box
// lower than the font): the alpha of its outline or fill when one is on,
// else its kind's default.
int HiddenTextTransparency(const CDrawTextBlock& mark, GRAPHICSOBJECTTYPE type) {
    if (mark.IsPenOn() == TRUE) return mark.GetPenColor().alpha;
    if (mark.IsFillOn() == TRUE) return mark.GetFillColor().alpha;
    return MakeMark(type, nullptr)->GetTransparency();
}

}  // namespace

std::unique_ptr<CDrawObj> CreateDrawObjectFromAttribute(const PAGENUMBERATTRIBUTE* full) {
    if (full == nullptr) return nullptr;
    // The package keeps no transparency: the text colour's alpha stands for
    // it, except where the text was hidden in a box too low for it.
    PAGENUMBERATTRIBUTE copy = *full;  // the strings stay the caller's
    GRAPHICSOBJECTATTRIBUTE& record = copy.attribute;
    record.transparency = record.font.color.alpha;
    std::unique_ptr<CDrawTextBlock> mark = MakeMark(record.type, &record);
    if (mark == nullptr) return nullptr;
    mark->SetAttribute(&record);
    if (record.font.color.alpha == 0 && record.font.color.none == 0 &&
        mark->TextFitsHeight() == FALSE) {
        mark->SetTransparency(HiddenTextTransparency(*mark, record.type));
    }
    return mark;
}
