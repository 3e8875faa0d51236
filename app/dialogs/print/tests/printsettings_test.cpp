/*
 * Tests the print settings model and its helpers: status text and lookup for a printer, the
 * mail-range grammar and edit filter, the print-mode table, the exclusive mail restrictions, copy
 * clamping, the multi-step Ok (refuse, stay or close) against a fake document, the mail-selection
 * button, and FinishPrintSettings writing the model into a PrintAttribute record. The fixture
 * opens a model on one named printer whose status callback counts its calls, after clearing the
 * debug status profile value so that no leftover value overrides the callback's answer.
 */
#include "dialogs/printsettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "printtest.h"
#include "spooler/printer.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/profile.h"
#include "win32/text.h"

namespace {

using dialogs::PrintSetModel;
using OkStep = PrintSetModel::OkStep;
using printtest::FakeDocument;

constexpr DWORD kReady = 0;

class PrintSettings : public testing::Test {
protected:
    // A leftover "printer status" value would replace the callback's answer, as
    // ProfileValueOverridesTheSpooler shows.
    PrintSettings() { WriteProfileStringW(u"debug", u"printer status", nullptr); }

    PrintSetModel Open(const std::u16string& driver) {
        return {m_document,
                {u"Office Printer", 0, u"IP_10.0.0.9", driver},
                [this](const std::u16string&) {
                    ++m_statusQueries;
                    return kReady;
                }};
    }
    // An OK that must not reach the print confirmation.
    static bool NoConfirmation() {
        // ADD_FAILURE fails the test but lets it go on; false answers the confirmation with no.
        ADD_FAILURE() << "the print confirmation ran";
        return false;
    }

    printtest::TestStrings m_strings;
    FakeDocument m_document;
    int m_statusQueries = 0;
};

// Each status gets the text of the first matching row, so busy with printing gives 30001 and door
// open wins over paused; a bit no row knows gives 0.
TEST(PrinterStatus, TextIsTheFirstRowInNameOrder) {
    const struct {
        DWORD status;
        UINT text;
    } cases[] = {
        {0, 30000},
        {PRINTER_STATUS_BUSY | PRINTER_STATUS_PRINTING, 30001},
        {PRINTER_STATUS_PAUSED | PRINTER_STATUS_DOOR_OPEN, 30002},
        {PRINTER_STATUS_PAUSED, 30016},
        {PRINTER_STATUS_SERVER_UNKNOWN, 30021},
        {PRINTER_STATUS_WARMING_UP, 30025},
        {0x2000000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(dialogs::PrinterStatusTextId(c.status), c.text);
    }
}

// A profile value is read as decimal (1536 is 0x600) and replaces the callback; "65535" acts like
// no value, so the callback is asked for the named printer.
TEST(PrinterStatus, ProfileValueOverridesTheSpooler) {
    const struct {
        const WCHAR* profile;  // null: no value
        DWORD status;
        bool asks;
    } cases[] = {
        {nullptr, 0x80, true},
        {u"65535", 0x80, true},
        {u"0", 0, false},
        {u"1536", 0x600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile == nullptr ? "none" : win32::Utf16ToUtf8(c.profile));
        ASSERT_TRUE(WriteProfileStringW(u"debug", u"printer status", c.profile));
        bool asked = false;
        const DWORD status = dialogs::ReadPrinterStatus(u"Office Printer", [&](const auto& name) {
            asked = name == u"Office Printer";
            return DWORD{0x80};
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(asked, c.asks);
    }
    WriteProfileStringW(u"debug", u"printer status", nullptr);
}

TEST(PrinterStatus, SpoolerAnswersForItsPrinters) {
    const testsupport::TempDir dir;
    printertest::UseNoCups(dir.path());
    printertest::WritePrintersConfig(
        "[printer Jammed]\ndriver = ORVEX VELTRIM QS5250\naddress = qs.example\nstatus = 0x8\n");
    // The configured status 0x8 is PRINTER_STATUS_PAPER_JAM; a printer the spooler does not know
    // reports PRINTER_STATUS_SERVER_UNKNOWN.
    EXPECT_EQ(dialogs::QuerySpoolerStatus(u"Jammed"), PRINTER_STATUS_PAPER_JAM);
    EXPECT_EQ(dialogs::QuerySpoolerStatus(u"No Such Printer"), PRINTER_STATUS_SERVER_UNKNOWN);
    printertest::RemovePrintersConfig();
}

TEST_F(PrintSettings, WithoutPrinterOnlyCancelIsLeft) {
    // With no printer name the status callback is never called and OK stays disabled, though a
    // status of 0x80 is passed.
    const PrintSetModel model(m_document, {u"", 0x80, u"", u""}, [this](const std::u16string&) {
        ++m_statusQueries;
        return kReady;
    });
    EXPECT_FALSE(model.IsOkEnabled());
    EXPECT_EQ(model.GetStatusTextId(), dialogs::IDS_NO_PRINTER);
    EXPECT_EQ(m_statusQueries, 0);

    const PrintSetModel ready = Open(printtest::kDriverB);
    EXPECT_TRUE(ready.IsOkEnabled());
    EXPECT_EQ(ready.GetStatusTextId(), 30000u);
    // A named printer is asked for its status exactly once, when the model is built.
    EXPECT_EQ(m_statusQueries, 1);
}

TEST(MailRange, GrammarWithFiveMails) {
    const struct {
        const char16_t* text;
        int error;
        std::vector<int> appended;
    } cases[] = {
        {u"3", 0, {3}},         {u"00003", 0, {3}},        {u"3-", 0, {3, 4, 5}},
        {u"2-4", 0, {2, 3, 4}}, {u"5-5", 0, {5}},          {u"", 166, {}},
        {u"4-2", 166, {}},      {u"-3", 166, {}},          {u"3--4", 166, {}},
        {u"1-2-3", 166, {}},    {u"-", 166, {}},           {u"0-2", 167, {}},
        {u"2-0", 167, {}},      {u"2-6", 167, {}},         {u"6", 167, {}},
        {u"0", 167, {}},        {u"000003", 167, {}},      {u"000003-", 167, {}},
        {u"1-000004", 167, {}}, {u"99999999999", 167, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.text));
        std::vector<int> mails = {9};
        EXPECT_EQ(dialogs::AppendMailRange(c.text, 5, mails), c.error);
        std::vector<int> expected = {9};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(mails, expected);
    }
}

TEST(MailRange, EditKeepsDigitsAndDashesOnly) {
    const struct {
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {u"12-30", u"12-30"}, {u"--", u"--"}, {u"1 2", u""},
        {u"3a", u""},         {u"", u""},     {u"123456789012345", u"12345678901"},
    };
    printtest::TestStrings strings;
    FakeDocument document;
    PrintSetModel model(document, {u"P", 0, u"", u""}, [](const auto&) { return kReady; });
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.typed));
        EXPECT_EQ(model.SetMailRangeText(c.typed), c.shown);
    }
}

