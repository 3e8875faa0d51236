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

std::unique_ptr<CDrawObj> CreateDrawObjectFromAttribute(const PAGENUMBERATTRIBUTE* full) {
    if (full == nullptr) return nullptr;
    // The package keeps no transparency: the text colour's alpha stands for it.
    PAGENUMBERATTRIBUTE copy = *full;  // the strings stay the caller's
    GRAPHICSOBJECTATTRIBUTE& record = copy.attribute;
    record.transparency = record.font.color.alpha;
    std::unique_ptr<CDrawObj> mark;
    switch (record.type) {
        case GRAPHICSOBJECTTYPE_TEXTBLOCK:
            mark = std::make_unique<CDrawTextBlock>(record);
            break;
        case GRAPHICSOBJECTTYPE_PAGENUMBER:
            mark = std::make_unique<CDrawPageNumber>(record);
            break;
        case GRAPHICSOBJECTTYPE_SERIALNUMBER:
            mark = std::make_unique<CDrawSerialNumber>(record);
            break;
        case GRAPHICSOBJECTTYPE_DATE:
            mark = std::make_unique<CDrawDateMark>(record);
            break;
        case GRAPHICSOBJECTTYPE_WATERMARK:
            mark = std::make_unique<CDrawWaterMark>(record);
            break;
        case GRAPHICSOBJECTTYPE_ADDRESS:
            mark = std::make_unique<CDrawAddressMark>(record);
            break;
        default:
            return nullptr;
    }
    mark->SetAttribute(&record);
    return mark;
}
