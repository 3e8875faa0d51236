// The ribbon's attribute changes of the selected marks, written to the
// package at once.
#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "document/marks.h"
#include "document/markset.h"

namespace {

// Point sizes from the ribbon become 96-DPI pixels, so 12 points give 16 pixels. Used for both
// font size and pen width.
constexpr double kPointToPixel = 96.0 / 72.0;

// If the attribute's value holds another type, the result is a value-initialized Value (0, false
// or an empty string). The mismatched attribute is then applied with that value rather than
// skipped.
template <class Value>
Value Get(const MarkAttribute& attribute) {
    const Value* value = std::get_if<Value>(&attribute.value);
    return value != nullptr ? *value : Value{};
}

// The text attributes of a text block; false for any other mark.
bool ApplyText(CDrawObj& mark, const MarkAttribute& attribute) {
    // Marks derived from CDrawTextBlock, such as page and serial numbers, take these attributes
    // too. ApplyAttribute does not use the result.
    auto* text = dynamic_cast<CDrawTextBlock*>(&mark);
    if (text == nullptr) return false;
    switch (attribute.id) {
        case MARKATTRIBUTE_FACE:
            text->SetFaceName(Get<std::u16string>(attribute));
            break;
        case MARKATTRIBUTE_FONT_SIZE:
            text->SetFontSize(Get<double>(attribute) * kPointToPixel);
            break;
        case MARKATTRIBUTE_TEXT_COLOR:
            text->SetTextColor(Get<DRAWCOLOR>(attribute));
            break;
        case MARKATTRIBUTE_BOLD:
            text->SetBold(Get<bool>(attribute) ? TRUE : FALSE);
            break;
        case MARKATTRIBUTE_ITALIC:
            text->SetItalic(Get<bool>(attribute) ? TRUE : FALSE);
            break;
        case MARKATTRIBUTE_UNDERLINE:
            text->SetUnderline(Get<bool>(attribute) ? TRUE : FALSE);
            break;
        case MARKATTRIBUTE_HORZ_ALIGN:
            text->SetHorzAlign(Get<int>(attribute));
            break;
        case MARKATTRIBUTE_VERT_ALIGN:
            text->SetVertAlign(Get<int>(attribute));
            break;
        case MARKATTRIBUTE_VERTICAL_TEXT:
            // SetVerticalText takes 1 or 0, not a BOOL.
            text->SetVerticalText(Get<bool>(attribute) ? 1 : 0);
            break;
        case MARKATTRIBUTE_TRANSPARENCY:
            text->SetTransparency(Get<int>(attribute));
            break;
        case MARKATTRIBUTE_PREFIX:
            text->SetPrefix(Get<std::u16string>(attribute));
            break;
        case MARKATTRIBUTE_SUFFIX:
            text->SetSuffix(Get<std::u16string>(attribute));
            break;
        default:
            return false;
    }
    return true;
}

// A serial number takes the first number only, and a page number takes the first and second. Any
// other mark ignores both.
void ApplyNumber(CDrawObj& mark, const MarkAttribute& attribute) {
    const int value = Get<int>(attribute);
    if (auto* serial = dynamic_cast<CDrawSerialNumber*>(&mark)) {
        if (attribute.id == MARKATTRIBUTE_FIRST_NUMBER) serial->SetSerialNumber(value);
    } else if (auto* pages = dynamic_cast<CDrawPageNumber*>(&mark)) {
        if (attribute.id == MARKATTRIBUTE_FIRST_NUMBER) pages->SetFirstNumber(value);
        if (attribute.id == MARKATTRIBUTE_SECOND_NUMBER) pages->SetSecondNumber(value);
    }
}

}  // namespace

// A profile length unit of 0 selects the millimetre step for SnapSizeToUnitStep.
bool CMarkSet::Millimetres() const {
    return m_doc.Printing().GetAppProfile().lengthUnit == 0;
}

