// The start page's layout panel as a user meets it on a virtual display:
// the margin button and gallery clicked, the spine width and layout length
// typed, and what reaches the document; the envelope-import flag as the
// main view reads it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/gallery.h>
#include <wx/ribbon/panel.h>

#include <wx/textctrl.h>

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "app/appsession.h"
#include "document/fennocdoc.h"
#include "fennocshell/flow/layoutlength.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "piececore/units.h"
#include "pointerhand.h"
#include "views/mainview.h"
#include "views/mainviewcore.h"
#include "views/viewgeometry.h"

namespace {

using namespace framedriver;
using shell::ribbon::CMFCRibbonUnitNumEdit;
using shell::ribbon::CRibbonGallery;

constexpr int kMarginToggle = static_cast<int>(shell::flow::ID_MARGIN_TOGGLE);

class FrameLengths : public FreshStart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_NO_FATAL_FAILURE(CancelStartChain(*m_session));
        ASSERT_NE(m_session->Document(), nullptr);
        // The update rules enable the panel's elements.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }
    template <class T>
    T& Element(UINT id) {
        auto* element = dynamic_cast<T*>(shell::FindElement(m_frame, static_cast<int>(id)));
        EXPECT_NE(element, nullptr) << id;
        return *element;
    }
    void ChooseMargin(int index) {
        auto& gallery = Element<CRibbonGallery>(shell::flow::ID_MARGIN_GALLERY);
        gallery.Select(index);
        wxRibbonGalleryEvent chosen(wxEVT_RIBBONGALLERY_SELECTED, gallery.GetId());
        chosen.SetEventObject(&gallery);
        gallery.HandleWindowEvent(chosen);
        Settle();
    }
    void ExpectMargin(BOOL on, int index) {
        EXPECT_EQ(Document().State().m_margin.on, on);
        EXPECT_EQ(Document().State().m_margin.galleryIndex, index);
    }
};

TEST_F(FrameLengths, MarginButtonAndGalleryReachTheDocument) {
    ExpectMargin(FALSE, 0);
    // Off: the record carries the state before the click, which the
    // document already holds.
    ASSERT_NO_FATAL_FAILURE(ClickRibbonButton(*m_frame, kMarginToggle));
    Settle();
    EXPECT_TRUE(m_frame->m_content.marginOff);
    ExpectMargin(FALSE, 0);
    EXPECT_FALSE(Document().IsModified());
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(Element<CRibbonGallery>(shell::flow::ID_MARGIN_GALLERY).IsEnabled());

    ASSERT_NO_FATAL_FAILURE(ClickRibbonButton(*m_frame, kMarginToggle));
    Settle();
    EXPECT_FALSE(m_frame->m_content.marginOff);
    ExpectMargin(TRUE, 0);
    EXPECT_TRUE(Document().IsModified());
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(Element<CRibbonGallery>(shell::flow::ID_MARGIN_GALLERY).IsEnabled());

    ChooseMargin(1);
    ExpectMargin(TRUE, 1);
    // The item the document holds already changes nothing.
    Document().SetModifiedFlag(FALSE);
    ChooseMargin(1);
    ExpectMargin(TRUE, 1);
    EXPECT_FALSE(Document().IsModified());
    // The next toggle carries the gallery's item.
    ASSERT_NO_FATAL_FAILURE(ClickRibbonButton(*m_frame, kMarginToggle));
    ASSERT_NO_FATAL_FAILURE(ClickRibbonButton(*m_frame, kMarginToggle));
    Settle();
    ExpectMargin(TRUE, 1);
}

// Toggles queued behind a toggle are dropped: it acts once.
TEST_F(FrameLengths, QueuedMarginTogglesActOnce) {
    ASSERT_NO_FATAL_FAILURE(ClickRibbonButton(*m_frame, kMarginToggle));
    Settle();
    ASSERT_TRUE(m_frame->m_content.marginOff);
    for (int i = 0; i < 2; ++i) {
        wxQueueEvent(static_cast<wxFrame*>(m_frame),
                     new wxRibbonButtonBarEvent(wxEVT_RIBBONBUTTONBAR_CLICKED, kMarginToggle));
    }
    Settle();
    EXPECT_FALSE(m_frame->m_content.marginOff);
    ExpectMargin(TRUE, 0);
}

