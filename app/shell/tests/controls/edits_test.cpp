// The number edit, the page-range edit and the numeric spin edits driven by
// the events the toolkit sends them.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>

#include <string>
#include <vector>

#include "dialogs/numberedit.h"
#include "fennocshell/numspinedit.h"
#include "fennocshell/rangeedit.h"
#include "langres/langres.h"

namespace {

// Each test gets a shown frame to parent its edits; each case destroys its edit, so every case
// starts from a fresh control.
class EditsTest : public ::testing::Test {
protected:
    EditsTest() { m_frame->Show(); }
    ~EditsTest() override { m_frame->Destroy(); }

    // Types the characters as key events; true for each that was passed on
    // to the toolkit's own handling.
    static std::vector<bool> Type(wxWindow& edit, const std::u16string& keys) {
        std::vector<bool> passed;
        for (const char16_t c : keys) {
            wxKeyEvent key(wxEVT_CHAR);
            // Printable and control characters carry their code as the key.
            key.m_keyCode = c < 0x7F ? static_cast<int>(c) : static_cast<int>(WXK_NONE);
            key.m_uniChar = c;
            key.SetEventObject(&edit);
            edit.ProcessWindowEvent(key);
            // True when the edit's handler skipped the event and left the key to the toolkit's
            // default handling; a refused key is not skipped.
            passed.push_back(key.GetSkipped());
        }
        return passed;
    }

    // Sends only a key-down; the range edit's verdict on a later control character depends on
    // these, as the Ctrl and Shift cases below show.
    static void KeyDown(wxWindow& edit, int keyCode) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = keyCode;
        key.SetEventObject(&edit);
        edit.ProcessWindowEvent(key);
    }

    wxFrame* m_frame = new wxFrame(nullptr, wxID_ANY, "edits");
};

