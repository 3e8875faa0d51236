// Printers through the spooler's interface: the PDF driver's printer and the
// virtual printers of the printers configuration (no CUPS server).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kelvoblock/block.h"
#include "no_server.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"

namespace {

using spooler_test::kUnknownWithoutServer;

constexpr const char* kConfig = R"(
[printer Office QS]
driver = ORVEX VELTRIM QS5250
address = qs.example
status = 0x10
comment = Second floor

[printer Mail Room QR]
driver = ORVEX VELTRIM QR3
address = fe80::7
bins = 7, 258
resolution = 300

[printer Loose]
driver = ORVEX Huemark 7150
)";

// The records of one enumeration, in a buffer the records point into.
struct Enumeration {
    // A vector of 64-bit words gives the 8-byte alignment the records and their DEVMODEs are
    // checked for.
    std::vector<std::uint64_t> storage;  // 8-byte aligned
    DWORD count = 0;
    DWORD needed = 0;
    const PRINTER_INFO_2W* begin() const {
        return reinterpret_cast<const PRINTER_INFO_2W*>(storage.data());
    }
    const PRINTER_INFO_2W* end() const { return begin() + count; }
    const BYTE* bytes() const { return reinterpret_cast<const BYTE*>(storage.data()); }
};

Enumeration Enumerate(DWORD flags) {
    Enumeration result;
    // Starts at 99 so the size query is seen to set the count to 0.
    DWORD count = 99;
    EXPECT_FALSE(EnumPrintersW(flags, nullptr, 2, nullptr, 0, &result.needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(count, 0u);
    // Rounds the byte count up to whole 8-byte words, always with one to spare. For example, 1000
    // bytes needed gives 126 words, which is 1008 bytes.
    result.storage.resize(result.needed / 8 + 1);
    EXPECT_TRUE(EnumPrintersW(flags, nullptr, 2, reinterpret_cast<BYTE*>(result.storage.data()),
                              result.needed, &result.needed, &result.count));
    return result;
}

std::u16string Text(const WCHAR* text) {
    // A null pointer becomes "(null)", so a missing string fails the comparison readably instead
    // of being turned into a string.
    return text != nullptr ? std::u16string(text) : u"(null)";
}

// Every pointer of a record leads inside the buffer.
void ExpectInside(const Enumeration& list, const void* pointer, std::size_t size) {
    // The range ends at needed, the size the call reported, and not at the end of the rounded-up
    // storage.
    const auto* at = static_cast<const BYTE*>(pointer);
    EXPECT_GE(at, list.bytes());
    EXPECT_LE(at + size, list.bytes() + list.needed);
}

class PrintersTest : public ::testing::Test {
protected:
    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        printertest::WritePrintersConfig(kConfig);
    }
    void TearDown() override { printertest::RemovePrintersConfig(); }

    testsupport::TempDir m_dir;
};

TEST_F(PrintersTest, TheBuiltInAndVirtualPrintersAreListed) {
    const Enumeration list = Enumerate(PRINTER_ENUM_LOCAL);
    ASSERT_EQ(list.count, 4u);
    const struct {
        const char16_t* name;
        const char16_t* driver;
        const char16_t* port;
        DWORD status;
        WORD extra;
    } expected[] = {
        {PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME, u"PDFDRV:", 0, 0},
        {u"Office QS", u"ORVEX VELTRIM QS5250", u"kelvo://qs.example/", PRINTER_STATUS_PAPER_OUT,
         4096},
        {u"Mail Room QR", u"ORVEX VELTRIM QR3", u"kelvo://[fe80::7]/", 0, 4096},
        {u"Loose", u"ORVEX Huemark 7150", u"FILE:", 0, 4096},
    };
    for (DWORD i = 0; i < list.count; ++i) {
        const PRINTER_INFO_2W& info = list.begin()[i];
        SCOPED_TRACE(testing::Message() << "printer " << i);
        EXPECT_EQ(Text(info.pPrinterName), expected[i].name);
        EXPECT_EQ(Text(info.pDriverName), expected[i].driver);
        EXPECT_EQ(Text(info.pPortName), expected[i].port);
        EXPECT_EQ(info.Status, expected[i].status);
        ASSERT_NE(info.pDevMode, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.pDevMode) % 8, 0u);
        EXPECT_EQ(info.pDevMode->dmSize, 220);
        EXPECT_EQ(info.pDevMode->dmDriverExtra, expected[i].extra);
        ExpectInside(list, info.pDevMode, DevModeTotalSize(*info.pDevMode));
        // All six strings must be present and inside the buffer, even those the configuration
        // leaves empty.
        for (const WCHAR* text : {info.pPrinterName, info.pDriverName, info.pPortName,
                                  info.pComment, info.pLocation, info.pShareName}) {
            ASSERT_NE(text, nullptr);
            ExpectInside(list, text, (std::char_traits<char16_t>::length(text) + 1) * 2);
        }
    }
    EXPECT_EQ(Text(list.begin()[1].pComment), u"Second floor");
    // Without a CUPS default the PDF driver's printer is the default.
    EXPECT_NE(list.begin()[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
    EXPECT_EQ(list.begin()[1].Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
}

TEST_F(PrintersTest, EnumerationFlagsAndLevels) {
    EXPECT_EQ(Enumerate(PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_LOCAL).count, 4u);
    const Enumeration defaults = Enumerate(PRINTER_ENUM_DEFAULT);
    ASSERT_EQ(defaults.count, 1u);
    EXPECT_EQ(Text(defaults.begin()->pPrinterName), PDF_DRIVER_PRINTER_NAME);

    DWORD needed = 1;
    DWORD count = 1;
    // The network flag alone succeeds with no printers.
    EXPECT_TRUE(EnumPrintersW(0x40 /* network */, nullptr, 2, nullptr, 0, &needed, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    // A null pcbNeeded is refused even though the buffer query is otherwise valid.
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, nullptr, &count));
}

TEST_F(PrintersTest, ChangesOfTheConfigurationAreSeen) {
    EXPECT_EQ(Enumerate(PRINTER_ENUM_LOCAL).count, 4u);
    printertest::WritePrintersConfig(std::string(kConfig) + "[printer Extra]\ndriver = X\n");
    EXPECT_EQ(Enumerate(PRINTER_ENUM_LOCAL).count, 5u);
    printertest::RemovePrintersConfig();
    // With the configuration gone, only the PDF driver's printer remains.
    EXPECT_EQ(Enumerate(PRINTER_ENUM_LOCAL).count, 1u);
}

TEST_F(PrintersTest, OpenReadAndClose) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"office qs", &printer, nullptr));  // names ignore case
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<std::uint64_t> block(needed / 8 + 1);
    auto* bytes = reinterpret_cast<BYTE*>(block.data());
    // One byte short is refused.
    EXPECT_FALSE(GetPrinterW(printer, 2, bytes, needed - 1, &needed));
    ASSERT_TRUE(GetPrinterW(printer, 2, bytes, needed, &needed));
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(bytes);
    EXPECT_EQ(Text(info->pPrinterName), u"Office QS");
    // The private block of the returned DEVMODE starts at byte 420 with the driver's marker.
    const BYTE* block420 = reinterpret_cast<const BYTE*>(info->pDevMode) + 420;
    EXPECT_EQ(std::memcmp(block420, KELVO_MARKER, KELVO_MARKER_SIZE), 0);
    EXPECT_FALSE(GetPrinterW(printer, 1, bytes, needed, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);

    EXPECT_TRUE(ClosePrinter(printer));
    // A handle that is already closed is refused both for closing and for reading.
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetPrinterW(printer, 2, bytes, needed, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    EXPECT_FALSE(OpenPrinterW(u"Nobody", &printer, nullptr));
    EXPECT_EQ(GetLastError(), kUnknownWithoutServer);
    // A failed open also sets the out handle to null.
    EXPECT_EQ(printer, nullptr);
}

TEST_F(PrintersTest, APrinterRemovedWhileOpenCannotBeRead) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"Loose", &printer, nullptr));
    printertest::WritePrintersConfig("");
    DWORD needed = 0;
    // Unlike a running job, an open handle looks its printer up by name on each read. A printer
    // removed from the configuration is then taken for a server queue.
    EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), kUnknownWithoutServer);
    EXPECT_TRUE(ClosePrinter(printer));
}

