// CUPS queues as printers, against a private cupsd; and the mappings of
// CUPS states and device URIs.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cups_ppd.h"
#include "cups_printers.h"
#include "job_printing.h"
#include "kelvoblock/block.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "spooler/xcv.h"
#include "testsupport/cupsd.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

TEST(CupsMappingTest, StatusWordFromStateAndReasons) {
    const struct {
        const char* state;
        const char* reasons;
        DWORD status;
    } cases[] = {
        {"3", "none", 0},
        {"4", "none", PRINTER_STATUS_PRINTING},
        {"5", "paused", PRINTER_STATUS_PAUSED},
        {"3", "media-empty-error", PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_ERROR},
        {"3", "media-jam-error,door-open-warning",
         PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_ERROR | PRINTER_STATUS_DOOR_OPEN},
        {"3", "toner-low-report,marker-supply-empty-warning",
         PRINTER_STATUS_TONER_LOW | PRINTER_STATUS_NO_TONER},
        {"3", "offline-report", PRINTER_STATUS_OFFLINE},
        {"3", "cups-unknown-thing", 0},
        {"3", "other-error", PRINTER_STATUS_ERROR},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.reasons);
        EXPECT_EQ(spooler::StatusWordFromCups(c.state, c.reasons), c.status);
    }
}

TEST(CupsMappingTest, PortNamesCarryNoCredentials) {
    const struct {
        const char* uri;
        const char* port;
    } cases[] = {
        {"socket://printer-1.example:9100", "socket://printer-1.example:9100"},
        {"ipp://user:secret@host.example/ipp/print", "ipp://host.example/ipp/print"},
        {"ipps://user@[fe80::1%25eth0]:631/q?x=@", "ipps://[fe80::1%25eth0]:631/q?x=@"},
        {"lpd://a@b@host/queue", "lpd://host/queue"},
        {"usb://Maker/Model?serial=1", "usb://Maker/Model?serial=1"},
        {"file:///dev/null", "file:///dev/null"},
        {"not a uri", "not a uri"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(spooler::PortFromDeviceUri(c.uri), c.port);
    }
}

// One private cupsd for the suite, with five queues: a plain one, one bound
// to the QS family by its make-and-model, a stopped one, one that refuses
// jobs, and one whose device is a file.
class CupsPrintersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<testsupport::TempDir>();
        s_cupsd = std::make_unique<printertest::PrivateCupsd>(s_dir->path());
        std::string reason;
        if (!s_cupsd->Start(reason)) {
            s_failure = "private cupsd did not start: " + reason;
            return;
        }
        const bool added =
            s_cupsd->AddQueue("plain", "socket://printer-1.example:9100", "Plain Test Printer",
                              "Plain queue") &&
            s_cupsd->AddQueue("bound", "ipp://user:secret@qs-host.example/ipp/print",
                              "ORVEX VELTRIM QS5250", "Bound queue") &&
            s_cupsd->AddQueue("held", "socket://[::1]:9100", "Plain Test Printer", "Held queue") &&
            s_cupsd->Run({"/usr/sbin/cupsdisable", "-r", "held by test", "held"}) &&
            s_cupsd->AddQueue("filed", "file://" + FiledOutput().string(), "Plain Test Printer",
                              "Filed queue") &&
            s_cupsd->AddQueue("refusing", "socket://[::1]:9100", "Plain Test Printer",
                              "Refusing queue") &&
            s_cupsd->Run({"/usr/sbin/cupsreject", "-r", "refused by test", "refusing"});
        if (!added) s_failure = "queues could not be added:\n" + s_cupsd->Log();
    }
    static void TearDownTestSuite() {
        s_cupsd.reset();  // stops cupsd
        s_dir.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(s_failure.empty()) << s_failure;
        printertest::WritePrintersConfig(
            "[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\n"
            "[queue bound]\nrefuse-levels = 3\n");
    }

    // Where the filed queue's device writes what its filters made of a job.
    static std::filesystem::path FiledOutput() { return s_dir->path() / "filed.ps"; }

    static std::vector<std::uint64_t> Enumerate(DWORD& count) {
        DWORD needed = 0;
        EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
        std::vector<std::uint64_t> storage(needed / 8 + 1);
        EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2,
                                  reinterpret_cast<BYTE*>(storage.data()), needed, &needed,
                                  &count));
        return storage;
    }

    template <typename Unit>
    static std::vector<Unit> Capability(const WCHAR* printer, WORD capability, int width) {
        const int count = DeviceCapabilitiesW(printer, nullptr, capability, nullptr, nullptr);
        EXPECT_GT(count, 0);
        std::vector<Unit> out(static_cast<std::size_t>(std::max(count, 0) * width));
        EXPECT_EQ(DeviceCapabilitiesW(printer, nullptr, capability,
                                      reinterpret_cast<LPWSTR>(out.data()), nullptr),
                  count);
        return out;
    }

    static std::vector<std::u16string> Names(const WCHAR* printer, WORD capability, int width) {
        const auto units = Capability<WCHAR>(printer, capability, width);
        std::vector<std::u16string> names;
        for (std::size_t i = 0; i < units.size(); i += static_cast<std::size_t>(width)) {
            names.emplace_back(&units[i]);
        }
        return names;
    }

    // Prints two pages of their own tray, paper and media to the filed queue
    // and checks what its filters made of each page.
    static void PrintTraysJob();

    static std::unique_ptr<testsupport::TempDir> s_dir;
    static std::unique_ptr<printertest::PrivateCupsd> s_cupsd;
    static std::string s_failure;
};