TEST_F(EditsTest, NumberEditTakesDigitsAndOneFullStopNotFirst) {
    // With zero decimals the full stop is refused ('1a.2' shows '12'). With two, a leading stop is
    // refused ('.5' shows '5') and so is a second one ('1.2.3' shows '1.23'). Backspace passes and
    // removes the digit before it ('12\b3' shows '13'), and a minus sign is refused.
    const struct {
        int decimals;
        std::u16string typed;
        const char* shown;
    } cases[] = {
        {0, u"1a.2", "12"},    {0, u"40", "40"},    {2, u".5", "5"},      {2, u"1..5", "1.5"},
        {2, u"1.2.3", "1.23"}, {0, u"12\b3", "13"}, {2, u"1.5\b\b", "1"}, {1, u"-3", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(langres::ToWx(c.typed));
        auto* edit = new CNumberEdit(m_frame, wxID_ANY);
        edit->m_nDecimals = c.decimals;
        Type(*edit, c.typed);
        EXPECT_EQ(edit->GetValue(), c.shown);
        edit->Destroy();
    }
}

TEST_F(EditsTest, NumberEditCleansPastedText) {
    // Letters are dropped. With zero decimals every stop goes ('1.5' shows '15'). With two,
    // '3.14.1' keeps only its first stop, and '.1.2x', which starts with one, keeps none.
    const struct {
        int decimals;
        const char* pasted;
        const char* shown;
    } cases[] = {{0, "a1b2", "12"}, {0, "1.5", "15"}, {2, ".1.2x", "12"}, {2, "3.14.1", "3.141"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        auto* edit = new CNumberEdit(m_frame, wxID_ANY);
        edit->m_nDecimals = c.decimals;
        edit->SetValue(c.pasted);  // sends the change as a paste does
        EXPECT_EQ(edit->GetValue(), c.shown);
        edit->Destroy();
    }
}

TEST_F(EditsTest, NumberEditGainingTheFocusShowsItsDecimals) {
    // Gaining the focus rewrites the text to m_nDecimals places: '1.234' becomes '1.23' at two,
    // '2' gains '.0' at one, and an empty edit stays empty.
    const struct {
        int decimals;
        const char* text;
        const char* shown;
    } cases[] = {{2, "1.234", "1.23"}, {0, "7", "7"}, {1, "2", "2.0"}, {2, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* edit = new CNumberEdit(m_frame, wxID_ANY);
        edit->m_nDecimals = c.decimals;
        edit->ChangeValue(c.text);
        wxFocusEvent focus(wxEVT_SET_FOCUS, edit->GetId());
        focus.SetEventObject(edit);
        edit->ProcessWindowEvent(focus);
        EXPECT_EQ(edit->GetValue(), c.shown);
        edit->Destroy();
    }
}

TEST_F(EditsTest, RangeEditPassesDigitsDashBackspaceAndCtrlV) {
    auto* edit = new CRangeEdit(m_frame, wxID_ANY);
    // Digits, the dash and backspace pass; the comma and the letter are consumed.
    EXPECT_EQ(Type(*edit, u"1-3,a\b"), (std::vector<bool>{true, true, true, false, false, true}));
    constexpr char16_t kCtrlV = 0x16;
    KeyDown(*edit, WXK_CONTROL);
    KeyDown(*edit, 'V');
    EXPECT_EQ(Type(*edit, std::u16string(1, kCtrlV)), std::vector<bool>{true});
    // Shift pressed after Ctrl: no paste.
    KeyDown(*edit, WXK_CONTROL);
    KeyDown(*edit, WXK_SHIFT);
    KeyDown(*edit, 'V');
    EXPECT_EQ(Type(*edit, std::u16string(1, kCtrlV)), std::vector<bool>{false});
    // Ctrl+C and Ctrl+X do nothing.
    KeyDown(*edit, WXK_CONTROL);
    KeyDown(*edit, 'C');
    EXPECT_EQ(Type(*edit, u"\x03\x18"), (std::vector<bool>{false, false}));
}

// The handler of the spin edits' commands: records each pass and gives its
// verdict during the live pass.
struct CommandLog {
    // One entry per TEXT_ENTER the spin edit passes on; live tells whether it came from the live
    // pass, with the typed text, or from the committed one.
    struct Pass {
        bool live;
        std::u16string text;
    };
    std::vector<Pass> passes;
    int verdict = 0;

    void Attach(CNumSpinEdit& edit) {
        edit.Bind(wxEVT_TEXT_ENTER, [this, &edit](wxCommandEvent&) {
            passes.push_back({edit.IsLive(), edit.IsLive() ? edit.GetLiveText() : edit.GetText()});
            // The verdict is only given while live: in the cases below, -1 stops the committed
            // pass, while 0 and 1 let it run.
            if (edit.IsLive()) edit.SetValidState(verdict);
        });
    }
};

TEST_F(EditsTest, SpinEditSendsLiveThenCommittedUnlessRefused) {
    // The range is 1 to 20, starting from 5. '25' commits as '20' and '0' commits as '1'. Verdict
    // 1 turns '3.7' into '3'. Verdict -1 leaves a single live pass and keeps the typed '25' in the
    // edit.
    const struct {
        int verdict;
        std::u16string typed;
        std::size_t passes;
        const char* shown;
    } cases[] = {{0, u"25", 2, "20"}, {1, u"3.7", 2, "3"}, {-1, u"25", 1, "5"}, {0, u"0", 2, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(langres::ToWx(c.typed));
        auto* edit = new CNumSpinEdit(m_frame, wxID_ANY, {1, 20});
        edit->SetText(u"5");
        CommandLog log;
        log.verdict = c.verdict;
        log.Attach(*edit);
        edit->GetEdit()->ChangeValue(langres::ToWx(c.typed));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, edit->GetEdit()->GetId());
        enter.SetEventObject(edit->GetEdit());
        edit->GetEdit()->ProcessWindowEvent(enter);
        ASSERT_EQ(log.passes.size(), c.passes);
        EXPECT_TRUE(log.passes[0].live);
        EXPECT_EQ(log.passes[0].text, c.typed);
        if (c.passes == 2) {
            EXPECT_FALSE(log.passes[1].live);
            EXPECT_EQ(langres::ToWx(log.passes[1].text), c.shown);
        }
        // A refused entry keeps the typed text shown rather than restoring the earlier '5'.
        const wxString expected = c.passes == 2 ? wxString(c.shown) : langres::ToWx(c.typed);
        EXPECT_EQ(edit->GetEdit()->GetValue(), expected);
        edit->Destroy();
    }
}

// Only the sign of delta counts: one up or down event per call, sent from the spin button.
void Spin(CNumSpinEdit& edit, int delta) {
    wxSpinEvent step(delta > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, edit.GetSpin()->GetId());
    step.SetEventObject(edit.GetSpin());
    edit.GetSpin()->ProcessWindowEvent(step);
}

TEST_F(EditsTest, SpinStepsCommitFromTheShownValue) {
    auto* whole = new CNumSpinEdit(m_frame, wxID_ANY, {1, 20});
    whole->SetText(u"20");
    // At the maximum of 20 an up step keeps 20 rather than wrapping.
    Spin(*whole, 1);
    EXPECT_EQ(whole->GetEdit()->GetValue(), "20");
    Spin(*whole, -1);
    EXPECT_EQ(whole->GetEdit()->GetValue(), "19");

    auto* angle = new CAngleSpinEdit(m_frame, wxID_ANY, u"deg");
    // Typed angles commit as listed, with the unit given to the constructor after the number: '45'
    // shows 90, '300' shows 270, '400' shows 90 and '-10' shows 0.
    const struct {
        const char* typed;
        const char* shown;
    } typed[] = {{"45", "90 deg"}, {"300", "270 deg"}, {"400", "90 deg"}, {"-10", "0 deg"}};
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        angle->CommitText(langres::FromWx(c.typed));
        EXPECT_EQ(angle->GetEdit()->GetValue(), c.shown);
    }
    angle->CommitText(u"270");
    // Unlike the whole-number edit, the angle wraps: up from 270 gives 0, and down from 0 gives
    // 270.
    Spin(*angle, 1);
    EXPECT_EQ(angle->GetEdit()->GetValue(), "0 deg");
    Spin(*angle, -1);
    EXPECT_EQ(angle->GetEdit()->GetValue(), "270 deg");
}

// 100 mm as the maximum; the inch edit keeps two decimals through a range
// update.
TEST_F(EditsTest, UnitEditShowsTheLengthInItsUnitWithinTheRange) {
    // 96 pixels to the inch makes about 3.78 pixels a millimetre; lengths go in and come out in
    // pixels.
    constexpr double kPixelsPerMm = 96.0 / 25.4;
    auto* length = new CUnitSpinEdit(m_frame, wxID_ANY);
    // Unit, length, lower and upper bound, then decimals shown: 50 mm with one decimal, up to 100
    // mm.
    length->SetLength({u"mm", 50 * kPixelsPerMm, 0, 100 * kPixelsPerMm, 1});
    EXPECT_EQ(length->GetEdit()->GetValue(), "50.0 mm");
    // 120 exceeds the 100 mm maximum, so both the text and the pixel value (about 377.95) are held
    // there.
    length->CommitText(u"120");
    EXPECT_EQ(length->GetEdit()->GetValue(), "100.0 mm");
    EXPECT_NEAR(length->GetValue(), 100 * kPixelsPerMm, 1e-6);
    Spin(*length, -1);
    // A step moves by one unit of the last shown decimal: 0.1 mm.
    EXPECT_EQ(length->GetEdit()->GetValue(), "99.9 mm");

    length->SetLength({u"inch", 1.23 * 96, 0, 100 * kPixelsPerMm, 2});
    EXPECT_EQ(length->GetEdit()->GetValue(), "1.23 inch");
    // The maximum in inches is 100 / 25.4, about 3.937, which shows as 3.94; an up step from there
    // changes nothing.
    length->CommitText(u"5");
    EXPECT_EQ(length->GetEdit()->GetValue(), "3.94 inch");
    Spin(*length, 1);
    EXPECT_EQ(length->GetEdit()->GetValue(), "3.94 inch");
}

}  // namespace
