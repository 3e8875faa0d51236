// The print windows over their models: loaded from the language library in
// both languages, bound to the models, refusals shown through the message
// box with the window left open.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/maildialogs.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/printsettings.h"
#include "dialogs/propertiesdialog.h"
#include "docfakes.h"
#include "document/appresources.h"
#include "piececore/printattribute.h"
#include "pointerhand.h"
#include "win32/text.h"
#include "windowtest.h"

namespace {

using dialogs::CDetailDialog;
using dialogs::ConfirmPrintMailDialog;
using dialogs::CPrintSetDialog;
using dialogs::CPropertiesDialog;
using dialogs::PrintMailFilterDialog;
using dialogs::SelectPrintMailDialog;
using windowtest::Click;
using windowtest::kStillOpen;
using windowtest::OnNextModal;
using windowtest::RunModal;
using windowtest::SetCheck;
using windowtest::Type;
using Shown = windowtest::ScriptedMessages::Shown;

// The printer used by the settings tests. Its first and third fields appear in controls 1058 and
// 1063, and its fourth field becomes the attribute's driver name.
const PRINTERINFO kOfficePrinter = {u"Office Printer", 0, u"IP_10.0.0.9", u"Office Laser"};

wxString Label(wxWindow& window, int id) {
    wxWindow* control = window.FindWindow(id);
    return control == nullptr ? wxString("<none>") : control->GetLabel();
}

// False both for an unchecked box and for an id that is missing or is not a wxCheckBox.
bool IsChecked(wxWindow& window, int id) {
    auto* check = dynamic_cast<wxCheckBox*>(window.FindWindow(id));
    return check != nullptr && check->GetValue();
}

wxString Text(wxWindow& window, int id) {
    auto* edit = dynamic_cast<wxTextCtrl*>(window.FindWindow(id));
    return edit == nullptr ? wxString("<none>") : edit->GetValue();
}

// An empty fixture: m_document, m_messages and Services() all come from windowtest::WindowTest.
class PrintWindows : public windowtest::WindowTest {};

// Goes through the whole callback. MakePrintSettingsCallback shows the dialog modally, and the
// script registered beforehand changes the fields and presses OK; the attribute must then carry
// those values.
TEST_F(PrintWindows, SettingsShowThePrinterAndOkFillsTheAttributes) {
    m_document.composition = 1;
    const PrintSettingsCallback callback = dialogs::MakePrintSettingsCallback(nullptr, Services());
    // Registered before the callback runs, because the callback blocks in the modal dialog and
    // only this script closes it.
    OnNextModal<CPrintSetDialog>([](CPrintSetDialog& dialog) {
        EXPECT_EQ(Label(dialog, 1058), "Office Printer");
        EXPECT_EQ(Label(dialog, 1063), "IP_10.0.0.9");
        EXPECT_EQ(Label(dialog, 1062), langres::WxString(30000));
        // The copy count starts at 1.
        EXPECT_EQ(Text(dialog, 1059), "1");
        Type(dialog, 1059, "3");
        // Index 1 of the mode choice comes back as printMode 1 in the attribute.
        windowtest::Choose(dialog, 1061, 1);
        SetCheck(dialog, 1002, true);
        Click(dialog, wxID_OK);
    });
    PRINTERINFO printer = kOfficePrinter;
    auto attribute = std::make_unique<PrintAttribute>();
    int docPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    int variablePattern = 0;
    // The ASSERT keeps the attribute checks from running on an unfilled attribute when the
    // callback does not return TRUE.
    ASSERT_EQ(callback(&printer, {}, attribute.get(), &docPattern, &variablePattern, FALSE), TRUE);
    EXPECT_EQ(std::u16string(attribute->printerName), u"Office Printer");
    EXPECT_EQ(std::u16string(attribute->driverName), u"Office Laser");
    EXPECT_EQ(attribute->copies, 3);
    EXPECT_EQ(attribute->printMode, 1);
    EXPECT_EQ(attribute->controllerOption1568, 1);
    // The composition was asked for using the printer shown in the dialog.
    EXPECT_EQ(m_document.askedPrinter, u"Office Printer");
}

TEST_F(PrintWindows, ARefusedSettingsOkStaysOpenWithTheMessage) {
    // Each case turns on switch 1150, types a range and presses OK. 6 is beyond the document's
    // five mails; 4-2 and the empty text give the range error; 2-3 is a valid range but fails
    // because the composition cannot be read.
    const struct {
        const char* range;
        bool composition;
        int error;
    } cases[] = {
        {"6", true, dialogs::ERR_MAIL_NUMBER},
        {"4-2", true, dialogs::ERR_MAIL_RANGE},
        {"", true, dialogs::ERR_MAIL_RANGE},
        {"2-3", false, dialogs::ERR_PRINT_MODE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        // Cleared for each case, because m_messages outlives the loop and would otherwise collect
        // earlier refusals.
        m_messages.shown.clear();
        m_document.compositionReadable = c.composition;
        CPrintSetDialog dialog(nullptr, Services(), kOfficePrinter);
        // Checking IsModal right after OK, while still inside the modal loop, shows that the
        // refusal did not end the loop.
        const int result = RunModal(dialog, [&] {
            SetCheck(dialog, 1150, true);
            Type(dialog, 1136, c.range);
            Click(dialog, wxID_OK);
            EXPECT_TRUE(dialog.IsModal());
        });
        // No button ended the modal loop, so RunModal reports kStillOpen.
        EXPECT_EQ(result, kStillOpen);
        // Exactly one message, holding the case's error code.
        EXPECT_EQ(m_messages.shown, (std::vector<Shown>{{0, c.error}}));
        // The typed range is kept so that the user can correct it.
        EXPECT_EQ(Text(dialog, 1136), c.range);
    }
}

// An OK that filled the print-mail list and was refused later, then a
// cancel: the next run must not inherit the list.
TEST_F(PrintWindows, CancelAfterARefusedOkEmptiesThePrintMails) {
    // With the composition unreadable, OK writes the range into the document's print-mail list and
    // is refused afterwards.
    m_document.compositionReadable = false;
    const PrintSettingsCallback callback = dialogs::MakePrintSettingsCallback(nullptr, Services());
    OnNextModal<CPrintSetDialog>([this](CPrintSetDialog& dialog) {
        SetCheck(dialog, 1150, true);
        Type(dialog, 1136, "2-3");
        Click(dialog, wxID_OK);
        // The refused OK has already stored mails 2 and 3.
        EXPECT_EQ(m_document.mails, (std::vector<int>{2, 3}));
        Click(dialog, wxID_CANCEL);
    });
    PRINTERINFO printer = kOfficePrinter;
    auto attribute = std::make_unique<PrintAttribute>();
    int docPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    int variablePattern = 0;
    // Cancel makes the callback return FALSE; copies still at 0 shows that nothing was filled into
    // the attribute.
    EXPECT_EQ(callback(&printer, {}, attribute.get(), &docPattern, &variablePattern, FALSE), FALSE);
    EXPECT_TRUE(m_document.mails.empty());
    EXPECT_EQ(attribute->copies, 0);
}

// Runs without showing the dialog.
TEST_F(PrintWindows, SettingsSwitchesAndFieldsFollowTheModel) {
    CPrintSetDialog dialog(nullptr, Services(), kOfficePrinter);
    // Both switches start off, so their fields 1119 and 1136 start disabled.
    EXPECT_FALSE(dialog.FindWindow(1119)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(1136)->IsEnabled());
    SetCheck(dialog, 1129, true);
    EXPECT_TRUE(dialog.FindWindow(1119)->IsEnabled());
    // The two switches exclude each other: turning on 1150 turns off 1129 and disables 1119.
    SetCheck(dialog, 1150, true);
    EXPECT_FALSE(IsChecked(dialog, 1129));
    EXPECT_FALSE(dialog.FindWindow(1119)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(1136)->IsEnabled());
    // The same in the other direction: 1129 turns off 1150 and disables 1136.
    SetCheck(dialog, 1129, true);
    EXPECT_FALSE(IsChecked(dialog, 1150));
    EXPECT_FALSE(dialog.FindWindow(1136)->IsEnabled());

    // The range keeps digits and dashes; the copies go back into range
    // when the edit loses the focus.
    Type(dialog, 1136, "2-4");
    EXPECT_EQ(Text(dialog, 1136), "2-4");
    // A letter in the range empties the edit rather than being dropped.
    Type(dialog, 1136, "2a");
    EXPECT_EQ(Text(dialog, 1136), "");
    // A count too long for a number is still above the range; an empty
    // edit is no count and stays empty.
    for (const auto& [typed, kept] :
         {std::pair{"12000", "9999"}, {"4294967297", "9999"}, {"", ""}}) {
        SCOPED_TRACE(typed);
        // 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits; it must still be treated as
        // too large and become 9999.
        Type(dialog, 1059, typed);
        // The dialog is not shown and cannot really lose the focus, so the kill-focus event is
        // sent by hand.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, 1059);
        dialog.FindWindow(1059)->ProcessWindowEvent(lost);
        EXPECT_EQ(Text(dialog, 1059), kept);
        // IsCopyCount must follow the kept text: true for 9999, false for the empty edit.
        EXPECT_EQ(dialog.Model().IsCopyCount(), *kept != '\0');
    }

    // The print modes every printer has.
    auto* modes = dynamic_cast<wxChoice*>(dialog.FindWindow(1061));
    ASSERT_NE(modes, nullptr);
    // Three modes before any that depend on the printer; the first is selected at the start.
    ASSERT_EQ(modes->GetCount(), 3U);
    EXPECT_EQ(modes->GetString(2), langres::WxString(30028));
    EXPECT_EQ(modes->GetSelection(), 0);
}

// The copy count as a person uses it, with the keyboard and the mouse on the
// shown window: only digits reach it, the arrow keys and the spin's arrows
// step it within 1 to 9999, and leaving it puts a typed count into range.
TEST_F(PrintWindows, CopyCountTakesDigitsAndStepsWithinItsRange) {
    // Uses real key and mouse input on the shown dialog, so it needs a display the framedriver
    // calls can reach.
    CPrintSetDialog dialog(nullptr, Services(), kOfficePrinter);
    // Everything runs inside the modal loop, so that the input is dispatched to the dialog while
    // it is modal.
    RunModal(dialog, [&] {
        wxWindow& edit = *dialog.FindWindow(1059);
        auto& spin = dynamic_cast<wxSpinButton&>(*dialog.FindWindow(1060));
        // Each action waits until the dialog took it (pointerhand.h).
        const auto clickAt = [](wxWindow& window, double x, double y) {
            const wxRect area = window.GetScreenRect();
            ASSERT_TRUE(
                framedriver::ClickByHand({area.GetLeft() + static_cast<int>(area.GetWidth() * x),
                                          area.GetTop() + static_cast<int>(area.GetHeight() * y)}));
        };
        const auto key = [](int code) {
            ASSERT_TRUE(framedriver::KeysByHand({framedriver::KeySymbolOf(code)}));
        };
        const auto type = [](const char* text) { ASSERT_TRUE(framedriver::TypeByHand(text)); };
        const auto selectAll = [] { ASSERT_TRUE(framedriver::ControlKeyByHand(XK_a)); };
        // The count emptied with the keyboard and typed anew.
        const auto retype = [&](const char* text) {
            // End followed by six backspaces clears up to six characters, which covers the longest
            // text left in the edit by any step here.
            key(WXK_END);
            for (int i = 0; i < 6; ++i) key(WXK_BACK);
            type(text);
        };
        windowtest::ShowAndSettle(dialog);
        clickAt(edit, 0.5, 0.5);
        // Waits until the click has given the edit the focus; keys typed earlier could reach
        // another control.
        ASSERT_TRUE(windowtest::PumpUntil([&] { return edit.HasFocus(); }));
        // The letter, the dot and the minus are dropped, which leaves 125.
        retype("12a.-5");
        EXPECT_EQ(Text(dialog, 1059), "125");
        // Each arrow steps by one: 125 up gives 126, and two downs give 124.
        key(WXK_UP);
        EXPECT_EQ(Text(dialog, 1059), "126");
        key(WXK_DOWN);
        key(WXK_DOWN);
        EXPECT_EQ(Text(dialog, 1059), "124");
        // The typed count is shown unclamped at first; an arrow clamps it into 1 to 9999 and then
        // steps. So 0 up becomes 1 and then 2, 12000 down becomes 9999 and then 9998, and 9999 up
        // or 1 down stays where it is.
        const struct {
            const char* typed;
            int keyCode;
            const char* shown;
        } steps[] = {{"9999", WXK_UP, "9999"},
                     {"9998", WXK_UP, "9999"},
                     {"1", WXK_DOWN, "1"},
                     {"0", WXK_UP, "2"},
                     {"12000", WXK_DOWN, "9998"}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.typed);
            retype(step.typed);
            EXPECT_EQ(Text(dialog, 1059), step.typed);
            key(step.keyCode);
            EXPECT_EQ(Text(dialog, 1059), step.shown);
        }
        // Leaving the edit with the keyboard puts the count into range.
        for (const auto& [typed, kept] : {std::pair{"12000", "9999"}, {"0", "1"}}) {
            // Tab moves the focus away, and leaving clamps the count: 12000 becomes 9999 and 0
            // becomes 1.
            SCOPED_TRACE(typed);
            clickAt(edit, 0.5, 0.5);
            retype(typed);
            key(WXK_TAB);
            EXPECT_FALSE(edit.HasFocus());
            EXPECT_EQ(Text(dialog, 1059), kept);
        }
        // The spin's arrows (minus on the left, plus on the right) step from
        // the count the edit shows.
        clickAt(edit, 0.5, 0.5);
        retype("40");
        // The right quarter of the spin is its plus arrow, so 40 becomes 41; the two clicks on the
        // left quarter bring it to 39.
        clickAt(spin, 0.75, 0.5);
        EXPECT_EQ(Text(dialog, 1059), "41");
        clickAt(spin, 0.25, 0.5);
        clickAt(spin, 0.25, 0.5);
        EXPECT_EQ(Text(dialog, 1059), "39");
        windowtest::SaveScreenshot(dialog, "copy_count");
        // Ctrl+A selects the whole count, so that what is typed replaces it.
        clickAt(edit, 0.5, 0.5);
        key(WXK_END);
        // End only moves the caret after 39; after Ctrl+A the typed 7 replaces both digits.
        selectAll();
        type("7");
        EXPECT_EQ(Text(dialog, 1059), "7");
        // An emptied count is no number: OK says so and the edit takes the
        // focus back, the dialog open.
        selectAll();
        // Empties the selected count before OK is pressed.
        key(WXK_BACK);
        clickAt(*dialog.FindWindow(wxID_OK), 0.5, 0.5);
        EXPECT_TRUE(dialog.IsModal());
        // Exactly one refusal, the copy-count error.
        EXPECT_EQ(m_messages.shown, (std::vector<Shown>{{0, dialogs::ERR_COPY_COUNT}}));
        EXPECT_EQ(Text(dialog, 1059), "");
        EXPECT_TRUE(windowtest::PumpUntil([&] { return edit.HasFocus(); }));
        type("39");
        Click(dialog, wxID_OK);
    });
    // The second OK, with 39 typed, closed the dialog and left the count in the model.
    EXPECT_EQ(dialog.Model().GetCopies(), 39);
}

// An empty PRINTERINFO leaves OK disabled, and the printer label shows the no-printer text.
TEST_F(PrintWindows, WithoutAPrinterTheSettingsCanOnlyBeCancelled) {
    CPrintSetDialog dialog(nullptr, Services(), PRINTERINFO{});
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(Label(dialog, 1062), langres::WxString(dialogs::IDS_NO_PRINTER));
}

// Runs the details and the confirmation dialogs from inside the settings dialog's own modal loop,
// and checks that neither shows a message.
TEST_F(PrintWindows, SettingsRunTheConfirmationAndTheDetails) {
    m_document.composition = 1;
    CPrintSetDialog dialog(nullptr, Services(), kOfficePrinter);
    const int result = RunModal(dialog, [&] {
        // Details: the second entry of 1084 is detail 5 = 1.
        OnNextModal<CDetailDialog>([](CDetailDialog& details) {
            auto* combo = dynamic_cast<wxChoice*>(details.FindWindow(1084));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetCount(), 3U);
            windowtest::Choose(details, 1084, 1);
            Click(details, wxID_OK);
        });
        // Button 1077 opens the details dialog, which the script above closes with OK.
        Click(dialog, 1077);
        EXPECT_EQ(dialog.Model().GetDetails()[4], 1);
        EXPECT_EQ(dialog.Model().GetDetails()[5], 1);

        // With the selection switch on, OK asks for the confirmation, which
        // shows every mail of the empty print-mail list.
        SetCheck(dialog, 1129, true);
        // Five rows, because the empty list falls back to every mail of the document.
        OnNextModal<ConfirmPrintMailDialog>([](ConfirmPrintMailDialog& confirmation) {
            EXPECT_EQ(confirmation.ListCtrl().GetItemCount(), 5);
            Click(confirmation, wxID_OK);
        });
        Click(dialog, wxID_OK);
    });
    // The confirmation's OK lets the settings OK finish, so the run ends with wxID_OK.
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(m_messages.shown.empty());
}