std::unique_ptr<testsupport::TempDir> CupsPrintersTest::s_dir;
std::unique_ptr<printertest::PrivateCupsd> CupsPrintersTest::s_cupsd;
std::string CupsPrintersTest::s_failure;

TEST_F(CupsPrintersTest, TheServersLogShowsEachOfItsFiles) {
    // cupsd.out, the first, is empty while the server runs in the foreground.
    const std::string log = s_cupsd->Log();
    for (const char* section : {"== cupsd.out\n", "== error_log\n", "== admin.out\n"}) {
        EXPECT_NE(log.find(section), std::string::npos) << section;
    }
    EXPECT_NE(log.find("Printer \"refusing\" rejecting jobs"), std::string::npos);
}

TEST_F(CupsPrintersTest, QueuesAreListedBesideTheBuiltInPrinters) {
    DWORD count = 0;
    const auto storage = Enumerate(count);
    const auto* infos = reinterpret_cast<const PRINTER_INFO_2W*>(storage.data());
    const struct {
        const char16_t* name;
        const char16_t* driver;
        std::u16string port;
        const char16_t* comment;
        DWORD status;
        WORD extra;
    } expected[] = {
        {PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME, u"PDFDRV:", u"", 0, 0},
        {u"Office QS", u"ORVEX VELTRIM QS5250", u"FILE:", u"", 0, 4096},
        {u"bound", u"ORVEX VELTRIM QS5250", u"ipp://qs-host.example/ipp/print", u"Bound queue", 0,
         4096},
        {u"filed", u"Plain Test Printer", win32::Utf8ToUtf16("file://" + FiledOutput().string()),
         u"Filed queue", 0, 0},
        {u"held", u"Plain Test Printer", u"socket://[::1]:9100", u"Held queue",
         PRINTER_STATUS_PAUSED, 0},
        {u"plain", u"Plain Test Printer", u"socket://printer-1.example:9100", u"Plain queue", 0, 0},
        {u"refusing", u"Plain Test Printer", u"socket://[::1]:9100", u"Refusing queue", 0, 0},
    };
    ASSERT_EQ(count, std::size(expected));
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "printer " << i);
        EXPECT_EQ(std::u16string(infos[i].pPrinterName), expected[i].name);
        EXPECT_EQ(std::u16string(infos[i].pDriverName), expected[i].driver);
        EXPECT_EQ(std::u16string(infos[i].pPortName), expected[i].port);
        EXPECT_EQ(std::u16string(infos[i].pComment), expected[i].comment);
        EXPECT_EQ(infos[i].Status, expected[i].status);
        ASSERT_NE(infos[i].pDevMode, nullptr);
        EXPECT_EQ(infos[i].pDevMode->dmDriverExtra, expected[i].extra);
    }
}

