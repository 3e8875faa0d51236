// Where the jobs of printer device contexts go: the PDF driver's printer and
// the virtual printers write PDF files (and job logs) into their folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gdi/cairo.h"
#include "gdi/printdc.h"
#include "job_files.h"
#include "job_printing.h"
#include "kelvoblock/block.h"
#include "kelvoblock/qrsettings.h"
#include "no_server.h"
#include "pdfdriver/settings.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/smallfolder.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

using spooler_test::kUnknownWithoutServer;

namespace fs = std::filesystem;
using spooler_test::DevMode;
using spooler_test::JobPage;
using spooler_test::PrintJob;

// Collects the plain file names in a folder. The error_code overload of directory_iterator yields
// no entries for a missing folder instead of throwing, so a folder that was never made compares
// equal to an empty set.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Reads the process umask without changing it: umask() can only be read by setting a new mask, so
// the old one is set straight back. For example, with a mask of 022 a file created with 0666 ends
// up 0644.
mode_t Umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Compares a page size in PDF points against the expected one, allowing half a point for rounding.
// For example, A4 is 210 x 297 mm, which is 595.3 x 841.9 points.
void ExpectSize(const std::pair<double, double>& size, double width, double height) {
    EXPECT_NEAR(size.first, width, 0.5);
    EXPECT_NEAR(size.second, height, 0.5);
}

// Each test runs with no CUPS server, a temporary folder, and a printers configuration of four
// queues. TearDown undoes the save-folder settings and empties the Documents folder, so one test's
// files and settings never reach the next.
class PrintJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // UseNoCups comes first so that the configuration written next is the only source of
        // printers.
        printertest::UseNoCups(m_dir.path());
        printertest::WritePrintersConfig(
            "[printer Office QS]\ndriver = ORVEX VELTRIM QS5250\n"
            "[printer Mail Room QR]\ndriver = ORVEX VELTRIM QR3\noutput = " +
            (m_dir / "qr").string() +
            "\n"
            "[printer Orphan]\ndriver = Nobody Printer 1\n"
            "[printer Blocked]\ndriver = ORVEX VELTRIM QS5250\noutput = " +
            (m_dir / "file" / "sub").string() + "\n");
        testsupport::WriteFile(m_dir / "file", "not a folder");
    }
    void TearDown() override {
        printertest::RemovePrintersConfig();
        std::error_code ec;
        // Jobs on the PDF driver's printer write into Documents by default. Removing it leaves the
        // next test with an empty folder for its Names() checks.
        fs::remove_all(m_documents, ec);
        // Puts back the default save style with no folder and no replacing, because several tests
        // store a fixed folder through StoreSettings.
        StoreSettings(PdfDrv::PTLDRV_PATHSAVE_DEFAULT, u"", 0);
    }

    // Writes the PDF driver's common settings (save style, folder and replace flag) through its
    // settings object. The ASSERT only ends this helper, so a failed store shows up as a test
    // failure, not as a stop of the calling test.
    static void StoreSettings(int style, const std::u16string& path, int replace) {
        PdfDrv::PtlParamDriverSettings settings;
        PdfDrv::PtlParamCommonSettings common = settings.getCommon();
        common.setPathSaveStyle(style);
        common.setSavePath(path.c_str());
        common.setReplaceSamename(replace);
        settings.setCommon(common);
        ASSERT_EQ(settings.toDriver(), 0);
    }

    // Builds one page of a job from the printer's default DEVMODE. dmFields is reset to only the
    // paper and orientation bits, so the spooler takes just those two fields from it.
    static JobPage Page(const WCHAR* printer, SHORT paper, SHORT orientation, std::string text) {
        JobPage page{DevMode(printer), std::move(text)};
        page.devMode.get()->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        page.devMode.get()->dmPaperSize = paper;
        page.devMode.get()->dmOrientation = orientation;
        return page;
    }

    testsupport::TempDir m_dir;
    // Resolved once per fixture; holds the default output folder of the PDF driver's printer.
    const fs::path m_documents = win32::LocationPath(win32::Location::Documents);
};

