// The page-number dialogs from the language library: their controls, the
// edit opening with 1, the limit held on leaving the edit and on OK, and
// their look in both languages.
#include "fennocshell/pagenumberdlg.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/spinbutt.h>
#include <wx/xrc/xmlres.h>
#include "langres/langres.h"

#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/numberedit.h"
#include "guitest/windowtest.h"
#include "pointerhand.h"

namespace {

using windowtest::Click;
using windowtest::RunModal;

void LeaveEdit(CNumberEdit& edit) {
    wxFocusEvent leave(wxEVT_KILL_FOCUS, edit.GetId());
    leave.SetEventObject(&edit);
    edit.ProcessWindowEvent(leave);
}

std::unique_ptr<CPageNumberDialog> MakeDialog(int kind) {
    switch (kind) {
        case 355:
            return std::make_unique<CMoveToDialog>();
        case 1201:
            return std::make_unique<CAddToDialog>();
        default:
            return std::make_unique<CPageSpecifyDialog>(nullptr);
    }
}

TEST(PageNumberDialogs, OpenWithTheirControlsAndOneSelected) {
    const struct {
        int templateId;
        int editId;
        int spinId;
    } cases[] = {{355, 1091, 1092}, {1201, 1091, 1092}, {511, langres::WindowId(40029), 1095}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        const auto dialog = MakeDialog(c.templateId);
        dialog->m_nLimit = 12;
        ASSERT_NE(dialog->GetEdit(), nullptr);
        EXPECT_EQ(dialog->GetEdit()->GetId(), c.editId);
        EXPECT_NE(dynamic_cast<wxSpinButton*>(dialog->FindWindow(c.spinId)), nullptr);
        EXPECT_NE(dialog->FindWindow(wxID_OK), nullptr);
        EXPECT_NE(dialog->FindWindow(wxID_CANCEL), nullptr);
        EXPECT_FALSE(dialog->GetTitle().empty());
        wxString shown;
        long from = -1;
        long to = -1;
        EXPECT_EQ(RunModal(*dialog,
                           [&] {
                               shown = dialog->GetEdit()->GetValue();
                               dialog->GetEdit()->GetSelection(&from, &to);
                               dialog->EndModal(wxID_CANCEL);
                           }),
                  wxID_CANCEL);
        EXPECT_EQ(shown, "1");
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, 1);
    }
}

// Each dialog as it opens, in both languages, against its golden image.
TEST(PageNumberDialogs, LookAsTheirGoldenImagesInBothLanguages) {
    const struct {
        int kind;
        const char* name;
    } dialogs[] = {{355, "moveto"}, {1201, "addto"}, {511, "pagecount"}};
    for (const char* language : {"en", "ja"}) {
        std::optional<windowtest::Japanese> japanese;
        if (std::string(language) == "ja") {
            japanese.emplace();
            ASSERT_TRUE(japanese->IsReady());
        }
        for (const auto& d : dialogs) {
            const std::string name = std::string(d.name) + "-" + language;
            SCOPED_TRACE(name);
            const auto dialog = MakeDialog(d.kind);
            dialog->m_nLimit = 12;
            std::string difference;
            std::vector<std::string> faults;
            RunModal(*dialog, [&] {
                difference = windowtest::CompareWindowWithGolden(*dialog, name);
                faults = windowtest::LayoutFaults(*dialog);
                dialog->EndModal(wxID_CANCEL);
            });
            EXPECT_EQ(difference, "");
            EXPECT_EQ(faults, std::vector<std::string>());
        }
    }
}

// Each dialog's edit, left: the text shows the number held within 1 to the
// limit, the value keeps the number as read.
TEST(PageNumberDialogs, LeavingTheEditHoldsTheNumberWithinOneToTheLimit) {
    const struct {
        const char* typed;
        const char* shown;
        int value;
    } cases[] = {{"40", "12", 40}, {"0", "1", 0}, {"7", "7", 7}, {"", "", -5}};
    for (const int kind : {355, 1201, 511}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << kind << " " << c.typed);
            const auto dialog = MakeDialog(kind);
            dialog->m_nLimit = 12;
            dialog->m_nValue = -5;
            dialog->GetEdit()->ChangeValue(c.typed);
            LeaveEdit(*dialog->GetEdit());
            EXPECT_EQ(dialog->GetEdit()->GetValue(), c.shown);
            EXPECT_EQ(dialog->m_nValue, c.value);
        }
    }
}

