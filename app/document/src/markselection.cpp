// The selection of marks and region frames.
#include <algorithm>
#include <utility>

#include "document/drawobj.h"
#include "document/markset.h"

namespace {

// Compares pointers, not object ids.
bool Holds(const std::vector<CDrawObj*>& list, const CDrawObj* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

// A selected frame counts only while no mark is selected.
bool CMarkSet::IsSelected(const CDrawObj* object) const {
    return Holds(m_selectedMarks, object) ||
           (m_selectedMarks.empty() && Holds(m_selectedFrames, object));
}

// Matches by object id rather than pointer, so a copy of a mark finds the selected original.
// Returns null when none matches.
CDrawObj* CMarkSet::FindSelectedMark(const CDrawObj& mark) const {
    const auto found = std::find_if(m_selectedMarks.begin(), m_selectedMarks.end(),
                                    [&mark](const CDrawObj* selected) {
                                        return selected->GetObjectId() == mark.GetObjectId();
                                    });
    return found != m_selectedMarks.end() ? *found : nullptr;
}

void CMarkSet::SelectMark(CDrawObj& mark) {
    // Selecting twice adds nothing and publishes nothing.
    if (Holds(m_selectedMarks, &mark)) return;
    m_selectedMarks.push_back(&mark);
    mark.SetSelected(TRUE);
    m_changes.PublishObject(HINT_SELECTION_CHANGED, &mark);
}

void CMarkSet::SelectFrame(CDrawObj& frame) {
    if (Holds(m_selectedFrames, &frame)) return;
    m_selectedFrames.push_back(&frame);
    frame.SetSelected(TRUE);
    m_changes.PublishObject(HINT_SELECTION_CHANGED, &frame);
}

void CMarkSet::Deselect(CDrawObj& object) {
    // Both lists are searched, and a hint is published for each list the object leaves.
    for (std::vector<CDrawObj*>* list : {&m_selectedMarks, &m_selectedFrames}) {
        const auto found = std::find(list->begin(), list->end(), &object);
        if (found == list->end()) continue;
        list->erase(found);
        object.SetSelected(FALSE);
        m_changes.PublishObject(HINT_SELECTION_CHANGED, &object);
    }
}

void CMarkSet::DeselectMarks() {
    // The list is emptied before the loop, so hint handlers already see no marks selected.
    for (CDrawObj* mark : std::exchange(m_selectedMarks, {})) {
        mark->SetSelected(FALSE);
        m_changes.PublishObject(HINT_SELECTION_CHANGED, mark);
    }
}

void CMarkSet::DeselectFrame(int region) {
    const auto found =
        std::find_if(m_selectedFrames.begin(), m_selectedFrames.end(),
                     [region](const CDrawObj* frame) { return frame->GetRegion() == region; });
    // Only the first selected frame of that region is deselected.
    if (found != m_selectedFrames.end()) Deselect(**found);
}

void CMarkSet::ClearSelection() {
    DeselectMarks();
    for (CDrawObj* frame : std::exchange(m_selectedFrames, {})) {
        frame->SetSelected(FALSE);
        m_changes.PublishObject(HINT_SELECTION_CHANGED, frame);
    }
    // After the per-object hints, one hint announces the whole deselection.
    m_changes.Publish(HINT_DESELECT_ALL);
}

void CMarkSet::DropSelection() {
    // Clears the flags without publishing anything. OnDocumentChanged calls this when pages are
    // reset or a document is created or opened.
    for (CDrawObj* object : std::exchange(m_selectedMarks, {})) object->SetSelected(FALSE);
    for (CDrawObj* object : std::exchange(m_selectedFrames, {})) object->SetSelected(FALSE);
}

void CMarkSet::SelectionEdited() {
    m_changes.Publish(HINT_SELECTION_CHANGED);
}
