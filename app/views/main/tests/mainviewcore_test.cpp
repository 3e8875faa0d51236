// The main view's decisions on the document over the invoker and the fake
// platform, with a window that records what the view asks of it: what each
// paint draws, the caches' generations on mode changes, hints, zoom steps
// and mouse input reaching the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "docfixture.h"
#include "document/drawtext.h"
#include "document/marks.h"
#include "piececore/units.h"
#include "views/mainviewcore.h"

namespace {

constexpr double kPx = 96 / 25.4;

// Records what the core asks of its window instead of drawing: invalidations, updates, the last
// scroll layout, timer states, capture and the edit boxes' values, so the tests can read them
// directly.
class RecordingWindow final : public IMainViewWindow {
public:
    // A null rect means the whole client. The erase flag stays set until Reset, so a single
    // erasing request among many still shows.
    void Invalidate(const RECT* client, bool erase) override {
        if (client == nullptr) {
            ++wholeInvalidations;
            erased = erased || erase;
        } else {
            rects.push_back(*client);
        }
    }
    void Update() override { ++updates; }
    void ApplyScrollLayout(const ScrollLayout& applied) override { layout = applied; }
    void ShowChildControls(bool show) override { controlsShown = show; }
    void LayoutChildControls(POINT /*scroll*/) override {}
    // Timer states are kept per id, true once started and false once stopped. Reading an id that
    // was never touched through operator[] inserts false.
    void StartTimer(int id, int /*milliseconds*/) override { timers[id] = true; }
    void StopTimer(int id) override { timers[id] = false; }
    void SetCapture() override { capture = true; }
    void ReleaseCapture() override { capture = false; }
    bool HasCapture() const override { return capture; }
    void ShowZoomIndicator(int percent) override { zoomShown = percent; }
    // The mark selection each update of the context category shows, and
    // the region frames it shows without marks.
    void UpdateContextCategory() override {
        // When view is set, each call records the view's mark and region selections at that
        // moment. Otherwise it records empty entries, so the calls can still be counted.
        contextShown.push_back(view != nullptr ? view->GetMarkSelection()
                                               : std::vector<CDrawObj*>{});
        contextRegions.push_back(view != nullptr ? view->GetRegionSelection()
                                                 : std::vector<CDrawObj*>{});
    }
    void ShowPositionEdits(bool xDiffers, bool yDiffers, double x, double y) override {
        position = Edits{xDiffers, yDiffers, x, y};
    }
    // The boxes return whatever the test put there, standing in for text the user typed.
    std::u16string GetAffixBoxText(bool prefix) const override {
        return prefix ? prefixBox : suffixBox;
    }
    void SetAffixBoxText(bool prefix, const std::u16string& text) override {
        (prefix ? prefixBox : suffixBox) = text;
        ++affixBoxSets;
    }
    void RefreshAffixHistory(const std::u16string& text, bool prefix) override {
        histories.emplace_back(text, prefix);
    }
    void ShowSizeEdits(bool widthDiffers, bool heightDiffers, double width,
                       double height) override {
        size = Edits{widthDiffers, heightDiffers, width, height};
    }
    // Import is never in progress, and the core gets no address list from this window.
    bool IsEnvelopeImporting() const override { return false; }
    bool IsPackageDialogUsed() const override { return packageDialogUsed; }
    const CsvLoad* GetAddressList() const override { return nullptr; }

    // Clears only the invalidation, update and zoom-indicator records. The layout, timers,
    // capture, edits, histories and context records carry over.
    void Reset() {
        wholeInvalidations = 0;
        erased = false;
        rects.clear();
        updates = 0;
        zoomShown.reset();
    }

    int wholeInvalidations = 0;
    bool erased = false;
    std::vector<RECT> rects;
    int updates = 0;
    ScrollLayout layout;
    std::optional<bool> controlsShown;
    std::map<int, bool> timers;
    bool capture = false;
    std::optional<int> zoomShown;
    bool packageDialogUsed = false;
    // The ribbon's length edits: which differ, and the first values.
    struct Edits {
        bool firstDiffers;
        bool secondDiffers;
        double first;
        double second;
    };
    std::optional<Edits> position;
    std::optional<Edits> size;
    std::u16string prefixBox;
    std::u16string suffixBox;
    int affixBoxSets = 0;
    std::vector<std::pair<std::u16string, bool>> histories;
    // Stays null until a test sets it, which keeps UpdateContextCategory from reading the
    // selection.
    const CMainViewCore* view = nullptr;
    std::vector<std::vector<CDrawObj*>> contextShown;
    std::vector<std::vector<CDrawObj*>> contextRegions;
};

PAGEINFO Page(UINT id, MAILPAGETYPE type) {
    return PAGEINFO{id, 0, {0}, {type}, 0};
}

class MainViewCoreTest : public doc_test::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * kPx; });
        FAKE_RESULT(GetMailPageCount, 9);
        FAKE_RESULT(DrawEnclosure, true);
        FAKE_RESULT(DrawEnvelop, true);
        m_doc->StateForTests().m_bSetUp = TRUE;
        m_doc->StateForTests().m_enclosurePaper.code = static_cast<PAPERSIZETYPE>(9);  // A4
        m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X296;
        // One group of three pages: page 1 is enclosure 101, page 2 is enclosure 102, and page 3
        // is envelope 103.
        m_doc->PagesForTests().AddGroup().assign({Page(101, MAILPAGETYPE_ENCLOSURE),
                                                  Page(102, MAILPAGETYPE_ENCLOSURE),
                                                  Page(103, MAILPAGETYPE_ENVELOPE)});
        // The core draws into the recording window and gives the fake owner window's handle to its
        // caches, which post their messages there.
        m_view = std::make_unique<CMainViewCore>(*m_doc, m_window, m_owner.hwnd(), m_tools);
        // Subscribing routes document hints to the view. TearDown drops the subscription before
        // the view, so no hint reaches a destroyed view.
        m_subscription.emplace(m_doc->Subscribe(*m_view));
        // A client of 1000 x 800 with 16-pixel bars leaves 984 x 784, the size the fit tests rely
        // on.
        m_view->OnSize({1000, 800}, {16, 16});
        m_view->OnInitialUpdate();
    }
    void TearDown() override {
        m_subscription.reset();
        m_view.reset();
        DocumentTest::TearDown();
    }

    // A paint as the window makes it: the plan, and the page's picture
    // asked of the plan's cache.
    PaintPlan Paint() {
        // Asking the plan's cache for the enclosure buffer starts the draw job, as a real paint
        // does. The other plan kinds are only planned. m_requested keeps that buffer for Ended.
        const PaintPlan plan = m_view->PreparePaint();
        if (plan.draw == PaintPlan::Draw::EnclosurePage) {
            m_requested = plan.cache->GetEnclosureBuffer(nullptr, plan.key, plan.mail, 0);
        }
        return plan;
    }
    void ShowMode(EDITMODE mode) {
        m_doc->SetEditMode(mode);
        m_view->FollowEditMode();
    }
    // True only once the buffer reports ready within ten seconds, with messages pumped meanwhile.
    // A null buffer gives false at once.
    static bool Ended(CSyncPageBufferDC* buffer) {
        return buffer != nullptr &&
               win32::PumpUntil([&] { return buffer->GetReady() != 0; }, std::chrono::seconds(10));
    }

    testsupport::FakeWindow m_owner{u"TolvaneMainViewOwner"};
    RecordingWindow m_window;
    CDrawTools m_tools;
    std::unique_ptr<CMainViewCore> m_view;
    std::optional<DocSubscription> m_subscription;
    CSyncPageBufferDC* m_requested = nullptr;
};

