// The document's marks and region frames, kept in step with the package.
#include "document/markset.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "asyncbridge/invoker.h"
#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "document/geometry.h"
#include "document/marks.h"
#include "piececore/units.h"

namespace {

// Front and back are the only regions whose marks are written to the package or loaded from it.
bool KeepsMarks(int region) {
    return region == REGIONTYPE_FRONT || region == REGIONTYPE_BACK;
}

CZT7Invoker& Package() {
    return *CZT7Invoker::GetInstanse();
}

}  // namespace

// The set registers for document hints here and leaves in the destructor, so m_changes must
// outlive it.
CMarkSet::CMarkSet(CFennocDoc& document, CDocChanges& changes)
    : m_doc(document), m_changes(changes) {
    m_changes.Subscribe(*this);
}

CMarkSet::~CMarkSet() {
    m_changes.Unsubscribe(*this);
}

void CMarkSet::OnDocumentChanged(UPDATEHINT hint, const CUpdateInfo* /*info*/) {
    // A new or reset set of pages starts with nothing selected.
    if (hint == HINT_RESET_PAGES || hint == HINT_DOCUMENT_CREATED || hint == HINT_DOCUMENT_OPENED) {
        DropSelection();
    }
}

EDITMODE CMarkSet::GetEditMode() const {
    return m_doc.GetEditMode();
}

bool CMarkSet::IsLandscape() const {
    return m_doc.State().m_nEnvOrientation == ORIENTATION_LANDSCAPE;
}

int CMarkSet::GetAddressColumn() const {
    return m_doc.Addresses().GetCurrentColumn();
}

int CMarkSet::GetAddressRow() const {
    return m_doc.Addresses().GetCurrentRow();
}

// Only owned marks count, not region frames, so Changed writes nothing for a frame.
bool CMarkSet::IsListed(const CDrawObj* mark) const {
    return std::any_of(m_marks.begin(), m_marks.end(),
                       [mark](const auto& listed) { return listed.get() == mark; });
}

CDrawObj* CMarkSet::AddDrawObject(std::unique_ptr<CDrawObj> object) {
    // The package keeps marks of the front and back panels only; a mark it
    // could not keep is not placed at all. On the whole sheet a mark goes to
    // the panel it was placed in (the tools give it that panel's region).
    const std::optional<REGIONTYPE> edited = EditedRegion(GetEditMode());
    // A null object, or an edit mode with no edited region, gives null. A refused object is
    // destroyed along with its unique_ptr.
    if (object == nullptr || !edited) return nullptr;
    // When editing the whole sheet, a mark made with region FRONT stays on the front. A mark with
    // any other region takes the whole sheet and is refused at the next check.
    const int region = *edited == REGIONTYPE_WHOLE_SHEET && KeepsMarks(object->GetRegion())
                           ? object->GetRegion()
                           : *edited;
    if (!KeepsMarks(region)) return nullptr;
    object->SetRegion(region);
    object->SetDocument(&m_doc);
    CDrawObj* mark = m_marks.emplace_back(std::move(object)).get();
    // Once past the region check the mark stays listed even if the package refuses it. It then
    // keeps id 0, and later Set and Delete writes skip it.
    WriteRecord(*mark, Record::Add);
    m_doc.SetModifiedFlag();
    m_changes.PublishObject(HINT_OBJECT_CHANGED, mark);
    return mark;
}

// Matches on region and aux value, so a listed mark also matches itself.
BOOL CMarkSet::HasAddressMark(const CDrawObj* mark) const {
    if (mark == nullptr) return FALSE;
    return std::any_of(m_marks.begin(), m_marks.end(),
                       [&](const std::unique_ptr<CDrawObj>& object) {
                           return object->GetRegion() == mark->GetRegion() &&
                                  object->GetAuxValue() == mark->GetAuxValue();
                       })
               ? TRUE
               : FALSE;
}

void CMarkSet::WriteRecord(CDrawObj& mark, Record record) {
    if (record == Record::Add) {
        // A copy carries no id; a mark the package refused keeps none either.
        mark.SetObjectId(0);
        // Marks outside front and back are never sent to the package and keep id 0.
        if (!KeepsMarks(mark.GetRegion())) return;
        if (GraphicsRecordPtr written = mark.WriteAttribute()) {
            if (Package().ZT7_AddGraphicsObject(static_cast<REGIONTYPE>(mark.GetRegion()),
                                                written.get())) {
                // The package puts the new id into the written record, and the mark takes it only
                // when the add succeeds.
                mark.SetObjectId(written->id);
            }
        }
        return;
    }
    // Id 0: the package holds no object of this mark, and the platform's
    // look-up by id must not reach another one.
    if (mark.GetObjectId() == 0) return;
    const GraphicsRecordPtr written = mark.WriteAttribute();
    if (written == nullptr) return;
    // Set and Delete both send the whole record, and the package finds the object by its id.
    if (record == Record::Set) {
        Package().ZT7_SetGraphicsObjectAttribute(written.get());
    } else {
        Package().ZT7_DeleteGraphicsObject(written.get());
    }
}

