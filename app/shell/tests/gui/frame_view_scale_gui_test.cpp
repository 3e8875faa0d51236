// The page drawn in the main view at the scale of its outline: a package
// whose enclosure page holds a black box at a known place, saved and opened
// again, shown in the mail navigation at two zooms; the box's pixels must
// lie where the page outline puts them.
#include <glib-object.h>
#include <gtest/gtest.h>
#include <wx/slider.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "document/fennocdoc.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "pointerhand.h"
#include "testsupport/pdf_facts.h"
#include "views/mainview.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The box on the A4 page, in points from its top-left corner.
constexpr testsupport::PdfBox kBox{90, 120, 150, 90};

// The longest the toolkit may take to draw a window anew.
constexpr std::chrono::seconds kDrawWait{10};

// Whether the toolkit drew the window's widget since the watch began; the
// display shows the drawing once the event loop turned.
class DrawWatch {
public:
    explicit DrawWatch(wxWindow& window)
        : m_widget(static_cast<GObject*>(static_cast<void*>(window.GetHandle()))),
          m_handler(g_signal_connect_after(m_widget, "draw", G_CALLBACK(&DrawWatch::Drawn), this)) {
    }
    ~DrawWatch() { g_signal_handler_disconnect(m_widget, m_handler); }
    DrawWatch(const DrawWatch&) = delete;
    DrawWatch& operator=(const DrawWatch&) = delete;

    bool Wait() {
        windowtest::PumpUntil([this] { return m_drawn; }, kDrawWait);
        Settle();
        return m_drawn;
    }

private:
    static gboolean Drawn(void* /*widget*/, void* /*cairo*/, gpointer self) {
        static_cast<DrawWatch*>(self)->m_drawn = true;
        return FALSE;
    }

    GObject* m_widget;
    gulong m_handler;
    bool m_drawn = false;
};

class FrameViewScale : public FreshStart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_NO_FATAL_FAILURE(CancelStartChain(*m_session));
        ASSERT_TRUE(testsupport::WriteBoxPdf(m_dir.path() / "box.pdf", kBox));
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "envelope.pdf", 1));
    }

    // The package made, saved and opened again, its first page shown.
    void OpenBoxPackage() {
        ASSERT_NO_FATAL_FAILURE(MakeEnvelopePagesDocument(Document(), m_dir.path() / "box.pdf",
                                                          m_dir.path() / "envelope.pdf"));
        const BoxCatcher boxes;
        const fs::path package = m_dir.path() / "box.vqd";
        ASSERT_NO_FATAL_FAILURE(SaveAsAndOpen(*m_frame, package));
        ASSERT_EQ(boxes.texts, std::vector<std::string>{});
        ASSERT_EQ(Document().Pages().GetGroupCount(), 1u);
        m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ENVELOPE_PAGES);
        m_frame->ShowMailNavigation();
        Settle();
    }

    views::CFennocView& View() { return *m_frame->GetMainView(); }

    // Where the page outline puts the box in the view's client area.
    wxRect ExpectedBox() {
        const CMainViewCore& core = View().Core();
        const POINT_2D from =
            core.PageToClientPoint({kBox.x * kPixelsPerPoint, kBox.y * kPixelsPerPoint});
        const POINT_2D to = core.PageToClientPoint(
            {(kBox.x + kBox.width) * kPixelsPerPoint, (kBox.y + kBox.height) * kPixelsPerPoint});
        return wxRect(wxPoint(static_cast<int>(from.x), static_cast<int>(from.y)),
                      wxPoint(static_cast<int>(to.x) - 1, static_cast<int>(to.y) - 1));
    }

    // The black pixels inside the page outline, once the page's picture is
    // drawn at the view's zoom (the settle timer and the worker both ran).
    wxRect ShownBox(const wxRect& expected) {
        const CMainViewCore& core = View().Core();
        const POINT_2D corner = core.PageToClientPoint({0, 0});
        const DBLSIZE extent = core.GetPageExtent(0);
        wxRect page(static_cast<int>(corner.x), static_cast<int>(corner.y),
                    static_cast<int>(extent.width), static_cast<int>(extent.height));
        page.Deflate(3);  // the outline
        wxRect shown;
        windowtest::PumpUntil(
            [&] {
                View().Refresh();
                shown = BlackBounds(windowtest::ShownPixels(View()), page);
                return Near(shown, expected);
            },
            // A page drawn again at a new zoom waits for a core on a busy machine.
            std::chrono::seconds(60));
        return shown;
    }

    static bool Near(const wxRect& shown, const wxRect& expected) {
        constexpr int kSlack = 2;
        return std::abs(shown.GetLeft() - expected.GetLeft()) <= kSlack &&
               std::abs(shown.GetTop() - expected.GetTop()) <= kSlack &&
               std::abs(shown.GetRight() - expected.GetRight()) <= kSlack &&
               std::abs(shown.GetBottom() - expected.GetBottom()) <= kSlack;
    }
};