TEST_F(CupsPrintersTest, PlainQueueCapabilitiesComeFromItsPpd) {
    // Papers come in the server's order; each name belongs to its code.
    const auto codes = Capability<WORD>(u"plain", DC_PAPERS, 1);
    const auto names = Names(u"plain", DC_PAPERNAMES, PAPERNAME_LENGTH);
    ASSERT_EQ(codes.size(), names.size());
    std::map<WORD, std::u16string> papers;
    for (std::size_t i = 0; i < codes.size(); ++i) papers[codes[i]] = names[i];
    EXPECT_EQ(papers, (std::map<WORD, std::u16string>{{DMPAPER_LETTER, u"Letter"},
                                                      {DMPAPER_A4, u"A4"},
                                                      {DMPAPER_ENV_10, u"Envelope #10"}}));
    EXPECT_EQ(Capability<WORD>(u"plain", DC_BINS, 1),
              (std::vector<WORD>{DMBIN_UPPER, DMBIN_LOWER, DMBIN_MANUAL}));
    EXPECT_EQ(Names(u"plain", DC_BINNAMES, BINNAME_LENGTH),
              (std::vector<std::u16string>{u"Top", u"Bottom", u"Manual"}));

    const LONG size = DocumentPropertiesW(nullptr, nullptr, u"plain", nullptr, nullptr, 0);
    ASSERT_EQ(size, 220);
    DEVMODEW dm{};
    ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, u"plain", &dm, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_UPPER);  // the server names no default source
    EXPECT_EQ(dm.dmPrintQuality, 300);

    HDC dc = CreateDCW(u"WINSPOOL", u"plain", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 3508);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(CupsPrintersTest, BoundQueueIsDrivenByTheFamilyDriver) {
    // The family's sources and papers, not the PPD's.
    const auto bins = Capability<WORD>(u"bound", DC_BINS, 1);
    EXPECT_EQ(bins, (std::vector<WORD>{7, 15, 258, 259, 260, 257, 261}));
    const auto names = Names(u"bound", DC_PAPERNAMES, PAPERNAME_LENGTH);
    EXPECT_NE(std::find(names.begin(), names.end(), u"Envelope Sheet 233 x 296 mm"), names.end());

    // Its private block answers; its queue settings refuse access level 3.
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"bound", &printer, nullptr));
    const LONG size = DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(size, 220 + 4096);
    std::vector<std::uint64_t> storage(static_cast<std::size_t>(size) / 8 + 1);
    auto* dm = reinterpret_cast<DEVMODEW*>(storage.data());
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, dm, nullptr, DM_OUT_BUFFER), IDOK);
    BYTE* block = reinterpret_cast<BYTE*>(dm) + 420;
    ASSERT_EQ(std::memcmp(block, KELVO_MARKER, KELVO_MARKER_SIZE), 0);
    for (SHORT level : {SHORT{3}, SHORT{2}}) {
        std::memcpy(block + 14, &level, 2);
        block[22] = 4;
        block[16] = KELVO_COMMAND_SET_ACCESS_TYPE;
        ASSERT_EQ(
            DocumentPropertiesW(nullptr, printer, nullptr, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER),
            IDOK);
        EXPECT_EQ(block[23], level == 3 ? 1 : 0) << "level " << level;
    }
    EXPECT_TRUE(ClosePrinter(printer));
}

// The address a port's monitor gives for "IPAddress".
struct MonitorAnswer {
    BOOL opened = FALSE;
    DWORD status = 0;
    std::u16string address;
};