void CMarkSet::Changed(CDrawObj& mark) {
    // An unlisted object is only published, not written.
    if (IsListed(&mark)) {
        WriteRecord(mark, Record::Set);
        m_doc.SetModifiedFlag();
    }
    m_changes.PublishObject(HINT_OBJECT_CHANGED, &mark);
}

void CMarkSet::MarkChanged(CDrawObj* object) {
    if (object != nullptr) Changed(*object);
}

// Returns ownership of the removed mark, or null when it is not listed. The hint is published
// either way.
std::unique_ptr<CDrawObj> CMarkSet::Remove(CDrawObj* object) {
    std::unique_ptr<CDrawObj> removed;
    const auto found = std::find_if(m_marks.begin(), m_marks.end(),
                                    [&](const auto& mark) { return mark.get() == object; });
    if (found != m_marks.end()) {
        // Deselecting first means no selection list still holds the pointer once the mark leaves
        // the set.
        Deselect(**found);
        removed = std::move(*found);
        m_marks.erase(found);
        // The package deletes by id, so a mark with id 0 is only dropped locally.
        WriteRecord(*removed, Record::Delete);
        m_doc.SetModifiedFlag();
    }
    m_changes.Publish(HINT_OBJECT_CHANGED);
    return removed;
}

// Each Remove erases the front mark, so the loop ends. Every mark is deleted from the package, and
// a hint goes out for each one.
void CMarkSet::RemoveAll() {
    while (!m_marks.empty()) Remove(m_marks.front().get());
}

void CMarkSet::Clear() {
    // The selection is cleared while its objects still exist, since clearing calls SetSelected on
    // each of them. Nothing is written to the package.
    ClearSelection();
    m_marks.clear();
    m_frames.clear();
}

void CMarkSet::Load() {
    Clear();
    for (const REGIONTYPE region : {REGIONTYPE_FRONT, REGIONTYPE_BACK}) {
        // The package's marks are read first, front then back, and the frames of the three regions
        // after them.
        const int count = Package().ZT7_GetGraphicsObjectCount(region);
        for (int i = 0; i < count; ++i) {
            // The whole record of the longest kind, zero-filled: the
            // platform writes the common and text parts only.
            PAGENUMBERATTRIBUTE record{};
            Package().ZT7_GetGraphicsObjectAttribute(region, static_cast<UINT>(i), &record);
            // The record's strings stay owned here and are freed once the mark is made. A record
            // of a kind that is not a mark gives null and is skipped.
            std::unique_ptr<CDrawObj> mark = CreateDrawObjectFromAttribute(&record);
            FreeRecordStrings(record.attribute);
            if (mark == nullptr) continue;
            mark->SetDocument(&m_doc);
            m_marks.push_back(std::move(mark));
        }
    }
    for (const REGIONTYPE region : {REGIONTYPE_FRONT, REGIONTYPE_BACK, REGIONTYPE_WHOLE_SHEET}) {
        LoadRegionFrame(region);
    }
}

void CMarkSet::LoadRegionFrame(REGIONTYPE region) {
    // Only an area that holds a form image has a paste rectangle: asking
    // another one is a failure the invoker reports.
    UINT image = 0;
    if (!Package().ZT7_GetFormImageId(region, image) || image == 0) return;
    DBLRECT rect{};
    if (!Package().ZT7_GetPasteRect(region, rect) || rect.width == 0 || rect.height == 0) return;
    // The package holds 96-DPI pixels and the frame uses display pixels, so at 144 DPI an x of 100
    // becomes 150. Loaded frames are not selected.
    const double scale = GetDisplayDpi() / 96.0;
    AddRegionFrame(
        region, {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale}, false);
}

// The frame's object id is its region number. Frames live in m_frames, apart from the marks, and
// WriteRecord never writes them.
CDrawObj* CMarkSet::AddRegionFrame(REGIONTYPE region, const DBLRECT& rect, bool select) {
    auto made = std::make_unique<CDrawRect>();
    made->InitDefaults();
    made->SetRegion(region);
    made->SetRectValues(rect);
    made->SetObjectId(static_cast<UINT>(region));
    made->SetDocument(&m_doc);
    CDrawObj* frame = m_frames.emplace_back(std::move(made)).get();
    if (select) SelectFrame(*frame);
    return frame;
}

