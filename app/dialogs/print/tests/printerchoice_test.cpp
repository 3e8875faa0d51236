/*
 * Tests the printer choice model, built from a raw array of PRINTER_INFO_MINIMUM entries, the
 * caller's printer name, driver, unit and sheet limit, and the document's minimum sheet count. The
 * saved printer is found by exact, case-sensitive name; Ok copies the chosen printer's name and
 * driver into the result and refuses a sheet limit below the minimum; and Ok with no printer or
 * sheet entry selected clears the printer name while keeping the caller's driver and limit.
 */
#include "dialogs/printerchoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using dialogs::PrinterChoiceModel;

PRINTER_INFO_MINIMUM Printer(std::u16string_view name, std::u16string_view driver,
                             std::u16string_view port, DWORD status) {
    // The value-initialised struct leaves every name field zero-filled past the copied characters.
    PRINTER_INFO_MINIMUM printer{};
    std::copy(name.begin(), name.end(), printer.printerName);
    std::copy(driver.begin(), driver.end(), printer.driverName);
    std::copy(port.begin(), port.end(), printer.portName);
    printer.status = status;
    return printer;
}

class PrinterChoice : public testing::Test {
protected:
    PrinterChoiceModel Open(std::u16string name, int sheets, int minSheets) {
        // The model reads m_printers through its pointer and count, so a test may change the
        // vector before calling Open.
        return {m_printers.data(),
                static_cast<DWORD>(m_printers.size()),
                {std::move(name), u"Old Driver", 0, sheets},
                minSheets};
    }

    // "Desk" and "desk" differ only in case, which the name lookup must tell apart; Desk carries
    // status 0x80.
    std::vector<PRINTER_INFO_MINIMUM> m_printers = {
        Printer(u"Hall Printer", u"Qs Family 9", u"IP_10.0.0.5", 0),
        Printer(u"Desk", u"Qr Family 2", u"USB001", 0x80),
        Printer(u"desk", u"Portable Document Writer", u"FILE:", 0),
    };
};

TEST_F(PrinterChoice, OpensOnTheChosenPrinterByExactName) {
    const struct {
        std::u16string name;
        int selection;
    } cases[] = {{u"", 0}, {u"Desk", 1}, {u"desk", 2}, {u"DESK", -1}, {u"Gone", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const PrinterChoiceModel model = Open(c.name, 2, 1);
        EXPECT_EQ(model.GetPrinterSelection(), c.selection);
        EXPECT_EQ(model.PrinterEntries().size(), 3u);
    }
    const PrinterChoiceModel model = Open(u"", 2, 1);
    const PRINTERINFO* desk = model.FindPrinterInfo(1);
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->printerName, u"Desk");
    EXPECT_EQ(desk->status, 0x80);
    EXPECT_EQ(desk->port, u"USB001");
    EXPECT_EQ(desk->driverName, u"Qr Family 2");
    // Index 3 is one past the three printers and gives null.
    EXPECT_EQ(model.FindPrinterInfo(3), nullptr);
}

TEST_F(PrinterChoice, OkTakesTheChosenPrinterUnitAndLimit) {
    PrinterChoiceModel model = Open(u"Hall Printer", 2, 1);
    // A limit of 2 sheets opens at position 1: position p stands for a limit of p + 1, so
    // SelectSheetLimit(5) below gives 6.
    EXPECT_EQ(model.GetSheetSelection(), 1);
    model.SelectPrinter(2);
    model.SetUnit(1);
    model.SelectSheetLimit(5);
    ASSERT_EQ(model.Ok(), 0);
    EXPECT_EQ(model.GetResult().printerName, u"desk");
    EXPECT_EQ(model.GetResult().driverName, u"Portable Document Writer");
    EXPECT_EQ(model.GetResult().unit, 1);
    EXPECT_EQ(model.GetResult().maxEnclosureSheets, 6);
    EXPECT_EQ(model.GetPrinterIndex(), 2);
}

TEST_F(PrinterChoice, LimitBelowTheDocumentsSheetsIsRefused) {
    PrinterChoiceModel model = Open(u"Desk", 4, 3);
    // With a minimum of 3, positions 0 and 1 mean 1 and 2 sheets and are refused; the combo goes
    // back to the caller's 4 (position 3), the limit stays 4 and no printer index is given.
    for (const int position : {0, 1}) {
        SCOPED_TRACE(position);
        model.SelectSheetLimit(position);
        EXPECT_EQ(model.Ok(), ERR_TOO_MANY_ENCLOSURES);
        EXPECT_EQ(model.GetSheetSelection(), 3);
        EXPECT_EQ(model.GetResult().maxEnclosureSheets, 4);
        EXPECT_EQ(model.GetPrinterIndex(), -1);
    }
    model.SelectSheetLimit(2);
    EXPECT_EQ(model.Ok(), 0);
    EXPECT_EQ(model.GetResult().maxEnclosureSheets, 3);
}

// Without target printers OK names no printer, whatever the caller had.
TEST_F(PrinterChoice, WithoutTargetPrintersOkNamesNoPrinter) {
    // With no printers the model gets a count of 0, so neither name can match and Ok names no
    // printer.
    m_printers.clear();
    for (const std::u16string name : {u"", u"Desk"}) {
        SCOPED_TRACE(name.size());
        PrinterChoiceModel model = Open(name, 1, 1);
        EXPECT_TRUE(model.PrinterEntries().empty());
        EXPECT_EQ(model.GetPrinterSelection(), -1);
        ASSERT_EQ(model.Ok(), 0);
        EXPECT_EQ(model.GetResult().printerName, u"");
        EXPECT_EQ(model.GetResult().driverName, u"Old Driver");
        EXPECT_EQ(model.GetPrinterIndex(), -1);
    }
}

// OK with no entry selected in either combo, or a position past the lists,
// reads no entry: the printer named is the combo's empty text (a saved
// printer no longer listed is cleared); the caller's driver and limit stay.
TEST_F(PrinterChoice, OkWithoutSelectedEntriesClearsThePrinterAndKeepsTheRest) {
    const struct {
        std::u16string name;
        // -2 marks a combo left as opened.
        int printerPosition;  // selected before OK; -2: left as opened
        int sheets;
        int sheetPosition;  // -2: left as opened
    } cases[] = {
        {u"Gone", -2, 9, -2},
        {u"Desk", -1, 0, -2},
        {u"Desk", 3, 2, 6},
        {u"Desk", 7, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printerPosition);
        PrinterChoiceModel model = Open(c.name, c.sheets, 0);
        if (c.printerPosition != -2) model.SelectPrinter(c.printerPosition);
        if (c.sheetPosition != -2) model.SelectSheetLimit(c.sheetPosition);
        ASSERT_EQ(model.Ok(), 0);
        EXPECT_EQ(model.GetPrinterIndex(), -1);
        EXPECT_EQ(model.GetResult().printerName, u"");
        EXPECT_EQ(model.GetResult().driverName, u"Old Driver");
        EXPECT_EQ(model.GetResult().maxEnclosureSheets, c.sheets);
    }
    // A caller's limit the combo cannot show is still held to the minimum.
    PrinterChoiceModel model = Open(u"Desk", 0, 2);
    // The caller's limit 0 is below the minimum of 2.
    EXPECT_EQ(model.Ok(), ERR_TOO_MANY_ENCLOSURES);
}

}  // namespace