class DocumentPropertiesTest : public PrintersTest {
protected:
    // Asks for the size first, then fills 8-byte-aligned storage that is rounded up as in
    // Enumerate.
    std::vector<std::uint64_t> DevMode(const WCHAR* name) {
        const LONG size = DocumentPropertiesW(nullptr, nullptr, name, nullptr, nullptr, 0);
        EXPECT_GT(size, 0);
        std::vector<std::uint64_t> storage(static_cast<std::size_t>(size) / 8 + 1);
        EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, name, Dm(storage), nullptr, DM_OUT_BUFFER),
                  IDOK);
        return storage;
    }
    static DEVMODEW* Dm(std::vector<std::uint64_t>& storage) {
        return reinterpret_cast<DEVMODEW*>(storage.data());
    }
};

TEST_F(DocumentPropertiesTest, SizeAndDefaults) {
    EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr, 0),
              220);
    // Virtual printers add 4096 bytes of driver data after the 220 standard bytes; the PDF
    // driver's printer adds none.
    EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, u"Office QS", nullptr, nullptr, 0), 220 + 4096);
    auto storage = DevMode(u"Office QS");
    const DEVMODEW* dm = Dm(storage);
    EXPECT_EQ(std::u16string(dm->dmDeviceName), u"Office QS");
    EXPECT_EQ(dm->dmSpecVersion, DM_SPECVERSION);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);  // the family's first paper
    EXPECT_EQ(dm->dmCopies, 1);
    EXPECT_EQ(dm->dmPrintQuality, 600);
    EXPECT_EQ(dm->dmMediaType, 268u);
    auto qr = DevMode(u"Mail Room QR");
    EXPECT_EQ(Dm(qr)->dmPrintQuality, 300);
    EXPECT_EQ(Dm(qr)->dmDefaultSource, DMBIN_AUTO);

    EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, u"Nobody", nullptr, nullptr, 0), -1);
    EXPECT_EQ(GetLastError(), kUnknownWithoutServer);
    EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, nullptr, nullptr, nullptr, 0), -1);
    // DM_OUT_BUFFER with no output buffer is refused as an invalid parameter.
    EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, u"Loose", nullptr, nullptr, DM_OUT_BUFFER), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(DocumentPropertiesTest, InputFieldsAreTakenByTheirBits) {
    auto storage = DevMode(PDF_DRIVER_PRINTER_NAME);
    DEVMODEW* dm = Dm(storage);
    dm->dmFields = DM_COPIES | DM_DUPLEX;
    dm->dmCopies = 5;
    dm->dmDuplex = DMDUP_VERTICAL;
    dm->dmScale = 33;  // its bit is not set: not taken
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(PDF_DRIVER_PRINTER_NAME, &printer, nullptr));
    // The handle names the printer; the device name is not used.
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, u"any driver name", dm, dm,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(dm->dmCopies, 5);
    EXPECT_EQ(dm->dmDuplex, DMDUP_VERTICAL);
    // The result starts from the printer's defaults, so a field whose bit is clear comes back at
    // the default scale of 100.
    EXPECT_EQ(dm->dmScale, 100);

    // A short record is read only as far as its dmSize reaches.
    DEVMODEW shortInput = *dm;
    // Ends the record just before dmCopies: orientation is read, but the copies bit points past
    // dmSize and is ignored.
    shortInput.dmSize = offsetof(DEVMODEW, dmCopies);
    shortInput.dmFields = DM_ORIENTATION | DM_COPIES;
    shortInput.dmOrientation = DMORIENT_LANDSCAPE;
    shortInput.dmCopies = 9;
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, dm, &shortInput,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    // The 5 from the first call is not kept either, because the output is built from the defaults
    // again.
    EXPECT_EQ(dm->dmCopies, 1);
    // A record too short to hold its fields is refused.
    shortInput.dmSize = 70;
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, dm, &shortInput,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              -1);
    EXPECT_TRUE(ClosePrinter(printer));
}

