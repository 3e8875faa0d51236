// The package open and printer choice commands.
#include <cstdlib>
#include <cstring>

#include "commandfixture.h"

namespace commands_test {
namespace {

using OpenTest = CommandTest;

// Each row runs the open command twice on the same path.
TEST_F(OpenTest, APackageIsOpenedOnlyAfterItPassedTheInUseTest) {
    // The same path is offered by both file dialogs, so the second run shows what the first one
    // remembered.
    const std::u16string path = u"/p/a.vqd";
    // tested lists the paths that got the in-use test, opened the paths passed to the open, errors
    // the errors shown, and remembered the document's path after both runs.
    const struct {
        const char* name;
        bool held;
        bool openResult;
        std::vector<std::u16string> tested;
        std::vector<std::u16string> opened;
        std::vector<int> errors;
        std::u16string remembered;
    } rows[] = {
        // Held by another program: refused, and tested again next time.
        {"held", true, true, {path, path}, {}, {ERR_FILE_IN_USE, ERR_FILE_IN_USE}, u""},
        // A path that passed is not tested again.
        {"free", false, true, {path}, {path, path}, {}, path},
        {"open fails", false, false, {path}, {path, path}, {}, path},
    };
    // Each row starts from empty content, no remembered path and a fresh frame, so nothing carries
    // over from the row before.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_content = {};
        // With no remembered path, the first run must always test the path.
        m_doc->RememberPackagePath(u"");
        m_commandFrame = {};
        // One choice for each of the two runs.
        m_commandFrame.choices = {path, path};
        if (row.held) m_commandFrame.held.insert(path);
        m_commandFrame.openResult = row.openResult;
        Commands().OnFileOpen();
        // The second run shows whether a remembered path skips the in-use test. In the open-fails
        // row the path is remembered even though the open failed, because it had passed the test.
        Commands().OnFileOpen();
        EXPECT_EQ(m_commandFrame.tested, row.tested);
        EXPECT_EQ(m_commandFrame.opened, row.opened);
        EXPECT_EQ(m_commandFrame.errors, row.errors);
        EXPECT_EQ(m_doc->GetRememberedPackagePath(), row.remembered);
    }
}

// Before the open, the document has a page in every list, the back edit mode, one address row and
// the CSV flag. A failed open must clear all of these, return to the page mode and run the empty
// start exactly once.
TEST_F(OpenTest, AFailedOpenLeavesTheEmptyStartState) {
    // The document before held pages of every kind and an address list.
    for (const PAGELIST list : {PAGELIST_ENCLOSURE, PAGELIST_ENVELOPE, PAGELIST_ALL}) {
        // One page in each list makes the variable mail, enclosure and envelope checks true before
        // the command.
        m_doc->PagesForTests().GetPageList(list).assign(1, PAGEINFO{90, 0, {0}, {0}, 0});
    }
    // A mode other than page, so the return to EDITMODE_PAGE can be seen.
    m_doc->SetEditMode(EDITMODE_BACK);
    m_doc->Addresses().ListForTests().AppendRow();
    m_doc->Addresses().SetFromCsvForTests(true);
    m_commandFrame.choices = {u"/p/b.vqd"};
    m_commandFrame.openResult = false;
    Commands().OnFileOpen();
    EXPECT_FALSE(m_doc->HasVariableMail() || m_doc->HasEnclosures() || m_doc->HasEnvelopes() ||
                 m_doc->Addresses().IsFromCsv());
    EXPECT_EQ(m_doc->GetEditMode(), EDITMODE_PAGE);
    EXPECT_TRUE(m_doc->Addresses().ListForTests().GetRowCount() == 0);
    EXPECT_EQ(m_commandFrame.emptyStarts, 1);
}

TEST_F(OpenTest, ACancelledDialogOrSaveQuestionOpensNothing) {
    // The first run has no file choice scripted, so its dialog gives nothing.
    Commands().OnFileOpen();
    // Set up and modified, so the next open asks the save question, which is answered with Cancel.
    m_doc->StateForTests().m_bSetUp = TRUE;
    m_doc->SetModifiedFlag();
    m_messages.answer = IMessageBox::Answer::Cancel;
    m_commandFrame.choices = {u"/p/c.vqd"};
    Commands().OnFileOpen();
    // The count covers both runs; the second run's cancelled question stops it before any in-use
    // test or open.
    EXPECT_EQ(m_messages.questions, 1);
    EXPECT_TRUE(m_commandFrame.tested.empty());
    EXPECT_TRUE(m_commandFrame.opened.empty());
}

class PrinterTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // Two target printers: a plain one and one of the QR family.
        FAKE_ON_CALL(EnumTargetPrinters, [](PRINTER_INFO_MINIMUM** list, DWORD* count) {
            auto* printers =
                static_cast<PRINTER_INFO_MINIMUM*>(std::calloc(2, sizeof(PRINTER_INFO_MINIMUM)));
            // Statuses 7 and 9 and the ports are the values the rows expect once one of these
            // printers is taken.
            Fill(printers[0], u"plain", u"plain driver", u"lpt1", 7);
            Fill(printers[1], u"qr", u"ORVEX VELTRIM QR 500", u"usb2", 9);
            *list = printers;
            *count = 2;
            return true;
        });
        Arrange();
    }
    // The baseline each row starts from: the old printer with unit 0, which reads as mm, status 1
    // and "old port".
    void Arrange() {
        m_content = {};
        m_commandFrame = {};
        const PRINTER_INFO_MINIMUM old =
            doc_test::TargetPrinter(u"old", u"old driver", u"old port", 1);
        m_doc->Printing().ChoosePrinter({u"old", u"old driver", 0, 4}, &old);
    }
    // Copies only the characters of each string; the zeroed entry supplies the terminator.
    static void Fill(PRINTER_INFO_MINIMUM& entry, std::u16string_view name,
                     std::u16string_view driver, std::u16string_view port, DWORD status) {
        name.copy(entry.printerName, name.size());
        driver.copy(entry.driverName, driver.size());
        port.copy(entry.portName, port.size());
        entry.status = status;
    }
    // Index 0 gives the plain printer's entry. Any other index gives the QR printer's entry at
    // that index, and -1 in a dialog means no list entry was picked. A unit of 1 reads back as
    // inch.
    static ScriptedFrame::PrinterDialog Chosen(int index, int unit = 0) {
        return index == 0
                   ? ScriptedFrame::PrinterDialog{{u"plain", u"plain driver", unit, 3}, 0}
                   : ScriptedFrame::PrinterDialog{{u"qr", u"ORVEX VELTRIM QR 500", unit, 3}, index};
    }
};

