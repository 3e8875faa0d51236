// The numeric edits on a ribbon panel: the live and commit round trip of a
// typed or spun value, the key filter and the elements of one id kept in step.
#include <wx/spinbutt.h>

#include "fennocshell/ribbon/numedits.h"
#include "numtyping.h"
#include "piececore/units.h"
#include "ribbonfixture.h"

namespace {

using namespace shell::ribbon;
using framedriver::TypeInto;
using ribbontest::RibbonFixture;

class NumEditGui : public RibbonFixture {
protected:
    // A press on an arrow of the edit's spin button.
    static void Spin(CRibbonNumEditBase* edit, bool up) {
        // The helper needs the spin button child itself, because the press is delivered straight
        // to that window rather than to the edit.
        CRibbonSpinButton* spin = edit->SpinCtrl();
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        // The press lands 3 pixels in from the left. For the upper arrow it is 1 pixel below the
        // top; for the lower arrow it is 2 pixels above the bottom of the client area, so the
        // height picks the arrow.
        press.SetPosition(wxPoint(3, up ? 1 : spin->GetClientSize().y - 2));
        press.SetEventObject(spin);
        spin->HandleWindowEvent(press);
        // A press is followed by a release, as a real click would be, so the button sees a
        // complete click.
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetEventObject(spin);
        spin->HandleWindowEvent(release);
    }

    // Builds a 90-wide length edit on the context panel. It has one decimal digit, the unit mm,
    // limits of 1 mm to 100 mm and a starting text of 10.0, which shows as "10.0 mm".
    CMFCRibbonUnitNumEdit* LengthEdit(int id) {
        auto* edit = new CMFCRibbonUnitNumEdit(contextPanel, id, 90, "Width");
        AddToPanel(contextPanel, edit);
        edit->EnableSpinButtons(0, 1);
        edit->SetUnit(u"mm");
        edit->SetScaleDigits(1);
        // These limits are what the tests below clamp to: 120 becomes 100.0 mm and 0 becomes 1.0
        // mm.
        edit->SetLimits(MMTOPIXEL96(1.0, true), MMTOPIXEL96(100.0, true));
        edit->UpdateRange();
        edit->SetTextAll(u"10.0");
        return edit;
    }
};

TEST_F(NumEditGui, ATypedValueIsSentLiveThenCommitted) {
    CMFCRibbonUnitNumEdit* edit = LengthEdit(32894);
    Show();
    std::vector<bool> liveFlags;
    // The handler records IsLive at each command, so the test checks that the live command comes
    // before the commit.
    onCommand = [&](wxCommandEvent&) { liveFlags.push_back(edit->IsLive()); };
    TypeInto(*edit, "120");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(liveFlags, (std::vector<bool>{true, false}));
    EXPECT_EQ(commands[0].id, 32894);
    EXPECT_EQ(commands[0].value, 1);
    // Only the commit carries the clamped value. The edit's text, its control and its Value all
    // end at the 100 mm limit.
    EXPECT_EQ(commands[0].text, "120.0 mm");  // the live text, not yet clamped
    EXPECT_EQ(commands[1].text, "100.0 mm");
    EXPECT_EQ(edit->Text(), u"100.0 mm");
    EXPECT_EQ(edit->EditCtrl()->GetValue(), "100.0 mm");
    EXPECT_NEAR(edit->Value(), MMTOPIXEL96(100.0, true), 1e-9);
}

TEST_F(NumEditGui, AZeroLengthIsHeldToTheMinimum) {
    CMFCRibbonUnitNumEdit* edit = LengthEdit(32894);
    Show();
    TypeInto(*edit, "0");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].text, "1.0 mm");
    EXPECT_EQ(edit->EditCtrl()->GetValue(), "1.0 mm");
}

TEST_F(NumEditGui, ARefusedLiveValueKeepsTheTextAndIsNotCommitted) {
    CMFCRibbonUnitNumEdit* edit = LengthEdit(32893);
    Show();
    onCommand = [&](wxCommandEvent&) {
        // Refusing the value while it is live is what stops the commit: one command arrives
        // instead of two.
        if (edit->IsLive()) edit->SetValidState(-1);
    };
    TypeInto(*edit, "50");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(edit->Text(), u"10.0 mm");
    // The handler now accepts live values, so the spin below is not refused.
    onCommand = [&](wxCommandEvent&) {
        if (edit->IsLive()) edit->SetValidState(1);
    };
    // The control keeps the bare typed digits, while Text still holds the last committed value.
    EXPECT_EQ(edit->EditCtrl()->GetValue(), "50");
    // A spin steps from the text the edit shows.
    Spin(edit, true);
    // One spin sends two more commands. It steps 0.1 mm up from the shown 50, and with one scale
    // digit the spin button holds 501 for 50.1.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(edit->Text(), u"50.1 mm");
    EXPECT_EQ(edit->SpinCtrl()->GetValue(), 501);
}

TEST_F(NumEditGui, KeysOtherThanDigitsAreDropped) {
    auto* whole = new CMFCRibbonNumEdit(startPanel, 32900, 50, "");
    AddToPanel(startPanel, whole);
    whole->EnableSpinButtons(1, 20);
    CMFCRibbonUnitNumEdit* length = LengthEdit(32901);
    Show();
    // Only the digits of "2a.5x" reach the edit; "25" then exceeds this edit's maximum of 20.
    TypeInto(*whole, "2a.5x");
    EXPECT_EQ(whole->Text(), u"20");  // "25" clamped to the maximum
    TypeInto(*length, ".5.5");        // the leading stop and the second one are refused
    EXPECT_EQ(length->Text(), u"5.5 mm");
}

