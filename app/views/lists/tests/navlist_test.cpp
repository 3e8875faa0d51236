// The navigation list: layout, hit-testing, cells, selection, mouse, drag
// and drop, and document hints.
#include <gtest/gtest.h>

#include "document/resourceids.h"
#include "document/toolview.h"
#include "listfixture.h"

namespace doc_test {
namespace {

// The list is bound to the fixture's document. UseSimplex and UseDuplex rebuild the pages, reset
// the list and set the viewport, with a 24-pixel header in duplex and no scroll.
class NavListTest : public ListDocumentTest {
protected:
    void SetUp() override {
        ListDocumentTest::SetUp();
        m_list.SetDocument(m_doc.get());
    }
    void UseSimplex() {
        Simplex();
        m_list.ResetList();
        m_list.SetViewport(0, 0);
    }
    void UseDuplex() {
        Duplex();
        m_list.ResetList();
        m_list.SetViewport(kDuplexHeader, 0);
    }
    // The selected pages as (displayed index, id, blank) triples.
    std::vector<std::tuple<int, UINT, bool>> Selected() const {
        std::vector<std::tuple<int, UINT, bool>> pages;
        for (const SELPAGEINFO& e : m_list.Selection().selection) {
            pages.emplace_back(e.head.position, e.info.id, e.info.type == MAILPAGETYPE_BLANKSIDE);
        }
        return pages;
    }
    using Pages = std::vector<std::tuple<int, UINT, bool>>;