TEST(PrintMode, PositionAndCompositionGiveTheModeOfTheTable) {
    const struct {
        int composition;
        int position;
        std::optional<int> mode;
    } cases[] = {
        {0, 0, 0}, {0, 1, 5},  {0, 2, 2},  {0, 3, 6},   {0, 4, {}},
        {1, 1, 1}, {1, 4, 4},  {1, 5, {}}, {2, 4, 4},   {2, 5, 0},
        {2, 7, 0}, {2, 8, {}}, {3, 0, {}}, {-1, 0, {}}, {1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.composition << "/" << c.position);
        EXPECT_EQ(dialogs::PrintModeOf(c.composition, c.position), c.mode);
    }
}

TEST_F(PrintSettings, RestrictionsExcludeEachOther) {
    PrintSetModel model = Open(printtest::kDriverB);
    // Selecting mails and a mail range exclude each other; the select button and the range edit
    // are each enabled only while their own restriction is on.
    model.SetSelectMails(true);
    EXPECT_TRUE(model.IsSelectButtonEnabled());
    model.SetMailRange(true);
    EXPECT_FALSE(model.IsSelectMails());
    EXPECT_FALSE(model.IsSelectButtonEnabled());
    EXPECT_TRUE(model.IsRangeEditEnabled());
    model.SetSelectMails(true);
    EXPECT_FALSE(model.IsMailRange());
    EXPECT_FALSE(model.IsRangeEditEnabled());
    model.SetSelectMails(false);
    EXPECT_FALSE(model.IsSelectMails() || model.IsMailRange());
}

