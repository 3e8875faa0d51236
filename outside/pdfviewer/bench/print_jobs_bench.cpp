// Print jobs of scanned pages and of pages of two files: printed on the PDF
// driver's printer as the product prints (its printer device context, the
// job drawn from parts by a renderer, into a PDF file in the documents
// folder of the run's own root), beside poppler's drawing for print alone
// onto a PDF file. It compares the wall time a person waits for the job
// (the files open and the renderers started before) and the size of the
// file written. Each run is a fresh process of this program; the best of a
// few runs counts (the machine may be busy). Not a test: run it by hand on
// a release build.
//
//   pdfviewer_print_bench [runs, default 2]
//
// The jobs: "two files", 25 mails of a letter page and a leaflet page whose
// pictures (300-dpi scans of two sizes) have the same object number in
// their files; "scans", a file of 50 A4 pages scanned in colour at 300 dpi;
// "600 dpi", one A4 page scanned in colour at 600 dpi. The pictures are
// baseline JPEG.
#include <cairo-pdf.h>
#include <poppler.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "pdf_printer.h"
#include "pdfviewer/pdfdocument.h"
#include "testsupport/bench_clock.h"
#include "testsupport/runprogram.h"
#include "testsupport/scan_pdfs.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

using pdfviewerbench::kPaperHeight;
using pdfviewerbench::kPaperWidth;
using pdfviewerbench::kPrintDpi;

constexpr int kMails = 25;

// A job: its files and its sheets, each a page (from 1) of a file.
struct Job {
    std::vector<std::string> files;
    std::vector<std::pair<std::size_t, int>> sheets;
};

bool WriteJob(const std::string& name, const std::filesystem::path& folder, Job& job) {
    using testsupport::Scan;
    using testsupport::WriteScan;
    const auto file = [&](const char* leaf, const Scan& scan) {
        job.files.push_back((folder / leaf).string());
        return WriteScan(job.files.back(), scan);
    };
    if (name == "two files") {
        if (!file("letter.pdf", {testsupport::kA4Width300, testsupport::kA4Height300}) ||
            !file("leaflet.pdf", {testsupport::kA4Width300 / 2, testsupport::kA4Height300 / 2})) {
            return false;
        }
        for (int mail = 0; mail < kMails; ++mail) {
            job.sheets.emplace_back(0, 1);
            job.sheets.emplace_back(1, 1);
        }
        return true;
    }
    if (name == "scans") {
        const int pages = 50;
        if (!file("scans.pdf",
                  {testsupport::kA4Width300, testsupport::kA4Height300, true, true, 1, pages})) {
            return false;
        }
        for (int page = 1; page <= pages; ++page) job.sheets.emplace_back(0, page);
        return true;
    }
    job.sheets.emplace_back(0, 1);
    return file("scan600.pdf", {testsupport::kA4Width600, testsupport::kA4Height600});
}

// The sheets given, one job on the printer.
bool PrintSheets(HDC dc, const std::vector<std::unique_ptr<AvsViewerSDK::PDFDocument>>& documents,
                 const std::vector<std::pair<std::size_t, int>>& sheets) {
    const DOCINFOW info{sizeof(DOCINFOW), u"bench", nullptr, nullptr, 0};
    bool ok = StartDocW(dc, &info) > 0;
    for (const auto& [file, page] : sheets) {
        ok = ok && StartPage(dc) > 0 &&
             documents[file]->drawPage(page, dc, POINT{0, 0}, 1.0f, false) && EndPage(dc) > 0;
    }
    return EndDoc(dc) > 0 && ok;
}

// The viewer library as the product prints. The wall time of the job;
// negative on failure. Its file's size into `bytes`.
double PrintWithViewer(const Job& job, std::uintmax_t& bytes) {
    std::vector<std::unique_ptr<AvsViewerSDK::PDFDocument>> documents;
    for (const std::string& file : job.files) {
        documents.push_back(std::make_unique<AvsViewerSDK::PDFDocument>());
        const std::u16string path = win32::Utf8ToUtf16(file);
        if (!documents.back()->openDocument(path.c_str(), nullptr, 1, nullptr, nullptr, nullptr)) {
            return -1;
        }
    }
    HDC dc = pdfviewerbench::PdfPrinterDc();
    if (dc == nullptr) return -1;
    // The renderers started and the files opened in them, as by an earlier job.
    std::vector<std::pair<std::size_t, int>> first;
    for (std::size_t file = 0; file < documents.size(); ++file) first.emplace_back(file, 1);
    const bool warm = PrintSheets(dc, documents, first);
    const std::filesystem::path output =
        std::filesystem::path(win32::LocationPath(win32::Location::Documents)) / "bench.pdf";
    std::error_code ec;
    std::filesystem::remove(output, ec);
    const testsupport::bench::Stopwatch watch;
    const bool ok = warm && PrintSheets(dc, documents, job.sheets);
    const double took = watch.Wall();
    DeleteDC(dc);
    bytes = std::filesystem::file_size(output, ec);
    return ok && !ec ? took : -1;
}

