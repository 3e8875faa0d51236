// Printing a package of mails through the platform's exports
// (SetPrintingAttribute + PrintPackage, the variable-mail pattern: every
// page composed anew) beside poppler's drawing for print of the same source
// pages, with the address block drawn by pango, into one cairo surface of
// the same kind (PDF for the PDF driver's printer and a virtual family
// printer, PostScript for a CUPS queue). Each mail: two A4 letter pages and
// an envelope page with an address block of three address marks (or none).
// The sides take their rounds in turns, each in a process of its own; the
// times are those of the print alone (the package is made before): the wall
// time a person waits, and the processor time of the process and its
// renderers (which the other work of a busy machine does not add to; a CUPS
// server's filters not counted), and of that the processor time of the
// printing process itself (the rest is its renderers').
// Not a test: run it by hand on a release build (scripts/bench.sh print).
//
//   piececore_print_bench WORKLOAD PRINTER [mails [rounds]]
//
// WORKLOAD  letters  letter pages of text, vector art and one picture that
//                    every page shows (default 1,000 mails)
//           discs    letter pages of text, a translucent disc and a picture
//                    of their own (default 200 mails)
//           bare     as letters, the envelopes without marks
//           japanese as letters, the address blocks in Japanese in a Japanese
//                    face (IPAGothic; default 200 mails)
// PRINTER   pdf      the PDF driver's printer
//           family   a virtual printer of the QS family
//           queue    a CUPS queue bound to the QS family, on a private server
//
// PRINT_BENCH_KEEP=folder keeps the last round's outputs there
// (baseline.pdf or .ps, printed.pdf or .ps). PRINT_BENCH_SIDE=print (or
// bare) runs that side alone, for a profile of it, and prints its times.
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <fcntl.h>
#include <pango/pangocairo.h>
#include <poppler.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "package/packagecontext.h"
#include "piececore/lifecycle.h"
#include "piececore/package.h"
#include "piececore/printing.h"
#include "register/packagelib.h"
#include "spooler/printer.h"
#include "testsupport/bench_clock.h"
#include "testsupport/cupsd.h"
#include "testsupport/printer_env.h"
#include "win32/folders.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;

constexpr int kLetterPages = 2;
constexpr int kPagesPerMail = kLetterPages + 1;
constexpr double kA4Width = 595.28;  // points
constexpr double kA4Height = 841.89;
// The envelope sheet (233 x 296 mm) in points and in the record's 96 dpi.
constexpr double kEnvelopeWidth = 2330 * 72 / 254.0;
constexpr double kEnvelopeHeight = 2960 * 72 / 254.0;
constexpr char16_t kFamilyDriver[] = u"ORVEX VELTRIM QS5250";
constexpr char kFamilyQueue[] = "benchqueue";
constexpr int kAddressLines = 3;
// The address marks' cell height, and about the em of their font, in px at
// 96 dpi.
constexpr double kAddressSize = 14;
constexpr double kAddressEm = 12;

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

void RequireOk(HRESULT hr, const char* what) {
    Require(hr == S_OK, what);
}

enum class Printer { Pdf, Family, Queue };

struct Workload {
    std::string name;
    int mails = 0;
    bool marks = true;
    bool ownPictures = false;  // each letter page its own picture and a disc
    bool japanese = false;     // the address blocks in Japanese, in a Japanese face
};

// The face of the address blocks.
const char* AddressFace(const Workload& work) {
    return work.japanese ? "IPAGothic" : "DejaVu Sans";
}

