/*
 * Tests the job sequence of a printer device context (StartDocW, StartPage, EndPage, EndDoc,
 * AbortDoc) against a sink that stands in for the printer. RecordingSink logs each call it gets as
 * a line of text and can refuse calls. It can also hand out a sheet surface of its own for each
 * page, so that the device context draws the page onto it. The parameterized fixture runs every
 * job case both ways and checks on teardown that the device context let go of every sheet. Further
 * cases check clipping to the printable area, how new settings reset coordinates, and that only
 * printer contexts print.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "gdi/transform.h"

namespace {

// A sheet's pixel as stored, ARGB.
std::uint32_t SheetPixel(cairo_surface_t* sheet, int x, int y) {
    // Flushing first makes pending drawing reach the image buffer before its bytes are read.
    cairo_surface_flush(sheet);
    // A row starts at y times the stride in bytes, which can be more than width times 4; x then
    // indexes 32-bit pixels within that row.
    const auto* row = cairo_image_surface_get_data(sheet) +
                      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(sheet);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// What a sink was told, one line per call; pages as
// "page <width>x<height> <settings byte> <colour of pixel (1, 1)>". With
// givesSheets it hands out an image of the whole sheet for each page, its
// device offset at the printable area, and checks that the page comes back
// on it.
class RecordingSink : public gdi::PrintJobSink {
public:
    std::vector<std::string> calls;
    // When set, StartDoc, Page and EndDoc return false, so the device context's matching call is
    // expected to fail.
    bool refuse = false;
    bool givesSheets = false;
    // The sheets stay owned here, so a test can read them after the page ends and count their
    // references.
    std::vector<gdi::SurfacePtr> sheets;

    bool StartDoc(const std::u16string& name) override {
        calls.push_back("start " + std::string(name.begin(), name.end()));
        return !refuse;
    }
    cairo_surface_t* BeginPage(const gdi::PrinterPage& settings) override {
        // Returning null leaves the device context to draw the page on a surface of its own.
        if (!givesSheets) return nullptr;
        sheets.emplace_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, settings.physicalWidth,
                                                       settings.physicalHeight));
        // The offset puts page pixel (0, 0) at the printable area's corner; with offsets 10 and 20
        // it lands on sheet pixel (10, 20).
        cairo_surface_set_device_offset(sheets.back().get(), settings.offsetX, settings.offsetY);
        return sheets.back().get();
    }
    bool Page(cairo_surface_t* page, const gdi::PrinterPage& settings) override {
        if (givesSheets) {
            // The page handed back must be the very sheet that BeginPage gave out.
            EXPECT_EQ(page, sheets.back().get());
        }
        calls.push_back("page " + std::to_string(settings.width) + "x" +
                        std::to_string(settings.height) + " " +
                        std::to_string(settings.settings.empty() ? -1 : settings.settings[0]) +
                        (IsBlackAt(page, 1, 1) ? " black" : " empty"));
        return !refuse;
    }
    bool EndDoc() override {
        calls.emplace_back("end");
        return !refuse;
    }
    void AbortDoc() override { calls.emplace_back("abort"); }

private:
    static bool IsBlackAt(cairo_surface_t* page, int x, int y) {
        // Painting the page onto a fresh 4x4 image reads any kind of surface the same way; only
        // its top-left corner is probed.
        gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
        gdi::CairoPtr cr(cairo_create(image.get()));
        cairo_set_source_surface(cr.get(), page, 0, 0);
        cairo_paint(cr.get());
        cairo_surface_flush(image.get());
        const auto* row =
            cairo_image_surface_get_data(image.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image.get());
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        // Opaque black in ARGB32; an undrawn, transparent pixel reads 0 and is reported as empty.
        return pixel == 0xFF000000u;
    }
};

// At 254 dpi one pixel is 0.1 mm; the physical size equals the printable size with no offset, and
// the one tag byte marks the settings.
gdi::PrinterPage Page(int width, int height, unsigned char tag) {
    gdi::PrinterPage page;
    page.dpiX = page.dpiY = 254;
    page.physicalWidth = page.width = width;
    page.physicalHeight = page.height = height;
    page.settings = {tag};
    return page;
}

// Every job case runs with pages recorded and with pages drawn on the
// sink's sheets.
class PrintJob : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_NE(dc, nullptr);
        // The parameter true runs the case on the sink's own sheets.
        sink->givesSheets = GetParam();
    }
    void TearDown() override {
        DeleteDC(dc);
        // The device context lets go of every sheet it was given.
        for (const auto& sheet : sink->sheets) {
            // The sink's vector holds one reference, so a higher count means the device context
            // still holds the sheet.
            EXPECT_EQ(cairo_surface_get_reference_count(sheet.get()), 1U);
        }
    }
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    // Made as a member initializer before SetUp runs, which then asserts it exists.
    HDC dc = gdi::CreatePrinterDc(Page(100, 200, 1), sink);
    // A size of 20 is accepted; CallsOutOfOrderFail shows a size of 8 being refused.
    const DOCINFOW doc{20, u"letters", nullptr, nullptr, 0};
};

using Calls = std::vector<std::string>;

TEST_P(PrintJob, NewSettingsInAPageTakeEffectFromTheNextPage) {
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // The fill covers (0, 0) to (3, 3) and so blackens pixel (1, 1), which makes the first page
    // "black".
    ASSERT_TRUE(PatBlt(dc, 0, 0, 3, 3, BLACKNESS));
    ASSERT_TRUE(gdi::ResetPrinterDc(dc, Page(300, 150, 2)));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 100);  // the open page keeps its size
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 300);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_TRUE(gdi::ResetPrinterDc(dc, Page(50, 60, 3)));  // between pages: at once
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 60);
    ASSERT_GT(StartPage(dc), 0);
    // Ending the document with a page open ends that page first, so the third page still reaches
    // the sink.
    ASSERT_GT(EndDoc(dc), 0);  // ends the open page first
    EXPECT_EQ(sink->calls, (Calls{"start letters", "page 100x200 1 black", "page 300x150 2 empty",
                                  "page 50x60 3 empty", "end"}));
}

TEST_P(PrintJob, DrawingBeforeStartPageIsNotPartOfThePage) {
    ASSERT_GT(StartDocW(dc, &doc), 0);
    // Drawn between StartDocW and StartPage, the fill never reaches the page that follows.
    ASSERT_TRUE(PatBlt(dc, 0, 0, 3, 3, BLACKNESS));
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(sink->calls, (Calls{"start letters", "page 100x200 1 empty", "end"}));
}

TEST_P(PrintJob, AbortDropsTheOpenPageAndEndsTheJob) {
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_TRUE(gdi::ResetPrinterDc(dc, Page(70, 80, 4)));
    // The open page is dropped unsent: the sink sees "abort" and no page.
    ASSERT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 70);  // waiting settings still arrive
    // The job is over, so a second abort has no job and fails.
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    ASSERT_GT(StartDocW(dc, &doc), 0);  // a new job may start
    EXPECT_EQ(sink->calls, (Calls{"start letters", "abort", "start letters"}));
}

TEST_P(PrintJob, DeletingTheDeviceContextInAJobDropsTheJob) {
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // Deleting the context in a job aborts it at the sink.
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_EQ(sink->calls, (Calls{"start letters", "abort"}));
    // Outside a job there is nothing to drop.
    dc = gdi::CreatePrinterDc(Page(100, 200, 1), sink);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_EQ(sink->calls.size(), 2U);
    // A fresh context, so that TearDown has a live one to delete.
    dc = gdi::CreatePrinterDc(Page(100, 200, 1), sink);
}

TEST_P(PrintJob, CallsOutOfOrderFail) {
    EXPECT_LE(StartPage(dc), 0);
    EXPECT_LE(EndPage(dc), 0);
    EXPECT_LE(EndDoc(dc), 0);
    ASSERT_GT(StartDocW(dc, &doc), 0);
    // A second StartDocW inside a job fails without reaching the sink.
    EXPECT_EQ(StartDocW(dc, &doc), SP_ERROR);
    EXPECT_LE(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_LE(StartPage(dc), 0);
    const DOCINFOW small{8, u"x", nullptr, nullptr, 0};
    EXPECT_EQ(StartDocW(dc, &small), SP_ERROR);
    EXPECT_EQ(sink->calls, (Calls{"start letters"}));
}

TEST_P(PrintJob, ASinkRefusalFailsTheCall) {
    sink->refuse = true;
    EXPECT_EQ(StartDocW(dc, &doc), SP_ERROR);
    sink->refuse = false;
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    sink->refuse = true;
    EXPECT_LE(EndPage(dc), 0);
    EXPECT_LE(EndDoc(dc), 0);
    // A refused EndDoc still ends the job, so there is nothing left to abort.
    EXPECT_LE(AbortDoc(dc), 0);  // the job is over all the same
}

TEST_P(PrintJob, NewSettingsReturnTheCoordinatesToTheirDefaults) {
    ASSERT_TRUE(SetMapMode(dc, MM_LOWMETRIC));
    ASSERT_TRUE(SetGraphicsMode(dc, GM_ADVANCED));
    const XFORM shift{1, 0, 0, 1, 30, 30};
    ASSERT_TRUE(SetWorldTransform(dc, &shift));
    ASSERT_TRUE(SetViewportOrgEx(dc, 9, 9, nullptr));
    ASSERT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), SIMPLEREGION);
    ASSERT_GT(SaveDC(dc), 0);
    ASSERT_TRUE(gdi::ResetPrinterDc(dc, Page(100, 200, 2)));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetGraphicsMode(dc), GM_COMPATIBLE);
    XFORM world{};
    ASSERT_TRUE(GetWorldTransform(dc, &world));
    EXPECT_EQ(world.eDx, 0);
    // The reset empties the SaveDC stack, so there is no level to restore.
    EXPECT_FALSE(RestoreDC(dc, -1));
    // No clip, no shift: the fill reaches pixel (1, 1).
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_TRUE(PatBlt(dc, 0, 0, 3, 3, BLACKNESS));
    ASSERT_GT(EndDoc(dc), 0);
    // calls[0] is the start line, so calls[1] is the only page.
    EXPECT_EQ(sink->calls[1], "page 100x200 2 black");
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintJob, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The suffix names each case by where its pages are drawn.
                             return info.param ? "OnTheSinksSheet" : "Recorded";
                         });

// A page drawn on the sink's sheet ends at its printable area, and the sheet
// is let go of when the page ends or the job is dropped.
TEST(PrintJobSheets, ThePageIsClippedToItsPrintableAreaAndTheSheetLetGo) {
    auto sink = std::make_shared<RecordingSink>();
    sink->givesSheets = true;
    gdi::PrinterPage page = Page(100, 200, 1);
    // A 130x240 sheet with the 100x200 printable area at (10, 20) spans sheet pixels x 10 to 109
    // and y 20 to 219.
    page.physicalWidth = 130;
    page.physicalHeight = 240;
    page.offsetX = 10;
    page.offsetY = 20;
    HDC dc = gdi::CreatePrinterDc(page, sink);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW doc{20, u"sheets", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // The fill reaches far past the page on every side, so only the clip to the printable area
    // bounds it.
    ASSERT_TRUE(PatBlt(dc, -50, -50, 400, 400, BLACKNESS));
    ASSERT_GT(EndPage(dc), 0);
    cairo_surface_t* sheet = sink->sheets.at(0).get();
    // At EndPage the context releases the sheet, leaving only the sink's reference.
    EXPECT_EQ(cairo_surface_get_reference_count(sheet), 1U);
    const struct {
        int x, y;
        std::uint32_t argb;
    } probes[] = {{10, 20, 0xFF000000U}, {109, 219, 0xFF000000U}, {9, 20, 0},
                  {10, 19, 0},           {110, 219, 0},           {109, 220, 0}};
    for (const auto& probe : probes) {
        EXPECT_EQ(SheetPixel(sheet, probe.x, probe.y), probe.argb) << probe.x << ", " << probe.y;
    }

    // An aborted page: drawing after the abort does not reach its sheet.
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(AbortDoc(dc), 0);
    cairo_surface_t* dropped = sink->sheets.at(1).get();
    // Aborting releases the open page's sheet at once.
    EXPECT_EQ(cairo_surface_get_reference_count(dropped), 1U);
    ASSERT_TRUE(PatBlt(dc, 0, 0, 5, 5, BLACKNESS));
    // Sheet pixel (12, 22) is page pixel (2, 2), inside the 5x5 fill, yet it stays transparent.
    EXPECT_EQ(SheetPixel(dropped, 12, 22), 0U);
    DeleteDC(dc);
}

TEST(PrintJobHandles, OnlyPrinterDcsPrint) {
    HDC memory = CreateCompatibleDC(nullptr);
    const DOCINFOW doc{20, u"x", nullptr, nullptr, 0};
    EXPECT_EQ(StartDocW(memory, &doc), SP_ERROR);
    // A memory context is refused as an invalid handle.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DeleteDC(memory);
    HDC printer = gdi::CreatePrinterDc(Page(10, 10, 0));  // no sink: pages are dropped
    ASSERT_GT(StartDocW(printer, &doc), 0);
    ASSERT_GT(StartPage(printer), 0);
    ASSERT_GT(EndPage(printer), 0);
    ASSERT_GT(EndDoc(printer), 0);
    DeleteDC(printer);
    // Once deleted, the handle no longer starts a job.
    EXPECT_EQ(StartDocW(printer, &doc), SP_ERROR);
}

}  // namespace