TEST_F(FrameLengths, TypedLengthsAreCorrectedAndTheSpineWidthReachesTheDocument) {
    auto& length = Element<CMFCRibbonUnitNumEdit>(shell::flow::ID_LAYOUT_LENGTH_EDIT);
    auto& spine = Element<CMFCRibbonUnitNumEdit>(shell::flow::ID_SPINE_WIDTH_EDIT);
    // Above the default paper's limit: the limit shows, marked invalid.
    TypeInto(length, "500");
    Settle();
    EXPECT_EQ(length.Text(), u"476.8 mm");
    EXPECT_EQ(length.ValidState(), -1);
    TypeInto(length, "200");
    Settle();
    EXPECT_EQ(length.Text(), u"200.0 mm");
    EXPECT_EQ(length.ValidState(), 1);

    Document().StateForTests().m_layoutBlock.referenceLengths[0] = MMTOPIXEL96(100.0, TRUE);
    TypeInto(spine, "3.5");
    Settle();
    EXPECT_NEAR(Document().State().m_dSpineWidth, MMTOPIXEL96(3.5, TRUE), 1e-6);
    EXPECT_TRUE(Document().IsModified());
    // Wider than the reference length: the spine takes that length.
    TypeInto(spine, "150");
    Settle();
    EXPECT_EQ(spine.Text(), u"100.0 mm");
    EXPECT_NEAR(Document().State().m_dSpineWidth, MMTOPIXEL96(100.0, TRUE), 1e-6);
}

// The layout length typed by hand past the limit: the box shows the limit
// once the entry ends, with Enter, with Tab or with a click elsewhere (the
// command's live pass corrects it, before the commit).
TEST_F(FrameLengths, ATypedLayoutLengthShowsItsCorrectionOnceTheEntryEnds) {
    auto& length = Element<CMFCRibbonUnitNumEdit>(shell::flow::ID_LAYOUT_LENGTH_EDIT);
    wxWindow& box = *length.EditCtrl();
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"Enter", [] { ASSERT_TRUE(KeysByHand({XK_Return})); }},
        {"Tab", [] { ASSERT_TRUE(KeysByHand({XK_Tab})); }},
        {"a click elsewhere", [this] { ClickAtByHand(*m_frame->GetMainView(), wxPoint(40, 40)); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        ClickOnByHand(box);
        ASSERT_TRUE(ControlKeyByHand(XK_a));
        ASSERT_TRUE(TypeByHand("600"));
        end.end();
        Settle();
        // The unit is left out while the box keeps the focus (Enter).
        const wxString shown = dynamic_cast<wxTextCtrl&>(box).GetValue();
        EXPECT_TRUE(shown == "476.8 mm" || (box.HasFocus() && shown == "476.8")) << shown;
        EXPECT_EQ(length.Text(), u"476.8 mm");
        windowtest::SaveScreenshot(*m_frame, "layout-length-left");
    }
}

// A printer chosen in the printer properties fits the length boxes to the
// unit again: they keep their size, and the panels beside them their place.
TEST_F(FrameLengths, ChoosingAPrinterKeepsTheLengthBoxesAndThePanelsBesideThem) {
    auto& spine = Element<CMFCRibbonUnitNumEdit>(shell::flow::ID_SPINE_WIDTH_EDIT);
    auto& length = Element<CMFCRibbonUnitNumEdit>(shell::flow::ID_LAYOUT_LENGTH_EDIT);
    wxWindow* panel = spine.GetParent();
    while (panel != nullptr && dynamic_cast<wxRibbonPanel*>(panel) == nullptr) {
        panel = panel->GetParent();
    }
    ASSERT_NE(panel, nullptr);
    const wxWindowList& panels = panel->GetParent()->GetChildren();
    auto next = std::next(std::find(panels.begin(), panels.end(), panel));
    ASSERT_NE(next, panels.end()) << "no panel to the right of the layout panel";
    const auto places = [&] {
        return std::vector<wxRect>{spine.EditCtrl()->GetScreenRect(),
                                   length.EditCtrl()->GetScreenRect(), (*next)->GetScreenRect()};
    };
    const std::vector<wxRect> before = places();
    ASSERT_NO_FATAL_FAILURE(ChoosePrinter(*m_frame, PdfDriverPrinter()));
    Settle();
    EXPECT_EQ(places(), before);
}

// The mails rebuilt while the flag is set get the zoom 50.
TEST_F(FrameLengths, TheMainViewReadsTheFramesEnvelopeImportFlag) {
    views::CFennocView* view = m_frame->GetMainView();
    ASSERT_NE(view, nullptr);
    // The view's mail zoom as a user's earlier zoom left it.
    auto& geometry = const_cast<CViewGeometry&>(view->Core().Geometry());
    for (const BOOL importing : {FALSE, TRUE}) {
        SCOPED_TRACE(importing);
        geometry.SetMailZoomPercent(100);
        m_frame->m_bEnvelopeImporting = importing;
        Document().PublishForTests(HINT_MAILS_CHANGED);
        EXPECT_EQ(geometry.GetMailZoomPercent(), importing ? 50 : 100);
    }
    m_frame->m_bEnvelopeImporting = FALSE;
}

}  // namespace
