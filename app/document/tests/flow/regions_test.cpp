// Region frames, object positions and the background drawing requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "docfixture.h"
#include "document/drawtext.h"

namespace doc_test {
namespace {

// A frame of a region at a rectangle (display pixels, which are PIXEL96 here).
std::unique_ptr<CDrawObj> Frame(int region, const DBLRECT& rect) {
    // The frame is owned by the caller and not added to the document; only its region and
    // rectangle are set.
    auto frame = std::make_unique<CDrawRect>();
    frame->SetRegion(region);
    frame->SetRect(rect, FALSE);
    return frame;
}

TEST_F(DocumentTest, AMovedFrameReachesThePackageOnlyInItsOwnEditMode) {
    // The fake converts millimetres to PIXEL96 at 96 per 25.4 mm, so panel sizes below can be
    // computed the same way.
    FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * 96 / 25.4; });
    // The upright back panel of paper 261: 212 x 98.25 mm.
    m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X296;
    m_doc->StateForTests().m_nEnvOrientation = ORIENTATION_PORTRAIT;
    // 212 mm ≈ 801.26 px and 98.25 mm ≈ 371.34 px.
    const double width = 212 * 96 / 25.4;
    const double height = 98.25 * 96 / 25.4;
    // The frame is added unselected; its centre is (200, 100).
    CDrawObj* frame = m_doc->MarkSet().AddRegionFrame(REGIONTYPE_BACK, {150, 50, 100, 100}, false);
    m_doc->SetEditMode(EDITMODE_FRONT);
    // In front mode, moving a back frame only redraws the object and sends nothing to the package.
    m_doc->MarkSet().OnRegionObjectMoved(frame);
    EXPECT_TRUE(fakeplatform::CallsOf("SetOffset").empty());
    EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_OBJECT_CHANGED});

    m_doc->SetEditMode(EDITMODE_BACK);
    // Hints are cleared so that only this move's hints are compared.
    m_views.hints.clear();
    m_doc->MarkSet().OnRegionObjectMoved(frame);
    // The offset of its centre from the panel's.
    ASSERT_EQ(fakeplatform::CallsOf("SetOffset").size(), 1u);
    // Offset = frame centre − panel centre = (200 − 400.63, 100 − 185.67) ≈ (−200.63, −85.67).
    EXPECT_EQ(fakeplatform::CallsOf("SetOffset")[0].args.at(1),
              fakeplatform::Value(std::vector<double>{200 - width / 2, 100 - height / 2}));
    // The paste rectangle sent is the frame's rectangle unchanged.
    EXPECT_EQ(fakeplatform::CallsOf("SetPasteRect")[0].args.at(1),
              fakeplatform::Value(std::vector<double>{150, 50, 100, 100}));
    EXPECT_EQ(m_views.hints, (std::vector<UPDATEHINT>{HINT_REGION_MOVED, HINT_OBJECT_CHANGED}));
    EXPECT_EQ(m_doc->IsModified(), TRUE);
}

// A region frame joins the list as a rectangle of its area with the area's
// id, selected only when asked.
TEST_F(DocumentTest, ARegionFrameJoinsTheListSelectedOnlyWhenAsked) {
    const DBLRECT rect{12, 34, 156, 78};
    // The two passes add two frames of the same region, and both stay, as the size of 2 afterwards
    // shows.
    for (const bool select : {false, true}) {
        SCOPED_TRACE(select);
        CDrawObj* frame = m_doc->MarkSet().AddRegionFrame(REGIONTYPE_BACK, rect, select);
        EXPECT_NE(dynamic_cast<const CDrawRect*>(frame), nullptr);
        EXPECT_EQ(frame->GetRegion(), REGIONTYPE_BACK);
        // The frame's object id is the numeric value of its region.
        EXPECT_EQ(frame->GetObjectId(), static_cast<UINT>(REGIONTYPE_BACK));
        EXPECT_EQ(frame->IsSelected() != FALSE, select);
        EXPECT_EQ(m_doc->MarkSet().IsSelected(frame), select);
        const DBLRECT bound = frame->GetBoundRect();
        // The bound rectangle equals the given one, so the frame carries no extra margin.
        EXPECT_EQ(std::vector<double>({bound.x, bound.y, bound.width, bound.height}),
                  std::vector<double>({rect.x, rect.y, rect.width, rect.height}));
    }
    EXPECT_EQ(m_doc->MarkSet().GetRegionObjects().size(), 2u);
}

// An area's frames go only when one of the one or two selected frames is
// theirs.
TEST_F(DocumentTest, RemovingAnAreasSelectedFrameTakesOnlyASelectedOne) {
    CMarkSet& marks = m_doc->MarkSet();
    CDrawObj* front = marks.AddRegionFrame(REGIONTYPE_FRONT, {50, 60, 300, 200}, true);
    marks.AddRegionFrame(REGIONTYPE_BACK, {0, 0, 100, 100}, false);
    // The back frame is unselected, so asking for the back removes nothing.
    marks.RemoveSelectedFrame(REGIONTYPE_BACK);
    EXPECT_EQ(marks.GetRegionObjects().size(), 2u) << "the back frame is not selected";
    marks.RemoveSelectedFrame(REGIONTYPE_FRONT);
    ASSERT_EQ(marks.GetRegionObjects().size(), 1u);
    // The front frame is the one that left; the remaining frame is the back.
    EXPECT_NE(marks.GetRegionObjects()[0].get(), front);
    EXPECT_TRUE(marks.SelectedFrames().empty());
    EXPECT_EQ(m_doc->IsModified(), TRUE);

    // With three frames selected none goes.
    marks.Clear();
    for (const REGIONTYPE region : {REGIONTYPE_FRONT, REGIONTYPE_BACK, REGIONTYPE_WHOLE_SHEET}) {
        marks.AddRegionFrame(region, {0, 0, 10, 10}, true);
    }
    marks.RemoveSelectedFrame(REGIONTYPE_FRONT);
    EXPECT_EQ(marks.GetRegionObjects().size(), 3u);
}

