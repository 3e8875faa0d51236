// The document's marks and region frames, kept in step with the package.
#include <algorithm>
#include <utility>

#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "document/marks.h"
#include "piececore/units.h"

namespace {

// Operation codes for UpdateGraphicsObject: add stores a new mark in the package and gives it an
// id, set rewrites the attributes of a stored mark, and delete removes it; any other value does
// nothing there.
constexpr int kOperationAdd = 0;
constexpr int kOperationSet = 1;
constexpr int kOperationDelete = 2;

// True only for the front and back panels, so marks of the whole sheet or any other region are
// neither placed nor sent to the package.
bool KeepsMarks(int region) {
    return region == REGIONTYPE_FRONT || region == REGIONTYPE_BACK;
}

}  // namespace

CDrawObj* CFennocDoc::AddDrawObject(std::unique_ptr<CDrawObj> object) {
    // The package keeps marks of the front and back panels only; a mark it
    // could not keep is not placed at all. On the whole sheet a mark goes to
    // the panel it was placed in (the tools give it that panel's region).
    if (object == nullptr) return nullptr;
    const int mode = m_nEditMode;
    // In whole-sheet mode a mark tagged BACK keeps BACK, and one tagged WHOLE_SHEET keeps the mode
    // and is refused below; in FRONT or BACK mode the mode wins whatever the tag, and in any other
    // mode the mark is refused.
    const int region = mode == REGIONTYPE_WHOLE_SHEET && KeepsMarks(object->GetRegion())
                           ? object->GetRegion()
                           : mode;
    // On refusal the object is destroyed with the parameter and the caller gets null; nothing is
    // listed, stored or hinted.
    if (!KeepsMarks(region)) return nullptr;
    object->SetRegion(region);
    object->SetDocument(this);
    // The returned pointer addresses the mark now owned by m_marks; the mark stays listed even
    // when the package store below leaves its id at 0.
    CDrawObj* mark = m_marks.emplace_back(std::move(object)).get();
    UpdateGraphicsObject(mark, kOperationAdd);
    SetModifiedFlag();
    const CUpdateInfo info(mark);
    Hint(HINT_OBJECT_CHANGED, &info);
    return mark;
}

// Reached through UpdateGraphicsObject with the add code; the id it sets is what later set and
// delete calls are keyed on.
void CFennocDoc::StoreNewMark(CDrawObj& mark) {
    // A copy carries no id; a mark the package refused keeps none either.
    mark.SetObjectId(0);
    // A mark outside front and back leaves with id 0, as does one whose WriteAttribute gives no
    // record or whose ZT7_AddGraphicsObject fails.
    if (!KeepsMarks(mark.GetRegion())) return;
    if (GraphicsRecordPtr record = mark.WriteAttribute()) {
        if (Invoker().ZT7_AddGraphicsObject(static_cast<REGIONTYPE>(mark.GetRegion()),
                                            record.get())) {
            mark.SetObjectId(record->id);
        }
    }
}

// TRUE when any listed mark has both the region and the aux value of the given one; a listed mark
// matches itself, and null or an empty list gives FALSE.
BOOL CFennocDoc::HasAddressMark(const CDrawObj* mark) const {
    if (mark == nullptr) return FALSE;
    return std::any_of(m_marks.begin(), m_marks.end(),
                       [&](const std::unique_ptr<CDrawObj>& object) {
                           return object->GetRegion() == mark->GetRegion() &&
                                  object->GetAuxValue() == mark->GetAuxValue();
                       })
               ? TRUE
               : FALSE;
}

void CFennocDoc::UpdateGraphicsObject(CDrawObj* object, int operation) {
    if (object == nullptr) return;
    if (operation == kOperationAdd) {
        StoreNewMark(*object);
        return;
    }
    // Id 0: the package holds no object of this mark, and the platform's
    // look-up by id must not reach another one.
    if (object->GetObjectId() == 0) return;
    if (operation != kOperationSet && operation != kOperationDelete) return;
    // Set and delete both send the mark's current record; a mark that writes none is left as the
    // package has it.
    const GraphicsRecordPtr record = object->WriteAttribute();
    if (record == nullptr) return;
    if (operation == kOperationSet) {
        Invoker().ZT7_SetGraphicsObjectAttribute(record.get());
    } else {
        Invoker().ZT7_DeleteGraphicsObject(record.get());
    }
}

