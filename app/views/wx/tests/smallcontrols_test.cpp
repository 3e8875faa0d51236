// The views' small controls on a virtual display: the text box as it paints,
// and the region strip's buttons, shape and report to its target.
#include "views/smallcontrols.h"

#include <gtest/gtest.h>
#include <wx/anybutton.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

#include <vector>

#include "guitest/windowtest.h"

namespace {

TEST(PopupCtrl, ShowsItsTextInABorderedLightCyanBox) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(200, 120));
    auto* view = new wxPanel(frame);  // the frame would fill its only child
    auto* box = new views::CPopupCtrl;
    ASSERT_TRUE(box->Create(view));
    // The fixed spot and size that Create gives the box, (10, 10) to (50, 30) of the view.
    EXPECT_EQ(box->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(box->GetSize(), wxSize(40, 20));
    box->m_strText = "W";
    windowtest::ShowAndSettle(*frame);
    wxImage shown;
    const auto at = [&shown](int x, int y) {
        return wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y));
    };
    // The display shows the paint on its own clock: awaited, not timed.
    ASSERT_TRUE(windowtest::PumpUntil([&] {
        shown = windowtest::ShownPixels(*box);
        // Waits until the fill has reached the display; an earlier read can still show the
        // unpainted window.
        return shown.IsOk() && at(1, 1) == wxColour(224, 255, 255);
    })) << "the box never shows its light cyan fill";
    // A 1-pixel black frame around the fill.
    for (const wxPoint edge : {wxPoint(20, 0), wxPoint(0, 10), wxPoint(39, 10), wxPoint(20, 19)}) {
        // The four edge midpoints of the 40 by 20 box: top row 0, left column 0, right column 39,
        // bottom row 19.
        EXPECT_EQ(at(edge.x, edge.y), *wxBLACK) << edge.x << "," << edge.y;
    }
    EXPECT_EQ(at(1, 1), wxColour(224, 255, 255));
    EXPECT_EQ(at(38, 18), wxColour(224, 255, 255));
    // The text's ink lies in the middle, below the top edge.
    int ink = 0;
    // Rows 5 to 18 start at the text top and stop above the bottom border; columns 12 to 27 around
    // the centre, 20, stay clear of the side borders.
    for (int y = 5; y < 19; ++y) {
        // The fill's red channel is 224 and black text's is 0, so only ink counts.
        for (int x = 12; x < 28; ++x) ink += shown.GetRed(x, y) < 128 ? 1 : 0;
    }
    EXPECT_GT(ink, 0);
    frame->Destroy();
}

// Records the index of each EVT_REGIONTAB_SELECT it gets, in order.
class Target final : public wxWindow {
public:
    explicit Target(wxWindow* parent) : wxWindow(parent, wxID_ANY) {
        Bind(views::EVT_REGIONTAB_SELECT,
             [this](wxCommandEvent& event) { pressed.push_back(event.GetInt()); });
    }
    std::vector<int> pressed;
};

// Stands in for a user click: a toggle button is set down as the toolkit would do, then the
// matching command event starts at the button and goes up to the strip.
void Press(views::CRegionTabCtrl& strip, int index) {
    wxAnyButton* button = strip.Button(index);
    const bool toggle = dynamic_cast<wxToggleButton*>(button) != nullptr;
    if (toggle) static_cast<wxToggleButton*>(button)->SetValue(true);
    wxCommandEvent click(toggle ? wxEVT_TOGGLEBUTTON : wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
}

TEST(RegionTabCtrl, ThreeRegionsLeaveAGapAndEachButtonReportsItsIndex) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(800, 100));
    auto* target = new Target(frame);
    auto* strip = new views::CRegionTabCtrl;
    strip->m_bFourRegions = false;
    ASSERT_TRUE(strip->Create(frame, wxRect(0, 0, 730, 26), wxID_ANY));
    windowtest::ShowAndSettle(*frame);
    // Hiding and showing again makes sure OnShow has run with m_bFourRegions already false, so the
    // buttons and the shape exist.
    strip->Show(false);
    strip->Show(true);
    ASSERT_NE(strip->Button(3), nullptr);
    EXPECT_FALSE(strip->Button(3)->IsShown());
    // 350 falls in button 3's slot, 300 to 400, which three-region mode leaves out of the shape.
    EXPECT_EQ(strip->Shape().Contains(wxPoint(350, 10)), wxOutRegion) << "no button 3";
    EXPECT_EQ(strip->Shape().Contains(wxPoint(250, 10)), wxInRegion);
    // 500 lies inside the push button's outline, 406 to 725.
    EXPECT_EQ(strip->Shape().Contains(wxPoint(500, 10)), wxInRegion);
    // SetLabels never touches the push button.
    EXPECT_EQ(strip->Button(4)->GetLabel(), "button");
    EXPECT_EQ(strip->Button(1)->GetId(), 1002);

    // Nothing is sent without a target.
    Press(*strip, 2);
    EXPECT_EQ(strip->Selection(), 2);
    strip->m_pTarget = target;
    Press(*strip, 1);
    Press(*strip, 4);
    EXPECT_EQ(target->pressed, (std::vector<int>{1, 4}));
    // Pressing 4 after 1 sends the index but leaves the selection at 1.
    EXPECT_EQ(strip->Selection(), 1) << "the push button keeps the selection";
    // Pressing 1 raised button 2, which had been down since the earlier press.
    EXPECT_FALSE(static_cast<wxToggleButton*>(strip->Button(2))->GetValue());
    EXPECT_TRUE(static_cast<wxToggleButton*>(strip->Button(1))->GetValue());
    frame->Destroy();
}

}  // namespace