TEST_F(PrintJobsTest, PdfPrinterWritesOneFileNamedAfterTheDocumentEachPageItsSize) {
    std::vector<JobPage> pages;
    pages.push_back(Page(PDF_DRIVER_PRINTER_NAME, DMPAPER_A4, DMORIENT_PORTRAIT, "first"));
    pages.push_back(Page(PDF_DRIVER_PRINTER_NAME, DMPAPER_A5, DMORIENT_LANDSCAPE, "second"));
    ASSERT_GT(PrintJob(PDF_DRIVER_PRINTER_NAME, u"Mail run 7", pages), 0);

    EXPECT_EQ(Names(m_documents), std::set<std::string>{"Mail run 7.pdf"});
    const testsupport::PdfFacts pdf = testsupport::ReadPdf(m_documents / "Mail run 7.pdf");
    ASSERT_EQ(pdf.pages, 2);
    ExpectSize(pdf.sizes[0], 595.3, 841.9);
    ExpectSize(pdf.sizes[1], 595.3, 419.5);
    // The drawing lands on its page at the page's scale.
    EXPECT_NE(pdf.texts[0].find("first"), std::string::npos) << pdf.texts[0];
    EXPECT_NE(pdf.texts[1].find("second"), std::string::npos) << pdf.texts[1];
    struct stat st {};
    ASSERT_EQ(::stat((m_documents / "Mail run 7.pdf").c_str(), &st), 0);
    // The PDF is created with 0666 minus the umask, like any file the process creates.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~Umask());
}

