// The navigation list's layout, hit-testing, cells and document hints.
#include <algorithm>

#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "pagekinds.h"
#include "views/navlist.h"

using views_lists::IsBlankSide;

// Only the page info's id, type and mail are compared, not its other fields; DragOver repaints
// when this finds the hit changed.
bool operator==(const PAGEHITINFO& a, const PAGEHITINFO& b) {
    return a.index == b.index && a.row == b.row && a.pageId == b.pageId && a.info.id == b.info.id &&
           a.info.type == b.info.type && a.info.mail == b.info.mail && a.selected == b.selected &&
           a.dropPosition == b.dropPosition;
}

int EnclosurePageTray(const CFennocDoc& doc, int n) {
    int tray = doc.GetEnclosurePageTray(n);
    // The package keeps any default it is given: one below the trays is
    // automatic, one above them the last.
    if (tray < 0) tray = std::max(static_cast<int>(doc.State().m_nEnclosureTray), 0);
    return std::min(tray, 4);
}

// A dpi of 0 or below would make Scale turn every size into 0 or less, so 96 is used.
NavigationList::NavigationList(int dpi) : m_dpi(dpi > 0 ? dpi : 96) {}

bool NavigationList::IsDocumentSetUp() const {
    return m_doc != nullptr && m_doc->State().m_bSetUp == TRUE;
}

void NavigationList::SetViewport(int headerHeight, int scrollY) {
    m_headerHeight = headerHeight;
    m_scrollY = scrollY;
    m_lastEnclosure.reset();
}

std::vector<NavColumn> NavigationList::Columns() const {
    // The tray column always comes first and untitled; duplex adds titled front and back columns,
    // simplex one untitled page column.
    std::vector<NavColumn> columns{{Scale(kNavTrayColumnWidth), 0}};
    if (m_bDuplex) {
        columns.push_back({Scale(kNavPageColumnWidth), IDS_FRONT_SIDE});
        columns.push_back({Scale(kNavPageColumnWidth), IDS_BACK_SIDE});
    } else {
        columns.push_back({Scale(kNavPageColumnWidth), 0});
    }
    return columns;
}

int NavigationList::RowHeight() const {
    return Scale(kNavRowHeight);
}

int NavigationList::ColumnLeft(int column) const {
    int left = 0;
    const std::vector<NavColumn> columns = Columns();
    // Sums the widths left of column; past the last column it gives the full width, e.g. at 96 DPI
    // in duplex ColumnLeft(3) is 40 + 105 + 105 = 250.
    for (int c = 0; c < column && c < static_cast<int>(columns.size()); ++c) {
        left += columns[static_cast<std::size_t>(c)].width;
    }
    return left;
}

int NavigationList::MailGroup() const {
    // The mail run counts mails from 1 and the page lists' groups from 0; -1 without a document.
    return m_doc != nullptr ? m_doc->MailRun().State().m_nCurrentMail - 1 : -1;
}

int NavigationList::PageCount() const {
    return m_doc != nullptr ? m_doc->Pages().GetPageCount(MailGroup()) : 0;
}

int NavigationList::RowCount() const {
    const int pages = PageCount();
    // Duplex rounds up: 5 pages make 3 rows, and the last row's back column is shown Empty.
    return m_bDuplex ? (pages + 1) / 2 : pages;
}

void NavigationList::ResetList() {
    if (m_doc != nullptr) m_bDuplex = m_doc->Pages().m_bDuplex == TRUE;
    m_lastEnclosure.reset();
}

