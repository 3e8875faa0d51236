// The document's marks and region frames, kept in step with the package.
#include <algorithm>
#include <utility>

#include "document/fennocdoc.h"
#include "document/marks.h"
#include "piececore/units.h"

namespace {

constexpr int kOperationSet = 1;
constexpr int kOperationDelete = 2;

bool KeepsMarks(int region) {
    return region == REGIONTYPE_FRONT || region == REGIONTYPE_BACK;
}

}  // namespace

CDrawObj* CFennocDoc::AddDrawObject(std::unique_ptr<CDrawObj> object) {
    // The package keeps marks of the front and back panels only; a mark it
    // could not keep is not placed at all.
    const int region = m_services.frame->GetEditMode();
    if (object == nullptr || !KeepsMarks(region)) return nullptr;
    object->SetRegion(region);
    object->SetDocument(this);
    CDrawObj* mark = m_marks.emplace_back(std::move(object)).get();
    // A copy carries no id; a mark the package refused keeps none either.
    mark->SetObjectId(0);
    if (GraphicsRecordPtr record = mark->WriteAttribute()) {
        if (Invoker().ZT7_AddGraphicsObject(static_cast<REGIONTYPE>(region), record.get())) {
            mark->SetObjectId(record->id);
        }
    }
    SetModifiedFlag();
    const CUpdateInfo info(mark);
    Hint(HINT_OBJECT_CHANGED, &info);
    return mark;
}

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
    // Id 0: the package holds no object of this mark, and the platform's
    // look-up by id must not reach another one.
    if (object == nullptr || object->GetObjectId() == 0) return;
    if (operation != kOperationSet && operation != kOperationDelete) return;
    const GraphicsRecordPtr record = object->WriteAttribute();
    if (record == nullptr) return;
    if (operation == kOperationSet) {
        Invoker().ZT7_SetGraphicsObjectAttribute(record.get());
    } else {
        Invoker().ZT7_DeleteGraphicsObject(record.get());
    }
}

std::unique_ptr<CDrawObj> CFennocDoc::RemoveDrawObject(CDrawObj* object) {
    std::unique_ptr<CDrawObj> removed;
    const auto found = std::find_if(m_marks.begin(), m_marks.end(),
                                    [&](const auto& mark) { return mark.get() == object; });
    if (found != m_marks.end()) {
        removed = std::move(*found);
        m_marks.erase(found);
        UpdateGraphicsObject(removed.get(), kOperationDelete);
        SetModifiedFlag();
        m_services.views->Deselect(removed.get());
    }
    Hint(HINT_OBJECT_CHANGED);
    return removed;
}

void CFennocDoc::RemoveAllDrawObjects() {
    while (!m_marks.empty()) RemoveDrawObject(m_marks.front().get());
}

void CFennocDoc::LoadGraphicsObjects() {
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
    DBLRECT rect{};
    if (!Invoker().ZT7_GetPasteRect(region, rect) || rect.width == 0 || rect.height == 0) return;
    const double scale = GetDisplayDpi() / 96.0;
    m_services.views->AddRegionObject(
        region, {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale});
}

CDrawObj* CFennocDoc::AddRegionObject(std::unique_ptr<CDrawObj> frame) {
    if (frame == nullptr) return nullptr;
    frame->SetDocument(this);
    return m_regionObjects.emplace_back(std::move(frame)).get();
}
