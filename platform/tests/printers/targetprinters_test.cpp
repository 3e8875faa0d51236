// Target printers, compositions and the network state of the family printers,
// on the virtual printers of a printers configuration and the driver simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/heaptext.h"
#include "piececore/errors.h"
#include "piececore/printers.h"
#include "platform_env.h"
#include "printopts/printopts.h"
#include "testsupport/printer_env.h"
#include "testsupport/snmpd_agent.h"
#include "testsupport/spooler_listing.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

using piececore_test::ErrorPair;
using piececore_test::TakeError;

// A 14-byte composition: the target flag, byte 2 and the code.
std::string Composition(int target, int byte2, int code) {
    // The bytes are 0, the target flag, byte 2, seven zeros, the code low byte first in bytes 10
    // and 11, then two zeros. Composition(1, 0, 310) writes the code as 36 01, since 310 is 0x136.
    char text[64];
    std::snprintf(text, sizeof text, "00 %02x %02x 00 00 00 00 00 00 00 %02x %02x 00 00", target,
                  byte2, code & 0xFF, (code >> 8) & 0xFF);
    return std::string("composition = ") + text + "\n";
}

ErrorPair TakeKelvoError() {
    const _KELVO_RESULTEX error = Kelvo_GetError();
    return {error.category, error.code};
}

// The 290 extra characters put the driver name well past the 259 characters a listed driver name
// keeps.
const std::string kLongDriver = "ORVEX VELTRIM QS" + std::string(290, 'x');

struct ConfiguredPrinter {
    const char* name;
    // The lines after the section header: the driver, plus settings such as address, status,
    // refused levels or kinds, and a composition.
    std::string settings;  // driver and driver settings
    // Whether EnumTargetPrinters should list the printer. The listing test builds its expected
    // names from this flag in kPrinters order.
    bool target;
};

// In the spooler's order, after the PDF driver's printer.
const std::vector<ConfiguredPrinter> kPrinters = {
    {"Office QS", "driver = ORVEX VELTRIM QS5250\naddress = 127.0.0.1\nstatus = 0x80\n", true},
    {"Office QT", "driver = ORVEX Huemark QT7150\n", true},
    {"Office QR", "driver = ORVEX VELTRIM QR100\n", true},
    {"Other model", "driver = ORVEX VELTRIM ZX900\n", false},  // target flag 0
    // Refuses level 3 and answers at level 2; refuses every level.
    {"Locked QS", "driver = ORVEX VELTRIM QS5250\nrefuse-levels = 3\n", true},
    {"Level 1 QS", "driver = ORVEX VELTRIM QS5250\nrefuse-levels = 3,2\n", true},
    {"Shut QS", "driver = ORVEX VELTRIM QS5250\nrefuse-kinds = 4\n", false},
    {"Shut QR", "driver = ORVEX VELTRIM QR100\nrefuse-kinds = 3\n", false},
    // Never asked, though its driver would say it is a target.
    {"Numbered", "driver = ORVEX Huemark 7150\n" + Composition(1, 0, 310), false},
    // The driver module does not drive it: no private block, another code.
    {"Foreign", "driver = Copy of ORVEX VELTRIM QS\n", false},
    {"Odd flag", "driver = ORVEX VELTRIM QS5250\n" + Composition(2, 0, 310), false},
    {"Lower case", "driver = antenna house pdf driver 7.5\n", false},
    {"Plain", "driver = Plain Test Printer\n", false},
    {"Long driver", "driver = " + kLongDriver + "\n", true},
    {"Tray QS", "driver = ORVEX VELTRIM QS5250\naddress = 127.0.0.1\n" + Composition(1, 1, 310),
     true},
    {"Odd byte 2", "driver = ORVEX VELTRIM QS5250\naddress = 127.0.0.1\n" + Composition(1, 2, 310),
     true},
};

// Each printer becomes a "[printer <name>]" header followed by its settings lines, in kPrinters
// order.
std::string PrintersConfig() {
    std::string config;
    for (const auto& printer : kPrinters) {
        config += "[printer " + std::string(printer.name) + "]\n" + printer.settings;
    }
    return config;
}

class TargetPrinters : public ::testing::Test {
protected:
    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        printertest::WritePrintersConfig(PrintersConfig());
        // Both error records are read before each test, so each test's checks see only what the
        // test itself caused.
        TakeError();
        TakeKelvoError();
    }
    void TearDown() override { printertest::RemovePrintersConfig(); }

    testsupport::TempDir m_dir;
};

