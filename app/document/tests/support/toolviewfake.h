// A view for the mouse tools: it shows the edited page at a zoom, its origin
// at a client point, with the editing view's selection rules, over any
// document the tools work on.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/drawobj.h"
#include "document/toolview.h"

namespace drawtest {

// Keeps mark and region selections in two vectors that tests can read or seed directly; selecting
// into one list empties the other, and every change also sets the object's own selected flag.
class FakeToolView final : public IToolView {
public:
    explicit FakeToolView(IToolDocument& document) : m_document(document) {}

    double zoom = 1;
    POINT_2D origin{0, 0};
    // The pages of the front panel, the back panel and the whole sheet at
    // zoom 1.
    DBLSIZE frontPage{};
    DBLSIZE backPage{};
    DBLSIZE sheetPage{};
    std::vector<CDrawObj*> marks;
    std::vector<CDrawObj*> frames;
    // Toggled by SetCapture and ReleaseCapture, so a test can see whether a tool still holds the
    // mouse.
    bool capture = false;
    // Counts OnMarkPlaced calls.
    int placed = 0;
    std::u16string cellText = u"Ms Example";

    IToolDocument& GetToolDocument() const override { return m_document; }
    void InvalidateObject(CDrawObj* /*object*/) override {}
    POINT_2D PageToClientPoint(POINT_2D page) const override {
        return {page.x * zoom + origin.x, page.y * zoom + origin.y};
    }
    void ClientToPageRectF(DBLRECT& rect) const override {
        rect = {(rect.x - origin.x) / zoom, (rect.y - origin.y) / zoom, rect.width / zoom,
                rect.height / zoom};
    }
    POINT ClientToPage(POINT client) const override {
        // The casts truncate toward zero: at zoom 2 with origin x 10, client x 15 gives 2.5 and so
        // page x 2.
        return {static_cast<LONG>((client.x - origin.x) / zoom),
                static_cast<LONG>((client.y - origin.y) / zoom)};
    }
    DBLSIZE GetPageExtent(int kind) const override {
        // Any kind other than front or back gets the sheet page; the result is scaled by zoom, so
        // a 200-wide front page at zoom 1.5 reports 300.
        const DBLSIZE page = kind == REGIONTYPE_FRONT  ? frontPage
                             : kind == REGIONTYPE_BACK ? backPage
                                                       : sheetPage;
        return {page.width * zoom, page.height * zoom};
    }
    // Truncates, so zoom 1.255 reports 125.
    int GetZoomPercent() const override { return static_cast<int>(zoom * 100); }
    std::vector<CDrawObj*> GetMarkSelection() const override { return marks; }
    std::vector<CDrawObj*> GetRegionSelection() const override { return frames; }
    void SelectMark(CDrawObj* mark, BOOL keep) override {
        // Without keep the whole selection is cleared first, so the toggle below can fire only
        // when keep is set: with marks {A}, SelectMark(A, TRUE) deselects A, while SelectMark(A,
        // FALSE) clears and reselects it.
        if (!keep) ClearSelection();
        const auto at = std::find(marks.begin(), marks.end(), mark);
        if (at != marks.end()) {
            (*at)->SetSelected(FALSE);
            marks.erase(at);
            return;
        }
        // A newly added mark drops any selected regions, keeping the two selections exclusive.
        DropAll(frames);
        marks.push_back(mark);
        mark->SetSelected(TRUE);
    }
    void SelectObject(CDrawObj* frame) override {
        DropAll(marks);
        frames.push_back(frame);
        frame->SetSelected(TRUE);
    }
    void ClearSelection() override {
        DropAll(marks);
        DropAll(frames);
    }
    void SetCapture() override { capture = true; }
    void ReleaseCapture() override { capture = false; }
    bool HasCapture() const override { return capture; }
    void UpdateGeometryEdits() override {}
    void GetAddressCellText(int column, int row, std::u16string& text) const override {
        // A negative column or row leaves text as the caller passed it.
        if (column >= 0 && row >= 0) text = cellText;
    }
    void OnMarkPlaced() override { ++placed; }

    // The client point of a page point.
    POINT Client(double x, double y) const {
        const POINT_2D p = PageToClientPoint({x, y});
        // Rounds half away from zero, so a page point landing at client 10.5 gives 11.
        return {static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
    }

private:
    static void DropAll(std::vector<CDrawObj*>& selection) {
        for (CDrawObj* object : selection) object->SetSelected(FALSE);
        selection.clear();
    }
    IToolDocument& m_document;
};

}  // namespace drawtest
