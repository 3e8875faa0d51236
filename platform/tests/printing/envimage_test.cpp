// The envelope image on the real package library, PDF viewer and spooler;
// the print job goes to the PDF driver's printer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/errorstate.h"
#include "base/heaptext.h"
#include "drawing/page_fixture.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "pdf/pdfcache.h"
#include "pdfdriver/pdfdrv.h"
#include "piececore/envimage.h"
#include "piececore/errors.h"
#include "piececore/settings.h"
#include "platform_env.h"
#include "printing/envimage.h"
#include "printing/envimage_fixture.h"
#include "printopts/printopts.h"
#include "spooler/printdc.h"

using namespace piececore;

namespace {

using piececore_test::Canvas;
using piececore_test::ErrorPair;
using piececore_test::ExpectProbes;
using piececore_test::Ink;
using piececore_test::kNoError;
using piececore_test::kNotFound;
using piececore_test::kPasted;
using piececore_test::kWholeCut;
using piececore_test::MmTo96;
using piececore_test::Probe;
using piececore_test::TakeError;

// PrintEnvImage leaves this pair for both an empty list and a null one.
constexpr ErrorPair kEmptyList{ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT};

class EnvImageTest : public piececore_test::EnvImageFixture {};

// Where a piece must land: the centre of its region on the sheet in mm,
// before the offset, and the inks a quarter of the pasted width left and
// right of the piece's centre.
struct PlacementCase {
    const char* name;
    PAPERSIZETYPE paper;
    ORIENTATION orientation;
    REGIONTYPE region;
    PERFORATION perforation;
    POINT_2D offset;
    // The cut is a rectangle in the form image's 192 x 96 pixels.
    DBLRECT cut;
    double centreX;  // mm
    double centreY;
    bool turned;  // the offset is subtracted
    Ink left;
    Ink right;
};

constexpr PAPERSIZETYPE k261 = PAPERSIZETYPE_ENVELOPE_233X296;
constexpr PAPERSIZETYPE k262 = PAPERSIZETYPE_ENVELOPE_233X391;
constexpr PAPERSIZETYPE k263 = PAPERSIZETYPE_ENVELOPE_243X296;
constexpr ORIENTATION kPortrait = ORIENTATION_PORTRAIT;
constexpr ORIENTATION kLandscape = ORIENTATION_LANDSCAPE;
constexpr REGIONTYPE kFront = REGIONTYPE_FRONT;
constexpr REGIONTYPE kBack = REGIONTYPE_BACK;
// The offset is in 96 dpi pixels and is added to the centre after the millimetre conversion.
constexpr POINT_2D kShift{10, 5};
// This is the blue half of the form image, so both probes must see blue whether or not the piece
// is turned.
constexpr DBLRECT kRightHalf{96, 0, 96, 96};

const PlacementCase kPlacements[] = {
    // Front panel (10.5, 101.25, 212, 110) mm.
    {"portrait front: upright, offset added", k261, kPortrait, kFront, PERFORATION_0, kShift,
     kWholeCut, 116.5, 156.25, false, Ink::Red, Ink::Blue},
    // Back panel (10.5, 3, 212, 98.25) mm.
    {"portrait back: turned, offset subtracted", k261, kPortrait, kBack, PERFORATION_0, kShift,
     kWholeCut, 116.5, 52.125, true, Ink::Blue, Ink::Red},
    {"portrait whole sheet",
     k261,
     kPortrait,
     REGIONTYPE_WHOLE_SHEET,
     PERFORATION_1,
     {0, 0},
     kWholeCut,
     116.5,
     148,
     false,
     Ink::Red,
     Ink::Blue},
    // Swapped: front (85, 10.5, 110, 212), back (195, 10.5, 98.25, 212) mm.
    {"landscape perforation 1: front first at 85 mm",
     k261,
     kLandscape,
     kFront,
     PERFORATION_1,
     {0, 0},
     kWholeCut,
     140,
     116.5,
     false,
     Ink::Red,
     Ink::Blue},
    {"landscape perforation 1: back at 195 mm, upright", k261, kLandscape, kBack, PERFORATION_1,
     kShift, kWholeCut, 244.125, 116.5, false, Ink::Red, Ink::Blue},
    // The panel area at 3 mm, back panel first.
    {"landscape perforation 0: back at 3 mm",
     k261,
     kLandscape,
     kBack,
     PERFORATION_0,
     {0, 0},
     kWholeCut,
     52.125,
     116.5,
     false,
     Ink::Red,
     Ink::Blue},
    {"landscape perforation 0: front after the back",
     k261,
     kLandscape,
     kFront,
     PERFORATION_0,
     {0, 0},
     kWholeCut,
     156.25,
     116.5,
     false,
     Ink::Red,
     Ink::Blue},
    {"paper 262 landscape perforation 2: front (100, 10.5, 158, 212)",
     k262,
     kLandscape,
     kFront,
     PERFORATION_2,
     {0, 0},
     kWholeCut,
     179,
     116.5,
     false,
     Ink::Red,
     Ink::Blue},
    {"paper 263 landscape perforation 1: front at 85 mm, 222 wide",
     k263,
     kLandscape,
     kFront,
     PERFORATION_1,
     {0, 0},
     kWholeCut,
     140,
     121.5,
     false,
     Ink::Red,
     Ink::Blue},
    {"right half cut: blue only",
     k261,
     kPortrait,
     kFront,
     PERFORATION_0,
     {0, 0},
     kRightHalf,
     116.5,
     156.25,
     false,
     Ink::Blue,
     Ink::Blue},
    {"right half cut, turned: blue only",
     k261,
     kPortrait,
     kBack,
     PERFORATION_0,
     {0, 0},
     kRightHalf,
     116.5,
     52.125,
     true,
     Ink::Blue,
     Ink::Blue},
};

// Each centre is turned into 96 dpi pixels, offset, and then scaled by dpi / 96. For the portrait
// front at 300 dpi: 116.5 mm is 440.31, plus 10 is 450.31, and times 3.125 is 1407 after rounding.
// The ±25 probes are a quarter of the pasted width of 100. The ±60 and ±35 probes fall outside the
// 100 x 50 paste and must stay white.
TEST_F(EnvImageTest, PiecesArePlacedByTheSheetAtTheDevicesResolution) {
    AddFormImages({kFront, kBack, REGIONTYPE_WHOLE_SHEET});
    for (const int dpi : {96, 300}) {
        for (const PlacementCase& c : kPlacements) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi) + " dpi");
            // A turned piece has its offset subtracted and its halves swapped, so left reads blue
            // and right reads red.
            const double sign = c.turned ? -1 : 1;
            const double cx = MmTo96(c.centreX) + sign * c.offset.x;
            const double cy = MmTo96(c.centreY) + sign * c.offset.y;
            const double k = dpi / 96.0;
            const auto at = [k](double px96) { return static_cast<int>(std::lround(px96 * k)); };
            // The canvas reaches 100 px96 past the centre on each axis, which leaves room for the
            // piece and for the white probes.
            Canvas canvas(at(cx + 100), at(cy + 100), dpi);
            EXPECT_EQ(ComposeEnvImage(canvas.dib.dc(), c.paper, c.orientation, c.region, c.cut,
                                      kPasted, PASTINGTYPE_1, c.offset, c.perforation),
                      1);
            EXPECT_EQ(TakeError(), kNoError);
            ExpectProbes(canvas.dib, {{at(cx - 25), at(cy), c.left},
                                      {at(cx - 25), at(cy - 20), c.left},
                                      {at(cx + 25), at(cy + 20), c.right},
                                      {at(cx - 60), at(cy), Ink::White},
                                      {at(cx + 60), at(cy), Ink::White},
                                      {at(cx), at(cy - 35), Ink::White},
                                      {at(cx), at(cy + 35), Ink::White}});
        }
    }
}

