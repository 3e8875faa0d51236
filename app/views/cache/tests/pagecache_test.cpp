// The page-image cache on the real invoker over the fake platform, with the
// document and a window that records what the cache posts: keys,
// generations, the ends of draw jobs (drawn, missing, discarded, cancelled)
// and which jobs a cache may discard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "docfixture.h"
#include "gdi/blit.h"
#include "gdi/dc.h"
#include "testsupport/dib.h"
#include "views/pagecache.h"

namespace {

using JobEnd = CSyncPageBufferDC::JobEnd;

// 96 pixels per inch over 25.4 mm per inch is about 3.78 pixels per millimetre. The fake
// MMTOPIXEL96 in SetUp uses the same factor, so the cache's sizes and Pixels() agree.
constexpr double kPx = 96 / 25.4;  // PIXEL96 per millimetre at 96 dpi

// A length in millimetres as buffer pixels at a zoom: rounded half up.
LONG Pixels(double zoom, double mm) {
    // Adding 0.5 before floor rounds half up. Example: Pixels(0.1, 210) = floor(21 * 3.7795 + 0.5)
    // = floor(79.87) = 79, the width expected of an A4 page at zoom 0.1.
    return static_cast<LONG>(std::floor(zoom * mm * kPx + 0.5));
}

// Builds an enclosure page entry for the page list. The fixture's ids are 5, 65541 and 7; 65541 is
// 0x10005, so its low 16 bits equal 5.
PAGEINFO Enclosure(UINT id) {
    return PAGEINFO{id, 0, {0}, {MAILPAGETYPE_ENCLOSURE}, 0};
}

// Every test gets a document with three enclosure pages, faked drawing calls that succeed, and a
// cache whose posts land in m_window.
class PageCacheTest : public doc_test::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The bool argument is ignored; millimetres always convert at kPx.
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * kPx; });
        // A count of 9 keeps all three listed pages inside the mail; one test lowers it to 2 so
        // that page 7 is missing.
        FAKE_RESULT(GetMailPageCount, 9);
        FAKE_RESULT(DrawEnclosure, true);
        FAKE_RESULT(DrawEnvelop, true);
        FAKE_RESULT(DrawFormImage, true);
        FAKE_RESULT(DrawFormLayout, true);
        // The paper codes are set before the cache is made, because NewCache calls
        // RefreshPageSizes, which reads them.
        m_doc->StateForTests().m_bSetUp = TRUE;
        m_doc->StateForTests().m_enclosurePaper.code = static_cast<PAPERSIZETYPE>(9);  // A4
        m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X296;
        // The list order puts page 7 third, which the Missing case depends on.
        m_doc->PagesForTests()
            .GetPageList(PAGELIST_ALL)
            .assign({Enclosure(5), Enclosure(65541), Enclosure(7)});
        // Made last, after the document state is complete.
        m_cache = NewCache(m_window);
    }
    void TearDown() override {
        // The cache is reset before the document fixture tears down, because the cache was built
        // with the document's raw pointer.
        m_cache.reset();
        DocumentTest::TearDown();
    }

    std::unique_ptr<CPageDrawingManager> NewCache(testsupport::FakeWindow& owner) {
        // Zoom 0.1 is the zoom that the Pixels(0.1, ...) expectations assume.
        auto cache = std::make_unique<CPageDrawingManager>(m_doc.get(), 0.1);
        // Ready, redraw and cleared messages are posted to this window, where the tests read them.
        cache->m_pOwnerWnd = owner.hwnd();
        cache->RefreshPageSizes();
        return cache;
    }
    CSyncPageBufferDC* Page(unsigned int key, int rotation = 0) {
        // Requests an enclosure buffer for the key at the given rotation; it may return null when
        // nothing is queued.
        return m_cache->GetEnclosureBuffer(nullptr, key, 0, rotation);
    }
    // Pumps until the buffer's job has ended.
    static bool Ended(CSyncPageBufferDC* buffer) {
        // A null buffer fails at once without pumping. Otherwise UI messages are pumped for up to
        // 10 seconds until GetReady() is nonzero, and a timeout returns false so the ASSERT fails.
        return buffer != nullptr &&
               win32::PumpUntil([&] { return buffer->GetReady() != 0; }, std::chrono::seconds(10));
    }
    std::vector<WPARAM> Posted(UINT message) {
        // Pending posts are delivered first, so messages already sent by the worker are counted.
        win32::DispatchPending();
        std::vector<WPARAM> keys;
        for (const auto& m : m_window.Messages(message)) keys.push_back(m.wParam);
        return keys;
    }
    std::size_t Count(CPageDrawingManager::Kind kind, bool previous = false) const {
        // previous selects the older generation's map rather than the current one.
        return (previous ? m_cache->GetPrevious(kind) : m_cache->GetCurrent(kind)).GetCount();
    }

    testsupport::FakeWindow m_window{u"TolvanePageCacheOwner"};
    std::unique_ptr<CPageDrawingManager> m_cache;
};