TEST_F(FrameViewScale, ThePagesContentLiesWhereItsOutlineSaysAtEachZoom) {
    ASSERT_NO_FATAL_FAILURE(OpenBoxPackage());
    struct Step {
        int command;  // 0: the first zoom
        int zoom;
    };
    for (const Step& step : {Step{0, 50}, Step{ID_ZOOM_100, 100}}) {
        SCOPED_TRACE(step.zoom);
        if (step.command != 0) {
            ClickRibbonButton(*m_frame, step.command);
            // The box's corner of the page in sight.
            View().Core().OnScrollTo(true, 0);
            View().Core().OnScrollTo(false, 0);
        }
        ASSERT_EQ(View().GetZoom(), step.zoom);
        const wxRect expected = ExpectedBox();
        ASSERT_TRUE(wxRect(View().GetClientSize()).Contains(expected));
        const wxRect shown = ShownBox(expected);
        windowtest::SaveScreenshot(*m_frame, "view-scale-" + std::to_string(step.zoom));
        EXPECT_TRUE(Near(shown, expected))
            << "box shown at " << shown.x << "," << shown.y << " " << shown.width << "x"
            << shown.height << ", outline puts it at " << expected.x << "," << expected.y << " "
            << expected.width << "x" << expected.height;
        if (step.zoom == 50) {
            EXPECT_EQ(windowtest::CompareWindowWithGolden(View(), "mainview_page_en"), "");
        }
    }
}

// The zoom's text and the slider beside it move together: after the
// ribbon's 100 % and Page Width from the package's 50 %, the slider as the
// display shows it, the pointer elsewhere, stands where the slider laid out
// afresh for its value stands.
TEST_F(FrameViewScale, TheZoomSliderShowsTheZoomItsTextShows) {
    ASSERT_NO_FATAL_FAILURE(OpenBoxPackage());
    wxSlider* slider = m_frame->GetZoomSlider();
    ASSERT_NE(slider, nullptr);
    double before = 0;
    for (const int command : {0, ID_ZOOM_100, commands::ID_ZOOM_FIT_WIDTH}) {
        SCOPED_TRACE(command);
        if (command != 0) ClickRibbonButton(*m_frame, command);
        ASSERT_TRUE(MoveByHand(View().GetScreenRect().GetPosition() + wxPoint(40, 40)));
        Settle();
        const int zoom = View().GetZoom();
        EXPECT_EQ(m_frame->GetStatusPaneText(commands::ID_ZOOM_TEXT),
                  wxString::Format("%d%%", zoom));
        EXPECT_EQ(slider->GetValue(), zoom);
        // The display shows the slider once the toolkit drew it.
        windowtest::PumpUntil([&] { return ShownSliderFill(*slider) > before; }, kDrawWait);
        const double shown = ShownSliderFill(*slider);
        EXPECT_GT(shown, before) << "the slider moved on to " << zoom;
        before = shown;
        // Shown again, the slider is laid out for its value.
        DrawWatch drawn(*slider);
        slider->Hide();
        slider->Show();
        ASSERT_TRUE(drawn.Wait()) << "the slider is not drawn again";
        EXPECT_NEAR(shown, ShownSliderFill(*slider), 0.02) << "zoom " << zoom;
    }
    windowtest::SaveScreenshot(*m_frame, "zoom-slider");
}

}  // namespace