// Hands ownership of the mark back to the caller, or null when the pointer isn't listed; the
// changed hint goes out in both cases.
std::unique_ptr<CDrawObj> CFennocDoc::RemoveDrawObject(CDrawObj* object) {
    std::unique_ptr<CDrawObj> removed;
    const auto found = std::find_if(m_marks.begin(), m_marks.end(),
                                    [&](const auto& mark) { return mark.get() == object; });
    if (found != m_marks.end()) {
        removed = std::move(*found);
        m_marks.erase(found);
        // The package delete runs while removed still owns the mark, so its record can still be
        // written, and the views deselect it before the caller may destroy it.
        UpdateGraphicsObject(removed.get(), kOperationDelete);
        SetModifiedFlag();
        m_services.views->Deselect(removed.get());
    }
    Hint(HINT_OBJECT_CHANGED);
    return removed;
}

// Each pass removes the current first mark, so the loop ends once m_marks is empty; every mark
// gets its own package delete and hint.
void CFennocDoc::RemoveAllDrawObjects() {
    while (!m_marks.empty()) RemoveDrawObject(m_marks.front().get());
}

void CFennocDoc::LoadGraphicsObjects() {
    // The deselect-all hint goes out before DeleteObjects clears the objects; the loaded marks are
    // listed directly, without the add step, since they are read from the package.
    Hint(HINT_DESELECT_ALL);
    DeleteObjects();
    for (const REGIONTYPE region : {REGIONTYPE_FRONT, REGIONTYPE_BACK}) {
        const int count = Invoker().ZT7_GetGraphicsObjectCount(region);
        for (int i = 0; i < count; ++i) {
            // The whole record of the longest kind, zero-filled: the
            // platform writes the common and text parts only.
            PAGENUMBERATTRIBUTE record{};
            Invoker().ZT7_GetGraphicsObjectAttribute(region, static_cast<UINT>(i), &record);
            std::unique_ptr<CDrawObj> mark = CreateDrawObjectFromAttribute(&record);
            // The record's strings are freed whether or not a mark was made from it.
            FreeRecordStrings(record.attribute);
            if (mark == nullptr) continue;
            mark->SetDocument(this);
            m_marks.push_back(std::move(mark));
        }
    }
    for (const REGIONTYPE region : {REGIONTYPE_FRONT, REGIONTYPE_BACK, REGIONTYPE_WHOLE_SHEET}) {
        LoadRegionObject(region);
    }
}

void CFennocDoc::LoadRegionObject(REGIONTYPE region) {
    // Only an area that holds a form image has a paste rectangle: asking
    // another one is a failure the invoker reports.
    UINT image = 0;
    if (!Invoker().ZT7_GetFormImageId(region, image) || image == 0) return;
    DBLRECT rect{};
    // A failed read or a zero width or height leaves the region with no frame.
    if (!Invoker().ZT7_GetPasteRect(region, rect) || rect.width == 0 || rect.height == 0) return;
    // Paste rectangles are in 96-dpi units and frames in display pixels: at 144 dpi scale is 1.5,
    // so x 100 becomes 150.
    const double scale = GetDisplayDpi() / 96.0;
    m_services.views->AddRegionObject(
        region, {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale});
}

// Frames are listed apart from the marks: nothing is sent to the package and the modified flag is
// not set.
CDrawObj* CFennocDoc::AddRegionObject(std::unique_ptr<CDrawObj> frame) {
    if (frame == nullptr) return nullptr;
    frame->SetDocument(this);
    return m_regionObjects.emplace_back(std::move(frame)).get();
}

