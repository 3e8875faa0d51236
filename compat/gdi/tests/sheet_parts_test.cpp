// Pages drawn from parts: the recording is cut where the drawing library
// asks for the part taker, the device context's state applying on both
// sides; the registered factory makes the part jobs.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"

namespace {

// Which of the probed pixels a recording covers: "x" for a covered pixel,
// "." for an empty one.
std::string Covered(cairo_surface_t* recording) {
    const gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40));
    {
        const gdi::CairoPtr cr(cairo_create(image.get()));
        cairo_set_source_surface(cr.get(), recording, 0, 0);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(image.get());
    std::string covered;
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{12, 12}, std::pair{22, 22}, std::pair{32, 32}}) {
        const auto* row =
            cairo_image_surface_get_data(image.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image.get());
        covered += reinterpret_cast<const std::uint32_t*>(row)[x] != 0 ? 'x' : '.';
    }
    return covered;
}

// Takes parts, each recording as the pixels it covers; the page's last
// recording comes with the page.
class PartsSink final : public gdi::PrintJobSink, public gdi::SheetParts {
public:
    std::vector<std::string> parts;
    bool takesParts = true;
    bool refuse = false;

    bool StartDoc(const std::u16string&) override { return true; }
    bool Page(cairo_surface_t* page, const gdi::PrinterPage&) override {
        parts.push_back("page " + Covered(page));
        return true;
    }
    gdi::SheetParts* Parts() override { return takesParts ? this : nullptr; }
    bool AddDrawing(cairo_surface_t* recording) override {
        parts.push_back(Covered(recording));
        return !refuse;
    }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}
};

gdi::PrinterPage SmallPage() {
    gdi::PrinterPage page;
    page.dpiX = page.dpiY = 100;
    page.physicalWidth = page.width = 40;
    page.physicalHeight = page.height = 40;
    return page;
}

class PartsPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(dc, nullptr);
        ASSERT_GT(StartDocW(dc, &doc), 0);
    }
    void TearDown() override { DeleteDC(dc); }

    std::shared_ptr<PartsSink> sink = std::make_shared<PartsSink>();
    HDC dc = gdi::CreatePrinterDc(SmallPage(), sink);
    const DOCINFOW doc{20, u"parts", nullptr, nullptr, 0};
};

TEST_F(PartsPage, TheRecordingIsCutWhereThePartTakerIsAskedFor) {
    ASSERT_GT(StartPage(dc), 0);
    // A clip and a viewport origin that hold across the cut.
    ASSERT_GT(IntersectClipRect(dc, 0, 0, 30, 30), 0);
    ASSERT_TRUE(SetViewportOrgEx(dc, 10, 10, nullptr));
    ASSERT_TRUE(PatBlt(dc, -10, -10, 5, 5, BLACKNESS));
    EXPECT_EQ(gdi::PrinterSheetParts(dc), sink.get());
    ASSERT_TRUE(PatBlt(dc, 0, 0, 5, 5, BLACKNESS));
    EXPECT_EQ(gdi::PrinterSheetParts(dc), sink.get());
    // Drawn at (20, 20) to (40, 40), cut by the clip at 30.
    ASSERT_TRUE(PatBlt(dc, 10, 10, 30, 30, BLACKNESS));
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(sink->parts, (std::vector<std::string>{"x...", ".x..", "page ..x."}));

    // The next page starts a recording of its own.
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(gdi::PrinterSheetParts(dc), sink.get());
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(sink->parts.size(), 5U);
    EXPECT_EQ(sink->parts[3], "....");
}

TEST_F(PartsPage, NoTakerOutsideAPageForASinkWithoutPartsOrWhileTheContextIsHeld) {
    EXPECT_EQ(gdi::PrinterSheetParts(dc), nullptr);  // between pages
    ASSERT_GT(StartPage(dc), 0);
    {
        const gdi::CairoAccess access = gdi::CairoOf(dc);
        EXPECT_EQ(gdi::PrinterSheetParts(dc), nullptr);
    }
    sink->takesParts = false;
    EXPECT_EQ(gdi::PrinterSheetParts(dc), nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(gdi::PrinterSheetParts(memory), nullptr);
    DeleteDC(memory);
    EXPECT_TRUE(sink->parts.empty());

    // A taker that refuses the drawing gives no taker: the page is to fail.
    sink->takesParts = true;
    sink->refuse = true;
    EXPECT_EQ(gdi::PrinterSheetParts(dc), nullptr);
    EXPECT_EQ(sink->parts.size(), 1U);
}

// A part job that records what it was started with.
struct MadeJob final : gdi::PartJob {
    static inline gdi::PartTarget target{};
    static inline int output = -1;
    bool BeginSheet(const gdi::PrinterPage&, const std::vector<std::string>&) override {
        return true;
    }
    bool AddDrawing(cairo_surface_t*) override { return true; }
    bool EndSheet() override { return true; }
    bool End() override { return true; }
};

std::unique_ptr<gdi::PartJob> MakeJob(gdi::PartTarget target, int output) {
    MadeJob::target = target;
    MadeJob::output = output;
    return std::make_unique<MadeJob>();
}

TEST(PartJobs, TheRegisteredFactoryMakesThemAndTheirFailureIsTheThreads) {
    ASSERT_EQ(gdi::RegisteredPartJobs(), nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(gdi::StartPartJob(gdi::PartTarget::Pdf, 5), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    gdi::RegisterPartJobs(&MakeJob);
    EXPECT_NE(gdi::StartPartJob(gdi::PartTarget::PostScript, 7), nullptr);
    EXPECT_EQ(MadeJob::target, gdi::PartTarget::PostScript);
    EXPECT_EQ(MadeJob::output, 7);
    {
        // Jobs a thread starts while it turned part jobs off take none;
        // another thread's do.
        const gdi::PartJobsOff off;
        EXPECT_EQ(gdi::StartPartJob(gdi::PartTarget::Pdf, 5), nullptr);
        bool otherMade = false;
        std::thread([&] {
            otherMade = gdi::StartPartJob(gdi::PartTarget::Pdf, 5) != nullptr;
        }).join();
        EXPECT_TRUE(otherMade);
    }
    EXPECT_NE(gdi::StartPartJob(gdi::PartTarget::Pdf, 5), nullptr);
    gdi::RegisterPartJobs(nullptr);

    gdi::SetPartFailure(8, "Page 3 cannot be printed.");
    const std::optional<gdi::PartFailure> failure = gdi::TakePartFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 8);
    EXPECT_EQ(failure->message, "Page 3 cannot be printed.");
    EXPECT_FALSE(gdi::TakePartFailure());
    // A failure left over does not outlive the next job's start.
    gdi::SetPartFailure(8, "left over");
    HDC dc = gdi::CreatePrinterDc(SmallPage(), std::make_shared<PartsSink>());
    const DOCINFOW doc{20, u"next", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &doc), 0);
    EXPECT_FALSE(gdi::TakePartFailure());
    DeleteDC(dc);
}

}  // namespace