TEST_F(DocumentPropertiesTest, TheDriverAnswersItsBlockOnlyInTheExchange) {
    auto storage = DevMode(u"Office QS");
    BYTE* block = reinterpret_cast<BYTE*>(Dm(storage)) + 420;
    const SHORT level = 3;
    // Level 3 with the composition command asks the driver to answer in the block it is handed.
    std::memcpy(block + 14, &level, 2);
    block[16] = KELVO_COMMAND_GET_COMPOSITION;
    ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, u"Office QS", Dm(storage), Dm(storage),
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    // The driver's answer lands in the caller's output block.
    EXPECT_EQ(block[21], 1);  // target
    // The printer's own settings are not changed by it.
    auto fresh = DevMode(u"Office QS");
    // A fresh DEVMODE still has command 0, so the exchange left the printer's defaults as they
    // were.
    EXPECT_EQ(reinterpret_cast<BYTE*>(Dm(fresh))[420 + 16], 0);
}

TEST_F(PrintersTest, DeviceCapabilities) {
    const int papers =
        DeviceCapabilitiesW(PDF_DRIVER_PRINTER_NAME, nullptr, DC_PAPERS, nullptr, nullptr);
    ASSERT_GT(papers, 0);
    std::vector<WORD> codes(static_cast<std::size_t>(papers));
    std::vector<WCHAR> names(static_cast<std::size_t>(papers) * PAPERNAME_LENGTH, u'?');
    std::vector<POINT> sizes(static_cast<std::size_t>(papers));
    EXPECT_EQ(DeviceCapabilitiesW(PDF_DRIVER_PRINTER_NAME, nullptr, DC_PAPERS,
                                  reinterpret_cast<LPWSTR>(codes.data()), nullptr),
              papers);
    EXPECT_EQ(
        DeviceCapabilitiesW(PDF_DRIVER_PRINTER_NAME, nullptr, DC_PAPERNAMES, names.data(), nullptr),
        papers);
    EXPECT_EQ(DeviceCapabilitiesW(PDF_DRIVER_PRINTER_NAME, nullptr, DC_PAPERSIZE,
                                  reinterpret_cast<LPWSTR>(sizes.data()), nullptr),
              papers);
    bool sawA4 = false;
    for (int i = 0; i < papers; ++i) {
        const std::u16string name(&names[static_cast<std::size_t>(i) * PAPERNAME_LENGTH]);
        if (codes[static_cast<std::size_t>(i)] == DMPAPER_A4) {
            sawA4 = true;
            EXPECT_EQ(name, u"A4");
            EXPECT_EQ(sizes[static_cast<std::size_t>(i)].x, 2100);
            EXPECT_EQ(sizes[static_cast<std::size_t>(i)].y, 2970);
        }
        // Each name is padded with zeros to its 64 characters.
        EXPECT_EQ(names[static_cast<std::size_t>(i) * PAPERNAME_LENGTH + PAPERNAME_LENGTH - 1], 0);
    }
    EXPECT_TRUE(sawA4);

    std::vector<WORD> bins(8);
    std::vector<WCHAR> binNames(std::size_t{8} * BINNAME_LENGTH);
    // The bins come from the "bins = 7, 258" line of the configuration, in that order.
    ASSERT_EQ(DeviceCapabilitiesW(u"Mail Room QR", nullptr, DC_BINS,
                                  reinterpret_cast<LPWSTR>(bins.data()), nullptr),
              2);
    EXPECT_EQ(bins[0], 7);
    EXPECT_EQ(bins[1], 258);
    ASSERT_EQ(DeviceCapabilitiesW(u"Mail Room QR", nullptr, DC_BINNAMES, binNames.data(), nullptr),
              2);
    // The second bin's name begins at BINNAME_LENGTH characters.
    EXPECT_EQ(std::u16string(&binNames[BINNAME_LENGTH]), u"Tray 1");

    EXPECT_EQ(DeviceCapabilitiesW(u"Nobody", nullptr, DC_BINS, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), kUnknownWithoutServer);
    // A capability code the printer does not handle is refused with ERROR_NOT_SUPPORTED.
    EXPECT_EQ(DeviceCapabilitiesW(u"Loose", nullptr, 999, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST_F(DocumentPropertiesTest, PrinterDeviceContextsTakeTheirPageFromTheDevMode) {
    auto storage = DevMode(u"Mail Room QR");
    DEVMODEW* dm = Dm(storage);
    const struct {
        const char* what;
        SHORT paper;
        SHORT orientation;
        DWORD fields;
        SHORT width;
        SHORT length;
        int pixelsX;
        int pixelsY;
    } cases[] = {
        {"A4 portrait", DMPAPER_A4, DMORIENT_PORTRAIT, DM_PAPERSIZE, 0, 0, 2480, 3508},
        {"A4 landscape", DMPAPER_A4, DMORIENT_LANDSCAPE, DM_PAPERSIZE | DM_ORIENTATION, 0, 0, 3508,
         2480},
        {"envelope sheet 262", 262, DMORIENT_PORTRAIT, DM_PAPERSIZE, 0, 0, 2752, 4618},
        {"user size", DMPAPER_USER, DMORIENT_PORTRAIT,
         DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 2330, 2960, 2752, 3496},
    };
    HDC dc = CreateDCW(nullptr, u"Mail Room QR", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dm->dmFields = c.fields;
        dm->dmPaperSize = c.paper;
        dm->dmOrientation = c.orientation;
        dm->dmPaperWidth = c.width;
        dm->dmPaperLength = c.length;
        ASSERT_EQ(ResetDCW(dc, dm), dc);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.pixelsX);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.pixelsY);
        // HORZRES equals the physical width, so no margin is taken off the page.
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.pixelsX);
        // A DC made with the same DEVMODE gets the same page as one reset with it.
        HDC made = CreateDCW(u"WINSPOOL", u"Mail Room QR", nullptr, dm);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(GetDeviceCaps(made, PHYSICALHEIGHT), c.pixelsY);
        EXPECT_TRUE(DeleteDC(made));
    }
    // A paper the printer does not know gives no page.
    dm->dmFields = DM_PAPERSIZE;
    dm->dmPaperSize = 999;
    EXPECT_EQ(ResetDCW(dc, dm), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    // A deleted DC handle can no longer be reset.
    EXPECT_EQ(ResetDCW(dc, dm), nullptr);

    HDC memory = CreateCompatibleDC(nullptr);
    // Only printer DCs can be reset; a memory DC is refused as an invalid handle.
    EXPECT_EQ(ResetDCW(memory, dm), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(DeleteDC(memory));
    // A printer name cannot be opened through the DISPLAY driver.
    EXPECT_EQ(CreateDCW(u"DISPLAY", u"Mail Room QR", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCW(nullptr, u"Nobody", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), kUnknownWithoutServer);
}

}  // namespace