void CFennocDoc::OnRegionObjectMoved(CDrawObj* frame) {
    const bool listed = std::any_of(m_regionObjects.begin(), m_regionObjects.end(),
                                    [&](const auto& object) { return object.get() == frame; });
    const int mode = m_nEditMode;
    // The package is written only for a listed frame whose region is the current edit mode, with
    // that mode between FRONT and WHOLE_SHEET in enum order; the changed hint goes out even
    // otherwise.
    if (listed && mode >= REGIONTYPE_FRONT && mode <= REGIONTYPE_WHOLE_SHEET &&
        frame->GetRegion() == mode) {
        const auto region = static_cast<REGIONTYPE>(mode);
        const DBLRECT bound = frame->GetBoundRect();
        const DBLRECT area = EnvelopeAreaRect(m_envelopePaper.code, region, m_nEnvOrientation);
        const double toPixel96 = 96.0 / GetDisplayDpi();
        // The frame's centre from the centre of its envelope area.
        const POINT_2D offset{(bound.x + bound.width / 2 - area.width / 2) * toPixel96,
                              (bound.y + bound.height / 2 - area.height / 2) * toPixel96};
        Invoker().ZT7_SetOffset(region, offset);
        Invoker().ZT7_SetPasteRect(region, {bound.x * toPixel96, bound.y * toPixel96,
                                            bound.width * toPixel96, bound.height * toPixel96});
        Hint(HINT_REGION_MOVED);
        SetModifiedFlag();
    }
    const CUpdateInfo info(frame);
    Hint(HINT_OBJECT_CHANGED, &info);
}

void CFennocDoc::RemoveRegionObjects(REGIONTYPE region) {
    // The views' selections let go of the objects before they go.
    for (const std::unique_ptr<CDrawObj>& frame : m_regionObjects) {
        if (frame->GetRegion() == region) m_services.views->Deselect(frame.get());
    }
    const auto removed = std::erase_if(m_regionObjects, [&](const std::unique_ptr<CDrawObj>& o) {
        return o->GetRegion() == region;
    });
    // The modified flag is set only when std::erase_if removed at least one frame.
    if (removed > 0) SetModifiedFlag();
}

// object must not be null. Only marks of region 0 shift, and only while the margin is on: by 5 mm
// in 96-dpi pixels, left for margin side 0 and up for side 2; any other side gives the bound's
// corner unchanged.
POINT_2D CFennocDoc::GetObjectDisplayPos(const CDrawObj* object) const {
    const DBLRECT bound = object->GetBoundRect();
    POINT_2D corner{bound.x, bound.y};
    if (object->GetRegion() == 0 && m_margin.on != FALSE) {
        const double margin = MMTOPIXEL96(5.0, true);
        if (m_nMarginSide == 0) corner.x -= margin;
        if (m_nMarginSide == 2) corner.y -= margin;
    }
    return corner;
}

// Reports the first page-number mark in list order. With no marks, FALSE leaves every output
// untouched; with marks but none of that type, *mark is null and the numbers are untouched.
BOOL CFennocDoc::GetPageNumberSettings(int* first, int* second, CDrawObj** mark) const {
    if (m_marks.empty()) return FALSE;
    *mark = nullptr;
    for (const std::unique_ptr<CDrawObj>& object : m_marks) {
        const auto* number = dynamic_cast<const CDrawPageNumber*>(object.get());
        if (number == nullptr) continue;
        *mark = object.get();
        *first = number->GetFirstNumber();
        *second = number->GetSecondNumber();
        return TRUE;
    }
    return FALSE;
}

bool CFennocDoc::DrawEnvelopeAsync(HDC dc, UINT pageId, double zoom, ENVELOPCALLBACK callback,
                                   ENVELOPCALL_PARAM param, int mail, bool plainTurn, int rotation,
                                   const void* owner) {
    int page = 0;
    // Outside variable mail a nonzero mail is mapped: the envelope-pages pattern draws page 1 with
    // that mail, the address-list pattern draws the page's position in mail 0 and sends mail 0,
    // and any other case, a negative mail included, returns false without drawing.
    if (m_bVariableMail == FALSE && mail != 0) {
        if (m_nDocPattern == DOCPATTERNTYPE_ENVELOPE_PAGES && mail >= 1) {
            page = 1;
        } else if (m_nDocPattern == DOCPATTERNTYPE_ADDRESS_LIST && mail >= 1) {
            page = GetPagePosition(0, pageId).first;
            mail = 0;
        } else {
            return false;
        }
    } else {
        page = GetPagePosition(mail, pageId).first;
    }
    Invoker().ZT7_DrawEnvelopAsync(dc, zoom, page, nullptr, callback, param, callback, mail,
                                   plainTurn, rotation, owner);
    return true;
}