// A picture of side x side pixels: soft waves, and for a page's own
// picture a grain that does not compress away.
cairo_surface_t* NewPicture(int side, int seed) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(picture));
    const int stride = cairo_image_surface_get_stride(picture) / 4;
    std::minstd_rand random(static_cast<unsigned>(seed) + 1);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double phase = seed * 0.7;
            const auto r =
                static_cast<std::uint32_t>(128 + 127 * std::sin(x * 0.05 + y * 0.01 + phase));
            const auto g = static_cast<std::uint32_t>(128 + 127 * std::cos(y * 0.04 + phase));
            const auto b = static_cast<std::uint32_t>((x + y + seed) / 4 & 0xFF);
            const std::uint32_t grain = seed > 0 ? random() & 0x070707U : 0;
            pixels[y * stride + x] = ((r << 16) | (g << 8) | b) ^ grain;
        }
    }
    cairo_surface_mark_dirty(picture);
    return picture;
}

// Thirty lines of a letter.
void LetterText(cairo_t* cr, int page) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (int line = 0; line < 30; ++line) {
        cairo_move_to(cr, 60, 80 + line * 16);
        const std::string text = "Page " + std::to_string(page) + ", line " +
                                 std::to_string(line + 1) +
                                 ": the quick brown fox jumps over the lazy dog.";
        cairo_show_text(cr, text.c_str());
    }
}

// A letterhead of lines, a curve and a filled shape.
void VectorArt(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 60, 50);
    cairo_curve_to(cr, 200, 10, 380, 90, 535, 50);
    cairo_stroke(cr);
    cairo_rectangle(cr, 60, 560, 475, 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.8, 0.2, 0.1);
    cairo_move_to(cr, 480, 760);
    cairo_line_to(cr, 535, 760);
    cairo_line_to(cr, 507, 800);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintPicture(cairo_t* cr, cairo_surface_t* picture, double x, double y, double side) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, side / cairo_image_surface_get_width(picture),
                side / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void TranslucentDisc(cairo_t* cr, int page) {
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0.9, 0.4, 0.1, 0.45);
    cairo_arc(cr, 380 + page % 7 * 10, 650, 90, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The source of the mails: their letter pages (every mail the same two, or
// two of its own), then the envelope page, which every mail shares.
int WriteSource(const Workload& work, const fs::path& path) {
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), kA4Width, kA4Height);
    cairo_t* cr = cairo_create(pdf);
    const int letters = work.ownPictures ? work.mails * kLetterPages : kLetterPages;
    cairo_surface_t* shared = NewPicture(400, 0);
    for (int page = 1; page <= letters; ++page) {
        LetterText(cr, page);
        VectorArt(cr);
        if (work.ownPictures) {
            cairo_surface_t* own = NewPicture(160, page);
            PaintPicture(cr, own, 100, 600, 160);
            cairo_surface_destroy(own);
            TranslucentDisc(cr, page);
        } else {
            PaintPicture(cr, shared, 100, 580, 200);
        }
        cairo_show_page(cr);
    }
    cairo_surface_destroy(shared);
    // The envelope: a sender's line and a stamp box.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 40, 40);
    cairo_show_text(cr, "Orvex Tolvane, 1 Sender Street");
    cairo_rectangle(cr, 480, 30, 80, 90);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
    return letters + 1;
}

// The source page of a mail's page (both from 1).
int SourcePage(const Workload& work, int mail, int page, int envelopePage) {
    if (page == kPagesPerMail) return envelopePage;
    return work.ownPictures ? (mail - 1) * kLetterPages + page : page;
}

void CopyName(WCHAR (&field)[260], const std::u16string& name) {
    name.copy(field, 259);
    field[std::min<std::size_t>(name.size(), 259)] = 0;
}