// With part jobs registered, the jobs' output is the part job's: each page
// recorded, cut where a part is asked for, and drawn there; a virtual
// printer logs its pages as before.
TEST_F(PrintJobsTest, WithPartJobsTheFilesAreWrittenByThem) {
    // Stays alive for the whole test. Its static counters are read after the loop: 2 jobs of 2
    // pages each give 4 sheets.
    const spooler_test::LoopbackPartJobs parts;
    const struct {
        const WCHAR* printer;
        fs::path output;
    } cases[] = {{PDF_DRIVER_PRINTER_NAME, m_documents / "Parts.pdf"},
                 {u"Office QS", m_documents / "Office QS" / "Parts.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.string());
        std::vector<JobPage> pages;
        pages.push_back(Page(c.printer, DMPAPER_A4, DMORIENT_PORTRAIT, "first"));
        pages.push_back(Page(c.printer, DMPAPER_A5, DMORIENT_LANDSCAPE, "second"));
        // A part asked for in the page, then more drawing after it.
        const auto cut = [](HDC dc) {
            EXPECT_NE(gdi::PrinterSheetParts(dc), nullptr);
            const gdi::CairoAccess cr = gdi::CairoOf(dc);
            cairo_move_to(cr.get(), 100, 200);
            cairo_show_text(cr.get(), "after");
        };
        ASSERT_GT(PrintJob(c.printer, u"Parts", pages, cut), 0);
        const testsupport::PdfFacts pdf = testsupport::ReadPdf(c.output);
        ASSERT_EQ(pdf.pages, 2);
        ExpectSize(pdf.sizes[0], 595.3, 841.9);
        ExpectSize(pdf.sizes[1], 595.3, 419.5);
        EXPECT_NE(pdf.texts[0].find("first"), std::string::npos) << pdf.texts[0];
        EXPECT_NE(pdf.texts[1].find("second"), std::string::npos) << pdf.texts[1];
        EXPECT_NE(pdf.texts[1].find("after"), std::string::npos) << pdf.texts[1];
    }
    EXPECT_EQ(spooler_test::LoopbackPartJobs::jobs, 2);
    EXPECT_EQ(spooler_test::LoopbackPartJobs::sheets, 4);
    // Three lines: the job line plus one line per page, in the log format checked in
    // FamilyPrinterLogsWhatEachPageWasTold.
    EXPECT_EQ(printertest::ReadJobLog(m_documents / "Office QS" / "Parts.log").size(), 3U);
}

// A sheet the part job cannot draw fails its page with the job's error;
// the job leaves no file, and the next job prints.
TEST_F(PrintJobsTest, ASheetThePartJobCannotDrawFailsItsPageAndLeavesNoFile) {
    spooler_test::LoopbackPartJobs parts;
    // The second sheet the part job is asked for fails. The first page still ends normally, and
    // the error surfaces at the second EndPage.
    spooler_test::LoopbackPartJobs::failingSheet = 2;
    HDC dc = CreateDCW(nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"Failing", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // Clearing the last error first shows that ERROR_INVALID_DATA comes from this EndPage and is
    // not left over from an earlier call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    // The part failure is kept apart from the last error and handed out once, with a message for
    // the user.
    const std::optional<gdi::PartFailure> failure = gdi::TakePartFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Page 1 cannot be printed.");
    // Nothing more is taken; the job fails at its end.
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(gdi::PrinterSheetParts(dc), nullptr);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(Names(m_documents), std::set<std::string>{});

    // The same device context takes a new job after the failed one, so the failure is tied to the
    // job and not to the DC.
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(Names(m_documents), std::set<std::string>{"Failing.pdf"});
}

// Each page shows a picture of its own surface that is marked as one and
// the same (as poppler marks a PDF's image when printing): the pages are
// drawn straight into the job's PDF, which stores the picture once.
TEST_F(PrintJobsTest, PagesShowingOnePictureStoreItOnce) {
    const struct {
        const WCHAR* printer;
        fs::path output;
    } cases[] = {{PDF_DRIVER_PRINTER_NAME, m_documents / "Pictures.pdf"},
                 {u"Office QS", m_documents / "Office QS" / "Pictures.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.string());
        std::vector<JobPage> pages;
        pages.push_back(Page(c.printer, DMPAPER_A4, DMORIENT_PORTRAIT, "first"));
        pages.push_back(Page(c.printer, DMPAPER_A5, DMORIENT_LANDSCAPE, "second"));
        int kept = 0;
        const auto picture = [&kept](HDC dc) {
            // A 64 x 64 solid image made fresh on each page. Only the unique-ID mime data ties the
            // copies together.
            const gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64));
            const gdi::CairoPtr paint(cairo_create(image.get()));
            cairo_set_source_rgb(paint.get(), 0.2, 0.5, 0.8);
            cairo_paint(paint.get());
            static const unsigned char kId[] = "the picture";
            // The length excludes the literal's terminating zero.
            cairo_surface_set_mime_data(image.get(), CAIRO_MIME_TYPE_UNIQUE_ID, kId, sizeof kId - 1,
                                        nullptr, nullptr);
            const gdi::CairoAccess cr = gdi::CairoOf(dc);
            // Counts the pages whose target surface accepts unique IDs. Two pages give 2 only when
            // both pages draw into the PDF surface itself and not into an intermediate image.
            kept += cairo_surface_supports_mime_type(cairo_get_target(cr.get()),
                                                     CAIRO_MIME_TYPE_UNIQUE_ID);
            cairo_set_source_surface(cr.get(), image.get(), 100, 100);
            cairo_paint(cr.get());
        };
        ASSERT_GT(PrintJob(c.printer, u"Pictures", pages, picture), 0);
        EXPECT_EQ(kept, 2);
        EXPECT_EQ(testsupport::ReadPdf(c.output).pages, 2);
        // Cairo stores surfaces that share a unique ID once, so one image object for two pages
        // proves both pages were drawn into one PDF.
        EXPECT_EQ(testsupport::ImageObjects(c.output), 1);
    }
}

TEST_F(PrintJobsTest, SaveFolderAndReplacingComeFromTheDriversSettings) {
    const fs::path folder = m_dir / "saved" / "here";
    const struct {
        int style;
        int replace;
        fs::path folder;
        std::set<std::string> names;
    } cases[] = {
        {PdfDrv::PTLDRV_PATHSAVE_FIXED, 0, folder, {"Letter.pdf", "Letter (2).pdf"}},
        {PdfDrv::PTLDRV_PATHSAVE_FIXED, 1, folder, {"Letter.pdf"}},
        {PdfDrv::PTLDRV_PATHSAVE_DEFAULT, 0, m_documents, {"Letter.pdf", "Letter (2).pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " replace " << c.replace);
        StoreSettings(c.style, win32::Utf8ToUtf16(folder.string()), c.replace);
        // A first job of one page, then one of two pages.
        for (const int count : {1, 2}) {
            std::vector<JobPage> pages;
            for (int i = 0; i < count; ++i)
                pages.push_back(Page(PDF_DRIVER_PRINTER_NAME, DMPAPER_A4, DMORIENT_PORTRAIT, "x"));
            ASSERT_GT(PrintJob(PDF_DRIVER_PRINTER_NAME, u"Letter", pages), 0);
        }
        EXPECT_EQ(Names(c.folder), c.names);
        EXPECT_EQ(testsupport::ReadPdf(c.folder / "Letter.pdf").pages, c.replace == 1 ? 2 : 1);
        std::error_code ec;
        // Clears the case's folder so the next case starts empty; the third case clears Documents
        // this way.
        fs::remove_all(c.folder, ec);
    }
}

TEST_F(PrintJobsTest, AnAbortedOrEmptyJobLeavesNoFile) {
    HDC dc = CreateDCW(nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"Dropped", nullptr, nullptr, 0};
    // Aborted after a page, empty, aborted inside a page.
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    // AbortDoc after a finished page still discards the file.
    EXPECT_GT(AbortDoc(dc), 0);
    ASSERT_GT(StartDocW(dc, &info), 0);
    // A job with no pages writes nothing, not even an empty PDF.
    EXPECT_GT(EndDoc(dc), 0);
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    // A device context deleted inside a job drops it.
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    // DeleteDC with the job still open drops the job just as AbortDoc does.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(Names(m_documents), std::set<std::string>{});
}

// A job of pages of text on the PDF driver's printer, each call checked: the
// first failing call's last error (ERROR_INVALID_FUNCTION when it left none),
// or ERROR_SUCCESS when the job was handed over.
DWORD PrintTextJob(const std::u16string& document, int pages) {
    HDC dc = CreateDCW(nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr);
    if (dc == nullptr) return GetLastError();
    const DOCINFOW info{sizeof(DOCINFOW), document.c_str(), nullptr, nullptr, 0};
    // Cleared so that a failing call which sets no error is reported as ERROR_INVALID_FUNCTION,
    // not as a leftover code.
    SetLastError(ERROR_SUCCESS);
    bool printed = StartDocW(dc, &info) > 0;
    for (int page = 0; printed && page < pages; ++page) {
        printed = StartPage(dc) > 0;
        if (!printed) break;
        {
            const gdi::CairoAccess cr = gdi::CairoOf(dc);
            cairo_set_font_size(cr.get(), 40);
            // 40 lines of size 40 at a 60-unit step, y from 100 to 2440, so each page carries
            // enough text to make the PDF grow page by page.
            for (int line = 0; line < 40; ++line) {
                cairo_move_to(cr.get(), 100, 100 + line * 60);
                const std::string text = "Page " + std::to_string(page + 1) + ", line " +
                                         std::to_string(line + 1) + " of a run";
                cairo_show_text(cr.get(), text.c_str());
            }
        }
        printed = EndPage(dc) > 0;
    }
    printed = printed && EndDoc(dc) > 0;
    // The error is read before DeleteDC, so cleaning up cannot overwrite it.
    const DWORD error = GetLastError();
    DeleteDC(dc);
    return printed ? ERROR_SUCCESS : error != ERROR_SUCCESS ? error : ERROR_INVALID_FUNCTION;
}

// A job whose PDF does not fit on the disk, however far it got (its pages,
// or the end of the file written when the job ends), fails with the cause
// and leaves no file; with room enough the same job is a whole PDF.
TEST_F(PrintJobsTest, AJobThatDoesNotFitOnTheDiskFailsAndLeavesNoFile) {
    const fs::path folder = m_dir / "small";
    StoreSettings(PdfDrv::PTLDRV_PATHSAVE_FIXED, win32::Utf8ToUtf16(folder.string()), 0);
    constexpr std::size_t kStep = 4096;
    int failures = 0;
    // Tries folder sizes from 4 KiB up to 256 KiB in 4 KiB steps, and stops at the first size
    // where the 8-page job fits. Every smaller size must fail and leave the folder empty.
    for (std::size_t room = kStep; room <= 64 * kStep; room += kStep) {
        const testsupport::SmallFolder small(folder, room);
        SCOPED_TRACE(testing::Message() << room << " bytes in " << small.Kind());
        const DWORD error = PrintTextJob(u"Full", 8);
        if (error == ERROR_SUCCESS) {
            EXPECT_EQ(Names(folder), std::set<std::string>{"Full.pdf"});
            EXPECT_EQ(testsupport::ReadPdf(folder / "Full.pdf").pages, 8);
            break;
        }
        ++failures;
        EXPECT_EQ(Names(folder), std::set<std::string>{});
        // Only a mounted small folder is sure to report a full disk. The other kind of SmallFolder
        // is checked only for the failure and the empty folder.
        if (small.Mounted()) {
            EXPECT_EQ(error, DWORD{ERROR_DISK_FULL});
        }
    }
    // At least three sizes must fail before one succeeds, so the loop covers failures at more than
    // one room size.
    EXPECT_GE(failures, 3);
}

// A job killed while it prints leaves nothing in the output folder, not
// even a hidden partial file.
TEST_F(PrintJobsTest, AJobKilledWhileItPrintsLeavesNoFile) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child prints one full page and then waits. The pipe byte tells the parent that the job
    // is under way with data written.
    if (child == 0) {
        HDC dc = CreateDCW(nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr);
        const DOCINFOW info{sizeof(DOCINFOW), u"Killed", nullptr, nullptr, 0};
        if (dc != nullptr && StartDocW(dc, &info) > 0 && StartPage(dc) > 0 && EndPage(dc) > 0) {
            const char byte = 1;
            static_cast<void>(::write(ready[1], &byte, 1));
        }
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // read returns 1 only when the child wrote its byte after its first page.
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(Names(m_documents), std::set<std::string>{});
}

// The hidden files of killed jobs (from a file system without unnamed
// files, or an earlier version) go with the next job in their folder; the
// files of a live job (locked, or just written) and other hidden files stay.
TEST_F(PrintJobsTest, TheNextJobRemovesTheHiddenFilesOfKilledJobs) {
    fs::create_directories(m_documents);
    // Writes a fake partial PDF. old backdates it by five minutes so it counts as left by a dead
    // job rather than just written.
    const auto plant = [&](const std::string& name, bool old) {
        testsupport::WriteFile(m_documents / name, "%PDF-1.5 partial");
        if (old) {
            fs::last_write_time(m_documents / name,
                                fs::file_time_type::clock::now() - std::chrono::minutes(5));
        }
    };
    plant(".Killed.pdf.0123456789abcdef", true);
    plant(".Killed.log.0123456789abcdef", true);
    plant(".Locked.pdf.fedcba9876543210", true);
    plant(".Young.pdf.1111111111111111", false);
    plant(".Mine.pdf.notajobsuffix0000", true);
    plant(".profile", true);
    const int held = ::open((m_documents / ".Locked.pdf.fedcba9876543210").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::vector<JobPage> pages;
    pages.push_back(Page(PDF_DRIVER_PRINTER_NAME, DMPAPER_A4, DMORIENT_PORTRAIT, "next"));
    ASSERT_GT(PrintJob(PDF_DRIVER_PRINTER_NAME, u"Next", pages), 0);
    ::close(held);
    // Of the six planted files, only the two old, unlocked ones in the killed-job name form are
    // gone. The locked, the young, the one with a differently formed suffix, and .profile stay.
    EXPECT_EQ(Names(m_documents),
              (std::set<std::string>{"Next.pdf", ".Locked.pdf.fedcba9876543210",
                                     ".Young.pdf.1111111111111111", ".Mine.pdf.notajobsuffix0000",
                                     ".profile"}));
}

TEST_F(PrintJobsTest, DocumentNamesAreMadeSafeFileNames) {
    std::vector<JobPage> pages;
    pages.push_back(Page(PDF_DRIVER_PRINTER_NAME, DMPAPER_A4, DMORIENT_PORTRAIT, "x"));
    ASSERT_GT(PrintJob(PDF_DRIVER_PRINTER_NAME, u"../up/and\nout", pages), 0);
    // Slashes and the newline become '_' and a leading '.' becomes '_'. So "../up/and\nout" gives
    // "_._up_and_out.pdf" and cannot leave Documents.
    EXPECT_EQ(Names(m_documents), std::set<std::string>{"_._up_and_out.pdf"});

    const std::u16string longName(300, u'あ');
    const struct {
        std::u16string name;
        std::string file;
    } cases[] = {
        {u"a/b", "a_b"},
        {u".", "_"},
        {u"..", "_."},
        {u"", "Document"},
        {std::u16string(u"x\0y", 3), "x_y"},
        {u"Brief \U0001F4E8", "Brief \xF0\x9F\x93\xA8"},
        {longName, win32::Utf16ToUtf8(longName.substr(0, 66))},  // 3 bytes each
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(spooler::JobFileName(c.name), c.file);
    }
}

TEST_F(PrintJobsTest, AJobThatCannotStartSaysWhy) {
    const DOCINFOW info{sizeof(DOCINFOW), u"Nowhere", nullptr, nullptr, 0};
    const struct {
        const WCHAR* printer;
        DWORD error;
    } cases[] = {
        {u"Orphan", ERROR_UNKNOWN_PRINTER_DRIVER},
        {u"Blocked", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.printer));
        HDC dc = CreateDCW(nullptr, c.printer, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_TRUE(DeleteDC(dc));
    }
    // A printer removed from the configuration after its device context
    // was made.
    HDC dc = CreateDCW(nullptr, u"Orphan", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    printertest::WritePrintersConfig("");
    // StartDocW looks the printer up again. A name gone from the configuration is then taken for a
    // server queue, which fails with the no-server error.
    EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
    EXPECT_EQ(GetLastError(), kUnknownWithoutServer);
    EXPECT_TRUE(DeleteDC(dc));
}

// A family page: its standard fields, and the page settings (command 4)
// whose bytes 20 to 71 count up from seed.
JobPage FamilyPage(const WCHAR* printer, SHORT paper, SHORT orientation, SHORT tray, DWORD media,
                   SHORT duplex, SHORT copies, BYTE command, BYTE seed) {
    JobPage page{DevMode(printer), "page"};
    DEVMODEW* dm = page.devMode.get();
    dm->dmFields =
        DM_PAPERSIZE | DM_ORIENTATION | DM_DEFAULTSOURCE | DM_MEDIATYPE | DM_DUPLEX | DM_COPIES;
    dm->dmPaperSize = paper;
    dm->dmOrientation = orientation;
    dm->dmDefaultSource = tray;
    dm->dmMediaType = media;
    dm->dmDuplex = duplex;
    dm->dmCopies = copies;
    BYTE* block = page.devMode.bytes() + 420;
    EXPECT_EQ(std::memcmp(block, KELVO_MARKER, KELVO_MARKER_SIZE), 0);
    const SHORT level = 3;
    std::memcpy(block + 14, &level, 2);
    block[16] = command;
    // For example, seed 100 fills byte 20 with 120 and byte 71 with 171.
    for (int i = 20; i < 72; ++i) block[i] = static_cast<BYTE>(seed + i);
    return page;
}

// Bytes 14 to 71 of a page's block as the log shows them.
std::string PageSettingsHex(JobPage& page) {
    std::string hex;
    const BYTE* block = page.devMode.bytes() + 420;
    for (int i = 14; i < 72; ++i) {
        char text[3];
        std::snprintf(text, sizeof text, "%02x", block[i]);
        hex += text;
    }
    return hex;
}

TEST_F(PrintJobsTest, FamilyPrinterLogsWhatEachPageWasTold) {
    std::vector<JobPage> pages;
    pages.push_back(FamilyPage(u"Office QS", DMPAPER_A4, DMORIENT_PORTRAIT, 258, 263, DMDUP_SIMPLEX,
                               1, KELVO_COMMAND_PAGE_SETTINGS, 0));
    pages.push_back(FamilyPage(u"Office QS", 261, DMORIENT_LANDSCAPE, 15, 268, DMDUP_VERTICAL, 2,
                               KELVO_COMMAND_PAGE_SETTINGS, 100));
    pages.push_back(FamilyPage(u"Office QS", DMPAPER_B5, DMORIENT_PORTRAIT, 260, 257,
                               DMDUP_HORIZONTAL, 3, KELVO_COMMAND_GET_COMPOSITION, 0));
    ASSERT_GT(PrintJob(u"Office QS", u"Run 1", pages), 0);

    const fs::path folder = m_documents / "Office QS";
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Run 1.pdf", "Run 1.log"}));
    // Names in the job line are percent-encoded ("Run 1" is "Run%201"). Only pages whose command
    // is page settings log page-settings, so page 3 with the composition command has none.
    EXPECT_EQ(testsupport::ReadFile(folder / "Run 1.log"),
              "job printer=Office%20QS document=Run%201 pages=3\n"
              "page=1 paper=9 width=2100 length=2970 orientation=1 tray=258 media=263 duplex=1 "
              "copies=1 page-settings=" +
                  PageSettingsHex(pages[0]) +
                  "\n"
                  "page=2 paper=261 width=2330 length=2960 orientation=2 tray=15 media=268 "
                  "duplex=2 copies=2 page-settings=" +
                  PageSettingsHex(pages[1]) +
                  "\n"
                  "page=3 paper=13 width=1820 length=2570 orientation=1 tray=260 media=257 "
                  "duplex=3 copies=3\n");
    const testsupport::PdfFacts pdf = testsupport::ReadPdf(folder / "Run 1.pdf");
    ASSERT_EQ(pdf.pages, 3);
    // Page 2 is landscape, so its width is the 2960 length: 2960 tenths of a millimetre times
    // 72/254 is 839.1 points, and 2330 gives 660.5.
    ExpectSize(pdf.sizes[1], 2960 * 72 / 254.0, 2330 * 72 / 254.0);
}

// A device context keeps the pages of the settings it was given last: a
// page repeating earlier settings, or differing from them in one standard
// field or one byte of the private block, is logged with its own.
TEST_F(PrintJobsTest, PagesTakingTurnsAmongSettingsAreEachLoggedWithTheirOwn) {
    struct Sheet {
        bool envelope;
        SHORT copies;
        BYTE seed;
    };
    // The kept pages are outnumbered before the first settings come again.
    const Sheet sheets[] = {{false, 1, 0}, {false, 1, 0}, {true, 1, 100}, {false, 1, 0},
                            {false, 2, 0}, {false, 1, 1}, {true, 1, 100}, {false, 1, 2},
                            {false, 1, 3}, {false, 1, 4}, {false, 1, 5},  {false, 1, 0}};
    std::vector<JobPage> pages;
    std::string expected = "job printer=Office%20QS document=Turns pages=12\n";
    // Each page's expected line is built from the page itself, so a page logged with another
    // page's kept settings would not match.
    for (const Sheet& sheet : sheets) {
        pages.push_back(
            sheet.envelope
                ? FamilyPage(u"Office QS", 261, DMORIENT_LANDSCAPE, 15, 268, DMDUP_VERTICAL,
                             sheet.copies, KELVO_COMMAND_PAGE_SETTINGS, sheet.seed)
                : FamilyPage(u"Office QS", DMPAPER_A4, DMORIENT_PORTRAIT, 258, 263, DMDUP_SIMPLEX,
                             sheet.copies, KELVO_COMMAND_PAGE_SETTINGS, sheet.seed));
        expected +=
            "page=" + std::to_string(pages.size()) +
            (sheet.envelope ? " paper=261 width=2330 length=2960 orientation=2 tray=15 media=268 "
                              "duplex=2"
                            : " paper=9 width=2100 length=2970 orientation=1 tray=258 media=263 "
                              "duplex=1") +
            " copies=" + std::to_string(sheet.copies) +
            " page-settings=" + PageSettingsHex(pages.back()) + "\n";
    }
    ASSERT_GT(PrintJob(u"Office QS", u"Turns", pages), 0);
    EXPECT_EQ(testsupport::ReadFile(m_documents / "Office QS" / "Turns.log"), expected);
}

// A job keeps the printer its device context was made for: a page's reset
// does not look the printer up again (for a CUPS queue that asked the
// server on every page), so a configuration changed meanwhile costs no page.
TEST_F(PrintJobsTest, APrinterRemovedWhileItsJobRunsPrintsEveryPage) {
    std::vector<JobPage> pages;
    pages.push_back(Page(u"Office QS", DMPAPER_A4, DMORIENT_PORTRAIT, "first"));
    pages.push_back(Page(u"Office QS", DMPAPER_B5, DMORIENT_LANDSCAPE, "second"));
    // The callback empties the configuration during every page. The job still finishes with both
    // pages because pages do not look the printer up again.
    ASSERT_GT(PrintJob(u"Office QS", u"Removed", pages,
                       [](HDC) { printertest::WritePrintersConfig(""); }),
              0);
    const testsupport::PdfFacts pdf =
        testsupport::ReadPdf(m_documents / "Office QS" / "Removed.pdf");
    ASSERT_EQ(pdf.pages, 2);
    // Page 2 is B5 in landscape: 2570 x 1820 tenths of a millimetre is 728.5 x 515.9 points.
    ExpectSize(pdf.sizes[1], 2570 * 72 / 254.0, 1820 * 72 / 254.0);
}

TEST_F(PrintJobsTest, QrPrinterLogsItsSettingsBlockInItsOutputFolder) {
    std::vector<JobPage> pages;
    pages.push_back(
        FamilyPage(u"Mail Room QR", 262, DMORIENT_PORTRAIT, 259, 261, DMDUP_SIMPLEX, 1, 0, 0));
    // The QR settings offset is counted from the end of the 220-byte standard part, where the
    // driver's extra bytes begin.
    BYTE* values = pages[0].devMode.bytes() + 220 + KELVO_QR_SETTINGS_OFFSET;
    std::string expected;
    std::uint32_t value = 7;
    // Writes 7, 10, 13 and so on into the listed offsets; the log shows each as
    // qr.<offset>=<value>, in the same order.
    for (const std::size_t offset : KELVO_QR_SETTINGS_VALUES) {
        std::memcpy(values + offset, &value, 4);
        expected += " qr." + std::to_string(offset) + "=" + std::to_string(value);
        value += 3;
    }
    ASSERT_GT(PrintJob(u"Mail Room QR", u"Envelopes", pages), 0);
    // The configured output folder of "Mail Room QR" takes both the log and the PDF instead of
    // Documents.
    EXPECT_EQ(testsupport::ReadFile(m_dir / "qr" / "Envelopes.log"),
              "job printer=Mail%20Room%20QR document=Envelopes pages=1\n"
              "page=1 paper=262 width=2330 length=3910 orientation=1 tray=259 media=261 "
              "duplex=1 copies=1" +
                  expected + "\n");
    EXPECT_EQ(testsupport::ReadPdf(m_dir / "qr" / "Envelopes.pdf").pages, 1);
}

}  // namespace