// Here the front has a place on the sheet but no form image, while REGIONTYPE_OTHER has an image
// but no place. Both return 0, but only the missing image sets an error.
TEST_F(EnvImageTest, APieceWithoutFormImageOrPlaceIsNotPasted) {
    AddFormImages({REGIONTYPE_OTHER});
    Canvas canvas(50, 50);
    EXPECT_EQ(ComposeEnvImage(canvas.dib.dc(), k261, kPortrait, kFront, kWholeCut, kPasted,
                              PASTINGTYPE_1, {0, 0}, PERFORATION_0),
              0);
    EXPECT_EQ(TakeError(), kNotFound);
    // Region 5 has no place on the sheet; its form image was looked up.
    EXPECT_EQ(ComposeEnvImage(canvas.dib.dc(), k261, kPortrait, REGIONTYPE_OTHER, kWholeCut,
                              kPasted, PASTINGTYPE_1, {0, 0}, PERFORATION_0),
              0);
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_NE(FindOpenPdf(u"pdf_form"), nullptr);
}

// The page of a job on the PDF driver's printer takes the envelope sheet
// as a user size, turned for landscape. A record of no envelope paper (the
// one record of an envelope without form images, code 256) takes the
// document's envelope.
TEST_F(EnvImageTest, ThePageIsTheEnvelopeSheetAsAUserSize) {
    // The document's envelope is set in 96 dpi pixels: 243 mm is 243 / 25.4 × 96 = 918.43. Papers
    // 256 and 0 fall back to it, which gives 2430 x 2960 tenths of a millimetre.
    ASSERT_TRUE(SetPageSize(m_handle, MAILPAGETYPE_ENVELOPE,
                            {PAPERSIZETYPE_ENVELOPE_243X296, 918.43, 1118.74}));
    const struct {
        PAPERSIZETYPE paper;
        ORIENTATION orientation;
        SHORT width;  // 0.1 mm
        SHORT length;
    } cases[] = {
        {k262, kPortrait, 2330, 3910},
        {k261, kLandscape, 2330, 2960},
        {k263, kPortrait, 2430, 2960},
        {PAPERSIZETYPE(256), kPortrait, 2430, 2960},
        {PAPERSIZETYPE(0), kLandscape, 2430, 2960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        // Each case opens its own printer info and DC and starts a document before printing. It
        // then aborts the document, so nothing is output, and releases the DC before the info.
        PRINTER_INFO_2W* info = Kelvo_Initialize(PDF_DRIVER_PRINTER_NAME);
        ASSERT_NE(info, nullptr);
        HDC dc = Kelvo_CreateDC(info);
        ASSERT_NE(dc, nullptr);
        const DOCINFOW document{20, u"page", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &document), 0);
        EXPECT_TRUE(
            PrintEnvelopePage(info, dc, {Record(REGIONTYPE_OTHER, c.paper, c.orientation)}));
        const DEVMODEW& dm = *Kelvo_GetDevMode(info);
        EXPECT_EQ(dm.dmPaperSize, DMPAPER_USER);
        EXPECT_EQ(dm.dmPaperWidth, c.width);
        EXPECT_EQ(dm.dmPaperLength, c.length);
        EXPECT_EQ(dm.dmDuplex, 1);
        const bool landscape = c.orientation == kLandscape;
        EXPECT_EQ(dm.dmOrientation, landscape ? 2 : 1);
        // Physical sizes follow from the tenths at the device's resolution, and landscape swaps
        // width and length. For example, 2960 tenths at 300 dpi is 2960 × 300 / 254 = 3496 pixels.
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        const auto pixels = [dpi](SHORT tenths) {
            return static_cast<int>(std::lround(tenths * dpi / 254.0));
        };
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), pixels(landscape ? c.length : c.width));
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), pixels(landscape ? c.width : c.length));
        EXPECT_GT(AbortDoc(dc), 0);
        EXPECT_TRUE(Kelvo_DeleteDC(dc));
        Kelvo_Finalize(info);
    }
}