TEST_F(PrintSettings, CopiesClampedToTheSpinRange) {
    PrintSetModel model = Open(printtest::kDriverB);
    for (const auto& [typed, kept] :
         {std::pair{0, 1}, {-5, 1}, {1, 1}, {9999, 9999}, {10000, 9999}}) {
        SCOPED_TRACE(typed);
        model.SetCopies(typed);
        model.ClampCopies();
        EXPECT_EQ(model.GetCopies(), kept);
    }
    // The edit's text, clamped the same way when it is a number.
    for (const auto& [typed, kept] : {std::pair{u"00012", 12},
                                      {u"0", 1},
                                      {u"4294967297", 9999},
                                      {u"123456789012345678901", 9999}}) {
        SCOPED_TRACE(win32::Utf16ToUtf8(typed));
        model.SetCopiesText(typed);
        model.ClampCopies();
        EXPECT_EQ(model.GetCopies(), kept);
        EXPECT_EQ(model.GetCopiesText(), win32::Utf8ToUtf16(std::to_string(kept)));
    }
}

// A copy count that is no number is not made 1: leaving the edit keeps it,
// OK refuses it with its message and prints nothing; a number then goes
// through, as does a step of the spin.
TEST_F(PrintSettings, OkRefusesACopyCountThatIsNoNumber) {
    PrintSetModel model = Open(printtest::kPdfDriver);
    for (const std::u16string typed : {u"", u"1 2", u"-3", u"x"}) {
        SCOPED_TRACE(win32::Utf16ToUtf8(typed));
        model.SetCopiesText(typed);
        model.ClampCopies();
        EXPECT_EQ(model.GetCopiesText(), typed);
        EXPECT_FALSE(model.IsCopyCount());
        const PrintSetModel::OkResult refused = model.Ok(&NoConfirmation);
        EXPECT_EQ(refused.step, OkStep::Refuse);
        EXPECT_EQ(refused.error, dialogs::ERR_COPY_COUNT);
    }
    model.SetCopiesText(u"3");
    EXPECT_EQ(model.Ok(&NoConfirmation).step, OkStep::Close);
    EXPECT_EQ(model.GetCopies(), 3);
    model.SetCopiesText(u"");
    // Stepping the spin from the empty text gives "2", a count Ok accepts.
    model.StepCopies(1);
    EXPECT_EQ(model.GetCopiesText(), u"2");
    EXPECT_EQ(model.Ok(&NoConfirmation).step, OkStep::Close);
}

// With the PDF driver Ok closes without asking the document for the printer's composition, and the
// print mode stays 0 though position 1 was chosen.
TEST_F(PrintSettings, PdfDriverClosesWithoutAskingThePrinter) {
    PrintSetModel model = Open(printtest::kPdfDriver);
    EXPECT_TRUE(model.IsPdfDriver());
    model.SetPrintModePosition(1);
    const PrintSetModel::OkResult result = model.Ok(&NoConfirmation);
    EXPECT_EQ(result.step, OkStep::Close);
    EXPECT_EQ(m_document.compositionQueries, 0);
    EXPECT_EQ(model.GetPrintMode(), 0);
}

TEST_F(PrintSettings, OkTakesThePrintModeOfThePrintersComposition) {
    PrintSetModel model = Open(printtest::kDriverB);
    const struct {
        int composition;
        bool readable;
        int position;
        OkStep step;
        int error;
        int mode;
    } cases[] = {
        {1, true, 3, OkStep::Close, 0, 3},       {0, true, 2, OkStep::Close, 0, 2},
        {0, true, 1, OkStep::Close, 0, 5},       {0, true, 4, OkStep::Refuse, 10017, 5},
        {0, true, 3, OkStep::Close, 0, 6},       {2, true, 6, OkStep::Close, 0, 0},
        {1, false, 0, OkStep::Refuse, 10017, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.composition << "/" << c.position);
        m_document.composition = c.composition;
        m_document.compositionReadable = c.readable;
        model.SetPrintModePosition(c.position);
        const PrintSetModel::OkResult result = model.Ok(&NoConfirmation);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(model.GetPrintMode(), c.mode);
    }
    EXPECT_EQ(m_document.askedPrinter, u"Office Printer");
}