// The getters' results are not checked; the record starts zero-filled, and the paper size is
// always the envelope page's.
FORMLAYOUTATTRIBUTE CFennocDoc::ReadFormLayout(REGIONTYPE region) {
    CZT7Invoker& invoker = Invoker();
    FORMLAYOUTATTRIBUTE layout{};
    invoker.ZT7_GetCutRect(region, layout.cutRect);
    invoker.ZT7_GetOffset(region, layout.offset);
    invoker.ZT7_GetPasteRect(region, layout.pasteRect);
    invoker.ZT7_GetPastingType(region, layout.pastingType);
    layout.perforation = invoker.ZT7_GetPerforation();
    layout.paperSize = invoker.ZT7_GetPageSize(MAILPAGETYPE_ENVELOPE).code;
    return layout;
}

bool CFennocDoc::DrawFormLayoutAsync(HDC dc, double zoom, ORIENTATION orientation,
                                     REGIONTYPE firstRegion, REGIONTYPE drawRegion,
                                     FORMLAYOUTCALLBACK callback, FORMLAYOUTCALL_PARAM param,
                                     const void* owner) {
    // REGIONTYPE_OTHER reads both front and back; the whole sheet is read only when drawn alone,
    // and every layout not read is passed zeroed.
    const bool both = drawRegion == REGIONTYPE_OTHER;
    const FORMLAYOUTATTRIBUTE front = drawRegion == REGIONTYPE_FRONT || both
                                          ? ReadFormLayout(REGIONTYPE_FRONT)
                                          : FORMLAYOUTATTRIBUTE{};
    const FORMLAYOUTATTRIBUTE back = drawRegion == REGIONTYPE_BACK || both
                                         ? ReadFormLayout(REGIONTYPE_BACK)
                                         : FORMLAYOUTATTRIBUTE{};
    const FORMLAYOUTATTRIBUTE wholeSheet = drawRegion == REGIONTYPE_WHOLE_SHEET
                                               ? ReadFormLayout(REGIONTYPE_WHOLE_SHEET)
                                               : FORMLAYOUTATTRIBUTE{};
    Invoker().ZT7_DrawFormLayoutAsync(dc, zoom, 1, orientation, firstRegion, drawRegion, front,
                                      back, wholeSheet, nullptr, callback, param, callback, owner);
    return true;
}

int CFennocDoc::GetEditMode() const {
    return m_nEditMode;
}

bool CFennocDoc::IsLandscape() const {
    return m_nEnvOrientation == ORIENTATION_LANDSCAPE;
}

void CFennocDoc::UpdateAllViews(UPDATEHINT hint, const CUpdateInfo* info) {
    Hint(hint, info);
}

bool CFennocDoc::FindPanelAt(POINT_2D sheetPoint, int& region, POINT_2D& panelPoint) const {
    // The panels lie as the whole sheet's form layout shows them, by the
    // package's perforation.
    const PERFORATION perforation = Invoker().ZT7_GetPerforation();
    // Back is tested first, so where the two rectangles overlap the point goes to the back panel.
    // Bounds are half-open: with x 0 and width 100, x 99.5 hits as panel point 99.5 and x 100
    // misses.
    for (const REGIONTYPE panel : {REGIONTYPE_BACK, REGIONTYPE_FRONT}) {
        const DBLRECT rect =
            PanelRectOnSheet(m_envelopePaper.code, panel, m_nEnvOrientation, perforation);
        if (sheetPoint.x < rect.x || sheetPoint.x >= rect.x + rect.width || sheetPoint.y < rect.y ||
            sheetPoint.y >= rect.y + rect.height) {
            continue;
        }
        region = panel;
        panelPoint = {sheetPoint.x - rect.x, sheetPoint.y - rect.y};
        return true;
    }
    return false;
}

// Only a listed mark is rewritten in the package and marks the document modified; the changed hint
// carries the mark in every case.
void CFennocDoc::MarkAttributesChanged(CDrawObj* mark) {
    const bool listed = std::any_of(m_marks.begin(), m_marks.end(),
                                    [mark](const auto& listed) { return listed.get() == mark; });
    if (listed) {
        UpdateGraphicsObject(mark, kOperationSet);
        SetModifiedFlag();
    }
    const CUpdateInfo info(mark);
    Hint(HINT_OBJECT_CHANGED, &info);
}

void CFennocDoc::ShowAddressRow(int row) {
    // The row is stored without a range check, and the hint carries no object.
    m_nCurrentAddressRow = row;
    Hint(HINT_OBJECT_CHANGED);
}