// poppler alone: the same sheets drawn for print onto one PDF file.
double PrintWithPoppler(const Job& job, std::uintmax_t& bytes) {
    std::vector<PopplerDocument*> documents;
    for (const std::string& file : job.files) {
        gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
        documents.push_back(poppler_document_new_from_file(uri, nullptr, nullptr));
        g_free(uri);
        if (documents.back() == nullptr) return -1;
    }
    const testsupport::bench::Stopwatch watch;
    pdfviewerbench::PopplerPrint print;
    for (const auto& [file, number] : job.sheets) {
        PopplerPage* page = poppler_document_get_page(documents[file], number - 1);
        if (page == nullptr) break;
        print.Sheet(page);
        g_object_unref(page);
    }
    const bool ok = print.Finish();
    const double took = watch.Wall();
    for (PopplerDocument* document : documents) g_object_unref(document);
    std::error_code ec;
    bytes = std::filesystem::file_size(print.Output(), ec);
    return ok && !ec ? took : -1;
}

// In a fresh process: "seconds bytes" into the file out.
int RunOne(const std::string& who, const std::string& name, const std::string& folder,
           const std::string& out) {
    Job job;
    if (!WriteJob(name, folder, job)) return 1;
    std::uintmax_t bytes = 0;
    const double took =
        who == "viewer" ? PrintWithViewer(job, bytes) : PrintWithPoppler(job, bytes);
    std::error_code ec;
    std::filesystem::remove_all(win32::LocationPath(win32::Location::Documents), ec);
    if (took < 0) return 1;
    std::ofstream(out) << took << ' ' << bytes << '\n';
    return 0;
}

struct Measure {
    double seconds = std::numeric_limits<double>::infinity();
    std::uintmax_t bytes = 0;
    bool failed = false;
};

void RunFresh(const std::string& who, const std::string& name, const std::filesystem::path& folder,
              Measure& best) {
    const std::string out = (folder / "result").string();
    if (testsupport::RunProgram({"/proc/self/exe", "--run", who, name, folder.string(), out}) !=
        0) {
        best.failed = true;
        return;
    }
    double seconds = 0;
    std::ifstream(out) >> seconds >> best.bytes;
    best.seconds = std::min(best.seconds, seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--run")
        return RunOne(argv[2], argv[3], argv[4], argv[5]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    std::string folder = (std::filesystem::temp_directory_path() / "printbench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 1;
    // The runs' machine root: their documents folder, where the printers write.
    ::setenv("TOLVANE_ROOT", (std::filesystem::path(folder) / "root").c_str(), 1);
    std::printf(
        "print jobs on the PDF driver's printer beside poppler alone, best of %d runs "
        "(wall s; output MB)\n",
        runs);
    std::printf("%10s | %9s %9s %6s | %10s %10s\n", "job", "viewer s", "poppler s", "ratio",
                "viewer MB", "poppler MB");
    for (const char* name : {"two files", "scans", "600 dpi"}) {
        Measure viewer;
        Measure poppler;
        for (int run = 0; run < runs; ++run) {
            RunFresh("viewer", name, folder, viewer);
            RunFresh("poppler", name, folder, poppler);
        }
        const auto seconds = [](const Measure& m) { return m.failed ? -1.0 : m.seconds; };
        const auto megabytes = [](const Measure& m) {
            return m.failed ? -1.0 : static_cast<double>(m.bytes) / 1e6;
        };
        std::printf("%10s | %9.3f %9.3f %6.2f | %10.2f %10.2f%s\n", name, seconds(viewer),
                    seconds(poppler), seconds(viewer) / seconds(poppler), megabytes(viewer),
                    megabytes(poppler), viewer.failed ? "  (the viewer's job failed)" : "");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