// Each row lists the mode, the page, the expected draw kind, the cache key, the kind of page
// shown, and whether the child controls show.
TEST_F(MainViewCoreTest, EachModePaintsItsPageFromItsCache) {
    const struct {
        EDITMODE mode;
        int page;
        PaintPlan::Draw draw;
        unsigned int key;
        int shownKind;
        bool controls;
    } rows[] = {
        {EDITMODE_PAGE, 1, PaintPlan::Draw::Background, 0, kShownNothing, false},
        {EDITMODE_MAIL_NAVIGATION, 1, PaintPlan::Draw::EnclosurePage, 101, kShownEnclosurePage,
         false},
        {EDITMODE_MAIL_NAVIGATION, 3, PaintPlan::Draw::EnvelopePage, 103, kShownEnvelopePage,
         false},
        {EDITMODE_MAIL_NAVIGATION, 4, PaintPlan::Draw::Background, 0, kShownEnvelopePage, false},
        {EDITMODE_FRONT, 1, PaintPlan::Draw::EnvelopeRegion, 0, REGIONTYPE_FRONT, true},
        {EDITMODE_BACK, 1, PaintPlan::Draw::EnvelopeRegion, 0, REGIONTYPE_BACK, true},
        {EDITMODE_WHOLE_SHEET, 1, PaintPlan::Draw::EnvelopeRegion, 0, REGIONTYPE_WHOLE_SHEET,
         false},
    };
    // Page 4 is past the three pages, so it paints the background while the shown kind stays the
    // envelope page from the row before.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(row.mode) << " page " << row.page);
        ShowMode(row.mode);
        m_view->ShowPage(row.page);
        const PaintPlan plan = m_view->PreparePaint();
        EXPECT_EQ(plan.draw, row.draw);
        // A background plan uses no cache. Every other plan must use the mail cache in mail
        // navigation and the area cache otherwise.
        if (row.draw != PaintPlan::Draw::Background) {
            CPageDrawingManager* cache =
                row.mode == EDITMODE_MAIL_NAVIGATION ? &m_view->MailCache() : &m_view->AreaCache();
            EXPECT_EQ(plan.cache, cache);
        }
        if (row.draw == PaintPlan::Draw::EnvelopeRegion) {
            EXPECT_EQ(plan.region, row.shownKind);
        }
        EXPECT_EQ(plan.key, row.key);
        EXPECT_EQ(m_view->Geometry().GetShownPageKind(), row.shownKind);
        EXPECT_EQ(m_window.controlsShown, row.controls);
    }

    // With no groups left, the front mode has nothing to show and paints the background.
    m_doc->PagesForTests().ClearGroups();
    ShowMode(EDITMODE_FRONT);
    EXPECT_EQ(m_view->PreparePaint().draw, PaintPlan::Draw::Background);
    EXPECT_EQ(m_view->Geometry().GetShownPageKind(), kShownNothing);
}

// The frame's commands switch its edit mode (the mail navigation after an
// import, an area's editing); the view shows the mode in force at its next
// paint.
TEST_F(MainViewCoreTest, TheFramesEditModeIsTheOneShown) {
    ShowMode(EDITMODE_PAGE);
    const struct {
        EDITMODE mode;
        PaintPlan::Draw draw;
    } rows[] = {
        {EDITMODE_MAIL_NAVIGATION, PaintPlan::Draw::EnclosurePage},
        {EDITMODE_BACK, PaintPlan::Draw::EnvelopeRegion},
        {EDITMODE_PAGE, PaintPlan::Draw::Background},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(row.mode));
        // Only the document's mode changes, and FollowEditMode is not called. PreparePaint alone
        // must pick the change up.
        m_doc->SetEditMode(row.mode);
        EXPECT_EQ(m_view->PreparePaint().draw, row.draw);
        EXPECT_EQ(m_view->GetEditMode(), row.mode);
    }
}

// Painting the area modes used to move the mail-navigation cache's
// generation on every paint, so the page pictures were gone after two
// paints.
TEST_F(MainViewCoreTest, OnlyAChangeOfModeMovesTheOtherCachesGeneration) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    // The first paint draws page 101 into the mail cache's current generation.
    Paint();
    ASSERT_TRUE(Ended(m_requested));
    const auto& mail = m_view->MailCache();
    EXPECT_EQ(mail.GetCurrent(CPageDrawingManager::Enclosure).GetCount(), 1u);

    // Leaving mail navigation moves the mail cache's current pictures into the previous generation
    // once. The three area paints that follow must not move them again.
    ShowMode(EDITMODE_FRONT);
    for (int paint = 0; paint < 3; ++paint) Paint();
    EXPECT_EQ(mail.GetCurrent(CPageDrawingManager::Enclosure).GetCount(), 0u);
    EXPECT_EQ(mail.GetPrevious(CPageDrawingManager::Enclosure).GetCount(), 1u)
        << "the page drawn before the mode change is still shown stretched on the way back";

    // Back in mail navigation the page is asked for again at once; further
    // paints keep the new job.
    auto gate = fakeplatform::Block("GetMailPageCount");
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    Paint();
    ASSERT_TRUE(gate->WaitEntered());
    // The new request sits in the current generation at once, while its job is still blocked.
    CSyncPageBufferDC* redrawn = mail.GetCurrent(CPageDrawingManager::Enclosure).Find(101);
    ASSERT_NE(redrawn, nullptr);
    // Further paints find the same buffer, so no second job starts.
    Paint();
    Paint();
    gate->Release();
    ASSERT_TRUE(Ended(redrawn));
    EXPECT_TRUE(redrawn->HasPicture());
    // Exactly two DrawEnclosure calls are expected: the first paint and this redraw.
    EXPECT_EQ(fakeplatform::CallsOf("DrawEnclosure").size(), 2u);
}

