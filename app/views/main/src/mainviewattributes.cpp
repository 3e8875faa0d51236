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

// One value of the ribbon's length edits over the selected objects: the
// first object's, and whether the unit's texts of the others differ.
struct EditValue {
    // Holds the first object's length as a double, not its formatted text.
    double value = 0;
    bool differs = false;
};

// Each object's length is formatted in the chosen unit, and the texts are compared, not the
// doubles, so two lengths that format alike count as equal. With texts A, A, B for three objects,
// differs turns true at the third. An empty list gives value 0 with differs false.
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
    // {0,0,10,10} and {5,-5,20,8} give {0,-5,20,10}.
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

// Marks come before frames: while any mark is selected, the selected frames are not shown in the
// edits.
const std::vector<CDrawObj*>& CMainViewCore::EditedObjects() const noexcept {
    const CMarkSet& marks = m_doc.MarkSet();
    return marks.SelectedMarks().empty() ? marks.SelectedFrames() : marks.SelectedMarks();
}

void CMainViewCore::UpdateGeometryEdits() {
    UpdatePositionEdits();
    UpdateSizeEdits();
}

void CMainViewCore::UpdatePositionEdits() {
    const std::vector<CDrawObj*>& objects = EditedObjects();
    if (objects.empty()) return;
    // A profile length unit of 0 passes TRUE for millimetres; any other value passes FALSE.
    const BOOL millimetres = m_doc.Printing().GetAppProfile().lengthUnit == 0 ? TRUE : FALSE;
    const EditValue x = CommonLength(objects, millimetres, [this](const CDrawObj& object) {
        return m_doc.MarkSet().GetObjectDisplayPos(&object).x;
    });
    const EditValue y = CommonLength(objects, millimetres, [this](const CDrawObj& object) {
        return m_doc.MarkSet().GetObjectDisplayPos(&object).y;
    });
    m_window.ShowPositionEdits(x.differs, y.differs, x.value, y.value);
}

void CMainViewCore::UpdateSizeEdits() {
    const std::vector<CDrawObj*>& objects = EditedObjects();
    if (objects.empty()) return;
    const BOOL millimetres = m_doc.Printing().GetAppProfile().lengthUnit == 0 ? TRUE : FALSE;
    // The absolute value is taken, so a bound rectangle with a negative width or height shows a
    // positive size.
    EditValue width = CommonLength(objects, millimetres, [](const CDrawObj& object) {
        return std::abs(object.GetBoundRect().width);
    });
    EditValue height = CommonLength(objects, millimetres, [](const CDrawObj& object) {
        return std::abs(object.GetBoundRect().height);
    });
    // With more than one selected mark, both size edits show empty whatever the lengths; only
    // selected frames alone, or a single mark, are compared.
    if (m_doc.MarkSet().SelectedMarks().size() > 1) width.differs = height.differs = true;
    m_window.ShowSizeEdits(width.differs, height.differs, width.value, height.value);
}

void CMainViewCore::ApplyAttributes(const std::vector<MarkAttribute>& attributes) {
    CMarkSet& marks = m_doc.MarkSet();
    // Each selected mark's old client rectangle is saved and invalidated in selection order, so
    // the later loop can pair it by index with the same position's new rectangle.
    std::vector<RECT> before;
    for (CDrawObj* mark : marks.SelectedMarks()) {
        before.push_back(m_geometry.ObjectClientRect(*mark));
        m_window.Invalidate(&before.back(), false);
    }
    // The callback gives a region's area at zoom 1: a 600 by 400 extent at 150 percent yields 0,0
    // to 400 by about 266.7.
    const bool moved = marks.ApplyToSelection(attributes, [this](int region) {
        // The area at zoom 1: the page extent over the view's zoom.
        const DBLSIZE extent = m_geometry.GetPageExtent(region);
        const double zoom = m_geometry.GetZoomPercent() / 100.0;
        return DBLRECT{0, 0, extent.width / zoom, extent.height / zoom};
    });
    // A turn or a new size moves a mark: where it was and where it is are
    // painted together.
    const std::vector<CDrawObj*>& selected = marks.SelectedMarks();
    // The loop stops at the shorter of the two lists, so only index pairs present in both are
    // painted.
    for (std::size_t i = 0; i < selected.size() && i < before.size(); ++i) {
        const RECT both = Covering(before[i], m_geometry.ObjectClientRect(*selected[i]));
        m_window.Invalidate(&both, false);
    }
    // Only a change that moved a mark refreshes the position edits; the size edits are left
    // unchanged here.
    if (moved) UpdatePositionEdits();
}

void CMainViewCore::SetPageNumberSettings(int first, int second) {
    // Without pages the call does nothing.
    if (DocumentHasPages(m_doc)) m_doc.MarkSet().SetPageNumbers(first, second);
}

void CMainViewCore::SetPendingAffixText(const std::u16string& text, bool prefix) {
    m_pendingAffix = text;
    // One pending string serves both boxes, so the last text typed wins. The box's timer carries
    // out the change once it fires.
    m_window.StartTimer(prefix ? kPrefixTimer : kSuffixTimer, kViewTimerDelay);
}

void CMainViewCore::ApplyPendingAffixText(bool prefix) {
    // When the box still holds the pending text, the text is set again with the caret at the end
    // and the pending text is cleared.
    if (m_window.GetAffixBoxText(prefix) == m_pendingAffix) {
        m_window.SetAffixBoxText(prefix, m_pendingAffix);
        m_pendingAffix.clear();
    }
    // The box's current text is applied, not the pending one. An empty text is applied to the
    // marks but never added to the history.
    const std::u16string text = m_window.GetAffixBoxText(prefix);
    ApplyAttributes({{prefix ? MARKATTRIBUTE_PREFIX : MARKATTRIBUTE_SUFFIX, text}});
    if (!text.empty()) m_window.RefreshAffixHistory(text, prefix);
}

void CMainViewCore::RefreshAffixHistories(const CDrawObj& mark) {
    // Only text blocks carry a prefix and a suffix; other marks, and empty affixes, leave the
    // histories unchanged.
    const auto* text = dynamic_cast<const CDrawTextBlock*>(&mark);
    if (text == nullptr) return;
    if (!text->GetPrefix().empty()) m_window.RefreshAffixHistory(text->GetPrefix(), true);
    if (!text->GetSuffix().empty()) m_window.RefreshAffixHistory(text->GetSuffix(), false);
}