std::vector<PRINTER_INFO_MINIMUM> Targets() {
    PRINTER_INFO_MINIMUM* list = nullptr;
    // count starts at 99 so that a count the call never writes is not taken for an empty list.
    DWORD count = 99;
    const bool listed = EnumTargetPrinters(&list, &count);
    EXPECT_TRUE(listed);
    // The entries keep their strings in fixed fields, so the copies in the vector stay valid after
    // this block is freed.
    const std::unique_ptr<PRINTER_INFO_MINIMUM, piececore::FreeHeapBlock> owned(list);
    // A failed listing yields an empty vector whatever count holds.
    return !listed || count == 0 ? std::vector<PRINTER_INFO_MINIMUM>{}
                                 : std::vector<PRINTER_INFO_MINIMUM>(list, list + count);
}

std::u16string Text(const WCHAR* field) {
    return std::u16string(win32::WideView(field));
}

TEST_F(TargetPrinters, ListsThePdfPrinterAndTheFamilyPrintersTheirDriversName) {
    const std::vector<PRINTER_INFO_MINIMUM> targets = Targets();
    // The flag 2 of "Odd flag" leaves it out, and the list still succeeds.
    EXPECT_EQ(TakeError(), ErrorPair(1, 13));
    EXPECT_EQ(TakeKelvoError(), ErrorPair(0, 0));

    // Expected order: the PDF driver's printer first, then each printer marked target, in
    // kPrinters order.
    std::vector<std::u16string> expected = {PDF_DRIVER_PRINTER_NAME};
    for (const auto& printer : kPrinters) {
        if (printer.target) expected.push_back(win32::Utf8ToUtf16(printer.name));
    }
    std::vector<std::u16string> names;
    for (const auto& target : targets) names.push_back(Text(target.printerName));
    EXPECT_EQ(names, expected);

    ASSERT_GE(targets.size(), 2u);
    EXPECT_EQ(Text(targets[0].driverName), PDF_DRIVER_PRINTER_NAME);
    EXPECT_EQ(Text(targets[0].portName), u"PDFDRV:");
    EXPECT_EQ(Text(targets[1].driverName), u"ORVEX VELTRIM QS5250");
    EXPECT_EQ(Text(targets[1].portName), u"kelvo://127.0.0.1/");
    EXPECT_EQ(targets[1].status, 0x80u);

    // A driver name past the field is cut to 259 characters and terminated.
    for (const auto& target : targets) {
        if (Text(target.printerName) != u"Long driver") continue;
        // These are the first 259 characters of kLongDriver: its 16-character prefix and 243 of
        // the x's.
        EXPECT_EQ(win32::Utf16ToUtf8(Text(target.driverName)), kLongDriver.substr(0, 259));
        EXPECT_EQ(target.driverName[259], u'\0');
    }
}

// One ask of the print system: a printer added while the list is read
// neither fails the list nor shows in it; the next list has it.
TEST_F(TargetPrinters, APrinterAddedWhileTheListIsReadLeavesTheListWhole) {
    const std::string added = "[printer Added QS]\ndriver = ORVEX VELTRIM QS5250\n";
    std::size_t before = 0;
    {
        // The watch runs the callback while the listing is being read, so Added QS enters the
        // configuration mid-list.
        const printertest::ListingWatch watch(
            [&] { printertest::WritePrintersConfig(PrintersConfig() + added); });
        before = Targets().size();
        EXPECT_EQ(watch.Asks(), 1);
    }
    // Eight printers in kPrinters are marked target, so the first list holds 1 + 8 = 9 entries,
    // and Added QS is not among them.
    EXPECT_EQ(before, 1 + std::count_if(kPrinters.begin(), kPrinters.end(),
                                        [](const auto& printer) { return printer.target; }));

    const std::vector<PRINTER_INFO_MINIMUM> after = Targets();
    // Added QS names a target driver, so the next list gains exactly one entry, at its end.
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(Text(after.back().printerName), u"Added QS");
}