PackageHandle MakePackage(const Workload& work, const std::u16string& source, int sourcePages) {
    PackageHandle handle = CreatePackage();
    Require(handle != nullptr, "CreatePackage");
    auto document = GetCurrentDocument();
    IPdfSourceListPtr sources;
    RequireOk(document->GetPdfSources(&sources), "GetPdfSources");
    IPdfSourcePtr pdf;
    RequireOk(sources->AddSource(u"source", source.c_str(), &pdf), "AddSource");
    RequireOk(pdf->SetPageCount(sourcePages), "SetPageCount");
    IMailListPtr list;
    RequireOk(document->GetMails(&list), "GetMails");
    for (int m = 1; m <= work.mails; ++m) {
        IMailPtr mail;
        RequireOk(list->AddMail(&mail), "AddMail");
        for (int page = 1; page <= kPagesPerMail; ++page) {
            const MAILPAGETYPE kind =
                page == kPagesPerMail ? MAILPAGETYPE_ENVELOPE : MAILPAGETYPE_ENCLOSURE;
            IPageBasePtr added;
            RequireOk(mail->AddPage(kind, &added), "AddPage");
            IPageContentPtr content;
            RequireOk(added.QueryInterface(content), "QueryInterface");
            IContentListPtr contents;
            RequireOk(content->GetContents(&contents), "GetContents");
            IContentReferencePtr reference;
            RequireOk(contents->AddReference(
                          pdf.get(), static_cast<USHORT>(SourcePage(work, m, page, sourcePages)), 0,
                          &reference),
                      "AddReference");
        }
    }
    return handle;
}

// Line `line` (from 0) of the address block on the envelope's front panel:
// column line + 1 of the mail's row (auxiliary counts from 0).
GRAPHICSOBJECTATTRIBUTE AddressMark(const Workload& work, int line) {
    GRAPHICSOBJECTATTRIBUTE mark{};
    mark.type = GRAPHICSOBJECTTYPE_ADDRESS;
    mark.auxiliary = static_cast<UINT>(line);
    mark.region = REGIONTYPE_FRONT;
    mark.x = 40;
    mark.y = 40 + line * 24;
    mark.width = 300;
    mark.height = 24;
    mark.fillColor.none = 1;
    mark.penColor.none = 1;
    mark.matrix[0] = 1;
    mark.matrix[3] = 1;
    const std::u16string face = win32::Utf8ToUtf16(AddressFace(work));
    face.copy(mark.font.faceName, face.size());
    mark.font.size = static_cast<float>(kAddressSize);
    mark.font.color = {255, 0, 0, 0, 0};
    return mark;
}

std::string AddressLine(const Workload& work, int mail, int line) {
    if (work.japanese) {
        // A postcode, a street of a ward and an addressee, as a Japanese list
        // gives them; the numbers vary the glyphs a little from mail to mail.
        static const char* const kLines[kAddressLines] = {"〒", "東京都千代田区丸の内",
                                                          "山田 太郎 様 "};
        if (line == 0) return kLines[0] + std::to_string(100 + mail % 900) + "-0005";
        if (line == 1)
            return kLines[1] + std::to_string(mail % 9 + 1) + "丁目" +
                   std::to_string(mail * 7 % 997) + "番地";
        return kLines[2] + std::to_string(mail);
    }
    static const char* const kLines[kAddressLines] = {"Addressee ", "", "Town "};
    if (line == 1) return std::to_string(mail * 7 % 997) + " Minami Road";
    return kLines[line] + std::to_string(mail);
}

std::u16string PrinterName(Printer printer) {
    switch (printer) {
        case Printer::Pdf:
            return PDF_DRIVER_PRINTER_NAME;
        case Printer::Family:
            return u"Bench QS";
        case Printer::Queue:
            return win32::Utf8ToUtf16(kFamilyQueue);
    }
    return {};
}