// The spin's arrows, clicked on the shown dialog, step from the number the
// edit shows: typed, or held within the limit on leaving the edit.
TEST(PageNumberDialogs, TheSpinStepsFromTheNumberShown) {
    for (const int kind : {355, 1201, 511}) {
        SCOPED_TRACE(kind);
        const auto dialog = MakeDialog(kind);
        dialog->m_nLimit = 12;
        RunModal(*dialog, [&] {
            CNumberEdit& edit = *dialog->GetEdit();
            wxWindow& spin = *dialog->FindWindow(kind == 511 ? 1095 : 1092);
            // Minus on the left of the spin, plus on the right.
            const auto clickAt = [](wxWindow& window, double x) {
                const wxRect area = window.GetScreenRect();
                ASSERT_TRUE(framedriver::ClickByHand(
                    {area.GetLeft() + static_cast<int>(area.GetWidth() * x),
                     area.GetTop() + area.GetHeight() / 2}));
            };
            const auto retype = [&](const char* text) {
                clickAt(edit, 0.5);
                ASSERT_TRUE(framedriver::ControlKeyByHand(XK_a));
                ASSERT_TRUE(framedriver::TypeByHand(text));
            };
            windowtest::ShowAndSettle(*dialog);
            retype("4");
            ASSERT_EQ(edit.GetValue(), "4");
            clickAt(spin, 0.75);
            EXPECT_EQ(edit.GetValue(), "5");
            clickAt(spin, 0.25);
            clickAt(spin, 0.25);
            EXPECT_EQ(edit.GetValue(), "3");
            // 40 shows 12 once the edit is left with Tab; minus gives 11.
            retype("40");
            ASSERT_TRUE(framedriver::KeysByHand({framedriver::KeySymbolOf(WXK_TAB)}));
            ASSERT_EQ(edit.GetValue(), "12");
            clickAt(spin, 0.25);
            EXPECT_EQ(edit.GetValue(), "11");
            windowtest::SaveScreenshot(*dialog, "pagenumber-spin");
            dialog->EndModal(wxID_CANCEL);
        });
    }
}

// OK pressed with the keyboard while the edit has the focus: the limit
// holds as on leaving the edit; a long digit string does not wrap.
TEST(PageNumberDialogs, OkHoldsTheLimit) {
    const struct {
        int kind;
        const char* typed;
        int result;
        int value;
        const char* shown;
    } cases[] = {
        {355, "40", wxID_OK, 12, "12"},          {1201, "99999999999999999999", wxID_OK, 12, "12"},
        {1201, "4294967295", wxID_OK, 12, "12"}, {355, "5", wxID_OK, 5, "5"},
        {355, "0", wxID_CANCEL, 0, ""},          {1201, "", wxID_CANCEL, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto dialog = MakeDialog(c.kind);
        dialog->m_nLimit = 12;
        wxString left;
        const int result = RunModal(*dialog, [&] {
            dialog->GetEdit()->ChangeValue(c.typed);
            Click(*dialog, wxID_OK);
            left = dialog->GetEdit()->GetValue();
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(left, c.shown);
        if (result == wxID_OK) {
            EXPECT_EQ(dialog->m_nValue, c.value);
        }
    }
}

// 30 pages in all split into mails of 3 (2 + envelope) or 5 (4 + envelope),
// not of 4: message 1204, and the dialog stays open with the text.
TEST(PageNumberDialogs, PageCountMustSplitThePagesIntoEqualMails) {
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"2", true}, {"4", true}, {"3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CPageSpecifyDialog dialog(nullptr);
        dialog.m_nLimit = 8;
        dialog.m_nTotalPages = 30;
        windowtest::BoxSeen refusal;
        bool stayed = false;
        const int result = RunModal(dialog, [&] {
            dialog.GetEdit()->ChangeValue(c.typed);
            if (!c.accepted) windowtest::CloseNextBox(refusal, wxID_OK);
            Click(dialog, wxID_OK);
            stayed = dialog.IsModal() && dialog.GetEdit()->GetValue() == c.typed;
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(result, c.accepted ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(stayed, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_nValue, std::stoi(c.typed));
        } else {
            EXPECT_TRUE(refusal.text.EndsWith("(0, 1204)")) << refusal.text;
        }
    }
}

}  // namespace