// 5 and 65541 share their low 16 bits, yet they get distinct buffers, two ready posts carrying the
// full keys, and the same buffers when asked again.
TEST_F(PageCacheTest, PagesAreKeyedByTheirFullId) {
    CSyncPageBufferDC* low = Page(5);
    CSyncPageBufferDC* high = Page(65541);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_NE(low, high);
    ASSERT_TRUE(Ended(low) && Ended(high));
    EXPECT_EQ(Count(CPageDrawingManager::Enclosure), 2u);
    ASSERT_TRUE(m_window.PumpUntilReceived(WM_PAGEBUFFER_READY, 2));
    std::vector<WPARAM> ready = Posted(WM_PAGEBUFFER_READY);
    std::sort(ready.begin(), ready.end());
    EXPECT_EQ(ready, (std::vector<WPARAM>{5, 65541}));
    EXPECT_EQ(Page(65541), high);
    EXPECT_EQ(Page(5), low);
}

// While the gate holds the running job inside GetMailPageCount, a second request for key 7 must
// not queue another draw.
TEST_F(PageCacheTest, ARequestIsQueuedOnceAndRedrawnOnlyAtAnotherRotation) {
    auto gate = fakeplatform::Block("GetMailPageCount");
    CSyncPageBufferDC* first = Page(7);
    ASSERT_TRUE(gate->WaitEntered());
    EXPECT_EQ(Page(7), first) << "the same buffer while its job runs";
    gate->Release();
    ASSERT_TRUE(Ended(first));
    EXPECT_EQ(fakeplatform::CallsOf("DrawEnclosure").size(), 1u);
    EXPECT_TRUE(first->HasPicture());
    // The unturned size is kept so the 90-degree buffer can be checked to have swapped sides.
    const LONG width = first->GetWidth();
    const LONG height = first->GetHeight();
    EXPECT_EQ(width, Pixels(0.1, 210));

    CSyncPageBufferDC* turned = Page(7, 90);
    ASSERT_TRUE(Ended(turned));
    EXPECT_EQ(turned->GetWidth(), height);
    EXPECT_EQ(turned->GetHeight(), width);
    EXPECT_EQ(fakeplatform::CallsOf("DrawEnclosure").size(), 2u);
    // The turned buffer replaces the first under key 7 rather than being added beside it.
    EXPECT_EQ(Count(CPageDrawingManager::Enclosure), 1u);
}

TEST_F(PageCacheTest, AMovedGenerationIsShownStretchedUntilTheNewPicturesAreDrawn) {
    CSyncPageBufferDC* drawn = Page(7);
    ASSERT_TRUE(Ended(drawn));
    // Moves the pages to zoom 0.2. The current map empties, and the drawn buffer is marked to be
    // shown stretched.
    m_cache->DoCacheOperation(CACHEOPERATIONTYPE_MOVE, false, PAGEBUFFERKIND_PAGES, 0.2);
    EXPECT_EQ(Count(CPageDrawingManager::Enclosure), 0u);
    EXPECT_EQ(drawn->GetStretch(), 1);
    // While the zoom changes nothing is requested.
    EXPECT_EQ(Page(7), drawn);
    // Page 5 was never drawn, so it has no old picture to show.
    EXPECT_EQ(Page(5), nullptr);
    EXPECT_EQ(fakeplatform::CallsOf("DrawEnclosure").size(), 1u);

    auto gate = fakeplatform::Block("GetMailPageCount");
    // Once requests are allowed again, the old buffer is still returned while the new job is
    // queued.
    m_cache->m_bRequestDraw = true;
    EXPECT_EQ(Page(7), drawn) << "the old picture until the new one is drawn";
    ASSERT_TRUE(gate->WaitEntered());
    gate->Release();
    CSyncPageBufferDC* redrawn = m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(7);
    ASSERT_TRUE(Ended(redrawn));
    EXPECT_EQ(Page(7), redrawn);
    // Pixels(0.2, 210) = floor(42 * 3.7795 + 0.5) = 159.
    EXPECT_EQ(redrawn->GetWidth(), Pixels(0.2, 210));
}