// The address-area window the caller supplies: opened over the disabled
// settings window; when closed it enables them again and, having built an
// address list, runs the mail selection.
class AddressAreaWindow final : public dialogs::IAddressAreaWindow {
public:
    // Counts every opening and records whether the settings window was disabled at that moment.
    void Open(CPrintSetDialog& dialog) override {
        ++opened;
        disabledWhileOpen = !dialog.IsEnabled();
        // Later openings return at once; otherwise the cancelled selection, which reopens this
        // window, would run the selection again without end.
        if (opened > 1) return;
        // Enables the settings window again, as closing the address area does, before the
        // selection runs.
        dialog.Enable();
        OnNextModal<SelectPrintMailDialog>([](SelectPrintMailDialog& selection) {
            EXPECT_EQ(selection.ListCtrl().GetItemCount(), 5);
            Click(selection, wxID_CANCEL);
        });
        dialog.RunSelectPrintMailDialog();
    }
    int opened = 0;
    bool disabledWhileOpen = false;
};

TEST_F(PrintWindows, MailSelectionGoesThroughTheAddressAreaUnlessTheDocumentHasAnAddressList) {
    AddressAreaWindow area;
    dialogs::PrintSetServices services = Services();
    services.addressArea = &area;
    {
        // A selection left without OK opens the address-area window again.
        m_document.mails = {4};
        // Starts with mail 4 already chosen; the cancelled selection must clear it.
        CPrintSetDialog dialog(nullptr, services, kOfficePrinter);
        SetCheck(dialog, 1129, true);
        Click(dialog, 1119);
        // Two openings: the click on 1119, and the reopening after the cancelled selection.
        EXPECT_EQ(area.opened, 2);
        EXPECT_TRUE(area.disabledWhileOpen);
        EXPECT_TRUE(m_document.mails.empty());
        EXPECT_EQ(m_document.addressRows, 0);
    }
    {
        // An address-list document runs the selection at once.
        area.opened = 0;
        // Reset, so that this half can show the address area is not used at all.
        m_document.pattern = DOCPATTERNTYPE_ADDRESS_LIST;
        CPrintSetDialog dialog(nullptr, services, kOfficePrinter);
        SetCheck(dialog, 1129, true);
        OnNextModal<SelectPrintMailDialog>(
            [](SelectPrintMailDialog& selection) { Click(selection, wxID_OK); });
        Click(dialog, 1119);
        EXPECT_EQ(area.opened, 0);
        // Every row starts flagged, so OK stores all five mail numbers in order.
        EXPECT_EQ(m_document.mails, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

TEST_F(PrintWindows, DetailsShowTheSecondSettingForItsDrivers) {
    // A driver of the second setting with the print mode at position 2.
    const dialogs::PrintDetailModel model(dialogs::kInitialDetails, {false, true, true});
    // The flags mark a driver of the second setting, so 1078 is hidden and the detail-two radios
    // and title are shown.
    CDetailDialog dialog(nullptr, model);
    EXPECT_FALSE(dialog.FindWindow(1078)->IsShown());
    EXPECT_TRUE(dialog.FindWindow(CDetailDialog::kDetailTwoOff)->IsShown());
    EXPECT_TRUE(dialog.FindWindow(CDetailDialog::kDetailTwoTitle)->IsShown());
    auto* scale = dynamic_cast<wxChoice*>(dialog.FindWindow(1088));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->GetCount(), 7U);
    // Seven scales, with index 3 selected at the start.
    EXPECT_EQ(scale->GetSelection(), 3);
    // A radio chosen by the user reaches the model.
    windowtest::SelectRadio(dialog, CDetailDialog::kDetailTwoOn);
    // Selecting the radio with SelectRadio sets detail 2 to 1 in the dialog's model.
    EXPECT_EQ(dialog.Model().GetDetail(2), 1);
}

// Entry i of the limit choice stands for i + 1 sheets: the preset 4 shows at index 3, and index 2
// returns 3. Index 1, two sheets, is below the 3 passed in and is refused.
TEST_F(PrintWindows, PropertiesRefuseASheetLimitBelowTheDocuments) {
    PRINTER_INFO_MINIMUM printers[2] = {};
    const std::u16string names[2] = {u"Front Desk", u"Back Office"};
    for (int i = 0; i < 2; ++i) {
        // Name and driver are copied into zero-initialised fields, so both end where the copied
        // text ends.
        std::copy(names[i].begin(), names[i].end(), printers[i].printerName);
        std::copy(names[i].begin(), names[i].end(), printers[i].driverName);
    }
    CPropertiesDialog dialog(nullptr, printers, 2, {u"Back Office", u"Back Office", 0, 4}, 3,
                             m_messages);
    auto* printerChoice = dynamic_cast<wxChoice*>(dialog.FindWindow(1058));
    auto* limit = dynamic_cast<wxChoice*>(dialog.FindWindow(1107));
    ASSERT_NE(printerChoice, nullptr);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(printerChoice->GetSelection(), 1);
    ASSERT_EQ(limit->GetCount(), 6U);
    EXPECT_EQ(limit->GetSelection(), 3);
    const int result = RunModal(dialog, [&] {
        windowtest::Choose(dialog, 1058, 0);
        windowtest::Choose(dialog, 1107, 1);
        Click(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        // The refusal puts the limit back to its former index 3.
        EXPECT_EQ(limit->GetSelection(), 3);
        EXPECT_EQ(m_messages.shown, (std::vector<Shown>{{0, ERR_TOO_MANY_ENCLOSURES}}));
        windowtest::Choose(dialog, 1107, 2);
        auto* inches = dynamic_cast<wxRadioButton*>(dialog.FindWindow(1005));
        ASSERT_NE(inches, nullptr);
        // SetValue sends no event, so unit 1 in the result shows that OK reads the radio's state
        // itself.
        inches->SetValue(true);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.Model().GetResult().printerName, u"Front Desk");
    EXPECT_EQ(dialog.Model().GetResult().maxEnclosureSheets, 3);
    EXPECT_EQ(dialog.Model().GetResult().unit, 1);
    // The printer choice changed to the first entry.
    EXPECT_EQ(dialog.Model().GetPrinterIndex(), 0);
}

class MailWindows : public windowtest::WindowTest {
protected:
    // Sends the header-click event straight to the list. The flag column switches every flag at
    // once; the other columns tested here open the filter.
    static void ClickColumn(SelectPrintMailDialog& dialog, int column) {
        wxListEvent event(wxEVT_LIST_COL_CLICK, SelectPrintMailDialog::kListId);
        event.SetEventObject(&dialog.ListCtrl());
        event.m_col = column;
        dialog.ListCtrl().ProcessWindowEvent(event);
    }
    // A left click on the list's row window at the row's middle.
    static void ClickListRow(SelectPrintMailDialog& dialog, int row) {
        // Shown and settled first, so that the row has a real screen position to click.
        windowtest::ShowAndSettle(dialog);
        windowtest::ClickListRow(dialog.ListCtrl(), *dialog.ListCtrl().RowWindow(), row);
    }
};

TEST_F(MailWindows, SelectionListShowsTheRowsAndARowClickTogglesItsFlag) {
    std::vector<int> mails;
    SelectPrintMailDialog dialog(nullptr, m_addresses, mails, m_messages);
    wxListCtrl& list = dialog.ListCtrl();
    ASSERT_EQ(list.GetItemCount(), 5);
    ASSERT_EQ(list.GetColumnCount(), 6);
    // Column 0 has zero width, so the visible columns start at 1.
    EXPECT_EQ(list.GetColumnWidth(0), 0);
    wxListItem title;
    title.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list.GetColumn(1, title));
    EXPECT_EQ(title.GetText(), langres::WxString(dialogs::IDS_PRINT_FLAG_COLUMN));
    ASSERT_TRUE(list.GetColumn(3, title));
    EXPECT_EQ(title.GetText(), "Name");
    // Row 1 holds mail 2, name Baba.
    EXPECT_EQ(list.GetItemText(1, 2), "2");
    EXPECT_EQ(list.GetItemText(1, 3), "Baba");
    EXPECT_EQ(list.GetItemText(4, 5), "531");

    // A row's state is its flag: the list keeps no selection.
    list.SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Setting the selected state leaves no selected item, because the dialog keeps no selection.
    EXPECT_EQ(list.GetSelectedItemCount(), 0);
    // All rows start flagged, so the first click unflags row 2, leaving 4 of 5; the second click
    // brings the count back to 5.
    ClickListRow(dialog, 2);
    EXPECT_EQ(dialog.Model().GetFlagImage(2), 1);
    EXPECT_EQ(dialog.Model().GetFlaggedCount(), 4);
    EXPECT_FALSE(dialog.Model().IsAllFlagged());
    ClickListRow(dialog, 2);
    EXPECT_EQ(dialog.Model().GetFlaggedCount(), 5);
    // Flags live in the model; the caller's list is written only on an accepted OK.
    EXPECT_TRUE(mails.empty());
}

TEST_F(MailWindows, SelectionOkWithoutFlaggedMailIsRefused) {
    std::vector<int> mails = {9};
    SelectPrintMailDialog dialog(nullptr, m_addresses, mails, m_messages);
    const int result = RunModal(dialog, [&] {
        // Flags are on at the start, so this click turns every flag off.
        ClickColumn(dialog, dialogs::MailSelectionModel::kFlagColumn);
        EXPECT_EQ(dialog.Model().GetFlaggedCount(), 0);
        Click(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(m_messages.shown, (std::vector<Shown>{{0, dialogs::ERR_NO_MAIL_SELECTED}}));
        // The refused OK left the caller's list as it was.
        EXPECT_EQ(mails, std::vector<int>{9});
        ClickColumn(dialog, dialogs::MailSelectionModel::kFlagColumn);
        ClickListRow(dialog, 3);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // After the second column click all rows are flagged again, and row 3, mail 4, is unflagged.
    // The accepted mails are appended after the 9 that was already in the list.
    EXPECT_EQ(mails, (std::vector<int>{9, 1, 2, 3, 5}));
}

// The messages of a refused mail choice say what the user is to do, in
// both languages: 141 asks for a mail, and every example of a range that
// 167 gives is one the range box takes.
TEST_F(MailWindows, TheRefusalMessagesSayWhatTheDialogsTake) {
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        // The optional holds the Japanese switch only during the second pass, and it ends with
        // that iteration.
        std::optional<windowtest::Japanese> language;
        if (japanese) language.emplace();
        const std::u16string noMail = fennoc::LoadAppString(dialogs::ERR_NO_MAIL_SELECTED);
        EXPECT_NE(noMail.find(japanese ? u"郵便物" : u"mail"), std::u16string::npos)
            << win32::Utf16ToUtf8(noMail);
        const std::u16string range = fennoc::LoadAppString(dialogs::ERR_MAIL_NUMBER);
        int examples = 0;
        // Walks the message: each run of digits, commas and dashes that starts with a digit is
        // taken as one example range.
        for (std::size_t at = 0; at < range.size();) {
            const std::size_t start = range.find_first_of(u"0123456789", at);
            if (start == std::u16string::npos) break;
            // With nothing after the example, end is npos and substr takes the rest; at then
            // becomes npos and the loop ends.
            const std::size_t end = range.find_first_not_of(u"0123456789,-", start);
            std::u16string example = range.substr(start, end - start);
            // A comma after an example ends the sentence's clause.
            while (example.back() == u',') example.pop_back();
            std::vector<int> mails;
            // Each example must return 0 from AppendMailRange when 12 mails are available.
            EXPECT_EQ(dialogs::AppendMailRange(example, 12, mails), 0)
                << win32::Utf16ToUtf8(example);
            ++examples;
            at = end;
        }
        // At least one example is required, so a message without any fails.
        EXPECT_GT(examples, 0) << win32::Utf16ToUtf8(range);
    }
}

TEST_F(MailWindows, AFilterOnAColumnShowsTheRowsOfTheTickedValues) {
    std::vector<int> mails;
    SelectPrintMailDialog dialog(nullptr, m_addresses, mails, m_messages);
    // The script takes the user's place in the filter dialog; it returns false when the value list
    // is missing.
    dialog.SetFilterRun([](PrintMailFilterDialog& filter) {
        auto* values = dynamic_cast<wxCheckListBox*>(filter.FindWindow(1213));
        EXPECT_NE(values, nullptr);
        if (values == nullptr) return false;
        // Four entries: (All) first, then the column's values, with Osaka at index 2.
        EXPECT_EQ(values->GetCount(), 4U);
        EXPECT_EQ(values->GetString(0), langres::WxString(dialogs::IDS_ALL_VALUES));
        EXPECT_EQ(values->GetString(2), "Osaka");
        // Untick every value through item 0, then tick Osaka.
        for (const auto& [item, on] : {std::pair{0U, false}, std::pair{2U, true}}) {
            // Check sends no event, so the checklist event is sent by hand for the dialog to react
            // to: unticking item 0 clears every value, then Osaka is ticked.
            values->Check(item, on);
            wxCommandEvent event(wxEVT_CHECKLISTBOX, 1213);
            event.SetEventObject(values);
            event.SetInt(static_cast<int>(item));
            values->ProcessWindowEvent(event);
        }
        // Item 3 being off shows that unticking item 0 cleared the other values.
        EXPECT_FALSE(values->IsChecked(3));
        // A search narrows the list after its quiet time.
        Type(filter, 1134, "Osa");
        // RunSearch is called directly instead of waiting out the quiet time.
        filter.RunSearch();
        EXPECT_EQ(values->GetCount(), 2U);
        return true;
    });
    ClickColumn(dialog, 4);
    wxListCtrl& list = dialog.ListCtrl();
    // Only the Osaka rows, Baba and Endo, remain, and the header of column 4 shows the filtered
    // glyph.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 3), "Baba");
    EXPECT_EQ(list.GetItemText(1, 3), "Endo");
    EXPECT_EQ(dialog.Model().GetHeaderGlyph(4), dialogs::MailSelectionModel::Glyph::Filtered);
}

// Each step of the selection's work runs under the busy cursor it was
// given and ends it; the error box of an OK without mails shows under it.
TEST_F(MailWindows, TheSelectionsWorkRunsUnderTheBusyCursor) {
    doc_test::CountingWaitCursor cursor;
    // A message box that records, for each error it shows, whether the counting cursor was active
    // at that moment.
    class BusyMessages final : public IMessageBox {
    public:
        explicit BusyMessages(const doc_test::CountingWaitCursor& cursor) : m_cursor(cursor) {}
        int ShowErrorMessage(int /*category*/, int /*code*/) override {
            busy.push_back(m_cursor.depth > 0);
            return 1;
        }
        int ShowWarningMessage(int category, int code) override {
            return ShowErrorMessage(category, code);
        }
        Answer AskYesNoCancel(UINT /*textId*/) override { return Answer::Cancel; }
        int ShowText(const std::u16string& /*text*/, UINT /*style*/) override { return IDCANCEL; }
        std::vector<bool> busy;

    private:
        const doc_test::CountingWaitCursor& m_cursor;
    } messages(cursor);
    std::vector<int> mails;
    SelectPrintMailDialog dialog(nullptr, m_addresses, mails, messages, &cursor);
    EXPECT_EQ(cursor.begins, 1);  // the list built
    EXPECT_EQ(cursor.depth, 0);
    dialog.SetFilterRun([](PrintMailFilterDialog& /*filter*/) { return true; });
    // Each step must begin the cursor exactly once and must leave its depth at 0 when it ends.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"filter applied", [&] { ClickColumn(dialog, 4); }},
        {"all flags off", [&] { ClickColumn(dialog, dialogs::MailSelectionModel::kFlagColumn); }},
        {"OK refused", [&] { Click(dialog, wxID_OK); }},
    };
    int begins = cursor.begins;
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_EQ(cursor.begins, ++begins);
        EXPECT_EQ(cursor.depth, 0);
    }
    // Only the refused OK shows a message, and it shows it while the cursor is active; the
    // caller's list stays empty.
    EXPECT_EQ(messages.busy, std::vector<bool>{true});
    EXPECT_TRUE(mails.empty());
}

TEST_F(MailWindows, ConfirmationListsTheChosenMails) {
    // Mail 8 has no row among the five addresses, so only 2 and 5 are listed.
    ConfirmPrintMailDialog dialog(nullptr, m_addresses, {2, 5, 8});
    wxListCtrl& list = dialog.ListCtrl();
    ASSERT_EQ(list.GetItemCount(), 2);
    ASSERT_EQ(list.GetColumnCount(), 5);
    EXPECT_EQ(list.GetItemText(0, 1), "2");
    EXPECT_EQ(list.GetItemText(1, 1), "5");
    EXPECT_EQ(list.GetItemText(1, 2), "Endo");
    EXPECT_EQ(list.GetItemText(0, 4), "530");
}

}  // namespace
