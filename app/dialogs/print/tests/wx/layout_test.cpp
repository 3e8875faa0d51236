// Every print window from the language library in English and Japanese:
// its title and the controls the code binds, nothing clipped or
// overlapping, and its look against its golden image.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/maildialogs.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/propertiesdialog.h"
#include "windowtest.h"

namespace {

// Describes each print window once, so that the English and the Japanese test run the same checks
// over the same list.
class PrintWindowLayout : public windowtest::WindowTest {
protected:
    // One window to check: name labels the trace and keys the golden image; title is the string id
    // the dialog title must equal; controls are ids that must be found in it; make builds a new
    // dialog on each call.
    struct Window {
        const char* name;
        UINT title;
        std::vector<int> controls;
        std::function<std::unique_ptr<wxDialog>()> make;
    };

    // Built anew on each call, so every dialog is constructed inside whatever language is active
    // while CheckEveryWindow runs.
    std::vector<Window> Windows() {
        return {
            {"print-settings",
             61300,
             {1058, 1059, 1060, 1061, 1062, 1063, 1077, 1002, 1109, 1129, 1119, 1150, 1136, wxID_OK,
              wxID_CANCEL},
             [this] {
                 return std::make_unique<dialogs::CPrintSetDialog>(
                     nullptr, Services(),
                     PRINTERINFO{u"Office Printer", 0, u"IP_10.0.0.9", u"Office Laser"});
             }},
            {"print-details",
             61320,
             {1078, 1079, 30004, 30005, 30006, 1080, 1081, 1082, 1083, 1084, 1088, wxID_OK,
              wxID_CANCEL},
             [] {
                 return std::make_unique<dialogs::CDetailDialog>(
                     nullptr, dialogs::PrintDetailModel(dialogs::kInitialDetails, {}));
             }},
            {"print-details-second-setting",
             61320,
             {30004, 30005, 30006, 1080, 1081, 1082, 1083, 1084, 1088},
             [] {
                 // The details dialog again, built with the second-setting flags, so that this
                 // layout gets its own golden image and its own control list.
                 return std::make_unique<dialogs::CDetailDialog>(
                     nullptr,
                     dialogs::PrintDetailModel(dialogs::kInitialDetails, {false, true, true}));
             }},
            {"printer-properties",
             61340,
             {1058, 1004, 1005, 1107, wxID_OK, wxID_CANCEL},
             [this] {
                 // Zero-initialised, so the characters after the copied name stay zero and the
                 // name ends there.
                 PRINTER_INFO_MINIMUM printer = {};
                 const std::u16string name = u"Front Desk";
                 std::copy(name.begin(), name.end(), printer.printerName);
                 return std::make_unique<dialogs::CPropertiesDialog>(
                     nullptr, &printer, 1, dialogs::PrinterChoiceModel::Choice{u"", u"", 0, 2}, 1,
                     m_messages);
             }},
            {"mail-selection",
             61350,
             {dialogs::SelectPrintMailDialog::kListId, wxID_OK, wxID_CANCEL},
             [this] {
                 return std::make_unique<dialogs::SelectPrintMailDialog>(nullptr, m_addresses,
                                                                         m_mails, m_messages);
             }},
            {"mail-filter",
             61352,
             {1134, 1213, wxID_OK, wxID_CANCEL},
             [this] {
                 // Kept in m_selection rather than in a local, so the model handed to the filter
                 // dialog still exists after the lambda returns; each call replaces the previous
                 // one.
                 m_selection = std::make_unique<dialogs::MailSelectionModel>(m_addresses);
                 return std::make_unique<dialogs::PrintMailFilterDialog>(nullptr, 4, *m_selection);
             }},
            {"mail-confirmation",
             61354,
             {dialogs::ConfirmPrintMailDialog::kListId, wxID_OK, wxID_CANCEL},
             [this] {
                 return std::make_unique<dialogs::ConfirmPrintMailDialog>(nullptr, m_addresses,
                                                                          m_mails);
             }},
        };
    }

    // Every check uses EXPECT, so a single run reports every failing window rather than stopping
    // at the first one.
    void CheckEveryWindow(const std::string& language) {
        for (const Window& window : Windows()) {
            SCOPED_TRACE(window.name);
            // Destroyed at the end of each pass, before the next window is made.
            const std::unique_ptr<wxDialog> dialog = window.make();
            EXPECT_EQ(dialog->GetTitle(), langres::WxString(window.title));
            for (const int id : window.controls) {
                EXPECT_NE(dialog->FindWindow(id), nullptr) << id;
            }
            // An empty string means the image matched. For example, print-details is compared with
            // print-details-ja in the Japanese test.
            EXPECT_EQ(windowtest::CompareWindowWithGolden(
                          *dialog, std::string(window.name) + "-" + language),
                      "");
            // LayoutFaults returns one entry per clipped or overlapping control; the window passes
            // only when the list is empty.
            EXPECT_EQ(windowtest::LayoutFaults(*dialog), std::vector<std::string>());
        }
    }

    // Handed to the selection and confirmation dialogs and never filled here.
    std::vector<int> m_mails;
    std::unique_ptr<dialogs::MailSelectionModel> m_selection;
};

// Reading a title string before the windows shows which language table is loaded.
TEST_F(PrintWindowLayout, EveryWindowInEnglish) {
    EXPECT_EQ(langres::String(61300), u"Print");
    CheckEveryWindow("en");
}

TEST_F(PrintWindowLayout, EveryWindowInJapanese) {
    // Lives for the whole test, so every dialog built in CheckEveryWindow is built under it; the
    // ASSERT stops the test if it could not be readied.
    const windowtest::Japanese japanese;
    ASSERT_TRUE(japanese.IsReady());
    EXPECT_EQ(langres::String(61300), u"\u5370\u5237");
    CheckEveryWindow("ja");
}

}  // namespace