// A draw job of another cache on the same invoker survives the area mode's
// paints: the view moves only its own caches, and those discard only their
// own jobs.
TEST_F(MainViewCoreTest, AreaPaintsLeaveOtherCachesJobsQueued) {
    // A separate cache on the same document at zoom 0.1, owned by the same fake window, so its
    // jobs share the invoker with the view's caches.
    CPageDrawingManager other(m_doc.get(), 0.1);
    other.m_pOwnerWnd = m_owner.hwnd();
    other.RefreshPageSizes();
    auto gate = fakeplatform::Block("GetMailPageCount");
    // The first job blocks in GetMailPageCount, and the second one queues behind it.
    CSyncPageBufferDC* running = other.GetEnclosureBuffer(nullptr, 101, 0, 0);
    ASSERT_TRUE(gate->WaitEntered());
    CSyncPageBufferDC* queued = other.GetEnclosureBuffer(nullptr, 102, 0, 0);
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    Paint();
    ShowMode(EDITMODE_FRONT);
    for (int paint = 0; paint < 3; ++paint) Paint();
    gate->Release();
    // Both jobs end, and the queued one still draws its picture although area paints ran while it
    // waited.
    ASSERT_TRUE(Ended(running) && Ended(queued));
    EXPECT_TRUE(queued->HasPicture());
}

// The envelope page chosen in the list after an enclosure page is laid out
// (scrolled and centred) for the envelope at once, before any paint.
TEST_F(MainViewCoreTest, AnEnvelopePageChosenIsLaidOutForItsOwnSize) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    m_view->ShowPage(3, true);
    Paint();
    m_view->ShowPage(3, true);
    // The envelope's layout is read from a ShowPage after a paint of page 3, then compared with
    // the layout after choosing page 3 again from page 1.
    const ScrollLayout envelope = m_window.layout;
    m_view->ShowPage(1);
    Paint();
    const ScrollLayout enclosure = m_window.layout;
    // A4 and the envelope differ in width, so the equality below can only hold if the envelope's
    // own size was used.
    ASSERT_NE(enclosure.horizontal.rangeMax, envelope.horizontal.rangeMax);
    m_view->ShowPage(3, true);
    EXPECT_EQ(m_window.layout.horizontal.rangeMax, envelope.horizontal.rangeMax);
    EXPECT_EQ(m_window.layout.vertical.rangeMax, envelope.vertical.rangeMax);
    // Outside the mail navigation no envelope page is shown.
    ShowMode(EDITMODE_FRONT);
    m_view->ShowPage(3, true);
    EXPECT_EQ(m_view->PreparePaint().draw, PaintPlan::Draw::EnvelopeRegion);
}

TEST_F(MainViewCoreTest, ATurnRedrawsTheShownPageAfterTheTimer) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    Paint();
    ASSERT_TRUE(Ended(m_requested));
    // Two turns inside the timer's delay keep only the last angle and start the rotation timer.
    m_view->SetRotation(90);
    m_view->SetRotation(180);
    EXPECT_EQ(m_view->GetRotation(), 180);
    EXPECT_TRUE(m_window.timers[kRotationTimer]);
    EXPECT_NE(m_view->MailCache().GetCurrent(CPageDrawingManager::Enclosure).Find(101), nullptr)
        << "nothing is dropped before the timer";
    // Cached pictures are dropped only when the timer fires, and the timer then stops.
    m_view->OnTimer(kRotationTimer);
    EXPECT_EQ(m_view->MailCache().GetCurrent(CPageDrawingManager::Enclosure).Find(101), nullptr);
    EXPECT_FALSE(m_window.timers[kRotationTimer]);
    EXPECT_EQ(m_view->PreparePaint().rotation, 180);
    // Showing another page resets the rotation to 0.
    m_view->ShowPage(2);
    EXPECT_EQ(m_view->Geometry().GetRotation(), 0);
}

// The view used to show only the mode it was told, so the frame's change of
// mode left it painting the background.
TEST_F(MainViewCoreTest, APaintShowsTheFramesEditModeInItsScrollLayout) {
    ShowMode(EDITMODE_PAGE);
    const ScrollLayout empty = m_window.layout;
    m_doc->SetEditMode(EDITMODE_MAIL_NAVIGATION);
    const PaintPlan plan = m_view->PreparePaint();
    EXPECT_EQ(plan.draw, PaintPlan::Draw::EnclosurePage);
    EXPECT_EQ(plan.key, 101u);
    // The empty page mode's layout serves as the baseline that the page's range must exceed.
    EXPECT_GT(m_window.layout.vertical.rangeMax, empty.vertical.rangeMax)
        << "the scroll range takes the page in";
}