// A skipped or discarded job only marks its buffer and posts a redraw; the
// UI thread then puts the previous picture back, or asks again.
TEST_F(PageCacheTest, AJobEndedWithoutAPictureGivesWayOnTheUiThread) {
    const struct {
        const char* what;
        bool missing;  // the worker found no page; else discarded by another caller
        JobEnd end;
    } cases[] = {{"page not in the mail", true, JobEnd::Missing},
                 {"discarded by another caller", false, JobEnd::Discarded}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the state left by the previous case so each case starts from one drawn picture.
        m_cache->ClearAllCaches(nullptr);
        CSyncPageBufferDC* old = Page(7);
        ASSERT_TRUE(Ended(old));
        // The drawn page 7 moves into the previous generation, from where it can be put back.
        m_cache->SwapCacheGeneration(PAGEBUFFERKIND_PAGES);
        // Drops the recorded messages so that front() below is this case's redraw.
        m_window.Clear();

        // Page 7 is the mail's third page.
        FAKE_RESULT(GetMailPageCount, c.missing ? 2 : 9);
        auto gate = fakeplatform::Block("GetMailPageCount");
        // Page 5's job holds the single worker, so the request for 7 stays queued behind it.
        CSyncPageBufferDC* pending = Page(5);  // runs, held
        ASSERT_TRUE(gate->WaitEntered());
        CSyncPageBufferDC* fresh = m_cache->RequestEnclosureBuffer(nullptr, 7, 0, 0);
        if (c.missing) {
            // Page 7's job then runs with a page count of 2 and finds no page.
            gate->Release();
        } else {
            // Another caller clears the whole queue on this thread; it waits
            // for the running job, which a helper lets go.
            std::thread release([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                gate->Release();
            });
            // The clear discards queued job 7. It waits for the running job, so the helper
            // releases the gate after 20 ms to keep it from blocking forever.
            CZT7Invoker::GetInstanse()->ClearThreadTask();
            release.join();
        }
        ASSERT_TRUE(Ended(fresh) && Ended(pending));
        // The real count is restored so the Page(7) calls below behave normally.
        FAKE_RESULT(GetMailPageCount, 9);
        EXPECT_EQ(fresh->GetJobEnd(), c.end);
        EXPECT_EQ(m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(7), fresh)
            << "nothing moved off the UI thread";
        ASSERT_TRUE(m_window.PumpUntilReceived(WM_PAGEBUFFER_REDRAW, 1));
        // The redraw's wParam is the key of the buffer that has no picture.
        EXPECT_EQ(Posted(WM_PAGEBUFFER_REDRAW).front(), 7u);

        // Handling the request on the UI thread puts the previous-generation buffer back in place
        // of the failed one.
        EXPECT_EQ(Page(7), old) << "the previous picture is back";
        EXPECT_EQ(m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(7), old);
    }
}

