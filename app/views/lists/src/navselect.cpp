// The navigation list's selection, mouse and drag and drop.
#include <algorithm>
#include <cstdlib>

#include "document/fennocdoc.h"
#include "document/toolview.h"
#include "pagekinds.h"
#include "views/navlist.h"

namespace {

using views_lists::IsBlankSide;
using views_lists::IsEnvelopePage;

// Only the position and page info are set; every other field stays zeroed.
SELPAGEINFO EntryAt(int index, const PAGEINFO& info) {
    SELPAGEINFO entry{};
    entry.head.position = index;
    entry.info = info;
    return entry;
}

// A page the dragged pages can be dropped on.
bool IsMoveTarget(const PAGEHITINFO& hit) {
    // A hit without a page has id 0 and gives no move; neither does the envelope.
    return hit.pageId != 0 && hit.info.type != MAILPAGETYPE_ENVELOPE;
}

bool Near(POINT a, POINT b) {
    // Within one pixel on each axis: a release this near the press is a click, and a move farther
    // starts a drag.
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

}  // namespace

int NavigationList::FindSelected(UINT pageId, bool blank) const {
    const auto& selection = m_sel.selection;
    const auto found = std::find_if(selection.begin(), selection.end(), [&](const SELPAGEINFO& e) {
        return e.info.id == pageId && IsBlankSide(e.info) == blank;
    });
    return found != selection.end() ? static_cast<int>(found - selection.begin()) : -1;
}

BOOL NavigationList::IsSelectionEmpty() const {
    return std::all_of(m_sel.selection.begin(), m_sel.selection.end(),
                       [](const SELPAGEINFO& e) { return IsBlankSide(e.info); })
               ? TRUE
               : FALSE;
}

void NavigationList::ClearSelection() {
    m_sel.anchorId = -1;
    m_sel.anchorIndex = -1;
    m_sel.selection.clear();
}

bool NavigationList::IsLastBlankSide(const PAGEHITINFO& hit) const {
    // Example: with 6 pages, the blank side at index 4, page 5, is the last blank side.
    return hit.index == PageCount() - 2 && IsBlankSide(hit.info);
}

bool NavigationList::FirstSelectedBlocksCtrl() const {
    // front() needs at least one entry; SelectAt calls this only when the selection is not empty.
    const SELPAGEINFO& first = m_sel.selection.front();
    return IsEnvelopePage(first) ||
           (IsBlankSide(first.info) && first.head.position == PageCount() - 2);
}

void NavigationList::ToggleSelected(const SELPAGEINFO& entry, const PAGEHITINFO& hit) {
    auto& selection = m_sel.selection;
    const int found = FindSelected(hit.pageId, IsBlankSide(hit.info));
    if (found < 0) {
        // Inserts before the first entry at a later position, keeping positions ascending; a found
        // entry is removed only while others remain, so Ctrl never empties the selection.
        const auto after = std::find_if(
            selection.begin(), selection.end(),
            [&](const SELPAGEINFO& e) { return e.head.position > entry.head.position; });
        selection.insert(after, entry);
    } else if (selection.size() > 1) {
        selection.erase(selection.begin() + found);
    }
}

void NavigationList::SelectRange(int hitIndex) {
    const int low = std::min(m_sel.anchorIndex, hitIndex);
    const int high = std::max(m_sel.anchorIndex, hitIndex);
    // The anchor stays; only enclosure pages and blank sides between it and the hit, both
    // included, are kept, so envelopes drop out.
    m_sel.selection.clear();
    for (const SELPAGEINFO& page : m_doc->Pages().GetPageRange(MailGroup(), low + 1, high + 1)) {
        if (page.info.type == MAILPAGETYPE_ENCLOSURE || IsBlankSide(page.info)) {
            m_sel.selection.push_back(page);
        }
    }
}

bool NavigationList::SelectAt(POINT client, bool right, UINT keys) {
    const PAGEHITINFO hit = HitTestPage(client);
    if (hit.index < 0) return false;
    const SELPAGEINFO entry = EntryAt(hit.index, hit.info);
    auto& selection = m_sel.selection;
    const bool control = !right && (keys & kMouseControl) != 0;
    const bool shift = !right && (keys & kMouseShift) != 0;
    // A Ctrl-click on an empty selection (only right after the document
    // closed) selects the page as a plain click does.
    if (control && !selection.empty()) {
        // No toggle when the first entry is an envelope or the blank side just before the last
        // page, or when the hit is that blank side.
        if (!FirstSelectedBlocksCtrl() && !IsLastBlankSide(hit)) ToggleSelected(entry, hit);
        // Then envelopes go while more than one entry remains, so an envelope is only ever
        // selected alone.
        while (selection.size() > 1) {
            const auto envelope = std::find_if(selection.begin(), selection.end(), IsEnvelopePage);
            if (envelope == selection.end()) break;
            selection.erase(envelope);
        }
    } else if (shift && !selection.empty()) {
        SelectRange(hit.index);
    } else if (!(right && !selection.empty() && FindSelected(hit.pageId, false) >= 0)) {
        m_sel.anchorId = static_cast<int>(hit.pageId);
        m_sel.anchorIndex = hit.index;
        selection.assign(1, entry);
    }
    return true;
}

void NavigationList::SelectPageNumber(int number, bool envelopePage) {
    if (!IsDocumentSetUp()) return;
    ClearSelection();
    const int g = MailGroup();
    const auto kindAt = [&](int n) { return m_doc->Pages().GetSelPageInfo(g, n).info.type; };
    int last = PageCount();
    // The envelope is the last page or the one before it; number is not used here.
    if (envelopePage) {
        if (kindAt(last) != MAILPAGETYPE_ENVELOPE) --last;
    } else {
        // Steps back over up to two trailing non-enclosure pages, then clamps: with 8 pages ending
        // in a blank side and an envelope, number 10 gives page 6.
        if (kindAt(last) != MAILPAGETYPE_ENCLOSURE) --last;
        if (kindAt(last) != MAILPAGETYPE_ENCLOSURE) --last;
        last = std::min(number, last);
    }
    const PAGEINFO page = m_doc->Pages().GetPageInfoAt(g, last);
    if (page.id == 0) return;
    m_sel.anchorId = static_cast<int>(page.id);
    m_sel.anchorIndex = m_doc->Pages().GetPageNumberOfId(g, page.id) - 1;
    m_sel.selection.assign(1, EntryAt(m_sel.anchorIndex, page));
}

void NavigationList::SelectAll() {
    // Every page is taken, envelopes too; with no pages the anchor keeps its old values.
    const auto& range = m_doc->Pages().GetPageRange(MailGroup(), 1, PageCount());
    m_sel.selection.assign(range.begin(), range.end());
    if (range.empty()) return;
    m_sel.anchorId = static_cast<int>(range.front().info.id);
    m_sel.anchorIndex = range.front().head.position;
}

bool NavigationList::OnPress(POINT client, UINT keys) {
    if (!IsDocumentSetUp() || (m_bDuplex && client.y <= m_headerHeight)) return false;
    const PAGEHITINFO hit = HitTestPage(client);
    // A press on an unselected page selects at once; on a selected one the choice waits for the
    // release, so a drag keeps a selection of several.
    m_bSelectedOnPress = hit.selected == 0;
    const bool selected = m_bSelectedOnPress && SelectAt(client, false, keys);
    // Only an enclosure page of a document without variable mail can start a drag.
    m_bDragArmed = m_doc->State().m_bVariableMail == FALSE && hit.index >= 0 &&
                   hit.info.type == MAILPAGETYPE_ENCLOSURE;
    m_press = client;
    return selected;
}

bool NavigationList::OnRelease(POINT client, UINT keys) {
    // Selects only when the press did not, and only if the pointer stayed within a pixel of the
    // press.
    const bool selected = IsDocumentSetUp() && !m_bSelectedOnPress && Near(client, m_press) &&
                          SelectAt(client, false, keys);
    m_bDragArmed = false;
    return selected;
}

bool NavigationList::OnRightPress(POINT client) {
    return IsDocumentSetUp() && SelectAt(client, true, 0);
}

bool NavigationList::BeginDrag(POINT client, bool leftHeld) {
    EndDrag();
    const auto& selection = m_sel.selection;
    return m_bDragArmed && !selection.empty() && leftHeld && IsSelectionEmpty() == FALSE &&
           std::none_of(selection.begin(), selection.end(), IsEnvelopePage) &&
           !Near(client, m_press);
}

UINT NavigationList::DragImagePageId() const {
    const auto& selection = m_sel.selection;
    // The image shows the anchor page, and only when the first entry is an enclosure page.
    if (selection.empty() || selection.front().info.type != MAILPAGETYPE_ENCLOSURE ||
        m_sel.anchorId < 0) {
        return 0;
    }
    return static_cast<UINT>(m_sel.anchorId);
}

void NavigationList::EndDrag() {
    m_hit = PAGEHITINFO{};
    m_previousHit = PAGEHITINFO{};
}

DragEffect NavigationList::DragOver(POINT client, bool fromList, bool& repaint) {
    repaint = false;
    if (!IsDocumentSetUp() || !fromList) return DragEffect::None;
    m_hit = HitTestPage(client);
    // Repaint only when the page or drop place under the pointer differs from the last DragOver.
    repaint = !(m_hit == m_previousHit);
    m_previousHit = m_hit;
    return IsMoveTarget(m_hit) ? DragEffect::Move : DragEffect::None;
}

int NavigationList::AutoscrollAt(int y, int clientTop, int clientBottom) const {
    // The top band is tested first, so where the two bands overlap the list scrolls up.
    if (y <= clientTop + Scale(kNavAutoscrollBand)) return -1;
    if (y >= clientBottom - Scale(kNavAutoscrollBand)) return 1;
    return 0;
}

int NavigationList::DropTarget() const {
    // Dropped before an unselected page, the pages go before it.
    if (m_hit.selected == 0 &&
        (m_hit.dropPosition == NAVDROP_BEFORE_SIDE || m_hit.dropPosition == NAVDROP_BEFORE_PAGE)) {
        return static_cast<int>(m_hit.pageId);
    }
    // Otherwise scans from the page after the hit (index + 1 is the hit's own number) for the
    // first page that is not blank, not an envelope and not selected; none means the end.
    for (int n = m_hit.index + 2; n <= PageCount(); ++n) {
        const PAGEINFO page = m_doc->Pages().GetSelPageInfo(MailGroup(), n).info;
        if (!IsBlankSide(page) && page.type != MAILPAGETYPE_ENVELOPE &&
            FindSelected(page.id, false) < 0) {
            return static_cast<int>(page.id);
        }
    }
    return -1;
}

bool NavigationList::Drop(bool fromList) {
    // Where the drag offered no move, the release drops nothing.
    if (!fromList || !IsDocumentSetUp() || !IsMoveTarget(m_hit)) return false;
    m_drop.targetId = DropTarget();
    m_drop.pages = m_sel.selection;
    return true;
}