TEST_F(MainViewCoreTest, HintsResetRepaintOrOnlyInvalidateAnObject) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    m_view->ShowPage(2);
    m_window.Reset();
    // Resetting the pages returns to page 1 and erases and updates the window at once.
    m_view->OnUpdate(HINT_RESET_PAGES, nullptr);
    EXPECT_EQ(m_view->GetPageNumber(), 1);
    EXPECT_TRUE(m_window.erased);
    EXPECT_GT(m_window.updates, 0);

    // The layout's start resets the mail-navigation zoom unless the package
    // dialog was used, without a repaint.
    for (const bool dialogUsed : {false, true}) {
        SCOPED_TRACE(dialogUsed);
        m_view->SetZoom(80, false, nullptr);
        m_window.packageDialogUsed = dialogUsed;
        m_window.Reset();
        m_view->OnUpdate(HINT_BEGIN_LAYOUT, nullptr);
        // Without the package dialog the mail zoom returns to 50; after the dialog it keeps 80.
        // Either way the indicator shows the value and nothing repaints.
        EXPECT_EQ(m_view->Geometry().GetMailZoomPercent(), dialogUsed ? 80 : 50);
        EXPECT_EQ(m_window.zoomShown, dialogUsed ? 80 : 50);
        EXPECT_EQ(m_window.updates, 0);
        EXPECT_EQ(m_window.wholeInvalidations, 0);
    }

    ShowMode(EDITMODE_FRONT);
    // A free-standing mark at (100, 100), 200 x 80. It needs no place in the document for its
    // client rect to be invalidated.
    CDrawObj mark;
    mark.SetRectValues({100, 100, 200, 80});
    const CUpdateInfo info(&mark);
    m_window.Reset();
    m_view->OnUpdate(HINT_OBJECT_CHANGED, &info);
    EXPECT_EQ(m_window.wholeInvalidations, 0);
    ASSERT_EQ(m_window.rects.size(), 1u);
    const RECT& area = m_window.rects[0];
    const RECT expected = m_view->Geometry().ObjectClientRect(mark);
    EXPECT_EQ(std::tie(area.left, area.top, area.right, area.bottom),
              std::tie(expected.left, expected.top, expected.right, expected.bottom));
    // Without an update info, the hint invalidates and erases the whole client.
    m_view->OnUpdate(HINT_OBJECT_CHANGED, nullptr);
    EXPECT_TRUE(m_window.erased);
}

TEST_F(MainViewCoreTest, ABurstOfZoomStepsMovesPicturesOnceAndDrawsAfterTheTimer) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    Paint();
    ASSERT_TRUE(Ended(m_requested));
    CPageDrawingManager& mail = m_view->MailCache();
    // Two steps in one burst. The previous generation keeps the single picture from before the
    // first step instead of the first step's empty generation.
    m_view->ZoomTo(60);
    m_view->ZoomTo(70);
    EXPECT_EQ(mail.GetPrevious(CPageDrawingManager::Enclosure).GetCount(), 1u)
        << "the burst's second step keeps the pictures of the first";
    // No draw is requested during the burst, although the cache's zoom factor already reads 0.7.
    EXPECT_FALSE(mail.m_bRequestDraw);
    EXPECT_DOUBLE_EQ(mail.m_dZoom, 0.7);
    EXPECT_TRUE(m_window.timers[kZoomSettleTimer]);
    EXPECT_EQ(m_window.zoomShown, 70);

    // The settle timer requests the draw, stops itself and marks the zoom as settled.
    m_view->OnTimer(kZoomSettleTimer);
    EXPECT_TRUE(mail.m_bRequestDraw);
    EXPECT_FALSE(m_window.timers[kZoomSettleTimer]);
    EXPECT_TRUE(m_view->Geometry().IsZoomSettled());
}

TEST_F(MainViewCoreTest, ControlWheelZoomsInStepsWithinLimits) {
    ShowMode(EDITMODE_FRONT);
    const struct {
        int from;
        int delta;
        int to;
        bool zoomed;
    } rows[] = {
        {30, -120, 25, true}, {25, -120, 25, false}, {195, 120, 200, true}, {100, 120, 110, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from);
        m_view->SetZoom(row.from, false, nullptr);
        m_window.Reset();
        EXPECT_TRUE(m_view->OnMouseWheel(row.delta, true));
        EXPECT_EQ(m_view->GetZoomPercent(), row.to);
        EXPECT_EQ(m_window.zoomShown.has_value(), row.zoomed);
    }
    // An inactive view leaves the control wheel unhandled, and the zoom stays at 110 from the last
    // row.
    m_view->OnActivate(false);
    EXPECT_FALSE(m_view->OnMouseWheel(120, true));
    EXPECT_EQ(m_view->GetZoomPercent(), 110);
}

TEST_F(MainViewCoreTest, TheMouseOverThePanelPlacesAnAddressMarkInTheDocument) {
    FAKE_ON_CALL(AddGraphicsObject, [](REGIONTYPE, GRAPHICSOBJECTATTRIBUTE* record) {
        record->id = 41;
        return true;
    });
    FAKE_RESULT(SetGraphicsObjectAttribute, true);
    // A document split into mails, and an address-list document, which
    // holds its letter pages before it has any mail.
    for (const bool mails : {true, false}) {
        SCOPED_TRACE(mails ? "mails" : "letter pages only");
        // For the second pass the groups are cleared and only one enclosure page is put on the
        // enclosure list.
        if (!mails) {
            m_doc->PagesForTests().ClearGroups();
            m_doc->PagesForTests()
                .GetPageList(PAGELIST_ENCLOSURE)
                .push_back(Page(101, MAILPAGETYPE_ENCLOSURE));
        }
        ShowMode(EDITMODE_FRONT);
        m_doc->Addresses().SetCurrentColumn(0);
        Paint();
        // Client point (10, 10) lies outside the panel, so no placement cross shows there.
        const POINT outside{10, 10};
        m_view->OnMouseMove(0, outside);
        EXPECT_FALSE(m_view->GetToolCursor().cross);
        const POINT_2D corner = m_view->PageToClientPoint({100, 100});
        // The client point is truncated to whole pixels, which still lands inside the panel at
        // page point (100, 100).
        const POINT inside{static_cast<LONG>(corner.x), static_cast<LONG>(corner.y)};
        m_view->OnMouseMove(0, inside);
        EXPECT_TRUE(m_view->GetToolCursor().cross);
        m_view->OnLButtonDown(0, inside);
        // The press and the release are 150 x 60 client pixels apart, with no moves in between.
        m_view->OnLButtonUp(0, {inside.x + 150, inside.y + 60});
        ASSERT_EQ(m_doc->MarkSet().GetMarks().size(), 1u);
        CDrawObj* mark = m_doc->MarkSet().GetMarks()[0].get();
        EXPECT_EQ(mark->GetRegion(), REGIONTYPE_FRONT);
        EXPECT_EQ(m_view->GetMarkSelection(), std::vector<CDrawObj*>{mark});
        EXPECT_TRUE(m_view->HasMarkSelection());

        // Deleting removes the mark from the document and empties the selection, which also leaves
        // the second pass with no marks.
        m_view->DeleteSelection();
        EXPECT_TRUE(m_doc->MarkSet().GetMarks().empty());
        EXPECT_FALSE(m_view->HasMarkSelection());
    }
}