MonitorAnswer AskMonitor(const std::u16string& name, const WCHAR* request = u"IPAddress") {
    MonitorAnswer answer;
    HANDLE monitor = nullptr;
    answer.opened = OpenPrinterW(name.c_str(), &monitor, nullptr);
    if (!answer.opened) return answer;
    DWORD needed = 0;
    EXPECT_TRUE(XcvDataW(monitor, request, nullptr, 0, nullptr, 0, &needed, &answer.status));
    if (answer.status == ERROR_INSUFFICIENT_BUFFER) {
        std::vector<WCHAR> text(needed / sizeof(WCHAR));
        EXPECT_TRUE(XcvDataW(monitor, request, nullptr, 0, reinterpret_cast<BYTE*>(text.data()),
                             needed, &needed, &answer.status));
        if (answer.status == ERROR_SUCCESS) answer.address = text.data();
    }
    EXPECT_TRUE(ClosePrinter(monitor));
    return answer;
}

TEST_F(CupsPrintersTest, PortMonitorGivesTheAddressOfAPort) {
    printertest::WritePrintersConfig(
        "[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\naddress = qs.example\n"
        "[printer Six QS]\ndriver = ORVEX VELTRIM QS5250\naddress = fe80::1\n"
        "[printer Filed QS]\ndriver = ORVEX VELTRIM QS5250\n");
    const struct {
        std::u16string name;
        BOOL opened;
        DWORD status;
        const char16_t* address;
    } cases[] = {
        {u",XcvPort socket://printer-1.example:9100", TRUE, ERROR_SUCCESS, u"printer-1.example"},
        {u",XcvPort ipp://qs-host.example/ipp/print", TRUE, ERROR_SUCCESS, u"qs-host.example"},
        {u",XcvPort socket://[::1]:9100", TRUE, ERROR_SUCCESS, u"::1"},
        {u",XcvPort kelvo://qs.example/", TRUE, ERROR_SUCCESS, u"qs.example"},
        {u",XcvPort kelvo://[fe80::1]/", TRUE, ERROR_SUCCESS, u"fe80::1"},
        {u"\\\\localhost\\,XcvPort kelvo://qs.example/", TRUE, ERROR_SUCCESS, u"qs.example"},
        {u",XcvPort FILE:", TRUE, ERROR_NOT_SUPPORTED, u""},
        {u",XcvPort PDFDRV:", TRUE, ERROR_NOT_SUPPORTED, u""},
        {u",XcvPort kelvo://nobody.example/", FALSE, 0, u""},
        {u"\\\\elsewhere.example\\,XcvPort kelvo://qs.example/", FALSE, 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.name));
        const MonitorAnswer answer = AskMonitor(c.name);
        EXPECT_EQ(answer.opened, c.opened);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.address, c.address);
    }

    // Other requests are not served; a printer's handle is not a monitor's.
    EXPECT_EQ(AskMonitor(u",XcvPort kelvo://qs.example/", u"HostName").status, ERROR_NOT_SUPPORTED);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"Office QS", &printer, nullptr));
    DWORD needed = 0;
    DWORD status = 0;
    EXPECT_FALSE(XcvDataW(printer, u"IPAddress", nullptr, 0, nullptr, 0, &needed, &status));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(ClosePrinter(printer));
}