// Moving generations does not wait for a running job (a page may draw for
// many seconds): its buffer moves with its generation, is cancelled and set
// aside once that goes, and lives until the job ended.
TEST_F(PageCacheTest, AMovedOrDroppedBufferLivesUntilItsRunningJobEnded) {
    // The form image size passed with each form-image request.
    const DBLSIZE size{100, 50};
    const struct {
        const char* what;
        const char* call;
        PAGEBUFFERKIND kind;
        CPageDrawingManager::Kind map;
        std::function<CSyncPageBufferDC*(unsigned int key)> request;
    } cases[] = {
        {"form image", "DrawFormImage", PAGEBUFFERKIND_FORMIMAGE, CPageDrawingManager::FormImage,
         [&](unsigned int key) { return m_cache->RequestFormImageBuffer(nullptr, key, size); }},
        {"page", "DrawEnclosure", PAGEBUFFERKIND_PAGES, CPageDrawingManager::Enclosure,
         [&](unsigned int key) { return Page(key); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto gate = fakeplatform::Block(c.call);
        CSyncPageBufferDC* running = c.request(7);
        ASSERT_NE(running, nullptr);
        ASSERT_TRUE(gate->WaitEntered());
        // Were the moves to wait for the job, a helper lets it go.
        std::promise<void> moved;
        bool letGoFirst = false;
        // If the moves blocked on the job, the helper would release the gate only after the
        // 30-second timeout, leaving letGoFirst true instead of hanging the test.
        std::thread helper([&, done = moved.get_future()] {
            letGoFirst = done.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
            gate->Release();
        });
        m_cache->SwapCacheGeneration(c.kind);
        // The first swap moves the running buffer to the previous generation; the second drops
        // that generation.
        m_cache->SwapCacheGeneration(c.kind);  // its generation goes
        moved.set_value();
        helper.join();
        EXPECT_FALSE(letGoFirst) << "the moves waited for the running job";
        EXPECT_EQ(Count(c.map, true), 0u);
        EXPECT_EQ(m_cache->GetAsideCount(), 1u);
        EXPECT_EQ(running->GetIsCancel(), 1);
        ASSERT_TRUE(Ended(running));  // the worker drew into it: alive
        // Any later request on the UI thread deletes set-aside buffers whose jobs have ended.
        c.request(5);
        EXPECT_EQ(m_cache->GetAsideCount(), 0u) << "deleted on the UI thread once ended";
    }
}

TEST_F(PageCacheTest, ACacheDiscardsOnlyItsOwnJobs) {
    testsupport::FakeWindow otherWindow{u"TolvanePageCacheOther"};
    // A second cache with its own window shares the same worker queue.
    std::unique_ptr<CPageDrawingManager> other = NewCache(otherWindow);
    auto gate = fakeplatform::Block("GetMailPageCount");
    CSyncPageBufferDC* othersRunning = other->GetEnclosureBuffer(nullptr, 5, 0, 0);
    ASSERT_TRUE(gate->WaitEntered());
    // Queued behind the other cache's blocked job; this cache's request for 7 queues after it.
    CSyncPageBufferDC* othersQueued = other->GetEnclosureBuffer(nullptr, 7, 0, 0);
    ASSERT_NE(Page(7), nullptr);  // queued, this cache's

    // Discarding affects only this cache's queued job; the other cache's job for 7 stays not
    // ready.
    m_cache->SwapCacheGeneration(PAGEBUFFERKIND_PAGES);  // does not wait for the other's job
    EXPECT_EQ(Count(CPageDrawingManager::Enclosure, true), 0u) << "a discarded job leaves nothing";
    EXPECT_EQ(othersQueued->GetReady(), 0);
    gate->Release();
    ASSERT_TRUE(Ended(othersRunning) && Ended(othersQueued));
    EXPECT_EQ(othersQueued->GetJobEnd(), JobEnd::Drawn);
    // Two draws, the other cache's 5 and 7; this cache's 7 was never drawn.
    EXPECT_EQ(fakeplatform::CallsOf("DrawEnclosure").size(), 2u) << "only the other's pages";
    ASSERT_TRUE(otherWindow.PumpUntilReceived(WM_PAGEBUFFER_READY, 2));
    other.reset();
}

TEST_F(PageCacheTest, ARequestThatQueuesNothingLeavesNoBuffer) {
    // The pattern and mail count make the envelope request queue nothing, so no empty buffer may
    // be left in the map.
    m_doc->StateForTests().m_nDocPattern =
        static_cast<DOCPATTERNTYPE>(7);  // no envelope drawing for it
    m_doc->MailRun().StateForTests().m_nMailCount = 2;
    EXPECT_EQ(m_cache->GetEnvelopeBuffer(nullptr, 7, 1, false, 0), nullptr);
    EXPECT_EQ(Count(CPageDrawingManager::Envelope), 0u);
    EXPECT_EQ(m_cache->GetEnvelopeBuffer(nullptr, 99, 0, false, 0), nullptr) << "no such page";
    EXPECT_TRUE(fakeplatform::CallsOf("DrawEnvelop").empty());
}

// A cache that goes (a new one takes its window) waits for no running job:
// the job keeps its buffer, draws into it and deletes it when it ends.
TEST_F(PageCacheTest, ACacheReplacedWhileItsJobRunsLeavesTheBufferToTheJob) {
    // The counter is atomic because the fake runs on the worker thread while the test reads it on
    // this one.
    std::atomic<int> draws{0};
    std::atomic<bool> oldJobDrew{false};
    FAKE_ON_CALL(DrawEnclosure, [&](PackageHandle, HDC dc, double, int, RECT*, int, int) {
        // The first call is the old cache's job; whether its PatBlt succeeded shows that its
        // buffer was still there.
        const bool drew = PatBlt(dc, 0, 0, 10, 10, BLACKNESS) != FALSE;
        if (draws++ == 0) oldJobDrew = drew;
        return true;
    });
    auto gate = fakeplatform::Block("DrawEnclosure");
    ASSERT_NE(Page(7), nullptr);
    ASSERT_TRUE(gate->WaitEntered());
    std::promise<void> replaced;
    bool letGoFirst = false;
    std::thread helper([&, done = replaced.get_future()] {
        letGoFirst = done.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
        gate->Release();
    });
    // Destroys the old cache while its job is blocked inside DrawEnclosure.
    m_cache = NewCache(m_window);
    replaced.set_value();
    helper.join();
    EXPECT_FALSE(letGoFirst) << "the old cache waited for its running job";
    // One worker: the new cache's page is drawn once the old job ended.
    CSyncPageBufferDC* again = Page(7);
    ASSERT_TRUE(Ended(again));
    EXPECT_EQ(draws.load(), 2);
    EXPECT_TRUE(oldJobDrew) << "the old job drew into a buffer that was gone";
    EXPECT_TRUE(again->HasPicture());
}

// Clearing does not wait for a running job either: its buffer is cancelled
// and set aside until the job ended, and the job tells the owner nothing.
TEST_F(PageCacheTest, ClearingEmptiesEveryMapAndTellsTheOwnerOnce) {
    // 7 runs and is held, 5 is queued, and form image 3 sits in the previous generation, so
    // clearing has to empty queued, running, current and previous entries.
    auto gate = fakeplatform::Block("GetMailPageCount");
    CSyncPageBufferDC* running = Page(7);
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(gate->WaitEntered());
    ASSERT_NE(Page(5), nullptr);  // queued
    m_cache->RequestFormImageBuffer(nullptr, 3, {10, 10});
    m_cache->SwapCacheGeneration(PAGEBUFFERKIND_FORMIMAGE);
    std::promise<void> cleared;
    bool letGoFirst = false;
    std::thread helper([&, done = cleared.get_future()] {
        letGoFirst = done.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
        gate->Release();
    });
    // The cleared message goes to the window passed here, and its wParam is checked to be 0 below.
    EXPECT_EQ(m_cache->ClearAllCaches(m_window.hwnd()), 0);
    cleared.set_value();
    helper.join();
    EXPECT_FALSE(letGoFirst) << "the clear waited for the running job";
    for (int kind = 0; kind < CPageDrawingManager::KindCount; ++kind) {
        EXPECT_EQ(Count(static_cast<CPageDrawingManager::Kind>(kind)), 0u);
        EXPECT_EQ(Count(static_cast<CPageDrawingManager::Kind>(kind), true), 0u);
    }
    EXPECT_EQ(m_cache->GetAsideCount(), 1u);
    EXPECT_EQ(running->GetIsCancel(), 1);
    ASSERT_TRUE(Ended(running));  // the job ended with it alive
    // Pumps for a while so any wrongly posted ready message would arrive before the counts are
    // checked.
    win32::PumpMessages(std::chrono::milliseconds(20));
    ASSERT_EQ(m_window.Messages(WM_PAGEBUFFER_CLEARED).size(), 1u);
    EXPECT_EQ(m_window.Messages(WM_PAGEBUFFER_CLEARED)[0].wParam, 0u);
    EXPECT_TRUE(m_window.Messages(WM_PAGEBUFFER_READY).empty()) << "a cancelled job told the owner";
    Page(5);
    EXPECT_EQ(m_cache->GetAsideCount(), 0u) << "deleted on the UI thread once ended";
    // The total counts every buffer ever set aside, so it stays at 1 after the deletion.
    EXPECT_EQ(m_cache->GetSetAsideTotal(), 1u);
}

TEST_F(PageCacheTest, TheMarginPaintsTheBindingStripOfEachSideWhite) {
    // The whole page is painted black, so white pixels can only come from the margin.
    FAKE_ON_CALL(DrawEnclosure, [](PackageHandle, HDC dc, double, int, RECT*, int, int) {
        PatBlt(dc, 0, 0, 10000, 10000, BLACKNESS);
        return true;
    });
    m_doc->StateForTests().m_margin = MARGIN{TRUE, 1};
    m_doc->PagesForTests().m_bDuplex = TRUE;
    // At zoom 1 the strip is Pixels(1, 5) = floor(18.90 + 0.5) = 19 pixels.
    m_cache->m_dZoom = 1.0;
    const LONG strip = Pixels(1, 5);
    struct Side {
        unsigned int key;
        bool front;
    };
    // In duplex, key 5 is a front side with its strip on the left, and 65541 is a back side with
    // its strip on the right.
    for (const Side side : {Side{5, true}, Side{65541, false}}) {
        SCOPED_TRACE(side.key);
        CSyncPageBufferDC* page = Page(side.key);
        ASSERT_TRUE(Ended(page));
        // The buffer is mapped before blitting, because a file-backed buffer may be unmapped after
        // its job ended.
        page->MapBuffer(nullptr);
        gditest::Dib copy(page->GetWidth(), 1);
        const RECT row{0, 0, page->GetWidth(), 1};
        page->Blit(copy.dc(), &row, false, nullptr);
        // For the front side, x 0 and 18 are white and x 19 is black; for the back side, the
        // strip's last 19 columns are white and the column before them is black.
        const LONG whiteFrom = side.front ? 0 : page->GetWidth() - strip;
        for (const LONG x : {whiteFrom, whiteFrom + strip - 1}) {
            EXPECT_EQ(copy.At(x, 0), RGB(255, 255, 255)) << x;
        }
        EXPECT_EQ(copy.At(side.front ? strip : whiteFrom - 1, 0), RGB(0, 0, 0));
    }
}

TEST(FormLayoutKey, NamesEachPairOfRegions) {
    const struct {
        int first;
        int second;
        unsigned int key;
    } cases[] = {{4, 5, 300}, {4, 4, 301}, {4, 2, 302}, {4, 3, 302}, {2, 2, 100},
                 {2, 4, 101}, {3, 2, 200}, {3, 4, 201}, {2, 3, 0},   {5, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        EXPECT_EQ(
            GetFormLayoutKey(static_cast<REGIONTYPE>(c.first), static_cast<REGIONTYPE>(c.second)),
            c.key);
    }
}

TEST_F(PageCacheTest, AFormLayoutBufferHasTheSheetSizeOfItsPaper) {
    // Landscape puts the 391 mm side across: Pixels(0.1, 391) = 148 wide and Pixels(0.1, 233) = 88
    // high.
    m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X391;
    CSyncPageBufferDC* sheet = m_cache->RequestFormLayoutBuffer(
        nullptr, 12, ORIENTATION_LANDSCAPE, REGIONTYPE_WHOLE_SHEET, REGIONTYPE_OTHER);
    ASSERT_TRUE(Ended(sheet));
    EXPECT_EQ(sheet->GetWidth(), Pixels(0.1, 391));
    EXPECT_EQ(sheet->GetHeight(), Pixels(0.1, 233));
    ASSERT_TRUE(m_window.PumpUntilReceived(WM_PAGEBUFFER_READY, 1));
    // The ready message carries the form image id 12, while the map stores the buffer under the
    // layout key 300.
    EXPECT_EQ(Posted(WM_PAGEBUFFER_READY), std::vector<WPARAM>{12}) << "the form image id";
    EXPECT_EQ(m_cache->GetCurrent(CPageDrawingManager::FormLayout).Find(300), sheet);
}

}  // namespace
