// Printing a large package to the PDF driver's printer: pages per minute and
// peak memory of a run of mails of three enclosure pages and an envelope
// with an address mark each, for the variable-mail pattern (every page
// composed anew) and the address-list pattern (the pages composed once per
// job and replayed), beside a baseline that draws the same source pages
// straight into a cairo PDF surface. Each run is a process of its own, so
// that its peak memory is its own. Not a test: run it by hand on a release
// build.
//
//   piececore_print_bench [mails, default 1000]
#include <poppler.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo-pdf.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "package/packagecontext.h"
#include "piececore/lifecycle.h"
#include "piececore/package.h"
#include "piececore/printing.h"
#include "register/packagelib.h"
#include "spooler/printer.h"
#include "win32/folders.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEnclosurePages = 3;
constexpr int kPagesPerMail = kEnclosurePages + 1;
constexpr double kA4Width = 595.28;  // points
constexpr double kA4Height = 841.89;

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

void Check(HRESULT hr, const char* what) {
    Require(hr == S_OK, what);
}

// A letter-like source: on every page a few lines of text and a photo-like
// picture; the last page is the envelope's.
void WriteSource(const fs::path& path) {
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), kA4Width, kA4Height);
    cairo_t* cr = cairo_create(pdf);
    constexpr int kPicture = 400;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPicture, kPicture);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(picture));
    const int stride = cairo_image_surface_get_stride(picture) / 4;
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            const auto r = static_cast<std::uint32_t>(128 + 127 * std::sin(x * 0.05 + y * 0.01));
            const auto g = static_cast<std::uint32_t>(128 + 127 * std::cos(y * 0.04));
            const auto b = static_cast<std::uint32_t>((x + y) / 4 & 0xFF);
            pixels[y * stride + x] = (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(picture);
    for (int page = 0; page < kPagesPerMail; ++page) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        for (int line = 0; line < 30; ++line) {
            cairo_move_to(cr, 60, 80 + line * 16);
            const std::string text = "Page " + std::to_string(page + 1) + ", line " +
                                     std::to_string(line + 1) +
                                     ": the quick brown fox jumps over the lazy dog.";
            cairo_show_text(cr, text.c_str());
        }
        cairo_save(cr);
        cairo_translate(cr, 100, 580);
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_surface_destroy(picture);
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
}

void CopyName(WCHAR (&field)[260], const std::u16string& name) {
    name.copy(field, 259);
    field[std::min<std::size_t>(name.size(), 259)] = 0;
}

// A package whose mails show the source's pages: enclosure pages 1 to 3,
// then the envelope page 4.
PackageHandle MakePackage(int mails, const std::u16string& source) {
    PackageHandle handle = CreatePackage();
    Require(handle != nullptr, "CreatePackage");
    auto document = GetCurrentDocument();
    IPdfSourceListPtr sources;
    Check(document->GetPdfSources(&sources), "GetPdfSources");
    IPdfSourcePtr pdf;
    Check(sources->AddSource(u"source", source.c_str(), &pdf), "AddSource");
    IMailListPtr list;
    Check(document->GetMails(&list), "GetMails");
    for (int m = 0; m < mails; ++m) {
        IMailPtr mail;
        Check(list->AddMail(&mail), "AddMail");
        for (USHORT page = 1; page <= kPagesPerMail; ++page) {
            const MAILPAGETYPE kind =
                page == kPagesPerMail ? MAILPAGETYPE_ENVELOPE : MAILPAGETYPE_ENCLOSURE;
            IPageBasePtr added;
            Check(mail->AddPage(kind, &added), "AddPage");
            IPageContentPtr content;
            Check(added.QueryInterface(content), "QueryInterface");
            IContentListPtr contents;
            Check(content->GetContents(&contents), "GetContents");
            IContentReferencePtr reference;
            Check(contents->AddReference(pdf.get(), page, 0, &reference), "AddReference");
        }
    }
    return handle;
}

// The address mark on the envelope's front panel: column 1 of each row.
GRAPHICSOBJECTATTRIBUTE AddressMark() {
    GRAPHICSOBJECTATTRIBUTE mark{};
    mark.type = GRAPHICSOBJECTTYPE_ADDRESS;
    mark.region = REGIONTYPE_FRONT;
    mark.x = 40;
    mark.y = 40;
    mark.width = 300;
    mark.height = 120;
    mark.fillColor.none = 1;
    mark.penColor.none = 1;
    mark.matrix[0] = 1;
    mark.matrix[3] = 1;
    const std::u16string face = u"DejaVu Sans";
    face.copy(mark.font.faceName, face.size());
    mark.font.size = 14;
    return mark;
}