TEST(CupsMappingTest, PageFeaturesComeFromThePpdsChoices) {
    spooler::PpdOptions ppd;
    ppd.pageSizes = {{"A4", 2100, 2970}, {"Env10", 1048, 2413}};
    ppd.inputSlots = {"Upper", "Lower", "Manual"};
    ppd.mediaTypes = {"Plain", "Labels"};
    ppd.duplex = {"None", "DuplexNoTumble"};
    spooler::Capabilities cups;
    cups.bins = {{DMBIN_UPPER, u"Top"}, {DMBIN_LOWER, u"Bottom"}, {DMBIN_MANUAL, u"Manual"}};
    cups.mediaTypes = {DMMEDIA_STANDARD, DMMEDIA_USER + 2};
    // A family-bound queue's maps: the family's codes, not the queue's.
    spooler::QueueChoices family;
    family.inputSlots = {{258, "Manual"}, {DMBIN_LOWER, "Upper"}};
    family.mediaTypes = {{261, "Labels"}};
    const struct {
        const char* what;
        LONG width;
        LONG length;
        SHORT tray;
        DWORD media;
        SHORT duplex;
        const spooler::QueueChoices* mapped;  // null: choices by position
        std::vector<std::string> features;
    } cases[] = {
        {"all four",
         2100,
         2970,
         DMBIN_LOWER,
         DMMEDIA_USER + 2,
         DMDUP_SIMPLEX,
         nullptr,
         {"*PageSize A4", "*InputSlot Lower", "*MediaType Labels", "*Duplex None"}},
        {"size within 1 mm",
         1058,
         2404,
         DMBIN_MANUAL,
         DMMEDIA_STANDARD,
         DMDUP_VERTICAL,
         nullptr,
         {"*PageSize Env10", "*InputSlot Manual", "*MediaType Plain", "*Duplex DuplexNoTumble"}},
        {"nothing the PPD has", 2120, 2970, DMBIN_AUTO, 0, DMDUP_HORIZONTAL, nullptr, {}},
        {"mapped tray and media",
         2100,
         2970,
         258,
         261,
         0,
         &family,
         {"*PageSize A4", "*InputSlot Manual", "*MediaType Labels"}},
        {"mapped, not by position",
         2100,
         2970,
         DMBIN_LOWER,
         DMMEDIA_STANDARD,
         0,
         &family,
         {"*PageSize A4", "*InputSlot Upper"}},
        {"codes without an entry", 2100, 2970, 259, 268, 0, &family, {"*PageSize A4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DEVMODEW dm{};
        dm.dmDuplex = c.duplex;
        const spooler::TrayChoices trays =
            c.mapped == nullptr ? spooler::ChoicesByPosition(ppd, cups, c.tray, c.media)
                                : spooler::MappedChoices(*c.mapped, {c.tray, c.media});
        EXPECT_EQ(spooler::PageFeatures(ppd, dm, c.width, c.length, trays), c.features);
    }
    // Choices that do not match the queue's keywords one for one are not guessed.
    cups.bins.pop_back();
    const spooler::TrayChoices trays = spooler::ChoicesByPosition(ppd, cups, DMBIN_UPPER, 0);
    EXPECT_EQ(trays.inputSlot, "");
}

TEST(CupsMappingTest, MapsKeepOnlyTheChoicesThePpdOffers) {
    spooler::PpdOptions ppd;
    ppd.inputSlots = {"Upper", "Lower"};
    ppd.mediaTypes = {"Plain"};
    spooler::QueueChoices choices;
    choices.inputSlots = {{258, "Upper"}, {259, "Middle"}, {260, "lower"}};
    choices.mediaTypes = {{261, "Plain"}, {262, "Glossy"}};
    testing::internal::CaptureStderr();
    const spooler::QueueChoices offered = spooler::OfferedChoices(choices, ppd, "bound");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(offered.inputSlots, (std::map<SHORT, std::string>{{258, "Upper"}}));
    EXPECT_EQ(offered.mediaTypes, (std::map<DWORD, std::string>{{261, "Plain"}}));
    EXPECT_EQ(said,
              "queue bound: input-slot.259 = Middle: the PPD has no such choice, not used\n"
              "queue bound: input-slot.260 = lower: the PPD has no such choice, not used\n"
              "queue bound: media-type.262 = Glossy: the PPD has no such choice, not used\n");
}

// A page of the filed queue with its paper, tray and media.
spooler_test::JobPage QueuePage(SHORT paper, SHORT tray, DWORD media, std::string text) {
    spooler_test::JobPage page{spooler_test::DevMode(u"filed"), std::move(text)};
    DEVMODEW* dm = page.devMode.get();
    dm->dmFields = DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_MEDIATYPE;
    dm->dmPaperSize = paper;
    dm->dmDefaultSource = tray;
    dm->dmMediaType = media;
    return page;
}

// Drawn here, and through part jobs (the setup lines go to the job, which
// writes the PostScript the queue receives).
TEST_F(CupsPrintersTest, EachPageReachesTheQueueWithItsOwnTrayPaperAndMedia) {
    for (const bool parts : {false, true}) {
        SCOPED_TRACE(parts ? "part jobs" : "drawn here");
        std::optional<spooler_test::LoopbackPartJobs> loopback;
        if (parts) loopback.emplace();
        std::filesystem::remove(FiledOutput());
        PrintTraysJob();
        if (parts) {
            EXPECT_EQ(spooler_test::LoopbackPartJobs::sheets, 2);
            ASSERT_EQ(spooler_test::LoopbackPartJobs::setups.size(), 2U);
            EXPECT_FALSE(spooler_test::LoopbackPartJobs::setups[0].empty());
            for (const std::string& line : spooler_test::LoopbackPartJobs::setups[0]) {
                EXPECT_TRUE(line.starts_with("%%IncludeFeature: ")) << line;
            }
        }
    }
}

void CupsPrintersTest::PrintTraysJob() {
    std::vector<spooler_test::JobPage> pages;
    pages.push_back(QueuePage(DMPAPER_A4, DMBIN_UPPER, DMMEDIA_STANDARD, "upper"));
    pages.push_back(QueuePage(DMPAPER_LETTER, DMBIN_LOWER, DMMEDIA_GLOSSY, "lower"));
    ASSERT_GT(spooler_test::PrintJob(u"filed", u"Trays", pages), 0);

    // The queue's filters put the PPD's code into each page's setup.
    const std::string ps = printertest::FiledJob("filed", FiledOutput());
    const auto first = ps.find("%%Page: 1 1");
    const auto second = ps.find("%%Page: 2 2");
    ASSERT_NE(first, std::string::npos) << ps << s_cupsd->Log();
    ASSERT_NE(second, std::string::npos) << ps;
    const std::string pageOne = ps.substr(first, second - first);
    const std::string pageTwo = ps.substr(second);
    for (const char* code :
         {"<</MediaPosition 0>>setpagedevice", "<</PageSize[595 842]>>setpagedevice",
          "<</MediaType (Plain)>>setpagedevice"}) {
        EXPECT_NE(pageOne.find(code), std::string::npos) << code << "\n" << pageOne;
        EXPECT_EQ(pageTwo.find(code), std::string::npos) << code;
        // In the page's setup, before anything is drawn on the page.
        EXPECT_LT(pageOne.find(code), pageOne.find("%%EndPageSetup")) << code << "\n" << pageOne;
    }
    for (const char* code :
         {"<</MediaPosition 1>>setpagedevice", "<</PageSize[612 792]>>setpagedevice",
          "<</MediaType (Glossy)>>setpagedevice"}) {
        EXPECT_NE(pageTwo.find(code), std::string::npos) << code << "\n" << pageTwo;
        EXPECT_EQ(pageOne.find(code), std::string::npos) << code;
    }
}

TEST_F(CupsPrintersTest, AQueueThatTakesNoJobsFailsTheJobStart) {
    const DOCINFOW info{sizeof(DOCINFOW), u"Refused", nullptr, nullptr, 0};
    for (const WCHAR* queue : {u"held", u"refusing"}) {
        SCOPED_TRACE(win32::Utf16ToUtf8(queue));
        HDC dc = CreateDCW(nullptr, queue, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
        EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
        EXPECT_TRUE(DeleteDC(dc));
    }
}

// A name the server answers it does not know is no printer; the printers
// that need no server are found as before.
TEST_F(CupsPrintersTest, ANameTheServerDoesNotKnowIsNoPrinter) {
    HANDLE printer = nullptr;
    EXPECT_FALSE(OpenPrinterW(u"No such queue", &printer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    ASSERT_TRUE(OpenPrinterW(PDF_DRIVER_PRINTER_NAME, &printer, nullptr));
    EXPECT_TRUE(ClosePrinter(printer));
}

TEST_F(CupsPrintersTest, AnAbortedJobSendsNothing) {
    cups_job_t* jobs = nullptr;
    const int before = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "filed", 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(before, jobs);
    HDC dc = CreateDCW(nullptr, u"filed", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"Dropped", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    const int after = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "filed", 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(after, jobs);
    EXPECT_EQ(after, before);
}

// A sheet its part job cannot draw fails its page and its job, and the
// queue gets nothing.
TEST_F(CupsPrintersTest, AJobWhoseSheetFailsSendsNothing) {
    spooler_test::LoopbackPartJobs parts;
    spooler_test::LoopbackPartJobs::failingSheet = 1;
    cups_job_t* jobs = nullptr;
    const int before = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "filed", 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(before, jobs);
    HDC dc = CreateDCW(nullptr, u"filed", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"Failing", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_TRUE(gdi::TakePartFailure());
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_TRUE(DeleteDC(dc));
    const int after = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "filed", 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(after, jobs);
    EXPECT_EQ(after, before);
}

// Copies come out as sets unless the queue's options say otherwise: its own
// document handling (or the user's), else its PPD's Collate default; a
// queue bound to a family takes them alike.
TEST_F(CupsPrintersTest, CopiesAreCollatedUnlessTheQueuesOptionsSayOtherwise) {
    constexpr char kSeparate[] = "separate-documents-uncollated-copies";
    constexpr char kSets[] = "separate-documents-collated-copies";
    struct Case {
        const char* queue;
        const char* makeAndModel;
        const char* ppdCollate;  // the PPD's Collate default; none: no such option
        const char* handling;    // the queue's document handling; none: not set
        SHORT collate;
    };
    const Case cases[] = {
        {"no-options", "Plain Test Printer", nullptr, nullptr, DMCOLLATE_TRUE},
        {"handled-apart", "Plain Test Printer", nullptr, kSeparate, DMCOLLATE_FALSE},
        {"ppd-apart", "Plain Test Printer", "False", nullptr, DMCOLLATE_FALSE},
        {"ppd-sets", "Plain Test Printer", "True", nullptr, DMCOLLATE_TRUE},
        {"handled-over-ppd", "Plain Test Printer", "False", kSets, DMCOLLATE_TRUE},
        {"bound-apart", "ORVEX VELTRIM QS5250", nullptr, kSeparate, DMCOLLATE_FALSE},
        {"bound-sets", "ORVEX VELTRIM QS5250", nullptr, nullptr, DMCOLLATE_TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        std::string ppd = printertest::TestPpd(c.makeAndModel);
        if (c.ppdCollate != nullptr) {
            ppd += std::string("*OpenUI *Collate/Collate: Boolean\n*DefaultCollate: ") +
                   c.ppdCollate +
                   "\n*Collate True/On: \"<</Collate true>>setpagedevice\"\n"
                   "*Collate False/Off: \"<</Collate false>>setpagedevice\"\n*CloseUI: *Collate\n";
        }
        const std::filesystem::path file = s_dir->path() / (std::string(c.queue) + ".ppd");
        testsupport::WriteFile(file, ppd);
        std::vector<std::string> add{"/usr/sbin/lpadmin", "-p", c.queue,      "-E", "-v",
                                     "file:///dev/null",  "-P", file.string()};
        if (c.handling != nullptr) {
            add.insert(add.end(),
                       {"-o", std::string("multiple-document-handling-default=") + c.handling});
        }
        ASSERT_TRUE(s_cupsd->Run(add)) << s_cupsd->Log();
        const std::u16string name = win32::Utf8ToUtf16(c.queue);
        const LONG size = DocumentPropertiesW(nullptr, nullptr, name.c_str(), nullptr, nullptr, 0);
        ASSERT_GE(size, static_cast<LONG>(sizeof(DEVMODEW)));
        std::vector<std::uint64_t> storage(static_cast<std::size_t>(size) / 8 + 1);
        auto* dm = reinterpret_cast<DEVMODEW*>(storage.data());
        ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, name.c_str(), dm, nullptr, DM_OUT_BUFFER),
                  IDOK);
        EXPECT_EQ(dm->dmCollate, c.collate);
        EXPECT_NE(dm->dmFields & DM_COLLATE, 0u);
        EXPECT_TRUE(s_cupsd->Run({"/usr/sbin/lpadmin", "-x", c.queue}));
    }
}

}  // namespace