TEST_F(DocumentTest, TheMarginIsTakenOffTheCornerOfPageObjectsOnly) {
    // The margin is on at side 2, and the object's y is expected to lose 5 mm (≈ 18.90 px) while x
    // stays 100.
    FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * 96 / 25.4; });
    m_doc->StateForTests().m_margin.on = TRUE;
    m_doc->StateForTests().m_nMarginSide = 2;
    const std::unique_ptr<CDrawObj> page = Frame(0, {100, 200, 10, 10});
    // A region frame is an envelope object, and its position ignores the margin.
    const std::unique_ptr<CDrawObj> envelope = Frame(REGIONTYPE_FRONT, {100, 200, 10, 10});
    EXPECT_DOUBLE_EQ(m_doc->MarkSet().GetObjectDisplayPos(page.get()).y, 200 - 5 * 96 / 25.4);
    EXPECT_DOUBLE_EQ(m_doc->MarkSet().GetObjectDisplayPos(page.get()).x, 100);
    EXPECT_DOUBLE_EQ(m_doc->MarkSet().GetObjectDisplayPos(envelope.get()).y, 200);
}

// The counter is atomic because the drawing callbacks run on the background job's thread.
std::atomic<int> g_drawn{0};
void Drawn(ENVELOPCALL_PARAM, bool) {
    ++g_drawn;
}
void LayoutDrawn(FORMLAYOUTCALL_PARAM, bool) {
    ++g_drawn;
}

// Waits until the background job called its callback.
bool WaitForDrawing(int count) {
    // Polls every 5 ms, for at most 1000 rounds (about 5 s), before giving up.
    for (int i = 0; i < 1000 && g_drawn < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return g_drawn >= count;
}

// Page 8 is mail 0's envelope. Each row gives the pattern, the variable-mail flag and the
// requested mail, followed by the page and mail number that `DrawEnvelop` should receive.
TEST_F(DocumentTest, EnvelopePageDrawnByPattern) {
    m_doc->PagesForTests()
        .GetPageList(PAGELIST_ALL)
        .assign({PAGEINFO{7, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0},
                 PAGEINFO{8, 0, {0}, {MAILPAGETYPE_ENVELOPE}, 0}});
    const struct {
        DOCPATTERNTYPE pattern;
        BOOL variable;
        int mail;
        long long page;  // 0: nothing queued
        long long drawnMail;
    } rows[] = {{DOCPATTERNTYPE_ENVELOPE_PAGES, FALSE, 3, 1, 3},
                {DOCPATTERNTYPE_ADDRESS_LIST, FALSE, 2, 2, 0},
                {DOCPATTERNTYPE_VARIABLE_MAIL, TRUE, 0, 2, 0},
                {static_cast<DOCPATTERNTYPE>(7), FALSE, 1, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        // A reset for each row keeps one row's `DrawEnvelop` calls out of the next row's count.
        fakeplatform::Reset();
        FAKE_RESULT(DrawEnvelop, true);
        FAKE_RESULT(GetMailPageCount, 5);  // every mail has the page
        // Resetting the counter lets `WaitForDrawing(1)` wait for this row's own callback.
        g_drawn = 0;
        m_doc->StateForTests().m_nDocPattern = row.pattern;
        m_doc->StateForTests().m_bVariableMail = row.variable;
        const bool queued = m_doc->DrawEnvelopeAsync(nullptr, 8, 1.0, &Drawn, ENVELOPCALL_PARAM{},
                                                     row.mail, false, 0);
        EXPECT_EQ(queued, row.page != 0);
        if (row.page == 0) {
            // The wait gives a wrongly queued job time to run before the check that nothing was
            // drawn.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(g_drawn, 0);
            continue;
        }
        ASSERT_TRUE(WaitForDrawing(1));
        const auto calls = fakeplatform::CallsOf("DrawEnvelop");
        ASSERT_EQ(calls.size(), 1u);
        // Argument 3 of `DrawEnvelop` is the page and argument 5 is the mail.
        EXPECT_EQ(calls[0].args.at(3), fakeplatform::Value(row.page));
        EXPECT_EQ(calls[0].args.at(5), fakeplatform::Value(row.drawnMail));
    }
}

TEST_F(DocumentTest, FormLayoutOfBothPanelsLeavesTheWholeSheetEmpty) {
    FAKE_RESULT(DrawFormLayout, true);
    g_drawn = 0;
    // A front panel with `REGIONTYPE_OTHER` as the second region still asks the package for the
    // front and back paste rectangles, and never for the whole sheet.
    m_doc->DrawFormLayoutAsync(nullptr, 1.0, ORIENTATION_PORTRAIT, REGIONTYPE_FRONT,
                               REGIONTYPE_OTHER, &LayoutDrawn, FORMLAYOUTCALL_PARAM{});
    ASSERT_TRUE(WaitForDrawing(1));
    std::vector<long long> regions;
    for (const auto& call : fakeplatform::CallsOf("GetPasteRect")) {
        // `std::get` throws `bad_variant_access` if the recorded region is not a `long long`.
        regions.push_back(std::get<long long>(call.args.at(0)));
    }
    EXPECT_EQ(regions, (std::vector<long long>{REGIONTYPE_FRONT, REGIONTYPE_BACK}));
}

}  // namespace
}  // namespace doc_test