TEST_F(PrintSettings, RangeAppendedOnceWhateverTheOksBefore) {
    PrintSetModel model = Open(printtest::kDriverB);
    model.SetMailRange(true);
    model.SetMailRangeText(u"2-3");
    // The first Ok is refused after the range has been read; the second must not append 2 and 3
    // again.
    m_document.compositionReadable = false;
    EXPECT_EQ(model.Ok(&NoConfirmation).error, 10017);
    m_document.compositionReadable = true;
    EXPECT_EQ(model.Ok(&NoConfirmation).step, OkStep::Close);
    EXPECT_EQ(m_document.mails, (std::vector<int>{2, 3}));

    model.SetMailRangeText(u"7");
    // 7 is past the five mails, giving the range error 167.
    const PrintSetModel::OkResult refused = model.Ok(&NoConfirmation);
    EXPECT_EQ(refused.step, OkStep::Refuse);
    EXPECT_EQ(refused.error, 167);
}

TEST_F(PrintSettings, SelectionConfirmedWhenThereAreAddressesToShow) {
    PrintSetModel model = Open(printtest::kDriverB);
    model.SetSelectMails(true);

    // Pattern 2 always confirms; going back keeps the selection.
    m_document.pattern = DOCPATTERNTYPE_ADDRESS_LIST;
    m_document.mails = {2, 4};
    int confirmations = 0;
    // Builds a confirmation that counts its calls and answers goOn.
    auto answer = [&confirmations](bool goOn) {
        return [&confirmations, goOn] {
            ++confirmations;
            return goOn;
        };
    };
    EXPECT_EQ(model.Ok(answer(false)).step, OkStep::Stay);
    EXPECT_EQ(m_document.mails, (std::vector<int>{2, 4}));
    EXPECT_EQ(model.Ok(answer(true)).step, OkStep::Close);
    EXPECT_EQ(m_document.mails, (std::vector<int>{2, 4}));
    EXPECT_EQ(confirmations, 2);

    // Another pattern confirms only with an address list built from an area.
    m_document.pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    m_document.addressRows = 3;
    EXPECT_EQ(model.Ok(answer(true)).step, OkStep::Close);
    EXPECT_EQ(confirmations, 3);
    m_document.addressRows = 0;
    EXPECT_EQ(model.Ok(&NoConfirmation).step, OkStep::Close);
    EXPECT_TRUE(m_document.mails.empty());
}

TEST_F(PrintSettings, SelectionButtonRunsTheSelectionOrTheAddressArea) {
    PrintSetModel model = Open(printtest::kDriverB);
    m_document.pattern = DOCPATTERNTYPE_ADDRESS_LIST;
    m_document.addressRows = 4;
    m_document.mails = {1};
    // For an address list the selection runs on the document's existing address rows, and only the
    // print-mail list is cleared.
    EXPECT_EQ(model.StartMailSelection(), PrintSetModel::MailSelectionStep::RunSelection);
    EXPECT_TRUE(m_document.mails.empty());
    EXPECT_EQ(m_document.addressRows, 4);
    EXPECT_FALSE(model.ReopensAddressArea(false));

    m_document.pattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
    m_document.mails = {1};
    // For envelope pages the address rows are cleared too, and the address area is reopened unless
    // the call passes true.
    EXPECT_EQ(model.StartMailSelection(), PrintSetModel::MailSelectionStep::OpenAddressArea);
    EXPECT_TRUE(m_document.mails.empty());
    EXPECT_EQ(m_document.addressRows, 0);
    EXPECT_TRUE(model.ReopensAddressArea(false));
    EXPECT_FALSE(model.ReopensAddressArea(true));
}

// An OK whose range filled the print-mail list and that the printer check
// then refused, followed by Cancel, must not leave that list to the next
// print run.
TEST_F(PrintSettings, CancelAfterRefusedOkLeavesNoPrintMails) {
    for (const bool throughCallback : {false, true}) {
        SCOPED_TRACE(throughCallback);
        m_document.mails.clear();
        PrintSetModel model = Open(printtest::kDriverB);
        model.SetMailRange(true);
        model.SetMailRangeText(u"2-4");
        m_document.compositionReadable = false;
        ASSERT_EQ(model.Ok(&NoConfirmation).step, OkStep::Refuse);
        ASSERT_EQ(m_document.mails, (std::vector<int>{2, 3, 4}));

        if (throughCallback) {
            PrintAttribute attribute{};
            attribute.copies = 7;
            // FinishPrintSettings with false returns FALSE, leaves the record's copies at 7 and
            // clears the print-mail list just as Cancel does.
            EXPECT_EQ(dialogs::FinishPrintSettings(model, false, attribute, 0, 0, FALSE), FALSE);
            EXPECT_EQ(attribute.copies, 7);
        } else {
            model.Cancel();
        }
        EXPECT_TRUE(m_document.mails.empty());
    }
}