// The toolkit drops the moves that pile up while the view is busy placing
// the block: the block takes the size where the button went up, and the
// tool that placed it ends the drag.
TEST_F(MainViewCoreTest, ADragEndsWhereTheButtonWentUpThoughMovesWereLost) {
    FAKE_ON_CALL(AddGraphicsObject, [](REGIONTYPE, GRAPHICSOBJECTATTRIBUTE* record) {
        record->id = 41;
        return true;
    });
    FAKE_RESULT(SetGraphicsObjectAttribute, true);
    ShowMode(EDITMODE_FRONT);
    m_doc->Addresses().SetCurrentColumn(0);
    Paint();
    const POINT_2D corner = m_view->PageToClientPoint({100, 100});
    const POINT down{static_cast<LONG>(corner.x), static_cast<LONG>(corner.y)};
    m_view->OnMouseMove(0, down);
    ASSERT_TRUE(m_view->GetToolCursor().cross);
    m_view->OnLButtonDown(0, down);
    // Only one intermediate move of (20, 5) arrives before the release at (300, 90).
    m_view->OnMouseMove(0, {down.x + 20, down.y + 5});
    const POINT up{down.x + 300, down.y + 90};
    m_view->OnLButtonUp(0, up);
    ASSERT_EQ(m_doc->MarkSet().GetMarks().size(), 1u);
    const DBLRECT bound = m_doc->MarkSet().GetMarks()[0]->GetBoundRect();
    // ClientToPage returns whole points, hence the one-unit tolerance.
    const POINT from = m_view->ClientToPage(down);
    const POINT to = m_view->ClientToPage(up);
    EXPECT_NEAR(bound.width, to.x - from.x, 1.0);
    EXPECT_NEAR(bound.height, to.y - from.y, 1.0);
    // The placing tool has released the capture it took on the press.
    EXPECT_FALSE(m_window.capture);
}

TEST_F(MainViewCoreTest, ZoomToFitFitsTheShownPageInTheClientLessItsBars) {
    // The client less its bars is 984 x 784; an A4 page at zoom 1 is
    // 210 x 297 mm. The whole page fits with 10 pixels to spare, the width
    // with the page's two margins.
    const double margins = 2 * std::trunc(GetDisplayDpi() / 96.0 * 50);
    const double width = 210 * kPx;
    const double height = 297 * kPx;
    const struct {
        int fitType;
        bool turned;
        int percent;
    } rows[] = {
        {1, false, static_cast<int>(100 * 984 / (width + margins))},
        {2, false, static_cast<int>(100 * std::min(984 / (width + 10), 784 / (height + 10)))},
        {1, true, static_cast<int>(100 * 984 / (height + margins))},
        {2, true, static_cast<int>(100 * std::min(984 / (height + 10), 784 / (width + 10)))},
        {3, false, 100},
    };
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.fitType << (row.turned ? " turned" : ""));
        // ShowPage(1) clears any earlier turn, so only the turned rows are rotated, and each row
        // starts from zoom 50.
        m_view->ShowPage(1);
        if (row.turned) m_view->SetRotation(90);
        m_view->SetZoom(50, false, nullptr);
        Paint();
        m_window.Reset();
        EXPECT_EQ(m_view->ZoomToFit(row.fitType), row.percent);
        // Only fit types 1 and 2 are checked as changing the zoom and its indicator.
        if (row.fitType == 1 || row.fitType == 2) {
            EXPECT_EQ(m_view->GetZoomPercent(), row.percent);
            EXPECT_EQ(m_window.zoomShown, row.percent);
        }
    }
}

// Page Width, from a page scrolled to its middle at another zoom: the
// window's bars leave nothing to scroll sideways and show the page's top.
TEST_F(MainViewCoreTest, PageWidthShowsThePagesTopWithNothingToScrollSideways) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    m_view->ShowPage(1);
    for (const int from : {50, 150}) {
        SCOPED_TRACE(from);
        m_view->SetZoom(from, false, nullptr);
        Paint();
        // The same zoom is set again with a point halfway down the vertical range, so the fit
        // starts away from the page's top.
        const POINT_2D middle{500, m_window.layout.vertical.rangeMax / 2.0};
        m_view->SetZoom(from, false, &middle);
        m_window.Reset();
        m_view->ZoomToFit(1);
        const ScrollLayout& shown = m_window.layout;
        // The page width fits within the 984-pixel client, leaving nothing to scroll sideways.
        EXPECT_LE(shown.horizontal.rangeMax, 984);
        EXPECT_EQ(shown.horizontal.position, 0);
        EXPECT_EQ(shown.vertical.position, 0);
        EXPECT_GT(shown.vertical.rangeMax, shown.vertical.page) << "the page runs on below";
        // The page's top-left corner lies inside the client, at its margin.
        const POINT_2D corner = m_view->PageToClientPoint({0, 0});
        EXPECT_GE(corner.x, 0);
        EXPECT_DOUBLE_EQ(corner.y, m_view->Geometry().Margin());
    }
}

// Marks of the front panel selected in the view, with a package that
// records what is written.
class MainViewAttributesTest : public MainViewCoreTest {
protected:
    void SetUp() override {
        MainViewCoreTest::SetUp();
        // The inverse of MMTOPIXEL96. Placed marks get ids 41, 42, … in order, and every attribute
        // write is recorded with its id and rectangle.
        FAKE_ON_CALL(PIXEL96TOMM, [](double pixels, bool) { return pixels / kPx; });
        FAKE_ON_CALL(AddGraphicsObject, [this](REGIONTYPE, GRAPHICSOBJECTATTRIBUTE* record) {
            record->id = m_nextId++;
            return true;
        });
        FAKE_ON_CALL(SetGraphicsObjectAttribute, [this](GRAPHICSOBJECTATTRIBUTE* record) {
            m_written.push_back(
                {record->id, {record->x, record->y, record->width, record->height}});
            return true;
        });
        ShowMode(EDITMODE_FRONT);
        Paint();
    }
    // Places a front address mark tied to the given column and adds it to the selection, so
    // consecutive calls build a multi-mark selection.
    CDrawObj* AddMark(int column, const DBLRECT& rect) {
        auto mark = std::make_unique<CDrawAddressMark>();
        mark->SetRegion(REGIONTYPE_FRONT);
        mark->InitDefaults();
        mark->SetRect(rect, FALSE);
        mark->SetAuxValue(column);
        CDrawObj* placed = m_doc->MarkSet().AddDrawObject(std::move(mark));
        m_view->SelectMark(placed, TRUE);
        return placed;
    }