bool CMarkSet::ApplySide(CDrawObj& mark, MARKATTRIBUTE side, double value,
                         const PageOfRegion& pageOf) {
    const BOOL millimetres = Millimetres() ? TRUE : FALSE;
    DBLRECT now = mark.GetBoundRect();
    DBLRECT wanted = now;
    const bool height = side == MARKATTRIBUTE_HEIGHT;
    (height ? wanted.height : wanted.width) = value;
    // Both sizes are snapped to the unit step before comparing, so a value that rounds to the size
    // already shown changes nothing and returns false. The mark itself gets the unsnapped value.
    SnapSizeToUnitStep(now, millimetres);
    SnapSizeToUnitStep(wanted, millimetres);
    if ((height ? now.height : now.width) == (height ? wanted.height : wanted.width)) return false;
    if (height) {
        mark.SetHeight(value);
    } else {
        mark.SetWidth(value);
    }
    const DBLRECT bound = mark.GetBoundRect();
    // The resized bound is pushed back inside its region's page, and the rectangle moves by the
    // same kept - bound shift. For example, a bound at x 500 kept at 480 moves the rectangle 20 to
    // the left.
    const DBLRECT kept = KeepRectInBounds(pageOf(mark.GetRegion()), bound);
    const DBLRECT rect = mark.GetRect();
    // Set again, the rectangle also tells a text block whether its text
    // fits the new size.
    mark.SetRectValues(
        {rect.x + kept.x - bound.x, rect.y + kept.y - bound.y, rect.width, rect.height});
    // Returns true only when the mark had to be moved, and that is what ApplyToSelection reports.
    if (kept.x == bound.x && kept.y == bound.y) return false;
    mark.RecalcTransform();
    return true;
}

// moved is only ever set here, never cleared, so it gathers over all attributes and all marks.
void CMarkSet::ApplyAttribute(CDrawObj& mark, const MarkAttribute& attribute,
                              const PageOfRegion& pageOf, bool& moved) {
    switch (attribute.id) {
        case MARKATTRIBUTE_FILL_COLOR:
            mark.SetFillColor(Get<DRAWCOLOR>(attribute));
            break;
        case MARKATTRIBUTE_PEN_COLOR:
            mark.SetPenColor(Get<DRAWCOLOR>(attribute));
            break;
        case MARKATTRIBUTE_PEN_WIDTH:
            mark.SetPenWidth(Get<double>(attribute) * kPointToPixel);
            break;
        case MARKATTRIBUTE_DASH_STYLE:
            mark.SetDashStyle(Get<int>(attribute));
            break;
        case MARKATTRIBUTE_HEIGHT:
        case MARKATTRIBUTE_WIDTH:
            if (ApplySide(mark, attribute.id, Get<double>(attribute), pageOf)) moved = true;
            break;
        case MARKATTRIBUTE_ANGLE:
            // The ribbon's angle turns the other way than the matrix.
            mark.SetRotation(360 - Get<int>(attribute));
            break;
        case MARKATTRIBUTE_FIRST_NUMBER:
        case MARKATTRIBUTE_SECOND_NUMBER:
            ApplyNumber(mark, attribute);
            break;
        default:
            // Ids not handled above go to ApplyText, which ignores them for marks that are not
            // text blocks.
            ApplyText(mark, attribute);
            break;
    }
}

// Only selected marks change, not frames. Each mark is written and published once, through
// Changed, after all its attributes are applied. Returns whether any mark was moved to stay on its
// page.
bool CMarkSet::ApplyToSelection(const std::vector<MarkAttribute>& attributes,
                                const PageOfRegion& pageOf) {
    bool moved = false;
    for (CDrawObj* mark : m_selectedMarks) {
        for (const MarkAttribute& attribute : attributes) {
            ApplyAttribute(*mark, attribute, pageOf, moved);
        }
        Changed(*mark);
    }
    return moved;
}