NavUpdate NavigationList::OnDocumentUpdate(UPDATEHINT hint) {
    NavUpdate update;
    m_lastEnclosure.reset();
    switch (hint) {
        case HINT_RESET_PAGES:
            // Only this hint makes a new cache, and only with a document; it then does what a
            // created or opened document does.
            update.newCache = m_doc != nullptr;
            [[fallthrough]];
        case HINT_DOCUMENT_CREATED:
        case HINT_DOCUMENT_OPENED:
            ResetList();
            update.resetCache = true;
            update.zeroRows = true;
            update.repaint = true;
            break;
        case HINT_DOCUMENT_CLOSED:
            // Only the entries go; the anchor stays.
            m_sel.selection = {};
            update.zeroRows = true;
            update.clearCaches = true;
            update.repaint = true;
            break;
        case HINT_OBJECT_CHANGED:
        case HINT_MAILS_CHANGED:
        case HINT_PAGE_TRAY_CHANGED:
            update.redrawRows = true;
            update.repaint = true;
            break;
        case HINT_MARGIN_CHANGED:
            update.resetCache = true;
            update.repaint = true;
            break;
        case HINT_BEGIN_LAYOUT:
            update.clearCaches = true;
            break;
        default:
            break;
    }
    // Runs after the switch, so ResetList has already set the duplex flag that the tray read steps
    // by.
    if (hint == HINT_RESET_PAGES || hint == HINT_DOCUMENT_CREATED || hint == HINT_DOCUMENT_OPENED ||
        hint == HINT_MAILS_CHANGED || hint == HINT_PAGE_TRAY_CHANGED) {
        ReadTrays();
    }
    return update;
}

void NavigationList::ReadTrays() const {
    if (!IsDocumentSetUp() || m_doc->MailRun().State().m_bMailsSplit == FALSE) return;
    const int step = m_bDuplex ? 2 : 1;
    // Duplex reads only the front sides: pages 1, 3, 5 up to the last enclosure page.
    for (int n = 1; n <= LastEnclosurePage(); n += step) m_doc->GetEnclosurePageTray(n);
}

int NavigationList::CellIndex(int row, int column) const {
    if (column < 1) return -1;
    const int index = m_bDuplex ? row * 2 + column - 1 : row;
    // Example, duplex: row 2, column 2 is index 5; an index past the page count gives -1.
    return index >= 0 && index + 1 <= PageCount() ? index : -1;
}

int NavigationList::DropPositionIn(const SELPAGEINFO& page, int column, const RECT& cell,
                                   POINT p) const {
    if (!m_bDuplex) {
        // Simplex: upper half before, lower half after; duplex: left half before, right half
        // after, but a blank side goes by its column alone.
        return p.y - cell.top > cell.bottom - p.y ? NAVDROP_AFTER_PAGE : NAVDROP_BEFORE_PAGE;
    }
    if (IsBlankSide(page.info)) return column == 1 ? NAVDROP_BEFORE_SIDE : NAVDROP_AFTER_SIDE;
    return p.x - cell.left > cell.right - p.x ? NAVDROP_AFTER_SIDE : NAVDROP_BEFORE_SIDE;
}

PAGEHITINFO NavigationList::HitTestPage(POINT client) const {
    PAGEHITINFO hit;
    if (m_doc == nullptr || client.y < m_headerHeight || client.x < 0) return hit;
    // Example at 96 DPI: header 20, scroll 300 and y 170 give (170 - 20 + 300) / 150 = row 3.
    const int row = (client.y - m_headerHeight + m_scrollY) / RowHeight();
    int column = 0;
    const std::vector<NavColumn> columns = Columns();
    // Walks right while x reaches the next column's left edge; an x past the last column leaves
    // column equal to the count and gives no hit.
    while (column < static_cast<int>(columns.size()) && client.x >= ColumnLeft(column + 1)) {
        ++column;
    }
    if (column >= static_cast<int>(columns.size()) || row >= RowCount()) return hit;
    const int index = CellIndex(row, column);
    if (index < 0) return hit;
    const SELPAGEINFO page = m_doc->Pages().GetSelPageInfo(MailGroup(), index + 1);
    const int top = m_headerHeight + row * RowHeight() - m_scrollY;
    const RECT cell{ColumnLeft(column), top, ColumnLeft(column + 1), top + RowHeight()};
    hit.index = index;
    hit.row = row;
    hit.pageId = page.info.id;
    hit.info = page.info;
    // The blank flag takes part in the match, so a blank side and a page with one id are separate
    // entries.
    hit.selected = FindSelected(page.info.id, IsBlankSide(page.info)) >= 0 ? 1 : 0;
    hit.dropPosition = DropPositionIn(page, column, cell, client);
    return hit;
}