// One job of every mail, each mail with its own address rows.
void SetAttribute(const Workload& work, Printer printer,
                  std::vector<std::vector<std::u16string>>& rows) {
    PrintAttribute attribute{};
    CopyName(attribute.documentName, u"bench");
    CopyName(attribute.printerName, PrinterName(printer));
    CopyName(attribute.driverName,
             printer == Printer::Pdf ? std::u16string(PDF_DRIVER_PRINTER_NAME) : kFamilyDriver);
    attribute.copies = 1;
    attribute.paper = PAPERSIZE{PAPERSIZETYPE_A4, 793.70, 1122.52};
    attribute.envelopePaper = PAPERSIZE{PAPERSIZETYPE_ENVELOPE_233X296, 880.63, 1118.74};
    attribute.docPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    if (work.marks) {
        for (int line = 0; line < kAddressLines; ++line) {
            attribute.marks.push_back(AddressMark(work, line));
        }
    }
    rows.assign(static_cast<std::size_t>(work.mails), {});
    for (int m = 1; m <= work.mails; ++m) {
        std::vector<std::u16string>& row = rows[static_cast<std::size_t>(m - 1)];
        std::map<int, const WCHAR*>& texts = attribute.markTexts.emplace_back();
        for (int line = 0; line < kAddressLines; ++line) {
            row.push_back(win32::Utf8ToUtf16(AddressLine(work, m, line)));
        }
        for (int line = 0; line < kAddressLines; ++line) {
            texts[line + 1] = row[static_cast<std::size_t>(line)].c_str();
        }
        attribute.jobMailNumbers[1].push_back(m);
    }
    attribute.jobCount = 1;
    attribute.jobMailPageCounts[1] =
        std::vector<int>(static_cast<std::size_t>(work.mails), kPagesPerMail);
    attribute.jobPageTotals[1] = work.mails * kPagesPerMail;
    SetPrintingAttribute(attribute);
}

// A run's wall time and processor time, in seconds, and the processor
// time of its own process.
struct Took {
    double wall = 0;
    double cpu = 0;
    double own = 0;
};

Took Stopped(const testsupport::bench::Stopwatch& watch) {
    return {watch.Wall(), watch.Cpu(), watch.Own()};
}

// The print through the platform: its times.
Took PrintRun(const Workload& work, Printer printer, const std::u16string& source,
              int sourcePages) {
    Require(Initialize(), "Initialize");
    PackageHandle handle = MakePackage(work, source, sourcePages);
    std::vector<std::vector<std::u16string>> rows;
    SetAttribute(work, printer, rows);
    // The print's trace lines go nowhere.
    const int trace = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(nowhere, STDERR_FILENO);
    const testsupport::bench::Stopwatch watch;
    const bool printed = PrintPackage(nullptr);
    const Took took = Stopped(watch);
    ::dup2(trace, STDERR_FILENO);
    ::close(nowhere);
    ::close(trace);
    Require(printed, "PrintPackage");
    ClosePackage(handle);
    Finalize();
    return took;
}

// The address block of a mail as pango lays it out, at the marks' places.
void DrawAddress(const Workload& work, cairo_t* cr, PangoLayout* layout, int mail) {
    for (int line = 0; line < kAddressLines; ++line) {
        const std::string text = AddressLine(work, mail, line);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        // Where the front panel of the envelope sheet puts the marks.
        cairo_move_to(cr, (40 + 105 / 25.4 * 96 / 10) * 0.75,
                      (40 + line * 24 + 1012.5 / 25.4 * 96 / 10) * 0.75);
        pango_cairo_show_layout(cr, layout);
    }
}