// One job of every mail, each mail with its own address row.
void SetAttribute(int mails, DOCPATTERNTYPE pattern, std::vector<std::u16string>& rows) {
    PrintAttribute attribute{};
    CopyName(attribute.documentName, u"bench");
    CopyName(attribute.printerName, PDF_DRIVER_PRINTER_NAME);
    CopyName(attribute.driverName, PDF_DRIVER_PRINTER_NAME);
    attribute.copies = 1;
    attribute.paper = PAPERSIZE{PAPERSIZETYPE(9), 793.70, 1122.52};
    attribute.envelopePaper = PAPERSIZE{PAPERSIZETYPE(261), 880.63, 1118.74};
    attribute.docPattern = pattern;
    attribute.marks = {AddressMark()};
    rows.resize(static_cast<std::size_t>(mails));
    for (int m = 0; m < mails; ++m) {
        rows[static_cast<std::size_t>(m)] =
            u"Addressee " + win32::Utf8ToUtf16(std::to_string(m + 1));
        attribute.markTexts.push_back({{1, rows[static_cast<std::size_t>(m)].c_str()}});
        attribute.jobMailNumbers[1].push_back(m + 1);
    }
    attribute.jobCount = 1;
    attribute.jobMailPageCounts[1] =
        std::vector<int>(static_cast<std::size_t>(mails), kPagesPerMail);
    attribute.jobPageTotals[1] = mails * kPagesPerMail;
    SetPrintingAttribute(attribute);
}

// Prints mails through the platform; the package holds every mail for the
// variable-mail pattern, one mail for the address list.
void PrintRun(int mails, DOCPATTERNTYPE pattern, const std::u16string& source) {
    Require(Initialize(), "Initialize");
    const bool addressList = pattern == DOCPATTERNTYPE_ADDRESS_LIST;
    PackageHandle handle = MakePackage(addressList ? 1 : mails, source);
    std::vector<std::u16string> rows;
    SetAttribute(mails, pattern, rows);
    Require(PrintPackage(nullptr), "PrintPackage");
    ClosePackage(handle);
    Finalize();
}

// The same source pages, mail after mail, straight into one cairo PDF.
void BaselineRun(int mails, const fs::path& source, const fs::path& output) {
    GError* error = nullptr;
    const std::string uri = "file://" + source.string();
    PopplerDocument* document = poppler_document_new_from_file(uri.c_str(), nullptr, &error);
    Require(document != nullptr, "poppler_document_new_from_file");
    cairo_surface_t* pdf = cairo_pdf_surface_create(output.c_str(), kA4Width, kA4Height);
    cairo_t* cr = cairo_create(pdf);
    for (int m = 0; m < mails; ++m) {
        for (int page = 0; page < kPagesPerMail; ++page) {
            PopplerPage* p = poppler_document_get_page(document, page);
            poppler_page_render_for_printing(p, cr);
            cairo_show_page(cr);
            g_object_unref(p);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
    g_object_unref(document);
}

struct Result {
    double seconds = 0;
    long peakKb = 0;
};

// Runs body in a child process; its time and its peak resident memory.
Result InChild(const std::function<void()>& body) {
    const auto start = Clock::now();
    const pid_t child = ::fork();
    Require(child >= 0, "fork");
    if (child == 0) {
        body();
        std::_Exit(0);
    }
    int status = 0;
    struct rusage usage {};
    Require(::wait4(child, &status, 0, &usage) == child, "wait4");
    Require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "run");
    return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
}

std::uintmax_t PdfBytesUnder(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".pdf" && entry.path().filename() != "source.pdf") {
            bytes += entry.file_size(ec);
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int mails = argc > 1 ? std::atoi(argv[1]) : 1000;
    Require(mails > 0, "mail count");
    char pattern[] = "/tmp/piececore-print-bench-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    Require(tolvane::RegisterPackageLibrary() == ERROR_SUCCESS, "RegisterPackageLibrary");
    const fs::path source = root / "source.pdf";
    WriteSource(source);
    const std::u16string sourcePath = win32::FromLinuxPath(source.string());
    const int pages = mails * kPagesPerMail;

    struct Run {
        const char* name;
        std::function<void()> body;
    };
    const Run runs[] = {
        {"baseline: source pages into a cairo PDF",
         [&] { BaselineRun(mails, source, root / "baseline.pdf"); }},
        {"PDF driver printer, variable mails",
         [&] { PrintRun(mails, DOCPATTERNTYPE_VARIABLE_MAIL, sourcePath); }},
        {"PDF driver printer, address list",
         [&] { PrintRun(mails, DOCPATTERNTYPE_ADDRESS_LIST, sourcePath); }},
    };
    std::printf("%d mails, %d pages\n%-42s %10s %12s %12s %12s\n", mails, pages, "run", "seconds",
                "pages/min", "peak MB", "output MB");
    for (const Run& run : runs) {
        const std::uintmax_t before = PdfBytesUnder(root);
        const Result result = InChild(run.body);
        const double outputMb = static_cast<double>(PdfBytesUnder(root) - before) / 1048576.0;
        std::printf("%-42s %10.2f %12.0f %12.1f %12.1f\n", run.name, result.seconds,
                    pages / result.seconds * 60.0, static_cast<double>(result.peakKb) / 1024.0,
                    outputMb);
        std::fflush(stdout);
    }
    if (std::getenv("PRINT_BENCH_KEEP") == nullptr) {
        fs::remove_all(root);
    } else {
        std::printf("output kept in %s\n", root.c_str());
    }
    return 0;
}
