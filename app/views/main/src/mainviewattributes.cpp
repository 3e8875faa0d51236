// The ribbon's attribute changes of the selected marks, written to the
// package at once.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "document/marks.h"
#include "views/mainviewcore.h"

namespace {

constexpr double kPointToPixel = 96.0 / 72.0;

template <class Value>
Value Get(const MarkAttribute& attribute) {
    const Value* value = std::get_if<Value>(&attribute.value);
    return value != nullptr ? *value : Value{};
}

// The text attributes of a text block; false for any other mark.
bool ApplyText(CDrawObj& mark, const MarkAttribute& attribute) {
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

void ApplyNumber(CDrawObj& mark, const MarkAttribute& attribute) {
    const int value = Get<int>(attribute);
    if (auto* serial = dynamic_cast<CDrawSerialNumber*>(&mark)) {
        if (attribute.id == MARKATTRIBUTE_FIRST_NUMBER) serial->SetSerialNumber(value);
    } else if (auto* pages = dynamic_cast<CDrawPageNumber*>(&mark)) {
        if (attribute.id == MARKATTRIBUTE_FIRST_NUMBER) pages->SetFirstNumber(value);
        if (attribute.id == MARKATTRIBUTE_SECOND_NUMBER) pages->SetSecondNumber(value);
    }
}

// One value of the ribbon's length edits over the selected objects: the
// first object's, and whether the unit's texts of the others differ.
struct EditValue {
    double value = 0;
    bool differs = false;
};

template <class Length>
EditValue CommonLength(const std::vector<CDrawObj*>& objects, BOOL millimetres, Length length) {
    EditValue common;
    std::u16string first;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const double value = length(*objects[i]);
        std::u16string text;
        FormatLength(millimetres, text, value);
        if (i == 0) {
            common.value = value;
            first = text;
        } else if (text != first) {
            common.differs = true;
        }
    }
    return common;
}

// The smallest rectangle covering both.
RECT Covering(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void CMainViewCore::NotifyChanged(CDrawObj& mark) {
    if (mark.GetDocument() == nullptr) return;
    const CUpdateInfo info(&mark);
    m_doc.UpdateAllViews(HINT_OBJECT_CHANGED, &info);
}

void CMainViewCore::ApplySide(CDrawObj& mark, MARKATTRIBUTE side, double value) {
    const BOOL millimetres = m_doc.GetAppProfile().lengthUnit == 0 ? TRUE : FALSE;
    DBLRECT now = mark.GetBoundRect();
    DBLRECT wanted = now;
    (side == MARKATTRIBUTE_HEIGHT ? wanted.height : wanted.width) = value;
    SnapSizeToUnitStep(now, millimetres);
    SnapSizeToUnitStep(wanted, millimetres);
    const bool height = side == MARKATTRIBUTE_HEIGHT;
    if ((height ? now.height : now.width) == (height ? wanted.height : wanted.width)) return;
    if (height) {
        mark.SetHeight(value);
    } else {
        mark.SetWidth(value);
    }
    // The area at zoom 1: the page extent over the view's zoom.
    const DBLSIZE extent = m_geometry.GetPageExtent(mark.GetRegion());
    const double zoom = m_geometry.GetZoomPercent() / 100.0;
    const DBLRECT bounds{0, 0, extent.width / zoom, extent.height / zoom};
    const DBLRECT bound = mark.GetBoundRect();
    const DBLRECT kept = KeepRectInBounds(bounds, bound);
    const DBLRECT rect = mark.GetRect();
    // Set again, the rectangle also tells a text block whether its text
    // fits the new size.
    mark.SetRectValues(
        {rect.x + kept.x - bound.x, rect.y + kept.y - bound.y, rect.width, rect.height});
    if (kept.x != bound.x || kept.y != bound.y) {
        mark.RecalcTransform();
        UpdatePositionEdits();
    }
}

const std::vector<CDrawObj*>& CMainViewCore::EditedObjects() const noexcept {
    return m_marks.empty() ? m_regions : m_marks;
}

void CMainViewCore::UpdateGeometryEdits() {
    UpdatePositionEdits();
    UpdateSizeEdits();
}

void CMainViewCore::UpdatePositionEdits() {
    const std::vector<CDrawObj*>& objects = EditedObjects();
    if (objects.empty()) return;
    const BOOL millimetres = m_doc.GetAppProfile().lengthUnit == 0 ? TRUE : FALSE;
    const EditValue x = CommonLength(objects, millimetres, [this](const CDrawObj& object) {
        return m_doc.GetObjectDisplayPos(&object).x;
    });
    const EditValue y = CommonLength(objects, millimetres, [this](const CDrawObj& object) {
        return m_doc.GetObjectDisplayPos(&object).y;
    });
    m_window.ShowPositionEdits(x.differs, y.differs, x.value, y.value);
}

void CMainViewCore::UpdateSizeEdits() {
    const std::vector<CDrawObj*>& objects = EditedObjects();
    if (objects.empty()) return;
    const BOOL millimetres = m_doc.GetAppProfile().lengthUnit == 0 ? TRUE : FALSE;
    EditValue width = CommonLength(objects, millimetres, [](const CDrawObj& object) {
        return std::abs(object.GetBoundRect().width);
    });
    EditValue height = CommonLength(objects, millimetres, [](const CDrawObj& object) {
        return std::abs(object.GetBoundRect().height);
    });
    if (m_marks.size() > 1) width.differs = height.differs = true;
    m_window.ShowSizeEdits(width.differs, height.differs, width.value, height.value);
}

void CMainViewCore::ApplyAttribute(CDrawObj& mark, const MarkAttribute& attribute) {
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
            ApplySide(mark, attribute.id, Get<double>(attribute));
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
            ApplyText(mark, attribute);
            break;
    }
}

void CMainViewCore::ApplyAttributes(const std::vector<MarkAttribute>& attributes) {
    for (CDrawObj* mark : m_marks) {
        const RECT before = m_geometry.ObjectClientRect(*mark);
        m_window.Invalidate(&before, false);
        for (const MarkAttribute& attribute : attributes) {
            ApplyAttribute(*mark, attribute);
            NotifyChanged(*mark);
        }
        // A turn or a new size moves the mark: where it was and where it is
        // are painted together.
        const RECT both = Covering(before, m_geometry.ObjectClientRect(*mark));
        m_window.Invalidate(&both, false);
        m_doc.MarkAttributesChanged(mark);
    }
}

void CMainViewCore::SetPageNumberSettings(int first, int second) {
    int firstNow = 0;
    int secondNow = 0;
    CDrawObj* mark = nullptr;
    if (!DocumentHasPages(m_doc) ||
        m_doc.GetPageNumberSettings(&firstNow, &secondNow, &mark) == FALSE) {
        return;
    }
    auto* number = dynamic_cast<CDrawPageNumber*>(mark);
    if (number == nullptr) return;
    const bool firstChanged = first >= 0 && first != firstNow;
    const bool secondChanged = second >= 0 && second != secondNow;
    if (!firstChanged && !secondChanged) return;
    if (firstChanged) number->SetFirstNumber(first);
    if (secondChanged) number->SetSecondNumber(second);
    m_doc.MarkAttributesChanged(mark);
}

void CMainViewCore::SetPendingAffixText(const std::u16string& text, bool prefix) {
    m_pendingAffix = text;
    m_window.StartTimer(prefix ? kPrefixTimer : kSuffixTimer, kViewTimerDelay);
}

void CMainViewCore::ApplyPendingAffixText(bool prefix) {
    if (m_window.GetAffixBoxText(prefix) == m_pendingAffix) {
        m_window.SetAffixBoxText(prefix, m_pendingAffix);
        m_pendingAffix.clear();
    }
    const std::u16string text = m_window.GetAffixBoxText(prefix);
    ApplyAttributes({{prefix ? MARKATTRIBUTE_PREFIX : MARKATTRIBUTE_SUFFIX, text}});
    if (!text.empty()) m_window.RefreshAffixHistory(text, prefix);
}

void CMainViewCore::RefreshAffixHistories(const CDrawObj& mark) {
    const auto* text = dynamic_cast<const CDrawTextBlock*>(&mark);
    if (text == nullptr) return;
    if (!text->GetPrefix().empty()) m_window.RefreshAffixHistory(text->GetPrefix(), true);
    if (!text->GetSuffix().empty()) m_window.RefreshAffixHistory(text->GetSuffix(), false);
}