TEST_F(TargetPrinters, WithoutConfiguredPrintersOnlyThePdfPrinter) {
    printertest::RemovePrintersConfig();
    const std::vector<PRINTER_INFO_MINIMUM> targets = Targets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(Text(targets[0].printerName), PDF_DRIVER_PRINTER_NAME);
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));

    // Null outputs are refused with 1, 4. This is the same pair given for the null info pointer in
    // NetworkState.Failures and for kinds 5 and -1 in CompositionDetail.
    EXPECT_FALSE(EnumTargetPrinters(nullptr, nullptr));
    EXPECT_EQ(TakeError(), ErrorPair(1, 4));
}

TEST_F(TargetPrinters, CompositionAtTheHighestLevelTheDriverGrants) {
    const struct {
        const WCHAR* printer;
        bool read;
        UINT size;
    } cases[] = {
        {u"Office QS", true, 14},       {u"Locked QS", true, 11},
        {u"Level 1 QS", true, 9},       {u"Shut QR", false, 0},
        {u"Foreign", false, 0},         {PDF_DRIVER_PRINTER_NAME, false, 0},
        {u"No such printer", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.printer));
        void* buffer = nullptr;
        UINT size = 0;
        // Office QS grants level 3 and gives 14 bytes. Locked QS refuses level 3 and is read at
        // level 2, giving 11 bytes. Level 1 QS refuses 3 and 2 and gives 9 bytes. Shut QR refuses
        // kind 3, and the last three have no composition.
        ASSERT_EQ(GetPrinterComposition(c.printer, &buffer, &size), c.read);
        const std::unique_ptr<void, piececore::FreeHeapBlock> owned(buffer);
        EXPECT_EQ(size, c.size);
        // The print-setting library's errors are read and not copied.
        EXPECT_EQ(TakeError(), ErrorPair(0, 0));
        EXPECT_EQ(TakeKelvoError(), ErrorPair(0, 0));
    }
}

TEST(CompositionDetail, ReadsFlagsAndTheCodesTableRow) {
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int kind;
        bool read;
        int value;
        ErrorPair error;
    } cases[] = {
        {"flag 1", {0, 1, 0, 0, 0, 0, 0, 0, 0}, 0, true, 1, {0, 0}},
        {"byte 2 is 0", {0, 1, 0, 0, 0, 0, 0, 0, 0}, 1, true, 0, {0, 0}},
        {"byte 8 is 1", {0, 0, 0, 0, 0, 0, 0, 0, 1}, 2, true, 1, {0, 0}},
        {"flag 2", {0, 2, 0, 0, 0, 0, 0, 0, 0}, 0, false, -1, {1, 13}},
        {"byte 8 is 7", {0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 10}, 2, false, -1, {1, 13}},
        {"9 bytes carry no code", {9, 9, 9, 9, 9, 9, 9, 9, 9}, 3, true, 1, {0, 0}},
        {"9 bytes, second value", {9, 9, 9, 9, 9, 9, 9, 9, 9}, 4, true, 1, {0, 0}},
        {"11 bytes: code 26", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 26}, 3, true, 0, {0, 0}},
        {"11 bytes: code 10", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 10}, 4, true, 1, {0, 0}},
        {"14 bytes: code 14", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0}, 3, true, 0, {0, 0}},
        {"14 bytes: code 14", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0}, 4, true, 1, {0, 0}},
        {"14 bytes: code 532",
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x02, 0, 0},
         3,
         true,
         2,
         {0, 0}},
        {"14 bytes: code 15", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0}, 3, false, -1, {1, 13}},
        {"14 bytes: code -246",
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0xFF, 0, 0},
         3,
         false,
         -1,
         {1, 13}},
        {"12 bytes", std::vector<BYTE>(12), 3, false, -1, {0, 0}},
        {"kind 5", std::vector<BYTE>(14), 5, false, -1, {1, 4}},
        {"kind -1", std::vector<BYTE>(14), -1, false, -1, {1, 4}},
    };
    // Kinds 0, 1 and 2 read byte 1, byte 2 and byte 8. Kinds 3 and 4 look up the signed 16-bit
    // code in bytes 10 and 11, so 0x14, 0x02 is code 532 and 10, 0xFF is -246. A 9-byte block
    // gives 1 without a code. A 12-byte block fails with no error. Kinds outside 0 to 4 fail with
    // 1, 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", kind " << c.kind);
        // Every failing case expects -1 back, so a failed read must leave value untouched.
        int value = -1;
        EXPECT_EQ(GetPrinterCompositionDetail(c.bytes.data(), static_cast<UINT>(c.bytes.size()),
                                              static_cast<PrinterComposition>(c.kind), value),
                  c.read);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(TakeError(), c.error);
    }
}