// poppler's drawing for print of the mails' pages, their address blocks
// drawn by pango, into one PDF or PostScript surface: its times.
Took BaselineRun(const Workload& work, Printer printer, const fs::path& source, int sourcePages,
                 const fs::path& output) {
    const testsupport::bench::Stopwatch watch;
    const std::string uri = "file://" + source.string();
    PopplerDocument* document = poppler_document_new_from_file(uri.c_str(), nullptr, nullptr);
    Require(document != nullptr, "poppler_document_new_from_file");
    const bool ps = printer == Printer::Queue;
    cairo_surface_t* surface = ps ? cairo_ps_surface_create(output.c_str(), kA4Width, kA4Height)
                                  : cairo_pdf_surface_create(output.c_str(), kA4Width, kA4Height);
    PangoFontDescription* font = pango_font_description_from_string(AddressFace(work));
    pango_font_description_set_absolute_size(font, kAddressEm * 0.75 * PANGO_SCALE);
    for (int m = 1; m <= work.mails; ++m) {
        for (int page = 1; page <= kPagesPerMail; ++page) {
            const bool envelope = page == kPagesPerMail;
            const double width = envelope ? kEnvelopeWidth : kA4Width;
            const double height = envelope ? kEnvelopeHeight : kA4Height;
            if (ps) {
                cairo_ps_surface_set_size(surface, width, height);
            } else {
                cairo_pdf_surface_set_size(surface, width, height);
            }
            cairo_t* cr = cairo_create(surface);
            PopplerPage* p =
                poppler_document_get_page(document, SourcePage(work, m, page, sourcePages) - 1);
            poppler_page_render_for_printing(p, cr);
            g_object_unref(p);
            if (envelope && work.marks) {
                PangoLayout* layout = pango_cairo_create_layout(cr);
                pango_layout_set_font_description(layout, font);
                DrawAddress(work, cr, layout, m);
                g_object_unref(layout);
            }
            cairo_destroy(cr);
            cairo_surface_show_page(surface);
        }
    }
    pango_font_description_free(font);
    cairo_surface_finish(surface);
    Require(cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS, "baseline output");
    cairo_surface_destroy(surface);
    g_object_unref(document);
    return Stopped(watch);
}