// dialogs holds the dialog results in order and answers the replies to the QR question;
// enumerations is how many times this command lists the printers. In the no-entry row the QR flag
// follows the driver name typed in the dialog, while the profile keeps the old driver.
TEST_F(PrinterTest, TheChoiceIsKeptOnlyOnceTheUserAcceptedIt) {
    const struct {
        const char* name;
        std::deque<ScriptedFrame::PrinterDialog> dialogs;
        std::deque<bool> answers;
        std::u16string printer;
        std::u16string driver;
        DWORD status;
        std::u16string port;
        bool qr;
        std::u16string unit;
        std::size_t enumerations;
    } rows[] = {
        {"cancelled", {}, {}, u"old", u"old driver", 1, u"old port", false, u"mm", 1},
        {"plain printer in inches",
         {Chosen(0, 1)},
         {},
         u"plain",
         u"plain driver",
         7,
         u"lpt1",
         false,
         u"inch",
         1},
        {"qr printer accepted",
         {Chosen(1)},
         {true},
         u"qr",
         u"ORVEX VELTRIM QR 500",
         9,
         u"usb2",
         true,
         u"mm",
         1},
        // Declining the question chooses again; a cancel then keeps the old
        // printer and no QR flag.
        {"qr declined, then cancelled",
         {Chosen(1)},
         {false},
         u"old",
         u"old driver",
         1,
         u"old port",
         false,
         u"mm",
         2},
        {"qr declined, then plain",
         {Chosen(1), Chosen(0)},
         {false},
         u"plain",
         u"plain driver",
         7,
         u"lpt1",
         false,
         u"mm",
         2},
        // A name without a chosen entry keeps the printer's values.
        {"no entry",
         {{{u"typed", u"ORVEX VELTRIM QR 500", 0, 3}, -1}},
         {true},
         u"typed",
         u"old driver",
         1,
         u"old port",
         true,
         u"mm",
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Arrange();
        // Counted before the command, so only this command's enumerations are compared.
        const std::size_t before = fakeplatform::CallsOf("EnumTargetPrinters").size();
        m_commandFrame.printerDialogs = row.dialogs;
        m_commandFrame.answers = row.answers;
        Commands().OnPrinterProperties();
        const APPPROFILEINFO& profile = m_doc->Printing().GetAppProfile();
        const PrinterState& printer = m_doc->Printing().GetPrinterState();
        EXPECT_EQ(profile.printerName, row.printer);
        EXPECT_EQ(profile.driverName, row.driver);
        EXPECT_EQ(printer.status, static_cast<int>(row.status));
        EXPECT_EQ(printer.port, row.port);
        EXPECT_EQ(printer.qrSeriesDriver, row.qr);
        // Any nonzero length unit reads as inch.
        EXPECT_EQ(profile.lengthUnit != 0 ? u"inch" : u"mm", row.unit);
        EXPECT_EQ(fakeplatform::CallsOf("EnumTargetPrinters").size() - before, row.enumerations);
        // The last dialog shown listed both enumerated printers.
        EXPECT_EQ(m_commandFrame.shownPrinterCounts.back(), 2u);
    }
}

using TrayTest = CommandTest;

// The six sheet trays go to the first page of each sheet. One-sided that is pages 1 to 6;
// two-sided, sheet n starts at page 2n - 1, which gives 1, 3, 5, 7, 9 and 11. The document keeps
// the envelope tray and media in every row, but only a set-up package is sent them.
TEST_F(TrayTest, TheTraysReachThePackageByTheSheetsFirstPages) {
    dialogs::CTraySettingModel answer;
    answer.m_nEnvelopeTray = 2;
    answer.m_nSheetTray = {1, 2, 3, 1, 2, 3};
    answer.m_nMediaType = 4;
    const struct {
        const char* name;
        bool duplex;
        bool setUp;
        std::vector<long long> pages;
        std::vector<UPDATEHINT> hints;
    } rows[] = {
        {"one-sided, set up",
         false,
         true,
         {1, 2, 3, 4, 5, 6},
         {HINT_TRAYS_CHANGED, HINT_PAGE_TRAY_CHANGED}},
        {"two-sided, set up",
         true,
         true,
         {1, 3, 5, 7, 9, 11},
         {HINT_TRAYS_CHANGED, HINT_PAGE_TRAY_CHANGED}},
        // Not set up: the page trays go, the envelope tray and media do not.
        {"not set up", false, false, {1, 2, 3, 4, 5, 6}, {HINT_PAGE_TRAY_CHANGED}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the recorded platform calls, so each row counts only its own.
        fakeplatform::Reset();
        m_views.hints.clear();
        m_commandFrame = {};
        m_commandFrame.trayAnswer = answer;
        m_doc->PagesForTests().m_bDuplex = row.duplex ? TRUE : FALSE;
        m_doc->StateForTests().m_bSetUp = row.setUp ? TRUE : FALSE;
        // Paper code 9, which the dialog must show as "A4".
        m_doc->StateForTests().m_enclosurePaper.code = static_cast<PAPERSIZETYPE>(9);
        // Cleared, so the final check shows that the command itself marks the document modified.
        m_doc->SetModifiedFlag(FALSE);
        Commands().OnTraySettings();
        ASSERT_EQ(m_commandFrame.trayDialogs.size(), 1u);
        EXPECT_EQ(m_commandFrame.trayDialogs[0].m_strPaperText, u"A4");
        std::vector<long long> pages;
        std::vector<long long> trays;
        for (const auto& call : fakeplatform::CallsOf("SetEnclosurePageTray")) {
            pages.push_back(std::get<long long>(call.args.at(0)));
            trays.push_back(std::get<long long>(call.args.at(1)));
        }
        EXPECT_EQ(pages, row.pages);
        EXPECT_EQ(trays, (std::vector<long long>{1, 2, 3, 1, 2, 3}));
        EXPECT_EQ(fakeplatform::CallsOf("SetMailInputTray").size(), row.setUp ? 1u : 0u);
        EXPECT_EQ(fakeplatform::CallsOf("SetMediaType").size(), row.setUp ? 1u : 0u);
        EXPECT_EQ(m_doc->State().m_nEnvelopeTray, 2);
        EXPECT_EQ(m_doc->State().m_nMediaType, 4);
        EXPECT_EQ(m_views.hints, row.hints);
        EXPECT_TRUE(m_doc->IsModified());
    }
}

// No tray answer is scripted, so the dialog is cancelled and the envelope tray keeps the 4 it had
// before the command.
TEST_F(TrayTest, CancelChangesNothing) {
    m_doc->StateForTests().m_bSetUp = TRUE;
    Commands().OnTraySettings();
    EXPECT_TRUE(fakeplatform::CallsOf("SetEnclosurePageTray").empty());
    EXPECT_TRUE(m_views.hints.empty());
    EXPECT_EQ(m_doc->State().m_nEnvelopeTray, 4);
    EXPECT_FALSE(m_doc->IsModified());
}

}  // namespace
}  // namespace commands_test