TEST_F(NumEditGui, AngleEditStepsByRightAnglesAndShowsItsUnit) {
    auto* angle = new CMFCRibbonAngleEdit(contextPanel, 32895, 90, "Rotation");
    AddToPanel(contextPanel, angle);
    angle->EnableSpinButtons(0, 359);
    angle->SetTextAll(u"0");
    Show();
    const std::u16string degree = CMFCRibbonAngleEdit::DegreeUnit();
    ASSERT_FALSE(degree.empty());
    EXPECT_EQ(angle->Text(), u"0 " + degree);
    // A typed 45 is shown as 90.
    TypeInto(*angle, "45");
    EXPECT_EQ(angle->Text(), u"90 " + degree);
    angle->SetTextAll(u"270");
    // The range is 0 to 359. A step up from 270 gives 0, and a step down from 0 gives 270 again.
    Spin(angle, true);  // wraps to 0
    EXPECT_EQ(angle->Text(), u"0 " + degree);
    Spin(angle, false);
    EXPECT_EQ(angle->Text(), u"270 " + degree);
    // While focused the bare number shows.
    angle->EditCtrl()->PrepareForEditing();
    EXPECT_EQ(angle->EditCtrl()->GetValue(), "270");
}

TEST_F(NumEditGui, ElementsOfOneIdStayInStep) {
    CMFCRibbonUnitNumEdit* first = LengthEdit(32814);
    auto* second = new CMFCRibbonUnitNumEdit(startPanel, 32814, 90, "Length");
    AddToPanel(startPanel, second);
    Show();
    // The second edit has no text of its own; it shows the first edit's 10.0 mm because both share
    // id 32814.
    EXPECT_EQ(second->Text(), u"10.0 mm");
    TypeInto(*second, "42");
    EXPECT_EQ(first->Text(), u"42.0 mm");
    EXPECT_EQ(first->EditCtrl()->GetValue(), "42.0 mm");
    // Typing marks the edit that took the input as the active copy. ActiveNumEdit gives nullptr
    // for an id that has no edit.
    EXPECT_TRUE(second->IsActiveCopy());
    EXPECT_FALSE(first->IsActiveCopy());
    EXPECT_EQ(bar->ActiveNumEdit(32814), second);
    EXPECT_EQ(bar->ActiveNumEdit(32815), nullptr);
    TypeInto(*first, "43");  // the later element in window order takes over
    EXPECT_EQ(bar->ActiveNumEdit(32814), first);
    EXPECT_EQ(second->Text(), u"43.0 mm");
    // SetTextAll writes the value to every element of the id, not just the one it is called on.
    first->SetTextAll(u"7");
    EXPECT_EQ(second->EditCtrl()->GetValue(), "7.0 mm");
}

TEST_F(NumEditGui, AReadOnlyEditTakesNoInput) {
    CMFCRibbonUnitNumEdit* edit = LengthEdit(32900);
    edit->SetReadOnly(true);
    Show();
    // A read-only edit is both uneditable and disabled.
    EXPECT_FALSE(edit->EditCtrl()->IsEditable());
    EXPECT_FALSE(edit->EditCtrl()->IsEnabled());
    edit->SetTextAll(u"12.5");  // the frame still shows values in it
    EXPECT_EQ(edit->EditCtrl()->GetValue(), "12.5 mm");
}

TEST_F(NumEditGui, MailNumberIsClampedAndSentOnce) {
    auto* mail = new CMFCRibbonMailNumEdit(startPanel, 1121, 50, "");
    AddToPanel(startPanel, mail);
    mail->EnableSpinButtons(1, 12);
    mail->SetTextAll(u"1");
    Show();
    // Unlike the length edit, this edit sends a single command for typed input. It carries the
    // value already clamped to 12.
    TypeInto(*mail, "999");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "12");
    // 0 is below the minimum of 1 and is raised to it.
    TypeInto(*mail, "0");
    EXPECT_EQ(mail->Text(), u"1");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].text, "1");
}

// Without a handler that takes the step, the spin button moves itself
// within its range.
TEST_F(NumEditGui, SpinButtonStepsWithinItsRangeUnlessAHandlerTakesTheStep) {
    auto* spin = new CRibbonSpinButton(startPanel, 22);
    AddToPanel(startPanel, spin);
    spin->SetRange(1, 3);
    spin->SetValue(2);
    Show();
    // The second step up stops at 3 and does not wrap, unlike the angle edit.
    spin->Step(true);
    spin->Step(true);
    EXPECT_EQ(spin->GetValue(), 3);
    spin->Step(false);
    EXPECT_EQ(spin->GetValue(), 2);
    int heard = 0;
    spin->Bind(wxEVT_SPIN_DOWN, [&](wxSpinEvent& event) {
        ++heard;
        // Vetoing the event takes the step away from the button, so its value stays at 2.
        event.Veto();
    });
    spin->Step(false);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(spin->GetValue(), 2);
}

}  // namespace