// The run-time heap copy of a printer name that PrintEnvImage takes over
// (a name it did not free shows as a leak under the sanitizer build).
WCHAR* HeapName(const WCHAR* name) {
    HeapText copy;
    EXPECT_TRUE(CopyHeapText(name, copy));
    // release hands the buffer out, so HeapText's destructor does not free it.
    return copy.release();
}

// This counts progress calls across one PrintEnvImage call. The callback returns 0 and each case
// resets the count first.
int g_progressCalls = 0;
ULONG CountProgress(int /*done*/, int /*total*/) {
    ++g_progressCalls;
    return 0;
}

// The cancel flag is raised before each run, yet the job still prints. Even a list whose only
// piece is skipped produces a page and succeeds.
TEST_F(EnvImageTest, PrintsToThePdfDriversPrinterWithoutProgressOrCancel) {
    AddFormImages({kFront, kBack});
    const struct {
        const char* name;
        std::vector<COMPOSEENVIMAGEATTRIBUTE> items;
    } cases[] = {
        {"only a skipped piece: an empty page", {Record(REGIONTYPE_OTHER)}},
        {"both panels", {Record(kFront), Record(REGIONTYPE_OTHER), Record(kBack)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_progressCalls = 0;
        SetCancelFlag();
        EXPECT_TRUE(PrintEnvImage(CountProgress, HeapName(PDF_DRIVER_PRINTER_NAME), &c.items));
        EXPECT_EQ(TakeError(), kNoError);
        EXPECT_EQ(g_progressCalls, 0);
        EXPECT_EQ(GetCancelFlag(), 1);  // neither read nor cleared
    }
}

// Only the list and the printer are given: an empty list and a null list fail with the same pair.
// An unknown printer reports the system pair taken from the library's error.
TEST_F(EnvImageTest, FailuresAndTheirPairs) {
    AddFormImages({kBack});
    const std::vector<COMPOSEENVIMAGEATTRIBUTE> empty;
    EXPECT_FALSE(PrintEnvImage(CountProgress, HeapName(PDF_DRIVER_PRINTER_NAME), &empty));
    EXPECT_EQ(TakeError(), kEmptyList);
    EXPECT_FALSE(PrintEnvImage(CountProgress, HeapName(PDF_DRIVER_PRINTER_NAME), nullptr));
    EXPECT_EQ(TakeError(), kEmptyList);

    const std::vector<COMPOSEENVIMAGEATTRIBUTE> items{Record(kBack), Record(kFront)};
    // No CUPS server answers here: a name of no local printer is not known.
    EXPECT_FALSE(PrintEnvImage(CountProgress, HeapName(u"No Such Printer"), &items));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, RPC_S_SERVER_UNAVAILABLE));
    EXPECT_EQ(Kelvo_GetError().category, 0u);  // taken over, not left behind

    // The front panel has no form image: the job is aborted.
    testing::internal::CaptureStderr();
    // The back piece has a form image and the front does not, so the failure comes from the second
    // record.
    EXPECT_FALSE(PrintEnvImage(CountProgress, HeapName(PDF_DRIVER_PRINTER_NAME), &items));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("DrawContents() failed.\n"),
              std::string::npos);
    EXPECT_EQ(TakeError(), kNotFound);
}