    struct Written {
        UINT id;
        DBLRECT rect;
    };
    UINT m_nextId = 41;
    std::vector<Written> m_written;
};

TEST_F(MainViewAttributesTest, ASizeTypedAppliesToEverySelectedMarkAndIsWritten) {
    CDrawObj* first = AddMark(0, {100, 100, 200, 80});
    CDrawObj* second = AddMark(1, {100, 300, 200, 120});
    ASSERT_EQ(m_view->GetMarkSelection(), (std::vector<CDrawObj*>{first, second}));
    m_doc->SetModifiedFlag(FALSE);
    // The height goes to both selected marks. Each one is written once, and the document becomes
    // modified.
    m_view->ApplyAttributes({{MARKATTRIBUTE_HEIGHT, 150.0}});
    EXPECT_NEAR(first->GetBoundRect().height, 150, 0.5);
    EXPECT_NEAR(second->GetBoundRect().height, 150, 0.5);
    ASSERT_EQ(m_written.size(), 2u);
    EXPECT_EQ(m_written[0].id, first->GetObjectId());
    EXPECT_NEAR(m_written[0].rect.height, 150, 0.5);
    EXPECT_EQ(m_doc->IsModified(), TRUE);

    // A height that snaps to the same 0.1 mm leaves the size; the mark is
    // still written.
    m_written.clear();
    const double before = first->GetBoundRect().height;
    // 0.05 mm snaps back to the same 0.1 mm height, yet both marks are written again.
    m_view->ApplyAttributes({{MARKATTRIBUTE_HEIGHT, before + 0.05}});
    EXPECT_DOUBLE_EQ(first->GetBoundRect().height, before);
    EXPECT_EQ(m_written.size(), 2u);
}

// A mark that leaves the document leaves the selection alone: the other
// selected marks stay selected.
TEST_F(MainViewAttributesTest, OneMarkLetGoOfKeepsTheOthersSelected) {
    CDrawObj* first = AddMark(0, {100, 100, 200, 80});
    CDrawObj* second = AddMark(1, {100, 300, 200, 80});
    CDrawObj* third = AddMark(2, {100, 500, 200, 80});
    ASSERT_EQ(m_view->GetMarkSelection(), (std::vector<CDrawObj*>{first, second, third}));
    // Deselecting one mark keeps the order of the others.
    m_view->Deselect(second);
    EXPECT_EQ(m_view->GetMarkSelection(), (std::vector<CDrawObj*>{first, third}));
    EXPECT_EQ(second->IsSelected(), FALSE);
    EXPECT_EQ(first->IsSelected(), TRUE);
}

TEST_F(MainViewAttributesTest, TextAttributesAndTheAngleChangeTheSelectedMarksOnly) {
    CDrawObj* mark = AddMark(0, {100, 100, 200, 80});
    CDrawObj* other = AddMark(1, {100, 300, 200, 80});
    // FALSE replaces the selection with this mark alone, so the other mark must stay unchanged.
    m_view->SelectMark(mark, FALSE);
    m_view->ApplyAttributes({{MARKATTRIBUTE_BOLD, true},
                             {MARKATTRIBUTE_PREFIX, std::u16string(u"To")},
                             {MARKATTRIBUTE_ANGLE, 90}});
    const auto& text = dynamic_cast<const CDrawTextBlock&>(*mark);
    EXPECT_EQ(text.GetFontBlock().bold, 1);
    EXPECT_EQ(text.GetPrefix(), u"To");
    EXPECT_EQ(mark->GetAngle(), 270) << "the matrix turns against the ribbon's angle";
    EXPECT_EQ(dynamic_cast<const CDrawTextBlock&>(*other).GetFontBlock().bold, 0);
    EXPECT_EQ(other->GetAngle(), 0);
    // Only the one selected mark is written, although three attributes were applied.
    EXPECT_EQ(m_written.size(), 1u);
}

// A turn or a new size repaints where the mark was and where it is now,
// in one area.
TEST_F(MainViewAttributesTest, AnAttributeThatMovesTheMarkRepaintsItsOldAndNewArea) {
    const struct {
        const char* what;
        MarkAttribute attribute;
    } cases[] = {
        {"turned", {MARKATTRIBUTE_ANGLE, 90}},
        {"higher", {MARKATTRIBUTE_HEIGHT, 150.0}},
        {"narrower", {MARKATTRIBUTE_WIDTH, 60.0}},
    };
    int column = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_view->ClearSelection();
        CDrawObj* mark = AddMark(column++, {100, 100, 200, 80});
        const RECT before = m_view->Geometry().ObjectClientRect(*mark);
        m_window.Reset();
        m_view->ApplyAttributes({c.attribute});
        const RECT after = m_view->Geometry().ObjectClientRect(*mark);
        const auto covers = [](const RECT& outer, const RECT& inner) {
            return outer.left <= inner.left && outer.top <= inner.top &&
                   outer.right >= inner.right && outer.bottom >= inner.bottom;
        };
        // Some single invalidated rect must cover both the old and the new client rect of the
        // mark.
        EXPECT_TRUE(std::any_of(m_window.rects.begin(), m_window.rects.end(), [&](const RECT& r) {
            return covers(r, before) && covers(r, after);
        }));
    }
}

// A block made too low for its text hides the text; made high enough again
// with the height edit, it shows it again.
TEST_F(MainViewAttributesTest, ATextShowsAgainOnceItsBlockIsHighEnough) {
    auto* block = dynamic_cast<CDrawTextBlock*>(AddMark(0, {100, 100, 200, 80}));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetFontBlock().color.alpha, 255);
    // A height of 10 is too low for the text, so the font's alpha drops to 0. Going back to 80
    // restores 255.
    m_view->ApplyAttributes({{MARKATTRIBUTE_HEIGHT, 10.0}});
    EXPECT_EQ(block->GetFontBlock().color.alpha, 0);
    m_view->ApplyAttributes({{MARKATTRIBUTE_HEIGHT, 80.0}});
    EXPECT_EQ(block->GetFontBlock().color.alpha, 255);
}

