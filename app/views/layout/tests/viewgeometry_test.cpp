// The main view's geometry on a display of the run's resolution (96 or 144
// dpi): margins, extents, centring, scroll layout, conversions and zoom steps.
#include "views/viewgeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "document/drawobj.h"
#include "piececore/units.h"

namespace {

// Unzoomed page sizes in pixels for SetPageSizes. The first is the page that kShownEnclosurePage
// shows: the margin test checks its width, and the fit tests derive their expected zooms from it.
constexpr DBLSIZE kA4{793.7, 1122.5};
constexpr DBLSIZE kEnvelope{880.6, 1118.7};

// Ratio of the display's dpi to 96: 1 at 96 dpi and 1.5 at 144. Expected margins are built from it
// so they hold at either resolution.
double Scale() {
    return GetDisplayDpi() / 96.0;
}

// A view with pages, initialised, 1000 x 800 with 16-pixel bars.
CViewGeometry MakeView(EDITMODE mode, PAPERSIZETYPE code = PAPERSIZETYPE_ENVELOPE_233X296) {
    // Built in this order: mode, a document with pages, page sizes, a client whose usable area is
    // 984 x 784 once the 16-pixel bars are taken off, then the initialised flag. The fresh view in
    // the empty test skips these steps and reports a zero extent.
    CViewGeometry view;
    view.SetEditMode(mode);
    view.SetDocument(true, code, ORIENTATION_PORTRAIT);
    view.SetPageSizes(kA4, kEnvelope);
    view.SetClientSize({1000, 800}, {16, 16});
    view.SetInitialised();
    return view;
}

TEST(ViewGeometry, MarginFollowsTheDisplayScaleAndTheModesZoom) {
    // trunc(s * 50) * z: 50 and 25 pixels at 96 dpi, 75 and 37.5 at 144.
    const double whole = static_cast<int>(Scale() * 50);
    CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
    view.SetMailZoomPercent(100);
    EXPECT_DOUBLE_EQ(view.Margin(), whole);
    // At 100 % the enclosure page's rectangle starts exactly one margin in on both axes and keeps
    // its unzoomed width. At 50 % both the margin and the page's height halve.
    const DBLRECT rect = view.GetPageRect(kShownEnclosurePage);
    EXPECT_DOUBLE_EQ(rect.x, whole);
    EXPECT_DOUBLE_EQ(rect.y, whole);
    EXPECT_DOUBLE_EQ(rect.width, kA4.width);
    view.SetMailZoomPercent(50);
    EXPECT_DOUBLE_EQ(view.Margin(), whole * 0.5);
    EXPECT_DOUBLE_EQ(view.GetPageRect(kShownEnclosurePage).height, kA4.height * 0.5);
    // Area editing keeps its own zoom.
    view.SetEditMode(EDITMODE_FRONT);
    EXPECT_EQ(view.GetZoomPercent(), 100);
    EXPECT_DOUBLE_EQ(view.Margin(), whole);
}

// Each case gives the panel size in millimetres. The scroll extent is that size converted at 96
// dpi plus one margin on every side, so A4 and an unknown code, which have no panel, leave only
// the margins.
TEST(ViewGeometry, PanelExtentsByPaperCode) {
    struct Case {
        PAPERSIZETYPE code;
        EDITMODE mode;
        double widthMm;
        double heightMm;
    };
    // The 243-wide envelope is 10 mm wider than the 233 ones, with the same heights. The 233 x 391
    // envelope has a taller front and a shorter back than the 233 x 296 one.
    const Case cases[] = {
        {PAPERSIZETYPE_ENVELOPE_233X296, EDITMODE_FRONT, 212, 110},
        {PAPERSIZETYPE_ENVELOPE_233X296, EDITMODE_BACK, 212, 98.25},
        {PAPERSIZETYPE_ENVELOPE_233X391, EDITMODE_FRONT, 212, 158},
        {PAPERSIZETYPE_ENVELOPE_233X391, EDITMODE_BACK, 212, 97},
        {PAPERSIZETYPE_ENVELOPE_243X296, EDITMODE_FRONT, 222, 110},
        {PAPERSIZETYPE_ENVELOPE_243X296, EDITMODE_BACK, 222, 98.25},
        {PAPERSIZETYPE_A4, EDITMODE_FRONT, 0, 0},
        {static_cast<PAPERSIZETYPE>(256), EDITMODE_BACK, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << " mode " << static_cast<int>(c.mode));
        CViewGeometry view = MakeView(c.mode, c.code);
        const double m = view.Margin();
        const ScrollLayout layout = view.UpdateScrollLayout(nullptr);
        EXPECT_NEAR(layout.extent.width, MMTOPIXEL96(c.widthMm, true) + 2 * m, 1e-9);
        EXPECT_NEAR(layout.extent.height, MMTOPIXEL96(c.heightMm, true) + 2 * m, 1e-9);
        // A landscape envelope turns the panel.
        view.SetDocument(true, c.code, ORIENTATION_LANDSCAPE);
        const ScrollLayout turned = view.UpdateScrollLayout(nullptr);
        // The swap is exact, margins included, since both extents carry the same margin on each
        // side.
        EXPECT_DOUBLE_EQ(turned.extent.width, layout.extent.height);
        EXPECT_DOUBLE_EQ(turned.extent.height, layout.extent.width);
    }
}

// With the document's pages flag off, every extent kind from 0 to 5 is empty. Page mode shows no
// page, so its extent is only the two margins. A view that never went through MakeView's setup
// reports zero width.
TEST(ViewGeometry, NothingToShowWithoutPagesOrInPageMode) {
    CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
    view.SetDocument(false, PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT);
    for (int kind = 0; kind <= 5; ++kind) {
        EXPECT_DOUBLE_EQ(view.GetPageExtent(kind).width, 0) << kind;
        EXPECT_DOUBLE_EQ(view.GetPageExtent(kind).height, 0) << kind;
    }
    // Without pages a small extent is not centred.
    view.UpdateScrollLayout(nullptr);
    EXPECT_EQ(view.GetCentringOffset().x, 0);

    CViewGeometry page = MakeView(EDITMODE_PAGE);
    const ScrollLayout layout = page.UpdateScrollLayout(nullptr);
    EXPECT_DOUBLE_EQ(layout.extent.width, 2 * page.Margin());

    CViewGeometry fresh;  // before the first update
    fresh.SetDocument(true, PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT);
    EXPECT_DOUBLE_EQ(fresh.UpdateScrollLayout(nullptr).extent.width, 0);
}

// The centring offset is half the difference between the extent and the client side, rounded half
// away from zero, and applies only on an axis where the extent is smaller. Here 601 in 1000 gives
// (601 - 1000) / 2 = -199.5, rounded to -200. The height of 1601 exceeds 800 and leaves y at 0.
TEST(ViewGeometry, SmallPageIsCentredHalfAwayFromZero) {
    CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
    view.SetMailZoomPercent(100);
    // An extent of 601 x 1601 pixels in a 1000 x 800 client.
    const double m = view.Margin();
    // Both margins are subtracted so that, with them added back at 100 %, the extent is exactly
    // 601 x 1601.
    view.SetPageSizes({601 - 2 * m, 1601 - 2 * m}, kEnvelope);
    const ScrollLayout layout = view.UpdateScrollLayout(nullptr);
    EXPECT_EQ(view.GetCentringOffset().x, -200);  // round(-199.5)
    EXPECT_EQ(view.GetCentringOffset().y, 0);
    EXPECT_EQ(layout.horizontal.rangeMax, 601);
    EXPECT_EQ(layout.horizontal.page, 1000);
    EXPECT_EQ(layout.vertical.rangeMax, 1601);
    // The page's top-left corner shows 200 pixels in from the client's left.
    const POINT_2D corner = view.PageToClientPoint({0, 0});
    EXPECT_DOUBLE_EQ(corner.x, m + 200);
    // A rectangle at that client point starts at the page's corner.
    const DBLRECT square = view.ClientToPageRectF({corner.x, corner.y, 10, 10});
    EXPECT_DOUBLE_EQ(square.x, 0);
    EXPECT_DOUBLE_EQ(square.y, 0);

    // A quarter turn swaps the sides before centring and scrolling.
    view.SetRotation(90);
    // After the turn the extent is 1601 x 601, so x no longer centres and y does: (601 - 800) / 2
    // = -99.5, rounded to -100.
    const ScrollLayout turned = view.UpdateScrollLayout(nullptr);
    EXPECT_EQ(turned.horizontal.rangeMax, 1601);
    EXPECT_EQ(turned.vertical.rangeMax, 601);
    EXPECT_EQ(view.GetCentringOffset().x, 0);
    EXPECT_EQ(view.GetCentringOffset().y, -100);  // round(-99.5)
}

TEST(ViewGeometry, AnchoredLayoutScrollsWithinTheRange) {
    CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
    view.SetMailZoomPercent(200);  // a page far larger than the client
    struct Case {
        POINT_2D anchor;
        POINT expected;
    };
    const ScrollLayout full = view.UpdateScrollLayout(nullptr);
    // An anchor is the client point to bring to the centre of the 1000 x 800 client, so the
    // position is round(anchor - 500) across and round(anchor - 400) down. It is clamped between 0
    // and the range's end less the page plus one, as computed here.
    const int lastX = full.horizontal.rangeMax - 999;
    const int lastY = full.vertical.rangeMax - 799;
    const Case cases[] = {
        {{700.5, 650.4}, {201, 250}},  // round(200.5), round(250.4)
        {{100, 100}, {0, 0}},          // before the start
        {{1e6, 1e6}, {lastX, lastY}},  // beyond the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << ", " << c.anchor.y);
        const ScrollLayout layout = view.UpdateScrollLayout(&c.anchor);
        EXPECT_EQ(layout.horizontal.position, c.expected.x);
        EXPECT_EQ(layout.vertical.position, c.expected.y);
        // Without an anchor the saved positions stay.
        EXPECT_EQ(view.UpdateScrollLayout(nullptr).horizontal.position, c.expected.x);
    }
}

// Client to page adds the scroll position, takes off the margin, divides by the zoom and
// truncates. At 96 dpi and 200 % the margin is 100, so x = (101 + 400 - 100) / 2 = 200.5,
// truncated to 200, and y = 216. Converting back gives 200 * 2 + 100 - 400 = 100, within two of
// 101 because of that truncation.
TEST(ViewGeometry, ClientAndPageCoordinatesConvertBothWays) {
    CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
    view.SetMailZoomPercent(200);
    // Centring client point (900, 900) gives scroll (900 - 500, 900 - 400). The asserts require
    // exactly that before any conversion is checked.
    const POINT_2D anchor{900, 900};
    view.UpdateScrollLayout(&anchor);  // scrolled to (400, 500)
    const double m = view.Margin();
    ASSERT_EQ(view.GetScrollPosition().x, 400);
    ASSERT_EQ(view.GetScrollPosition().y, 500);

    const POINT page = view.ClientToPage({101, 33});
    EXPECT_EQ(page.x, static_cast<int>((101 + 400 - m) / 2.0));
    EXPECT_EQ(page.y, static_cast<int>((33 + 500 - m) / 2.0));
    const POINT_2D back =
        view.PageToClientPoint({static_cast<double>(page.x), static_cast<double>(page.y)});
    EXPECT_NEAR(back.x, 101, 2.0);
    EXPECT_NEAR(back.y, 33, 2.0);

    // Each rectangle corner converts like ClientToPage, so the left matches the point above.
    // PageToClientRect multiplies by the zoom, adds the margin and subtracts the scroll: 10 * 2 +
    // 100 - 400 = -280 at 96 dpi.
    const RECT pageRect = view.ClientToPageRect({101, 33, 401, 333});
    EXPECT_EQ(pageRect.left, page.x);
    EXPECT_EQ(pageRect.right, static_cast<int>((401 + 400 - m) / 2.0));
    const RECT client = view.PageToClientRect({10, 20, 110, 220});
    EXPECT_EQ(client.left, static_cast<int>(10 * 2.0 + m - 400));
    EXPECT_EQ(client.bottom, static_cast<int>(220 * 2.0 + m - 500));

    // A rectangle's corner converts as a client point does, keeping the
    // fraction; its sides only scale.
    const DBLRECT rectF = view.ClientToPageRectF({m + 40.5, m + 80, 60, 120});
    // With the margin already in the client x, (40.5 + 400) / 2 gives 220.25, and the width 60
    // over the zoom gives 30.
    EXPECT_DOUBLE_EQ(rectF.x, (40.5 + 400) / 2.0);
    EXPECT_DOUBLE_EQ(rectF.y, (80 + 500) / 2.0);
    EXPECT_DOUBLE_EQ(rectF.width, 30);
    EXPECT_DOUBLE_EQ(rectF.height, 60);

    // Page mode takes no margin off points, the rectangle conversion does.
    view.SetEditMode(EDITMODE_PAGE);
    // Returning 200 for client 200 shows the point conversion also leaves out the scroll. The
    // rectangle's zero corner still lands at the 400-pixel scroll less the page mode's margin.
    EXPECT_EQ(view.ClientToPagePoint({200, 200}).x, 200);
    const RECT pageModeRect = view.ClientToPageRect({0, 0, 0, 0});
    EXPECT_EQ(pageModeRect.left, static_cast<int>(400 - view.Margin()));
}

// IsOverPanel tests client points against the edited panel at 200 % zoom. The corner is the
// truncated margin less the scroll. The covered range runs from that corner up to, but not
// including, the corner plus the rounded-up panel size, checked one pixel either side of each
// edge.
TEST(ViewGeometry, PointsOverTheEditedPanel) {
    CViewGeometry view = MakeView(EDITMODE_FRONT);
    view.SetAreaZoomPercent(200);
    const POINT_2D anchor{800, 500};
    const int p = static_cast<int>(view.Margin());  // trunc(trunc(s * 50) * z)
    // The panel's corner in client points, and its sides as the first
    // whole pixels beyond it.
    for (const ORIENTATION orientation : {ORIENTATION_PORTRAIT, ORIENTATION_LANDSCAPE}) {
        SCOPED_TRACE(orientation);
        view.SetDocument(true, PAPERSIZETYPE_ENVELOPE_233X296, orientation);
        view.UpdateScrollLayout(&anchor);
        // Both scroll positions must be positive so the corner depends on a real scroll rather
        // than a clamped one.
        ASSERT_GT(view.GetScrollPosition().x, 0);
        ASSERT_GT(view.GetScrollPosition().y, 0);
        const int left = p - view.GetScrollPosition().x;
        const int top = p - view.GetScrollPosition().y;
        DBLSIZE panel = view.GetPageExtent(REGIONTYPE_FRONT);
        // GetPageExtent gives the unturned panel; the landscape case swaps its sides to match the
        // turned panel the hit test uses.
        if (orientation == ORIENTATION_LANDSCAPE) panel = {panel.height, panel.width};
        const int width = static_cast<int>(std::ceil(panel.width));
        const int height = static_cast<int>(std::ceil(panel.height));
        struct Case {
            POINT client;
            bool over;
        };
        const Case cases[] = {
            {{left, top}, true},          {{left - 1, top}, false},
            {{left, top - 1}, false},     {{left + width - 1, top + height - 1}, true},
            {{left + width, top}, false}, {{left, top + height}, false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(view.IsOverPanel(c.client), c.over) << c.client.x << ", " << c.client.y;
        }
    }
    // Other modes place no marks.
    view.SetEditMode(EDITMODE_WHOLE_SHEET);
    EXPECT_FALSE(
        view.IsOverPanel({p - view.GetScrollPosition().x, p - view.GetScrollPosition().y}));
}

// The redraw rectangle widens the object's client bounds to whole pixels, using floor on the near
// side and ceiling on the far side, then adds one pixel. A selected object gets 10 more on each
// side for its handles.
TEST(ViewGeometry, ObjectRectangleReachesTheHandlesOfASelectedObject) {
    CViewGeometry view = MakeView(EDITMODE_FRONT);
    view.UpdateScrollLayout(nullptr);
    CDrawObj mark;
    mark.SetRect({10.5, 20, 100, 50}, FALSE);
    const POINT_2D corner = view.PageToClientPoint({10.5, 20});
    const RECT plain = view.ObjectClientRect(mark);
    EXPECT_EQ(plain.left, static_cast<int>(std::floor(corner.x)) - 1);
    EXPECT_EQ(plain.top, static_cast<int>(corner.y) - 1);
    EXPECT_EQ(plain.right, static_cast<int>(std::ceil(corner.x + 100)) + 1);
    mark.SetSelected(TRUE);
    const RECT selected = view.ObjectClientRect(mark);
    EXPECT_EQ(selected.left, plain.left - 10);
    EXPECT_EQ(selected.bottom, plain.bottom + 10);

    // Turned by 90 degrees about its centre (60.5, 45) it stands 50 wide
    // and 100 high.
    mark.SetSelected(FALSE);
    mark.SetRotation(90);
    // The turned box runs from 60.5 - 25 to 60.5 + 25 across and from 45 - 50 to 45 + 50 down, so
    // its client corner is that of page point (35.5, -5).
    const POINT_2D turned = view.PageToClientPoint({35.5, -5});
    const RECT upright = view.ObjectClientRect(mark);
    // The turn is worked out in single precision: a pixel either way.
    EXPECT_NEAR(upright.left, turned.x - 1, 1.0);
    EXPECT_NEAR(upright.top, turned.y - 1, 1.0);
    EXPECT_NEAR(upright.right, turned.x + 50 + 1, 1.0);
    EXPECT_NEAR(upright.bottom, turned.y + 100 + 1, 1.0);
}

// ZoomTo changes only the current mode's zoom and rescrolls, for both a small and a large step.
// The page point under the client centre (500, 400) stays put to within the pixel lost to
// truncation.
TEST(ViewGeometry, ZoomToKeepsThePointUnderTheCentre) {
    for (const int percent : {120, 200}) {
        SCOPED_TRACE(percent);
        CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
        view.SetMailZoomPercent(100);
        const POINT_2D anchor{700, 900};
        view.UpdateScrollLayout(&anchor);
        const POINT before = view.ClientToPage({500, 400});
        view.ZoomTo(percent);
        EXPECT_EQ(view.GetMailZoomPercent(), percent);
        EXPECT_EQ(view.GetAreaZoomPercent(), 100);
        const POINT after = view.ClientToPage({500, 400});
        EXPECT_NEAR(after.x, before.x, 1);
        EXPECT_NEAR(after.y, before.y, 1);
    }
    // Zoomed out until the page fits, it is centred and not scrolled.
    CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
    const POINT_2D anchor{300, 300};
    view.UpdateScrollLayout(&anchor);
    view.ZoomTo(25);
    EXPECT_EQ(view.GetScrollPosition().x, 0);
    EXPECT_EQ(view.GetScrollPosition().y, 0);
    EXPECT_LT(view.GetCentringOffset().x, 0);
}

// ZoomTo and SetZoom report whether the cached pictures must move. Only the first step after a
// settled zoom does, and only in modes with a cache; page mode has none. Later steps just store
// the percent until SetZoomSettled ends the burst.
TEST(ViewGeometry, FirstZoomStepAfterASettledZoomMovesThePictures) {
    struct Case {
        EDITMODE mode;
        ZoomCache cache;
    };
    const Case cases[] = {{EDITMODE_MAIL_NAVIGATION, ZoomCache::MailNavigation},
                          {EDITMODE_BACK, ZoomCache::AreaEditing},
                          {EDITMODE_WHOLE_SHEET, ZoomCache::AreaEditing},
                          {EDITMODE_PAGE, ZoomCache::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        CViewGeometry view = MakeView(c.mode);
        // A freshly built view starts settled, so the first step is the one that can move the
        // pictures.
        ASSERT_TRUE(view.IsZoomSettled());
        const ZoomStep first = view.ZoomTo(110);
        EXPECT_EQ(first.cache, c.cache);
        EXPECT_EQ(first.moveGeneration, c.cache != ZoomCache::None);
        EXPECT_FALSE(view.IsZoomSettled());
        // The rest of the burst only stores the zoom.
        EXPECT_FALSE(view.ZoomTo(120).moveGeneration);
        EXPECT_FALSE(view.SetZoom(130, nullptr).moveGeneration);
        EXPECT_EQ(view.GetZoomPercent(), 130);
        view.SetZoomSettled();
        EXPECT_EQ(view.ZoomTo(140).moveGeneration, c.cache != ZoomCache::None);
    }
}

// Fit 1 divides the usable width, 984, by the shown page width plus both margins. Fit 2 takes the
// smaller of the width and height ratios, each side padded by 10. Both truncate to a whole
// percent. At 96 dpi unturned A4 gives 984 / 893.7 = 1.101, so 110, and 69 for the whole page; a
// 90 or 270 turn swaps the sides first.
TEST(ViewGeometry, ZoomToFitTheShownPage) {
    struct Case {
        int fitType;
        int rotation;
        double width;  // the page unzoomed, its sides as shown
        double height;
    };
    const Case cases[] = {
        {1, 0, kA4.width, kA4.height},
        {2, 0, kA4.width, kA4.height},
        {2, 90, kA4.height, kA4.width},
        {1, 270, kA4.height, kA4.width},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fit " << c.fitType << " rotation " << c.rotation);
        CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
        view.SetShownPageKind(kShownEnclosurePage);
        view.SetRotation(c.rotation);
        view.UpdateScrollLayout(nullptr);
        // The width with both margins, the whole page with 10 pixels more.
        double fit = 984 / (c.width + 2 * std::trunc(Scale() * 50));
        if (c.fitType == 2) fit = std::min(984 / (c.width + 10), 784 / (c.height + 10));
        const int expected = static_cast<int>(100 * fit);
        EXPECT_EQ(view.ZoomToFit(c.fitType), expected);
        EXPECT_EQ(view.GetMailZoomPercent(), expected);
    }
    CViewGeometry view = MakeView(EDITMODE_FRONT);
    view.SetAreaZoomPercent(60);
    // Type 3 returns 100 even though the stored area zoom is 60.
    EXPECT_EQ(view.ZoomToFit(3), 100);
    EXPECT_EQ(view.GetAreaZoomPercent(), 60);  // any other type changes nothing
    // Nothing shown (no document, or no page yet): both fits keep the zoom.
    for (const EDITMODE mode : {EDITMODE_PAGE, EDITMODE_MAIL_NAVIGATION}) {
        for (const int fitType : {1, 2}) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << static_cast<int>(mode) << " fit " << fitType);
            CViewGeometry empty = MakeView(mode);
            empty.SetShownPageKind(kShownNothing);
            empty.UpdateScrollLayout(nullptr);
            const int before = empty.GetZoomPercent();
            EXPECT_EQ(empty.ZoomToFit(fitType), before);
            EXPECT_EQ(empty.GetZoomPercent(), before);
        }
    }
}

// A page whose width with its margins (width fit), or with 10 pixels (whole
// page, 990 square), is 1000 pixels at 100 %: the width fit is 100 x W / 1000
// (290 gives 29), the whole-page fit 100 x the smaller ratio (0.29 gives 28).
// A client no wider than its bars still leaves a zoom that sizes can be
// divided by, fit after fit.
TEST(ViewGeometry, ZoomToFitOfAKnownPage) {
    struct Case {
        int fitType;
        SIZE client;
        int expected;
    };
    // The usable side is the client less 16. So 306 leaves 290 and 29 %, 1016 leaves 1000 and 100
    // %, and 2016 x 316 has the height ratio 300 / 1000, giving 30 %. A client of 20 leaves 4, a
    // ratio of 0.004 that truncates to 0, and 10 leaves less than nothing; both are held at 1 %.
    const Case cases[] = {
        {1, {306, 800}, 29},  {1, {1016, 800}, 100}, {2, {2016, 316}, 30},
        {2, {306, 2016}, 28}, {1, {20, 20}, 1},      {2, {10, 10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "fit " << c.fitType << " in " << c.client.cx << " x " << c.client.cy);
        CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
        view.SetMailZoomPercent(100);
        const double margins = 2 * std::trunc(Scale() * 50);
        // The width is set so that it plus the margins (fit 1), or plus 10 (fit 2), comes to 1000.
        view.SetPageSizes({c.fitType == 1 ? 1000 - margins : 990, 990}, kEnvelope);
        view.SetClientSize(c.client, {16, 16});
        view.SetShownPageKind(kShownEnclosurePage);
        view.UpdateScrollLayout(nullptr);
        EXPECT_EQ(view.ZoomToFit(c.fitType), c.expected);
        EXPECT_EQ(view.GetMailZoomPercent(), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(view.ZoomToFit(c.fitType), 1);
        }
    }
}

// WheelZoom moves 10 percent per 120-unit notch, upward for positive deltas, and clamps to
// 25..200. So 30 down gives 20, held at 25; 36 down gives 26; 195 up gives 205, held at 200.
TEST(ViewGeometry, CtrlWheelZoomSteps) {
    struct Case {
        int percent;
        int delta;
        int expected;
    };
    const Case cases[] = {
        {30, -120, 25},  {25, -120, 25},  {36, -120, 26},  {100, -120, 90},
        {100, 120, 110}, {189, 120, 199}, {190, 120, 200}, {195, 120, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CViewGeometry::WheelZoom(c.percent, c.delta), c.expected)
            << c.percent << " by " << c.delta;
    }
}

// Step anchors are client centres for UpdateScrollLayout: the current centre (520, 420), from
// scroll (20, 20), moved by at most 50 pixels. Page steps are held to 50 too. Back steps stop at
// scroll 0, so they move only 20, and an unrecognised step leaves the centre where it is.
TEST(ViewGeometry, ScrollStepsAreAtMostFiftyPixels) {
    CViewGeometry view = MakeView(EDITMODE_MAIL_NAVIGATION);
    view.SetMailZoomPercent(200);
    const POINT_2D start{520, 420};
    view.UpdateScrollLayout(&start);  // scrolled to (20, 20)
    struct Case {
        bool horizontal;
        ScrollStep step;
        double dx;
        double dy;
    };
    const Case cases[] = {
        {true, ScrollStep::LineForward, 50, 0},  {true, ScrollStep::PageForward, 50, 0},
        {true, ScrollStep::LineBack, -20, 0},    {false, ScrollStep::PageBack, 0, -20},
        {false, ScrollStep::LineForward, 0, 50}, {false, ScrollStep::Other, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        const POINT_2D anchor = view.ScrollStepAnchor(c.horizontal, c.step);
        EXPECT_DOUBLE_EQ(anchor.x, 520 + c.dx);
        EXPECT_DOUBLE_EQ(anchor.y, 420 + c.dy);
    }
    // A wheel delta of 120 moves the anchor up by the full 120, not capped at 50.
    const POINT_2D wheel = view.WheelScrollAnchor(120);
    EXPECT_DOUBLE_EQ(wheel.y, 420 - 120);
}

// MailPageIndex maps a one-based page number to a zero-based index, or -1. Without duplex,
// 1..count map to 0..count-1, while 0 and count + 1 give -1. Duplex accepts 5 of 4 as index 3 but
// rejects 4 of 3, and a zero count gives -1.
TEST(ViewGeometry, MailPageIndexes) {
    struct Case {
        int number;
        int count;
        BOOL duplex;
        int expected;
    };
    const Case cases[] = {
        {1, 3, FALSE, 0}, {3, 3, FALSE, 2},  {4, 3, FALSE, -1}, {0, 3, FALSE, -1},
        {5, 4, TRUE, 3},  {5, 4, FALSE, -1}, {4, 3, TRUE, -1},  {1, 0, TRUE, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailPageIndex(c.number, c.count, c.duplex), c.expected)
            << c.number << " of " << c.count << " duplex " << c.duplex;
    }
}

}  // namespace