// What the PDF driver's printer is told: save into the first record's
// folder, replacing a file of the same name, without showing it.
TEST_F(EnvImageTest, TheDriverSavesIntoTheFirstRecordsFolder) {
    // Each call reads the settings back from the driver, so it sees what PrintEnvImage last
    // stored.
    const auto stored = [] {
        PdfDrv::PtlParamDriverSettings settings;
        EXPECT_EQ(settings.fromDriver(), 0);
        return settings.getCommon();
    };
    // The driver is seeded with the opposite of every value expected afterwards, so each value
    // checked later must have been written by PrintEnvImage.
    PdfDrv::PtlParamDriverSettings before;
    PdfDrv::PtlParamCommonSettings common = before.getCommon();
    common.setViewAuto(1);
    common.setPathSaveStyle(PdfDrv::PTLDRV_PATHSAVE_DEFAULT);
    common.setSavePath(u"/elsewhere");
    common.setReplaceSamename(0);
    before.setCommon(common);
    ASSERT_EQ(before.toDriver(), 0);

    const std::vector<COMPOSEENVIMAGEATTRIBUTE> empty;
    // A failure on an empty list leaves the saved path unchanged, so the list is checked before
    // the driver is configured. A null progress callback is accepted.
    EXPECT_FALSE(PrintEnvImage(nullptr, HeapName(PDF_DRIVER_PRINTER_NAME), &empty));
    EXPECT_EQ(std::u16string(stored().getSavePath().getString()), u"/elsewhere");

    // The second record names a different folder, and only the first record's folder, m_folder,
    // reaches the driver.
    COMPOSEENVIMAGEATTRIBUTE second = Record(REGIONTYPE_OTHER);
    second.saveFolder = u"/second";
    const std::vector<COMPOSEENVIMAGEATTRIBUTE> items{Record(REGIONTYPE_OTHER), second};
    EXPECT_TRUE(PrintEnvImage(nullptr, HeapName(PDF_DRIVER_PRINTER_NAME), &items));
    const PdfDrv::PtlParamCommonSettings after = stored();
    EXPECT_EQ(std::u16string(after.getSavePath().getString()), m_folder);
    EXPECT_EQ(after.getPathSaveStyle(), PdfDrv::PTLDRV_PATHSAVE_FIXED);
    EXPECT_EQ(after.getReplaceSamename(), 1);
    EXPECT_EQ(after.getViewAuto(), 0);
}

}  // namespace