TEST_F(PrintSettings, CallbackWritesTheSettingsIntoTheRecord) {
    for (const bool detailTwoDriver : {true, false}) {
        SCOPED_TRACE(detailTwoDriver);
        // Run with driver B and with a plain driver, to show detail 2 reaching option 1788 only
        // for the former.
        PrintSetModel model = Open(detailTwoDriver ? printtest::kDriverB : u"Plain Driver");
        model.SetCopies(12);
        model.m_nCheck1002 = 1;
        model.m_nCheck1109 = 1;
        model.SetPrintModePosition(3);
        dialogs::PrintDetailModel detail = model.MakeDetailModel();
        detail.SetDetail(1, 1);
        detail.SetDetail(2, 4);
        detail.SetDetail(3, 2);
        detail.Ok(1, 2, 5);
        model.TakeDetails(detail);
        ASSERT_EQ(model.Ok(&NoConfirmation).step, OkStep::Close);

        PrintAttribute attribute{};
        // Pattern and option 1788 are preset to show which fields the call overwrites and which it
        // leaves alone.
        attribute.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
        attribute.controllerOption1788 = 9;
        // The record's trailing fields are set whatever they held.
        attribute.carried1756 = 5;
        attribute.jobCount = 3;
        EXPECT_EQ(dialogs::FinishPrintSettings(model, true, attribute, 3, 9, TRUE), TRUE);
        EXPECT_EQ(std::u16string(attribute.printerName), u"Office Printer");
        EXPECT_EQ(std::u16string(attribute.driverName), model.GetDriverName());
        EXPECT_EQ(attribute.copies, 12);
        EXPECT_EQ(attribute.printMode, 3);
        EXPECT_EQ(attribute.controllerOption1568, 1);
        EXPECT_EQ(attribute.controllerOption1572, 1);
        EXPECT_EQ(attribute.carried1576, 0);
        EXPECT_EQ(attribute.controllerOption1584, 1);  // detail 1
        EXPECT_EQ(attribute.controllerOption1588, 2);  // detail 3
        EXPECT_EQ(attribute.controllerOption1592, 1);  // detail 4
        EXPECT_EQ(attribute.controllerOption1596, 1);  // detail 5 is 2
        EXPECT_EQ(attribute.controllerOption1600, 2);  // detail 6
        EXPECT_EQ(attribute.controllerOption1604, 5);  // detail 7
        // Detail 2 was set to 4; without the detail-two driver the preset 9 stays.
        EXPECT_EQ(attribute.controllerOption1788, detailTwoDriver ? 4 : 9);
        EXPECT_EQ(attribute.docPattern, DOCPATTERNTYPE_ENVELOPE_PAGES);  // 3 is no pattern
        EXPECT_EQ(attribute.variablePattern, VARIABLEPATTERNTYPE_HEAD2_TAIL2);
        EXPECT_EQ(attribute.tailFlag, 1);
        EXPECT_EQ(attribute.carried1756, 0);
        EXPECT_EQ(attribute.jobCount, 1);

        attribute = {};
        dialogs::FinishPrintSettings(model, true, attribute, 2, 7, FALSE);
        // Arguments 2 and 7 give the address-list pattern and head-one-tail-two, where 3 and 9
        // left the pattern and gave head-two-tail-two.
        EXPECT_EQ(attribute.docPattern, DOCPATTERNTYPE_ADDRESS_LIST);
        EXPECT_EQ(attribute.variablePattern, VARIABLEPATTERNTYPE_HEAD1_TAIL2);
    }
}

TEST_F(PrintSettings, LongPrinterNameIsCutToTheRecordsField) {
    // A 300-character printer name is cut to its first 259 characters in the record.
    const std::u16string name(300, u'p');
    PrintSetModel model(m_document, {name, 0, u"", printtest::kPdfDriver},
                        [](const auto&) { return kReady; });
    ASSERT_EQ(model.Ok(&NoConfirmation).step, OkStep::Close);
    PrintAttribute attribute{};
    dialogs::FinishPrintSettings(model, true, attribute, 0, 0, FALSE);
    EXPECT_EQ(std::u16string(attribute.printerName), name.substr(0, 259));
}

}  // namespace