int NavigationList::LastEnclosurePage() const {
    if (m_lastEnclosure) return *m_lastEnclosure;
    int last = 0;
    // Variable mail takes the largest group size less one; otherwise the enclosure list's length;
    // duplex then turns an even count odd, e.g. 6 to 5.
    if (m_doc->State().m_bVariableMail == TRUE) {
        for (std::size_t g = 0; g < m_doc->Pages().GetGroupCount(); ++g) {
            last = std::max(
                last, static_cast<int>(m_doc->Pages().GetGroup(static_cast<int>(g)).size()) - 1);
        }
    } else {
        last = static_cast<int>(m_doc->Pages().GetPageList(PAGELIST_ENCLOSURE).size());
    }
    if (m_bDuplex && last % 2 == 0) --last;
    m_lastEnclosure = last;
    return last;
}

NavCell NavigationList::TrayCell(int n) const {
    NavCell cell;
    cell.kind = NavCellKind::Tray;
    const PAGEINFO page = m_doc->Pages().GetSelPageInfo(MailGroup(), n).info;
    if (page.type == MAILPAGETYPE_ENCLOSURE) {
        cell.tray = EnclosurePageTray(*m_doc, n);
        // Marks page 1 when the mail run has a head extra part, and the last enclosure page when
        // it has a tail extra part.
        cell.marker = (n == 1 && m_doc->MailRun().State().m_bHeadExtra == TRUE) ||
                      (n == LastEnclosurePage() && m_doc->MailRun().State().m_bTailExtra == TRUE);
    } else if (page.type == MAILPAGETYPE_ENVELOPE) {
        cell.tray = m_doc->State().m_nEnvelopeTray;
    }
    return cell;
}

NavCell NavigationList::Cell(int row, int column) const {
    NavCell cell;
    // Until the document is set up and its mails split, every cell is White.
    if (!IsDocumentSetUp() || m_doc->MailRun().State().m_bMailsSplit == FALSE) return cell;
    const int n = m_bDuplex ? row * 2 + 1 : row + 1;
    if (column == 0) return TrayCell(n);
    // n is the row's first page and the back column shows n + 1, e.g. duplex row 1 gives pages 3
    // and 4.
    const int number = column == 2 ? n + 1 : n;
    if (number > PageCount()) {
        cell.kind = NavCellKind::Empty;
        return cell;
    }
    const PAGEINFO page = m_doc->Pages().GetSelPageInfo(MailGroup(), number).info;
    cell.selected = FindSelected(page.id, IsBlankSide(page)) >= 0;
    cell.pageId = page.id;
    cell.index = number - 1;
    // Blank is tested before the type, so a blank side or an id of 0 never shows as an enclosure
    // or envelope.
    if (IsBlankSide(page) || page.id == 0) {
        cell.kind = NavCellKind::Blank;
    } else if (page.type == MAILPAGETYPE_ENCLOSURE) {
        cell.kind = NavCellKind::Enclosure;
        cell.dropPosition = m_hit.pageId == page.id ? m_hit.dropPosition : NAVDROP_NONE;
        cell.mail = m_doc->State().m_bVariableMail == TRUE ? MailGroup() : 0;
    } else if (page.type == MAILPAGETYPE_ENVELOPE) {
        cell.kind = NavCellKind::Envelope;
        cell.mail = MailGroup();
    } else {
        cell.kind = NavCellKind::Nothing;
    }
    return cell;
}