void CMarkSet::OnRegionObjectMoved(CDrawObj* frame) {
    const bool listed = std::any_of(m_frames.begin(), m_frames.end(),
                                    [&](const auto& object) { return object.get() == frame; });
    const std::optional<REGIONTYPE> edited = EditedRegion(GetEditMode());
    // Only a listed frame of the region being edited is written back. Any other object just gets
    // the change hint.
    if (listed && edited && frame->GetRegion() == *edited) {
        const REGIONTYPE region = *edited;
        const DBLRECT bound = frame->GetBoundRect();
        const DocumentState& state = m_doc.State();
        const DBLRECT area =
            EnvelopeAreaRect(state.m_envelopePaper.code, region, state.m_nEnvOrientation);
        // The inverse of the scale used in LoadRegionFrame.
        const double toPixel96 = 96.0 / GetDisplayDpi();
        // The frame's centre from the centre of its envelope area.
        const POINT_2D offset{(bound.x + bound.width / 2 - area.width / 2) * toPixel96,
                              (bound.y + bound.height / 2 - area.height / 2) * toPixel96};
        // At 96 DPI, with an area 400 wide and a frame at x 100 that is 100 wide, the frame's
        // centre is 150 and the x offset is -50.
        Package().ZT7_SetOffset(region, offset);
        Package().ZT7_SetPasteRect(region, {bound.x * toPixel96, bound.y * toPixel96,
                                            bound.width * toPixel96, bound.height * toPixel96});
        m_changes.Publish(HINT_REGION_MOVED);
        m_doc.SetModifiedFlag();
    }
    m_changes.PublishObject(HINT_OBJECT_CHANGED, frame);
}

void CMarkSet::RemoveRegionFrames(REGIONTYPE region) {
    // The selection lets go of the frames before they go.
    for (const std::unique_ptr<CDrawObj>& frame : m_frames) {
        if (frame->GetRegion() == region) Deselect(*frame);
    }
    const auto removed = std::erase_if(m_frames, [&](const std::unique_ptr<CDrawObj>& frame) {
        return frame->GetRegion() == region;
    });
    // Only the local frames go. The package's paste rectangle is left as it was.
    if (removed > 0) m_doc.SetModifiedFlag();
}

void CMarkSet::RemoveSelectedFrame(REGIONTYPE region) {
    // Acts only when one or two frames are selected, and only if one of them lies in region.
    if (m_selectedFrames.empty() || m_selectedFrames.size() > 2) return;
    const bool selected =
        std::any_of(m_selectedFrames.begin(), m_selectedFrames.end(),
                    [region](const CDrawObj* frame) { return frame->GetRegion() == region; });
    if (selected) RemoveRegionFrames(region);
}

POINT_2D CMarkSet::GetObjectDisplayPos(const CDrawObj* object) const {
    const DBLRECT bound = object->GetBoundRect();
    POINT_2D corner{bound.x, bound.y};
    const DocumentState& state = m_doc.State();
    // For a region-0 object with the margin on, the corner moves back by 5 mm at 96 DPI. It moves
    // along x for margin side 0 and along y for side 2; other sides leave it unchanged.
    if (object->GetRegion() == 0 && state.m_margin.on != FALSE) {
        const double margin = MMTOPIXEL96(5.0, true);
        if (state.m_nMarginSide == 0) corner.x -= margin;
        if (state.m_nMarginSide == 2) corner.y -= margin;
    }
    return corner;
}

void CMarkSet::SetPageNumbers(int first, int second) {
    // Only the first page-number mark is changed.
    const auto found = std::find_if(m_marks.begin(), m_marks.end(), [](const auto& mark) {
        return dynamic_cast<const CDrawPageNumber*>(mark.get()) != nullptr;
    });
    if (found == m_marks.end()) return;
    auto& number = dynamic_cast<CDrawPageNumber&>(**found);
    // A negative number leaves that value as it is. When nothing differs, nothing is written or
    // published.
    const bool firstChanged = first >= 0 && first != number.GetFirstNumber();
    const bool secondChanged = second >= 0 && second != number.GetSecondNumber();
    if (!firstChanged && !secondChanged) return;
    if (firstChanged) number.SetFirstNumber(first);
    if (secondChanged) number.SetSecondNumber(second);
    Changed(number);
}

bool CMarkSet::FindPanelAt(POINT_2D sheetPoint, int& region, POINT_2D& panelPoint) const {
    // The panels lie as the whole sheet's form layout shows them, by the
    // package's perforation.
    const PERFORATION perforation = Package().ZT7_GetPerforation();
    const DocumentState& state = m_doc.State();
    // Back is tried before front, so a point inside both panels goes to back.
    for (const REGIONTYPE panel : {REGIONTYPE_BACK, REGIONTYPE_FRONT}) {
        const DBLRECT rect = PanelRectOnSheet(state.m_envelopePaper.code, panel,
                                              state.m_nEnvOrientation, perforation);
        // The test is half-open, so a point on the right or bottom edge lies outside.
        if (sheetPoint.x < rect.x || sheetPoint.x >= rect.x + rect.width || sheetPoint.y < rect.y ||
            sheetPoint.y >= rect.y + rect.height) {
            continue;
        }
        region = panel;
        panelPoint = {sheetPoint.x - rect.x, sheetPoint.y - rect.y};
        return true;
    }
    // Outside both panels the outputs are left untouched.
    return false;
}