// The agent's rows 1 to 5: states and the two values of each row.
std::string AgentConfig() {
    using testsupport::OverrideLine;
    // Under this prefix each row r gets column 6, its state, column 5, 100 times r, and column 4,
    // r itself. For example, row 3 holds state 3, 300 and 3.
    const std::string entry = ".1.3.6.1.4.1.32473.1.2.1.2.1.1.";
    std::string config;
    const char* states[] = {"2", "1", "3", "4", "6"};
    for (int row = 1; row <= 5; ++row) {
        const std::string r = std::to_string(row);
        // NOLINTBEGIN(performance-inefficient-string-concatenation): test set-up
        config += OverrideLine(entry + "6." + r, "integer", states[row - 1]);
        config += OverrideLine(entry + "5." + r, "integer", std::to_string(100 * row));
        config += OverrideLine(entry + "4." + r, "integer", std::to_string(row));
        // NOLINTEND(performance-inefficient-string-concatenation)
    }
    return config;
}

class NetworkState : public TargetPrinters {
protected:
    static void SetUpTestSuite() {
        // The agent is started once for the suite. If it fails, s_agent is null and s_error holds
        // the reason, which each test's SetUp reports.
        s_agent = testsupport::SnmpdAgent::Start(AgentConfig(), s_error);
    }
    static void TearDownTestSuite() { s_agent.reset(); }

    void SetUp() override {
#ifdef TOLVANE_RELEASE
        GTEST_SKIP() << "release builds always ask port 161";
#endif
        ASSERT_TRUE(s_agent) << s_error;
        TargetPrinters::SetUp();
        ::setenv("TOLVANE_TEST_SNMP_PORT", std::to_string(s_agent->port()).c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TOLVANE_TEST_SNMP_PORT");
        TargetPrinters::TearDown();
    }

    static std::unique_ptr<testsupport::SnmpdAgent> s_agent;
    static std::string s_error;
};
std::unique_ptr<testsupport::SnmpdAgent> NetworkState::s_agent;
std::string NetworkState::s_error;

TEST_F(NetworkState, AsksThePrinterAtItsAddress) {
    SNMPSTATEINFO states{};
    ASSERT_TRUE(SnmpGetInfo(u"Office QS", SNMPINFO_STATE, &states));
    const LONG expected[] = {1, 3, 4, 2, 5};  // rows 2, 3, 4, 1, 5
    // Row 5's agent state 6 comes back as 5, while rows 1 to 4 come back as the agent set them.
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), states.state));

    // Index 4 asks row 1, or index 5 (row 5) on a printer whose byte 2 is set.
    const struct {
        const WCHAR* printer;
        LONG index;
        LONG first;
    } cases[] = {{u"Office QS", 4, 100}, {u"Tray QS", 4, 500}, {u"Tray QS", 3, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.printer));
        SNMPVALUEINFO values{c.index, 0, 0};
        ASSERT_TRUE(SnmpGetInfo(c.printer, SNMPINFO_VALUE, &values));
        // Each row's column 4 holds its row number and column 5 holds a hundred times that, so the
        // second value is always first / 100.
        EXPECT_EQ(values.firstValue, c.first);
        EXPECT_EQ(values.secondValue, c.first / 100);
    }
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

TEST_F(NetworkState, Failures) {
    const struct {
        const WCHAR* printer;
        ErrorPair error;
    } cases[] = {
        {u"Office QT", {8, 0}},             // no address
        {u"Odd byte 2", {1, 13}},           // byte 2 outside 0 and 1
        {PDF_DRIVER_PRINTER_NAME, {0, 0}},  // no composition
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.printer));
        SNMPSTATEINFO states{};
        EXPECT_FALSE(SnmpGetInfo(c.printer, SNMPINFO_STATE, &states));
        EXPECT_EQ(TakeError(), c.error);
        EXPECT_EQ(TakeKelvoError(), ErrorPair(0, 0));
    }
    // A null info pointer is refused with 1, 4, even for a printer that answers.
    EXPECT_FALSE(SnmpGetInfo(u"Office QS", SNMPINFO_STATE, nullptr));
    EXPECT_EQ(TakeError(), ErrorPair(1, 4));
}

}  // namespace