// Runs body in a child process: the times it tells.
Took InChild(const std::function<Took()>& body) {
    int pipeFds[2];
    Require(::pipe(pipeFds) == 0, "pipe");
    const pid_t child = ::fork();
    Require(child >= 0, "fork");
    if (child == 0) {
        ::close(pipeFds[0]);
        const Took took = body();
        Require(::write(pipeFds[1], &took, sizeof took) == sizeof took, "write");
        std::_Exit(0);
    }
    ::close(pipeFds[1]);
    Took took{};
    const bool read = ::read(pipeFds[0], &took, sizeof took) == sizeof took;
    ::close(pipeFds[0]);
    int status = 0;
    Require(::waitpid(child, &status, 0) == child, "waitpid");
    Require(read && WIFEXITED(status) && WEXITSTATUS(status) == 0, "run");
    return took;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Best(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Megabytes(const fs::path& file) {
    std::error_code ec;
    const auto bytes = fs::file_size(file, ec);
    return ec ? 0 : static_cast<double>(bytes) / 1e6;
}

// Where the printer puts the job, once it is there.
fs::path PrintedFile(Printer printer, const fs::path& root) {
    switch (printer) {
        case Printer::Pdf:
            return fs::path(win32::LocationPath(win32::Location::Documents)) / "bench.pdf";
        case Printer::Family:
            return root / "family" / "bench.pdf";
        case Printer::Queue:
            return root / "queue.ps";
    }
    return {};
}

// The two sides of a comparison: their runs and their outputs.
struct Sides {
    std::function<Took()> bare;
    std::function<Took()> print;
    fs::path bareOutput;
    fs::path printed;
    bool queued;  // the print reaches its file through a CUPS queue
};

// The sides' rounds in turns, each in a process of its own; their figures.
void Compare(const Workload& work, const char* printerName, const Sides& sides, int rounds) {
    std::vector<double> bareWall, bareCpu, wall, cpu, own;
    for (int round = 0; round < rounds; ++round) {
        const Took bare = InChild(sides.bare);
        bareWall.push_back(bare.wall);
        bareCpu.push_back(bare.cpu);
        std::error_code ec;
        fs::remove(sides.printed, ec);
        const Took print = InChild(sides.print);
        wall.push_back(print.wall);
        cpu.push_back(print.cpu);
        own.push_back(print.own);
        if (sides.queued) {
            Require(!printertest::FiledJob(kFamilyQueue, sides.printed).empty(), "the queue's job");
        }
    }
    const double bareMb = Megabytes(sides.bareOutput);
    const double printedMb = Megabytes(sides.printed);
    const int pages = work.mails * kPagesPerMail;
    const double best = Best(wall);
    std::printf(
        "%-7s %-6s %4d mails | wall %6.2f s against %6.2f: %5.2fx (median %5.2fx) %6.0f "
        "pages/min | processor %6.2f s against %6.2f: %5.2fx (median %5.2fx), printing process "
        "%5.2f s | output %5.1f MB against %5.1f: %5.2fx\n",
        work.name.c_str(), printerName, work.mails, best, Best(bareWall), best / Best(bareWall),
        Median(wall) / Median(bareWall), pages / best * 60, Best(cpu), Best(bareCpu),
        Best(cpu) / Best(bareCpu), Median(cpu) / Median(bareCpu), Median(own), printedMb, bareMb,
        bareMb > 0 ? printedMb / bareMb : 0);
    if (const char* keep = std::getenv("PRINT_BENCH_KEEP")) {
        fs::create_directories(keep);
        fs::copy_file(sides.bareOutput, fs::path(keep) / sides.bareOutput.filename(),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(sides.printed,
                      fs::path(keep) / ("printed" + sides.printed.extension().string()),
                      fs::copy_options::overwrite_existing);
    }
}

Workload WorkloadNamed(const std::string& name, int mails) {
    if (name == "letters") return {name, mails > 0 ? mails : 1000, true, false};
    if (name == "bare") return {name, mails > 0 ? mails : 1000, false, false};
    if (name == "discs") return {name, mails > 0 ? mails : 200, true, true};
    if (name == "japanese") return {name, mails > 0 ? mails : 200, true, false, true};
    Require(false, "workload (letters, discs, bare, japanese)");
    return {};
}

Printer PrinterNamed(const std::string& name) {
    if (name == "pdf") return Printer::Pdf;
    if (name == "family") return Printer::Family;
    if (name == "queue") return Printer::Queue;
    Require(false, "printer (pdf, family, queue)");
    return Printer::Pdf;
}

}  // namespace

int main(int argc, char** argv) {
    Require(argc >= 3, "arguments: WORKLOAD PRINTER [mails [rounds]]");
    const Workload work = WorkloadNamed(argv[1], argc > 3 ? std::atoi(argv[3]) : 0);
    const Printer printer = PrinterNamed(argv[2]);
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    char pattern[] = "/tmp/piececore-print-bench-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    Require(tolvane::RegisterPackageLibrary() == ERROR_SUCCESS, "RegisterPackageLibrary");
    const fs::path source = root / "source.pdf";
    const int sourcePages = WriteSource(work, source);
    const std::u16string sourcePath = win32::FromLinuxPath(source.string());

    std::unique_ptr<printertest::PrivateCupsd> cupsd;
    printertest::UseNoCups(root);
    if (printer == Printer::Family) {
        printertest::WritePrintersConfig(
            "[printer Bench QS]\ndriver = " + win32::Utf16ToUtf8(kFamilyDriver) +
            "\noutput = " + (root / "family").string() + "\n");
    } else if (printer == Printer::Queue) {
        cupsd = std::make_unique<printertest::PrivateCupsd>(root);
        std::string reason;
        Require(cupsd->Start(reason), reason.c_str());
        Require(cupsd->AddQueue(kFamilyQueue, "file://" + (root / "queue.ps").string(),
                                win32::Utf16ToUtf8(kFamilyDriver), "Bench queue"),
                "the queue");
    }
    const fs::path baseline = root / (printer == Printer::Queue ? "baseline.ps" : "baseline.pdf");
    const Sides sides{[&] { return BaselineRun(work, printer, source, sourcePages, baseline); },
                      [&] { return PrintRun(work, printer, sourcePath, sourcePages); }, baseline,
                      PrintedFile(printer, root), printer == Printer::Queue};
    if (const char* side = std::getenv("PRINT_BENCH_SIDE")) {
        const Took took = std::string(side) == "print" ? sides.print() : sides.bare();
        std::printf("%s wall %.2f s, processor %.2f s\n", side, took.wall, took.cpu);
    } else {
        Compare(work, argv[2], sides, rounds);
    }
    cupsd.reset();
    fs::remove_all(root);
    return 0;
}