TEST_F(MainViewAttributesTest, TheAddressFieldSelectsItsMarkOrArmsTheNextPlacement) {
    CDrawObj* mark = AddMark(1, {100, 100, 200, 80});
    m_view->ClearSelection();
    // Column 1 already has a mark, so choosing it selects that mark and arms nothing.
    m_view->OnAddressFieldChosen(1);
    EXPECT_EQ(m_view->GetMarkSelection(), std::vector<CDrawObj*>{mark});
    EXPECT_FALSE(m_view->IsAddressMarkPending());
    EXPECT_EQ(m_doc->Addresses().GetCurrentColumn(), 1);

    m_views.hints.clear();
    // Column 2 has no mark, so choosing it arms a placement, clears the selection and sends
    // HINT_DESELECT_ALL, seen in the fixture's m_views hints.
    m_view->OnAddressFieldChosen(2);
    EXPECT_TRUE(m_view->IsAddressMarkPending());
    EXPECT_TRUE(m_view->GetMarkSelection().empty());
    ASSERT_FALSE(m_views.hints.empty());
    EXPECT_EQ(m_views.hints.back(), HINT_DESELECT_ALL);
    // Over a mark's body the select tool shows its move cursor; with a
    // placement armed the cross comes back there too.
    const POINT_2D inside = m_view->PageToClientPoint({150, 120});
    // Page point (150, 120) lies over the column-1 mark's body. The armed placement shows the
    // cross there instead of the move cursor.
    m_view->OnMouseMove(0, {static_cast<LONG>(inside.x), static_cast<LONG>(inside.y)});
    EXPECT_TRUE(m_view->GetToolCursor().cross);
}

TEST_F(MainViewAttributesTest, DeletingTheShownAreasFrameTakesItsFormImageAlong) {
    std::vector<std::pair<std::string, REGIONTYPE>> deleted;
    // Each fake records the kind of deletion and the region, so both the order and the region can
    // be checked.
    FAKE_ON_CALL(DeleteFormImagePDF, [&](REGIONTYPE region) {
        deleted.emplace_back("pdf", region);
        return true;
    });
    FAKE_ON_CALL(DeleteImage_2, [&](REGIONTYPE region) {
        deleted.emplace_back("image", region);
        return true;
    });
    // true adds the frame as selected. Its object id equals the region type's value.
    CDrawObj* frame = m_view->AddRegionObject(REGIONTYPE_FRONT, true, {50, 60, 300, 200});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetObjectId(), static_cast<UINT>(REGIONTYPE_FRONT));
    EXPECT_EQ(m_doc->MarkSet().GetRegionObjects().size(), 1u);
    EXPECT_TRUE(m_view->IsSelected(frame));
    EXPECT_EQ(frame->GetDocument(), m_doc.get());
    // An unselected frame of the back panel is not the shown area's.
    m_view->AddRegionObject(REGIONTYPE_BACK, false, {0, 0, 100, 100});
    m_doc->SetModifiedFlag(FALSE);

    m_view->DeleteSelection();
    // Only the selected front frame is deleted, together with its PDF form image first and then
    // its image. The back frame stays.
    EXPECT_EQ(deleted, (std::vector<std::pair<std::string, REGIONTYPE>>{
                           {"pdf", REGIONTYPE_FRONT}, {"image", REGIONTYPE_FRONT}}));
    ASSERT_EQ(m_doc->MarkSet().GetRegionObjects().size(), 1u);
    EXPECT_EQ(m_doc->MarkSet().GetRegionObjects()[0]->GetRegion(), REGIONTYPE_BACK);
    EXPECT_TRUE(m_view->GetRegionSelection().empty());
    EXPECT_EQ(m_doc->IsModified(), TRUE);
}

TEST_F(MainViewAttributesTest, PageNumberSettingsChangeTheMarkOnlyWhenAValueDiffers) {
    auto made = std::make_unique<CDrawPageNumber>();
    made->SetRegion(REGIONTYPE_FRONT);
    made->InitDefaults();
    made->SetFirstNumber(1);
    made->SetSecondNumber(1);
    auto* number = dynamic_cast<CDrawPageNumber*>(m_doc->MarkSet().AddDrawObject(std::move(made)));
    ASSERT_NE(number, nullptr);
    const struct {
        int first;
        int second;
        int firstAfter;
        int secondAfter;
        bool written;
    } rows[] = {
        {-1, -1, 1, 1, false}, {1, 1, 1, 1, false}, {5, -1, 5, 1, true},
        {-1, 3, 5, 3, true},   {0, 3, 0, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.first << ", " << row.second);
        m_written.clear();
        m_views.hints.clear();
        m_doc->SetModifiedFlag(FALSE);
        m_view->SetPageNumberSettings(row.first, row.second);
        EXPECT_EQ(number->GetFirstNumber(), row.firstAfter);
        EXPECT_EQ(number->GetSecondNumber(), row.secondAfter);
        EXPECT_EQ(m_written.size(), row.written ? 1u : 0u);
        EXPECT_EQ(m_doc->IsModified(), row.written ? TRUE : FALSE);
        EXPECT_EQ(m_views.hints, row.written ? std::vector<UPDATEHINT>{HINT_OBJECT_CHANGED}
                                             : std::vector<UPDATEHINT>{});
    }
}