    NavigationList m_list;
};

TEST_F(NavListTest, ColumnsAndRowsFollowDuplex) {
    UseSimplex();
    EXPECT_EQ(m_list.Columns().size(), 2u);
    EXPECT_EQ(m_list.Columns()[1].titleId, 0u);
    // Simplex shows four enclosure pages and the envelope in five rows, and its one page column
    // has no title.
    EXPECT_EQ(m_list.RowCount(), 5);
    UseDuplex();
    ASSERT_EQ(m_list.Columns().size(), 3u);
    EXPECT_EQ(m_list.Columns()[0].width, 40);
    EXPECT_EQ(m_list.Columns()[2].width, 105);
    EXPECT_EQ(m_list.Columns()[2].titleId, IDS_BACK_SIDE);
    // Duplex lays out five entries in three rows: 1|2, 3|blank and the envelope with an empty back
    // cell.
    EXPECT_EQ(m_list.PageCount(), 5);
    EXPECT_EQ(m_list.RowCount(), 3);
    NavigationList wide(144);
    wide.SetDocument(m_doc.get());
    // At 144 dpi a 150-pixel row becomes 225. The back column's left edge, 40 + 105 = 145 at 96
    // dpi, scales to 217.
    EXPECT_EQ(wide.RowHeight(), 225);
    EXPECT_EQ(wide.ColumnLeft(2), 217);
}

// Rows are 150 pixels high. In simplex, the upper half of a page means before it and the lower
// half after it. In duplex, the left or right half of the side decides. Scrolling by 150 shifts
// the hit by one row.
TEST_F(NavListTest, HitTestGivesThePageAndWhereADropGoes) {
    const struct {
        bool duplex;
        int scrollY;
        POINT point;
        int index;
        UINT id;
        int drop;
    } rows[] = {
        {false, 0, {90, 35}, 0, 1, NAVDROP_BEFORE_PAGE},
        {false, 0, {90, 265}, 1, 2, NAVDROP_AFTER_PAGE},
        {false, 150, {90, 35}, 1, 2, NAVDROP_BEFORE_PAGE},
        {false, 0, {90, 715}, 4, kEnvelopeId, NAVDROP_AFTER_PAGE},
        {false, 0, {20, 75}, -1, 0, NAVDROP_NONE},   // the tray column
        {false, 0, {160, 75}, -1, 0, NAVDROP_NONE},  // right of the columns
        {false, 0, {90, 760}, -1, 0, NAVDROP_NONE},  // below the rows
        {true, 0, {62, 99}, 0, 1, NAVDROP_BEFORE_SIDE},
        {true, 0, {122, 99}, 0, 1, NAVDROP_AFTER_SIDE},
        {true, 0, {167, 99}, 1, 2, NAVDROP_BEFORE_SIDE},
        {true, 0, {227, 249}, 3, 3, NAVDROP_AFTER_SIDE},  // a blank back side
        {true, 0, {92, 10}, -1, 0, NAVDROP_NONE},         // the header
        {true, 0, {197, 399}, -1, 0, NAVDROP_NONE},       // the empty back cell
        {true, 150, {92, 99}, 2, 3, NAVDROP_BEFORE_SIDE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.duplex << " (" << row.point.x << ", " << row.point.y
                                        << ") scrolled " << row.scrollY);
        row.duplex ? UseDuplex() : UseSimplex();
        m_list.SetViewport(row.duplex ? kDuplexHeader : 0, row.scrollY);
        const PAGEHITINFO hit = m_list.HitTestPage(row.point);
        EXPECT_EQ(hit.index, row.index);
        EXPECT_EQ(hit.pageId, row.id);
        EXPECT_EQ(hit.dropPosition, row.drop);
    }
}

// Sheet 1's stored tray is -1, so its cell shows the document's enclosure tray 2. The envelope row
// shows the envelope tray 3. Head and tail extras put markers on the head row and the last
// enclosure row.
TEST_F(NavListTest, CellsShowPagesTraysAndTheEmptyBackCell) {
    UseDuplex();
    m_doc->StateForTests().m_nEnclosureTray = INPUTTRAY_TRAY2;
    m_doc->StateForTests().m_nEnvelopeTray = INPUTTRAY_TRAY3;
    m_doc->MailRun().StateForTests().m_bHeadExtra = TRUE;
    m_doc->MailRun().StateForTests().m_bTailExtra = TRUE;
    FAKE_ON_CALL(GetTrayValueEnclosurePage, [](int n) { return n == 1 ? -1 : 7; });
    const struct {
        int row;
        int column;
        NavCellKind kind;
        UINT id;
        int index;
        int tray;
        bool marker;
    } rows[] = {
        {0, 0, NavCellKind::Tray, 0, 0, 2, true},   // head page, the default tray
        {1, 0, NavCellKind::Tray, 0, 0, 4, true},   // last enclosure page, above 3
        {2, 0, NavCellKind::Tray, 0, 0, 3, false},  // the envelope's tray
        {0, 1, NavCellKind::Enclosure, 1, 0, 0, false},
        {0, 2, NavCellKind::Enclosure, 2, 1, 0, false},
        {1, 2, NavCellKind::Blank, 3, 3, 0, false},
        {2, 1, NavCellKind::Envelope, kEnvelopeId, 4, 0, false},
        {2, 2, NavCellKind::Empty, 0, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.row << " column " << row.column);
        const NavCell cell = m_list.Cell(row.row, row.column);
        EXPECT_EQ(cell.kind, row.kind);
        EXPECT_EQ(cell.pageId, row.id);
        EXPECT_EQ(cell.index, row.index);
        EXPECT_EQ(cell.tray, row.tray);
        EXPECT_EQ(cell.marker, row.marker);
    }
    // Once the mails are no longer split, page cells draw as White.
    m_doc->MailRun().StateForTests().m_bMailsSplit = FALSE;
    EXPECT_EQ(m_list.Cell(0, 1).kind, NavCellKind::White);
}

// The trays are read as the mails or the trays change, not when a paint
// asks for the cells (a paint would wait for a page being drawn); a tray
// the document sets shows at once.
TEST_F(NavListTest, TraysAreReadWhenTheDocumentChangesNotWhenTheListPaints) {
    UseSimplex();
    int stored = INPUTTRAY_TRAY1;
    FAKE_ON_CALL(GetTrayValueEnclosurePage, [&stored](int) { return stored; });
    const auto reads = [] { return fakeplatform::CallsOf("GetTrayValueEnclosurePage").size(); };
    m_list.OnDocumentUpdate(HINT_MAILS_CHANGED);
    const std::size_t read = reads();
    // A mails-changed hint reads one tray per enclosure page. The cell calls that follow, as a
    // paint makes, must add no reads.
    EXPECT_EQ(read, 4u) << "the four enclosure pages";
    for (int row = 0; row < m_list.RowCount(); ++row) m_list.Cell(row, 0);
    EXPECT_EQ(reads(), read) << "a paint asked the platform";
    EXPECT_EQ(m_list.Cell(0, 0).tray, INPUTTRAY_TRAY1);

    stored = INPUTTRAY_TRAY3;
    const int first[] = {1};
    m_doc->SetEnclosurePageTrays(first, INPUTTRAY_TRAY3);
    m_list.OnDocumentUpdate(HINT_PAGE_TRAY_CHANGED);
    EXPECT_EQ(m_list.Cell(0, 0).tray, INPUTTRAY_TRAY3);
    EXPECT_EQ(m_list.Cell(3, 0).tray, INPUTTRAY_TRAY3);
}

// 100,000 variable mails, the last with two pages more: the list shows the
// last mail's rows, selects below the fold, and marks the last enclosure page
// of the largest mail until a change of the mails is hinted.
TEST_F(NavListTest, ManyMailsShowTheLastMailAndFollowItsChanges) {
    constexpr int kMails = 100000;
    // The last mail gains pages 5 and 6, so it has seven rows. Scrolling by four rows puts
    // displayed page 5 (index 4) at y 75, and a shift-click two rows lower adds page 6.
    Simplex({1, 2, 3, 4}, kMails);
    m_doc->StateForTests().m_bVariableMail = TRUE;
    m_doc->MailRun().StateForTests().m_bTailExtra = TRUE;
    PageList& last = m_doc->PagesForTests().GetGroup(kMails - 1);
    last.insert(std::prev(last.end()), {Page(5, MAILPAGETYPE_ENCLOSURE, kMails - 1),
                                        Page(6, MAILPAGETYPE_ENCLOSURE, kMails - 1)});
    m_doc->MailRun().StateForTests().m_nCurrentMail = kMails;
    m_list.OnDocumentUpdate(HINT_DOCUMENT_OPENED);
    m_list.SetViewport(0, 4 * 150);
    ASSERT_EQ(m_list.RowCount(), 7);
    const NavCell envelope = m_list.Cell(6, 1);
    EXPECT_EQ(envelope.kind, NavCellKind::Envelope);
    EXPECT_EQ(envelope.pageId, kEnvelopeId + kMails - 1);
    EXPECT_EQ(envelope.mail, kMails - 1);
    // The marker sits on row 5, the last enclosure page of the largest mail, and not on row 3.
    EXPECT_TRUE(m_list.Cell(5, 0).marker);
    EXPECT_FALSE(m_list.Cell(3, 0).marker);
    // The first visible row is displayed page 5.
    m_list.SelectAt({90, 75}, false, 0);
    EXPECT_EQ(Selected(), (Pages{{4, 5, false}}));
    m_list.SelectAt({90, 75 + 2 * 150}, false, kMouseShift);
    EXPECT_EQ(Selected(), (Pages{{4, 5, false}, {5, 6, false}}));

    m_doc->MailRun().StateForTests().m_nCurrentMail =
        1;  // no page of the first mail is the largest one's last
    m_list.OnDocumentUpdate(HINT_MAILS_CHANGED);
    EXPECT_FALSE(m_list.Cell(3, 0).marker);
    // Erasing from index 4 up to the envelope removes pages 5 and 6, so five rows remain and the
    // marker returns to row 3.
    last.erase(std::next(last.begin(), 4), std::prev(last.end()));
    m_doc->MailRun().StateForTests().m_nCurrentMail = kMails;
    m_list.OnDocumentUpdate(HINT_MAILS_CHANGED);
    EXPECT_EQ(m_list.RowCount(), 5);
    EXPECT_TRUE(m_list.Cell(3, 0).marker);
    EXPECT_EQ(m_list.Cell(4, 1).pageId, kEnvelopeId + kMails - 1);
}

TEST_F(NavListTest, ClicksWithCtrlShiftAndTheRightButton) {
    UseSimplex();
    EXPECT_FALSE(m_list.SelectAt({20, 75}, false, 0));  // no page: the selection stays
    EXPECT_TRUE(m_list.SelectAt(At(2), false, 0));
    EXPECT_EQ(Selected(), (Pages{{1, 2, false}}));
    EXPECT_EQ(m_list.Selection().anchorId, 2);
    EXPECT_TRUE(m_list.SelectAt(At(4), false, kMouseControl));
    EXPECT_TRUE(m_list.SelectAt(At(3), false, kMouseControl));
    EXPECT_EQ(Selected(), (Pages{{1, 2, false}, {2, 3, false}, {3, 4, false}}));
    EXPECT_TRUE(
        m_list.SelectAt(At(5), false, kMouseControl));  // the envelope is added, then dropped
    EXPECT_TRUE(m_list.SelectAt(At(2), false, kMouseControl));
    EXPECT_EQ(Selected(), (Pages{{2, 3, false}, {3, 4, false}}));
    EXPECT_TRUE(m_list.OnRightPress(At(4)));  // a selected page: the selection stays
    EXPECT_EQ(Selected(), (Pages{{2, 3, false}, {3, 4, false}}));
    // The range runs from the anchor, page 2, to the click, so pages 1 and 2 are selected. A shift
    // range to the envelope stops at page 4.
    EXPECT_TRUE(m_list.SelectAt(At(1), false, kMouseShift));  // from the anchor, page 2
    EXPECT_EQ(Selected(), (Pages{{0, 1, false}, {1, 2, false}}));
    EXPECT_TRUE(m_list.SelectAt(At(5), false, kMouseShift));
    EXPECT_EQ(Selected(), (Pages{{1, 2, false}, {2, 3, false}, {3, 4, false}}));
    // A right press on an unselected page replaces the selection with that page.
    EXPECT_TRUE(m_list.OnRightPress(At(1)));
    EXPECT_EQ(Selected(), (Pages{{0, 1, false}}));
    EXPECT_TRUE(m_list.SelectAt(At(1), false, kMouseControl));  // the only page stays selected
    EXPECT_EQ(Selected(), (Pages{{0, 1, false}}));
}

TEST_F(NavListTest, ShiftRangeTakesBlankSidesButNeverTheEnvelope) {
    UseDuplex();
    m_list.SelectAt(At(2), false, 0);
    m_list.SelectAt(At(5), false, kMouseShift);
    // Shift from page 2 to the envelope takes pages 2 and 3 and the blank side, but leaves the
    // envelope out.
    EXPECT_EQ(Selected(), (Pages{{1, 2, false}, {2, 3, false}, {3, 3, true}}));
    EXPECT_EQ(m_list.IsSelectionEmpty(), FALSE);
    m_list.SelectAt(At(4), false, 0);
    // A selection holding only a blank side counts as empty.
    EXPECT_EQ(m_list.IsSelectionEmpty(), TRUE);
}

// After the document closed the selection is empty; a Ctrl-click then
// selects the page as a plain click does.
TEST_F(NavListTest, CtrlClickOnAnEmptySelectionSelectsThePage) {
    UseSimplex();
    EXPECT_TRUE(m_list.SelectAt(At(1), false, 0));
    m_list.OnDocumentUpdate(HINT_DOCUMENT_CLOSED);
    ASSERT_TRUE(m_list.Selection().selection.empty());
    EXPECT_TRUE(m_list.SelectAt(At(3), false, kMouseControl));
    EXPECT_EQ(Selected(), (Pages{{2, 3, false}}));
    EXPECT_EQ(m_list.Selection().anchorId, 3);
}

TEST_F(NavListTest, PressOnAMultiSelectionKeepsItUntilRelease) {
    UseSimplex();
    m_list.SelectAt(At(1), false, 0);
    m_list.SelectAt(At(2), false, kMouseControl);
    // A press on a page already in a multi-selection keeps both pages. A release after a 1-pixel
    // move narrows the selection to that page.
    m_list.OnPress(At(2), 0);
    EXPECT_EQ(Selected().size(), 2u);
    m_list.OnRelease(At(2, 1, -1), 0);
    EXPECT_EQ(Selected(), (Pages{{1, 2, false}}));

    m_list.SelectAt(At(1), false, kMouseControl);
    m_list.OnPress(At(2), 0);
    // A 1-pixel move does not start a drag, while a 2-pixel vertical move does.
    EXPECT_FALSE(m_list.BeginDrag(At(2, 1, 1), true));
    EXPECT_TRUE(m_list.BeginDrag(At(2, 0, 2), true));
    EXPECT_EQ(m_list.DragImagePageId(), 2u);
    m_list.OnRelease(At(2, 0, 5), 0);  // moved away: the selection stays
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_FALSE(m_list.BeginDrag(At(2, 0, 9), true));  // released: disarmed

    m_list.OnPress(At(3), 0);  // not selected: selected on the press
    EXPECT_EQ(Selected(), (Pages{{2, 3, false}}));
}

// No drag starts from the envelope, in a variable-mail document, or without the left button held.
// With the document not set up, a press selects nothing.
TEST_F(NavListTest, DragsThatNeverStart) {
    const struct {
        const char* name;
        int pressed;
        BOOL variableMail;
        bool leftHeld;
    } rows[] = {{"press on the envelope", 5, FALSE, true},
                {"variable mail", 2, TRUE, true},
                {"button not held", 2, FALSE, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UseSimplex();
        m_doc->StateForTests().m_bVariableMail = row.variableMail;
        m_list.OnPress(At(row.pressed), 0);
        EXPECT_FALSE(m_list.BeginDrag(At(row.pressed, 0, 10), row.leftHeld));
        m_list.OnRelease(At(row.pressed, 0, 10), 0);
    }
    m_doc->StateForTests().m_bVariableMail = FALSE;
    m_doc->StateForTests().m_bSetUp = FALSE;  // the mouse is ignored
    m_list.ClearSelection();
    m_list.OnPress(At(2), 0);
    EXPECT_TRUE(m_list.Selection().selection.empty());
}

// Pages 1 and 2 are dragged. A target in the lower half skips to the next unselected page, and a
// target on a selected page skips past the selection. -1 means the end.
TEST_F(NavListTest, DropTargetsInSimplex) {
    const struct {
        POINT over;
        int target;
    } rows[] = {
        {At(3, 0, -40), 3},  // upper half of an unselected page: before it
        {At(3, 0, 40), 4},   // lower half: before the next unselected enclosure page
        {At(4, 0, 40), -1},  // only the envelope follows: at the end
        {At(1, 0, -40), 3},  // a selected page: past the selection
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "y " << row.over.y);
        UseSimplex();
        m_list.SelectAt(At(1), false, 0);
        m_list.SelectAt(At(2), false, kMouseControl);
        bool repaint = false;
        EXPECT_EQ(m_list.DragOver(row.over, true, repaint), DragEffect::Move);
        EXPECT_TRUE(m_list.Drop(true));
        EXPECT_EQ(m_list.Dropped().targetId, row.target);
        EXPECT_EQ(m_list.Dropped().pages.size(), 2u);
        m_list.EndDrag();
    }
}

TEST_F(NavListTest, DropTargetsInDuplexAndRefusedDrops) {
    UseDuplex();
    m_list.SelectAt(At(1), false, 0);
    bool repaint = false;
    // The first hover sets a target and asks for a repaint. Hovering again at the same place asks
    // for none.
    m_list.DragOver(At(3, -30), true, repaint);
    EXPECT_TRUE(repaint);
    m_list.DragOver(At(3, -30), true, repaint);
    EXPECT_FALSE(repaint);  // nothing changed: no repaint
    ASSERT_TRUE(m_list.Drop(true));
    EXPECT_EQ(m_list.Dropped().targetId, 3);
    m_list.DragOver(At(2, 30), true, repaint);
    EXPECT_TRUE(repaint);
    m_list.Drop(true);
    // After page 2 comes only the blank side, so the target becomes page 3. After page 3 the
    // target is -1, the end.
    EXPECT_EQ(m_list.Dropped().targetId, 3);  // the blank side after page 2 is passed over
    m_list.DragOver(At(3, 30), true, repaint);
    m_list.Drop(true);
    EXPECT_EQ(m_list.Dropped().targetId, -1);

    EXPECT_EQ(m_list.DragOver(At(5), true, repaint), DragEffect::None);   // the envelope
    EXPECT_EQ(m_list.DragOver(At(2), false, repaint), DragEffect::None);  // another source
    EXPECT_FALSE(m_list.Drop(false));

    // A release where no move is offered drops nothing: over the envelope
    // page, or below the pages.
    for (const POINT over : {At(5), At(5, 0, 200)}) {
        SCOPED_TRACE(testing::Message() << "y " << over.y);
        EXPECT_EQ(m_list.DragOver(over, true, repaint), DragEffect::None);
        EXPECT_FALSE(m_list.Drop(true));
    }
}

TEST_F(NavListTest, AutoscrollNearTheEdges) {
    const struct {
        int y;
        int direction;
    } rows[] = {{0, -1}, {20, -1}, {21, 0}, {279, 0}, {280, 1}, {300, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.y);
        EXPECT_EQ(m_list.AutoscrollAt(row.y, 0, 300), row.direction);
    }
}

TEST_F(NavListTest, SelectPageNumberKeepsToEnclosurePagesUnlessTheEnvelopeIsWanted) {
    UseSimplex();
    const struct {
        int number;
        bool envelope;
        UINT id;
        int index;
    } rows[] = {{9, false, 4, 3}, {2, false, 2, 1}, {1, true, kEnvelopeId, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        m_list.SelectPageNumber(row.number, row.envelope);
        EXPECT_EQ(Selected(), (Pages{{row.index, row.id, false}}));
        EXPECT_EQ(m_list.Selection().anchorId, static_cast<int>(row.id));
        EXPECT_EQ(m_list.Selection().anchorIndex, row.index);
    }
    // Before set-up the call leaves the earlier one-page selection in place.
    m_doc->StateForTests().m_bSetUp = FALSE;
    m_list.SelectPageNumber(1, false);
    EXPECT_EQ(Selected().size(), 1u);
}

TEST_F(NavListTest, DocumentHintsTellTheWindowWhatToDo) {
    const struct {
        UPDATEHINT hint;
        NavUpdate update;
    } rows[] = {
        {HINT_RESET_PAGES, {true, true, false, false, true, true}},
        {HINT_DOCUMENT_OPENED, {false, true, false, false, true, true}},
        {HINT_DOCUMENT_CLOSED, {false, false, true, false, true, true}},
        {HINT_PAGE_TRAY_CHANGED, {false, false, false, true, false, true}},
        {HINT_MARGIN_CHANGED, {false, true, false, false, false, true}},
        {HINT_BEGIN_LAYOUT, {false, false, true, false, false, false}},
        {HINT_SELECTION_CHANGED, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hint);
        const NavUpdate update = m_list.OnDocumentUpdate(row.hint);
        EXPECT_EQ(update.newCache, row.update.newCache);
        EXPECT_EQ(update.resetCache, row.update.resetCache);
        EXPECT_EQ(update.clearCaches, row.update.clearCaches);
        EXPECT_EQ(update.redrawRows, row.update.redrawRows);
        EXPECT_EQ(update.zeroRows, row.update.zeroRows);
        EXPECT_EQ(update.repaint, row.update.repaint);
    }
    // The list takes its duplex state from the document on the created and opened hints.
    Simplex();
    m_list.OnDocumentUpdate(HINT_DOCUMENT_CREATED);
    EXPECT_FALSE(m_list.IsDuplex());
    Duplex();
    m_list.OnDocumentUpdate(HINT_DOCUMENT_OPENED);
    EXPECT_TRUE(m_list.IsDuplex());
}

}  // namespace
}  // namespace doc_test