TEST_F(MainViewAttributesTest, TheLengthEditsShowWhatTheSelectedObjectsShare) {
    // Tops 0.05 mm apart show the same text; lefts 1 mm apart do not.
    CDrawObj* first = AddMark(0, {100, 100, 200, 80});
    // The second mark is offset 1 mm to the right and 0.05 mm down, so the lefts differ but the
    // tops show the same text.
    AddMark(1, {100 + kPx, 100 + 0.05 * kPx, 200, 80});
    m_view->UpdateGeometryEdits();
    ASSERT_TRUE(m_window.position.has_value());
    EXPECT_TRUE(m_window.position->firstDiffers);
    EXPECT_FALSE(m_window.position->secondDiffers);
    EXPECT_NEAR(m_window.position->first, first->GetBoundRect().x, 1e-9);
    ASSERT_TRUE(m_window.size.has_value());
    EXPECT_TRUE(m_window.size->firstDiffers) << "two marks show no size";
    EXPECT_TRUE(m_window.size->secondDiffers);

    // With the first mark alone, the position and size show its own values: a width of 200 and a
    // height of 80.
    m_view->SelectMark(first, FALSE);
    m_view->UpdateGeometryEdits();
    EXPECT_FALSE(m_window.position->firstDiffers);
    EXPECT_FALSE(m_window.size->firstDiffers);
    EXPECT_FALSE(m_window.size->secondDiffers);
    EXPECT_NEAR(m_window.size->first, 200, 1e-9);
    EXPECT_NEAR(m_window.size->second, 80, 1e-9);

    // Without marks the selected region frame's corner shows.
    m_view->ClearSelection();
    // With no marks selected, the edits show the selected front frame's corner (30, 40) and its
    // width of 300.
    m_view->AddRegionObject(REGIONTYPE_FRONT, true, {30, 40, 300, 200});
    m_view->UpdateGeometryEdits();
    EXPECT_NEAR(m_window.position->first, 30, 1e-9);
    EXPECT_NEAR(m_window.position->second, 40, 1e-9);
    EXPECT_NEAR(m_window.size->first, 300, 1e-9);
}

TEST_F(MainViewAttributesTest, AffixTextTypedIsAppliedOnTheTimerAndJoinsTheHistory) {
    CDrawObj* mark = AddMark(0, {100, 100, 200, 80});
    const auto& text = dynamic_cast<const CDrawTextBlock&>(*mark);
    m_window.prefixBox = u"Mr.";
    // The pending text only starts the prefix timer, and the mark keeps an empty prefix until the
    // timer fires.
    m_view->SetPendingAffixText(u"Mr.", true);
    EXPECT_TRUE(m_window.timers[kPrefixTimer]);
    EXPECT_EQ(text.GetPrefix(), u"") << "nothing before the timer";
    m_written.clear();
    // The timer stops, the box's text is applied and written once, the box is set once, and the
    // text joins the prefix history.
    m_view->OnTimer(kPrefixTimer);
    EXPECT_FALSE(m_window.timers[kPrefixTimer]);
    EXPECT_EQ(text.GetPrefix(), u"Mr.");
    EXPECT_EQ(m_window.affixBoxSets, 1);
    EXPECT_EQ(m_written.size(), 1u);
    using History = std::vector<std::pair<std::u16string, bool>>;
    EXPECT_EQ(m_window.histories, (History{{u"Mr.", true}}));

    // The box shows other text by then: that text is applied.
    m_window.suffixBox = u"Esq.";
    // The pending "Es" loses to the box's "Esq.", which is applied without setting the box again.
    m_view->SetPendingAffixText(u"Es", false);
    m_view->OnTimer(kSuffixTimer);
    EXPECT_EQ(text.GetSuffix(), u"Esq.");
    EXPECT_EQ(m_window.affixBoxSets, 1);

    // A mark newly selected alone brings its prefix and suffix to the front.
    m_view->ClearSelection();
    m_window.histories.clear();
    // Selecting the mark alone refreshes both histories with its prefix and suffix.
    m_view->SelectMark(mark, FALSE);
    EXPECT_EQ(m_window.histories, (History{{u"Mr.", true}, {u"Esq.", false}}));
}

// The context category follows one press of the button once, with the
// selection the press ends with: a block placed with the tool (the last
// one let go of first), and a block clicked with the select tool.
TEST_F(MainViewAttributesTest, APressUpdatesTheContextCategoryOnceWithItsSelection) {
    m_window.view = m_view.get();
    using Shown = std::vector<std::vector<CDrawObj*>>;
    const auto at = [this](double x, double y) {
        const POINT_2D client = m_view->PageToClientPoint({x, y});
        return POINT{static_cast<LONG>(client.x), static_cast<LONG>(client.y)};
    };
    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        m_doc->Addresses().SetCurrentColumn(column);
        // The two placements, in columns 0 and 1, start 300 page units apart vertically.
        const POINT down = at(100, 100 + 300 * column);
        m_view->OnMouseMove(0, down);
        ASSERT_TRUE(m_view->GetToolCursor().cross);
        m_window.contextShown.clear();
        // The press alone already places the block and updates the context category once, with
        // that block selected.
        m_view->OnLButtonDown(0, down);
        ASSERT_EQ(m_doc->MarkSet().GetMarks().size(), static_cast<std::size_t>(column) + 1);
        const std::vector<CDrawObj*> placed{m_doc->MarkSet().GetMarks().back().get()};
        EXPECT_EQ(m_window.contextShown, Shown{placed});
        m_window.contextShown.clear();
        m_view->OnLButtonUp(0, {down.x + 150, down.y + 60});
        // The release adds at most one update and leaves only the placed block selected.
        EXPECT_LE(m_window.contextShown.size(), 1u);
        EXPECT_EQ(m_view->GetMarkSelection(), placed);
    }
    CDrawObj* first = m_doc->MarkSet().GetMarks().front().get();
    // Page point (120, 110) lies on the first block's body, where the select tool shows no cross.
    const POINT body = at(120, 110);
    m_view->OnMouseMove(0, body);
    ASSERT_FALSE(m_view->GetToolCursor().cross);
    m_window.contextShown.clear();
    m_view->OnLButtonDown(0, body);
    EXPECT_EQ(m_window.contextShown, Shown{{first}});
}

// Everything let go of: the context category's last update shows neither a
// mark nor a region frame.
TEST_F(MainViewAttributesTest, DeselectingAllLeavesTheContextCategoryNothingToShow) {
    m_window.view = m_view.get();
    AddMark(0, {100, 100, 200, 80});
    m_view->AddRegionObject(REGIONTYPE_FRONT, true, {50, 60, 300, 200});
    m_window.contextShown.clear();
    m_window.contextRegions.clear();
    // The last update after clearing shows neither the mark nor the region frame.
    m_view->ClearSelection();
    ASSERT_FALSE(m_window.contextRegions.empty());
    EXPECT_TRUE(m_window.contextShown.back().empty());
    EXPECT_TRUE(m_window.contextRegions.back().empty());
}

}  // namespace
