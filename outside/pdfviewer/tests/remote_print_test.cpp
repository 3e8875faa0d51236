// Print jobs written by a renderer: each sheet drawn there once from its
// parts, in order; the output as this process would have drawn it; a page
// that ends the renderer costs the job, and the next job prints.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "errors.h"
#include "gdi/cairo.h"
#include "hostile_pdfs.h"
#include "page_limits.h"
#include "page_ops.h"
#include "remote_call.h"
#include "remote_print.h"
#include "renderer/drawing_script.h"
#include "renderer/protocol.h"
#include "sample_pdfs.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/tempdir.h"
#include "win32/unique_fd.h"

namespace {

using pdfviewer::Failure;
using pdfviewer::OpenedDocument;
using pdfviewer::RemotePrintJob;
using pdfviewer::renderer::PrintTarget;
using Layout = pdfviewertest::SampleLayout;

// Renderers of the program that the tests built.
pdfviewer::renderer::RendererPool& Renderers() {
    static pdfviewer::renderer::RendererPool pool(
        std::string(std::getenv("TOLVANE_TEST_LIB")) + "/pdfviewer-renderer", 1,
        pdfviewer::kRendererMemoryBytes);
    return pool;
}

// Letter paper at 100 dpi, its printable area from (20, 30) pixels.
constexpr int kDpi = 100;
gdi::PrinterPage Letter() {
    gdi::PrinterPage page;
    page.dpiX = page.dpiY = kDpi;
    page.physicalWidth = 850;
    page.physicalHeight = 1100;
    page.offsetX = 20;
    page.offsetY = 30;
    page.width = 800;
    page.height = 1000;
    return page;
}

// Points of a page onto the printable area's pixels.
cairo_matrix_t PageToPixels() {
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, kDpi / 72.0, kDpi / 72.0);
    return matrix;
}

// Pixels of the printable area over the red block of the sample's page 1.
constexpr double kRedX = Layout::kRedLeft * kDpi / 72, kRedY = Layout::kRedTop * kDpi / 72;

// This process's drawing under the page: a green field around the red
// block; over it: a blue square on the block, and a line of text.
void DrawUnder(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, kRedX - 40, kRedY - 40, 300, 180);
    cairo_fill(cr);
}
void DrawOver(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, kRedX + 10, kRedY + 10, 30, 30);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 30);
    cairo_move_to(cr, 100, 900);
    cairo_show_text(cr, "MARKED BY HAND");
}

// A recording of the printable area with one drawing on it, its text laid
// out as on paper (as a printer's device context records a page).
gdi::SurfacePtr Recording(const std::function<void(cairo_t*)>& draw) {
    const gdi::SurfacePtr printed(cairo_pdf_surface_create(nullptr, 1, 1));
    gdi::SurfacePtr recording(
        cairo_surface_create_similar(printed.get(), CAIRO_CONTENT_COLOR_ALPHA, 800, 1000));
    const gdi::CairoPtr cr(cairo_create(recording.get()));
    draw(cr.get());
    return recording;
}

std::unique_ptr<OpenedDocument> Open(const std::filesystem::path& path) {
    return OpenedDocument::Open(path.string(), std::nullopt, pdfviewer::LoadSettings{});
}

win32::UniqueFd Create(const std::filesystem::path& path) {
    return win32::UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
}

// A job of two sheets, each with the drawing, printed to a PDF file.
void PrintTwoSheets(const std::filesystem::path& path, const std::function<void(cairo_t*)>& draw) {
    const win32::UniqueFd output = Create(path);
    RemotePrintJob job(Renderers(), PrintTarget::Pdf, output.get());
    for (int sheet = 0; sheet < 2; ++sheet) {
        job.BeginSheet(Letter());
        job.AddDrawing(Recording(draw).get());
        job.EndSheet();
    }
    job.End();
}

// The sheets of the job: page 1 between the drawings, on no paper; then
// page 2 (landscape) on its paper, cut by a clip, under the drawing again.
void PrintSheets(RemotePrintJob& job, OpenedDocument& document,
                 const std::vector<std::string>& setup = {}) {
    job.BeginSheet(Letter(), setup);
    job.AddDrawing(Recording(DrawUnder).get());
    job.AddPage(document, 1, PageToPixels(), {}, false);
    job.AddDrawing(Recording(DrawOver).get());
    job.EndSheet();
    job.BeginSheet(Letter());
    job.AddPage(document, 2, PageToPixels(), {{0, 0, 100, 300}}, true);
    job.AddDrawing(Recording(DrawOver).get());  // its font defined on the sheet before
    job.EndSheet();
}

// The same sheets drawn by this process onto a PDF file of its own.
void DrawSheetsHere(OpenedDocument& document, const std::filesystem::path& path) {
    const gdi::SurfacePtr pdf(cairo_pdf_surface_create(path.c_str(), 612, 792));
    const auto setUp = [&] {
        cairo_surface_set_device_scale(pdf.get(), 72.0 / kDpi, 72.0 / kDpi);
        cairo_surface_set_device_offset(pdf.get(), 20 * 72.0 / kDpi, 30 * 72.0 / kDpi);
    };
    setUp();
    const cairo_matrix_t matrix = PageToPixels();
    {
        const gdi::CairoPtr cr(cairo_create(pdf.get()));
        DrawUnder(cr.get());
        cairo_save(cr.get());
        cairo_transform(cr.get(), &matrix);
        pdfviewer::PaintPage(cr.get(), document.Page(1), document.PrintedBox(1), false, true);
        cairo_restore(cr.get());
        DrawOver(cr.get());
        cairo_show_page(cr.get());
    }
    setUp();
    {
        const gdi::CairoPtr cr(cairo_create(pdf.get()));
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), 0, 0, 100, 300);
        cairo_clip(cr.get());
        cairo_transform(cr.get(), &matrix);
        pdfviewer::PaintPage(cr.get(), document.Page(2), document.PrintedBox(2), true, true);
        cairo_restore(cr.get());
        DrawOver(cr.get());
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(pdf.get());
}

TEST(RemotePrint, DrawsEachSheetFromItsPartsInOrderAsThisProcessWould) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    const auto document = Open(dir / "sample.pdf");
    {
        const win32::UniqueFd output = Create(dir / "job.pdf");
        RemotePrintJob job(Renderers(), PrintTarget::Pdf, output.get());
        PrintSheets(job, *document);
        job.End();
    }
    DrawSheetsHere(*document, dir / "here.pdf");

    const testsupport::PdfFacts facts = testsupport::ReadPdf(dir / "job.pdf");
    ASSERT_EQ(facts.pages, 2);
    EXPECT_NE(facts.texts[0].find("ALPHA"), std::string::npos) << facts.texts[0];
    for (const std::string& text : facts.texts) {
        EXPECT_NE(text.find("MARKED BY HAND"), std::string::npos) << text;
    }
    const testsupport::PdfPicture first = testsupport::RenderPdfPage(dir / "job.pdf", 0, kDpi);
    // At the printable area's offset: green under the page, the page's red
    // block over it, the blue square over that.
    EXPECT_EQ(first.At(20 + int(kRedX) - 20, 30 + int(kRedY) - 20), 0x00ff00u);
    EXPECT_EQ(first.At(20 + int(kRedX) + 60, 30 + int(kRedY) + 20), 0xff0000u);
    EXPECT_EQ(first.At(20 + int(kRedX) + 25, 30 + int(kRedY) + 25), 0x0000ffu);
    // Page 2's blue block, (50, 50)-(150, 100) pixels, cut by its clip.
    const testsupport::PdfPicture second = testsupport::RenderPdfPage(dir / "job.pdf", 1, kDpi);
    EXPECT_EQ(second.At(20 + 75, 30 + 75), 0x0000ffu);
    EXPECT_EQ(second.At(20 + 125, 30 + 75), 0xffffffu);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(
            testsupport::DifferingPixels(testsupport::RenderPdfPage(dir / "job.pdf", index, kDpi),
                                         testsupport::RenderPdfPage(dir / "here.pdf", index, kDpi)),
            0);
    }
}

// An output that takes nothing (a full disk) fails the job at the first
// sheet, with the system's error; nothing more is printed.
TEST(RemotePrint, AnOutputThatTakesNothingFailsTheJobAtItsFirstSheet) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    const auto document = Open(dir / "sample.pdf");
    const win32::UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full);
    RemotePrintJob job(Renderers(), PrintTarget::Pdf, full.get());
    job.BeginSheet(Letter());
    job.AddPage(*document, 1, PageToPixels(), {}, true);
    EXPECT_THROW(job.EndSheet(), Failure);
    EXPECT_EQ(job.WriteError(), ENOSPC);
    EXPECT_THROW(job.End(), Failure);
}

// Pages of as many files on one sheet as a renderer holds open print; one
// file more is refused before anything is sent.
TEST(RemotePrint, ASheetShowsPagesOfAsManyFilesAsARendererHolds) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    std::vector<std::unique_ptr<OpenedDocument>> files;
    for (std::size_t i = 0; i <= pdfviewer::kRendererDocuments; ++i) {
        files.push_back(Open(dir / "sample.pdf"));
    }
    const win32::UniqueFd output = Create(dir / "job.pdf");
    RemotePrintJob job(Renderers(), PrintTarget::Pdf, output.get());
    job.BeginSheet(Letter());
    for (std::size_t i = 0; i < pdfviewer::kRendererDocuments; ++i) {
        cairo_matrix_t matrix = PageToPixels();
        cairo_matrix_translate(&matrix, 0, 30.0 * static_cast<double>(i));
        job.AddPage(*files[i], 3, matrix, {}, false);
    }
    try {
        job.AddPage(*files.back(), 3, PageToPixels(), {}, false);
        ADD_FAILURE() << "a page of one file too many was taken";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Code(), pdfviewer::ErrorCode::Argument) << failure.what();
    }
    // Refused before its size was read: the job's renderer holds the
    // sheet's files, not the one too many.
    pdfviewer::renderer::RendererProcess* printing = pdfviewer::PrintRendererOfThisThread();
    ASSERT_NE(printing, nullptr);
    EXPECT_FALSE(pdfviewer::HeldBy(*printing, files.back()->Id()));
    for (std::size_t i = 0; i < pdfviewer::kRendererDocuments; ++i) {
        EXPECT_TRUE(pdfviewer::HeldBy(*printing, files[i]->Id())) << i;
    }
    job.EndSheet();
    job.End();
    // Page 3's green block, (0, 0)-(100, 50) points, from each file, 30
    // points apart.
    const testsupport::PdfPicture sheet = testsupport::RenderPdfPage(dir / "job.pdf", 0, kDpi);
    const int last = 30 + static_cast<int>((30.0 * 7 + 40) * kDpi / 72);
    EXPECT_EQ(sheet.At(20 + 50, last), 0x00ff00u);
    EXPECT_EQ(sheet.At(20 + 50, last + 30), 0xffffffu);
}

// A page's size is read by the renderer of the open job that prints it
// (which opens the file for it anyway), not by another renderer started
// for it; once the job ended, by the shared ones again.
TEST(RemotePrint, TheSizesOfAJobsPagesAreReadByItsOwnRenderer) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    const auto document = Open(dir / "sample.pdf");
    const win32::UniqueFd output = Create(dir / "job.pdf");
    {
        RemotePrintJob job(Renderers(), PrintTarget::Pdf, output.get());
        pdfviewer::renderer::RendererProcess* printing = pdfviewer::PrintRendererOfThisThread();
        ASSERT_NE(printing, nullptr);
        job.BeginSheet(Letter());
        job.AddPage(*document, 2, PageToPixels(), {}, true);
        EXPECT_TRUE(pdfviewer::HeldBy(*printing, document->Id()));
        const pdfviewer::PageBox box = document->ShownBox(2);
        EXPECT_GT(box.width, box.height);  // page 2 is landscape
        job.EndSheet();
        job.End();
        EXPECT_EQ(pdfviewer::PrintRendererOfThisThread(), nullptr);
    }
    EXPECT_EQ(testsupport::ReadPdf(dir / "job.pdf").pages, 1);
}

// A renderer program that waits at its start until `gate` is written to,
// then runs the renderer the tests built.
std::filesystem::path HeldRenderer(const std::filesystem::path& dir,
                                   const std::filesystem::path& gate) {
    std::filesystem::path program = dir / "held-renderer";
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nread go < '" << gate.string() << "'\nexec '"
               << std::getenv("TOLVANE_TEST_LIB") << "/pdfviewer-renderer' \"$@\"\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

// The renderer starts up while this process prepares the job's first
// sheet: the job is had before the renderer answers, and its sheets print
// once it does. A job dropped before its renderer answered leaves the
// renderer fit for the next job.
TEST(RemotePrint, AJobIsPreparedWhileItsRendererStartsUp) {
    const testsupport::TempDir dir;
    const std::filesystem::path gate = dir / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    pdfviewer::renderer::RendererPool held(HeldRenderer(dir.path(), gate).string(), 1,
                                           pdfviewer::kRendererMemoryBytes);
    const win32::UniqueFd output = Create(dir / "job.pdf");
    {
        RemotePrintJob job(held, PrintTarget::Pdf, output.get());
        job.BeginSheet(Letter());
        job.AddDrawing(Recording(DrawOver).get());
        std::ofstream(gate) << "go\n";  // the renderer starts now
        job.EndSheet();
        job.End();
    }
    const testsupport::PdfFacts facts = testsupport::ReadPdf(dir / "job.pdf");
    ASSERT_EQ(facts.pages, 1);
    EXPECT_NE(facts.texts[0].find("MARKED BY HAND"), std::string::npos) << facts.texts[0];

    PrintTwoSheets(dir / "first.pdf", DrawOver);  // a renderer of its own that answers
    {
        const win32::UniqueFd dropped = Create(dir / "dropped.pdf");
        RemotePrintJob job(Renderers(), PrintTarget::Pdf, dropped.get());
    }
    PrintTwoSheets(dir / "next.pdf", DrawOver);
    EXPECT_EQ(testsupport::ReadPdf(dir / "next.pdf").pages, 2);
}

// A renderer that ends as it starts fails its job when the job first needs
// it, with the cause; nothing is printed.
TEST(RemotePrint, ARendererThatCannotStartTheJobFailsItAtItsFirstSheet) {
    const testsupport::TempDir dir;
    const std::filesystem::path program = dir / "ending-renderer";
    std::ofstream(program) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    pdfviewer::renderer::RendererPool ending(program.string(), 1, pdfviewer::kRendererMemoryBytes);
    const win32::UniqueFd output = Create(dir / "job.pdf");
    RemotePrintJob job(ending, PrintTarget::Pdf, output.get());
    job.BeginSheet(Letter());
    job.AddDrawing(Recording(DrawOver).get());
    try {
        job.EndSheet();
        ADD_FAILURE() << "a job whose renderer ended was printed";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("The print job cannot be started"),
                  std::string::npos)
            << failure.what();
    }
    EXPECT_THROW(job.End(), Failure);
    EXPECT_EQ(std::filesystem::file_size(dir / "job.pdf"), 0u);
}

// This process's drawing of a line of text at the foot of the sheet.
gdi::SurfacePtr TextDrawing(const std::string& text) {
    return Recording([&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 30);
        cairo_move_to(cr, 100, 950);
        cairo_show_text(cr, text.c_str());
    });
}

// Sheets after the job's first go without waiting for the renderer's
// answers, each with its own parts; the answers are read when the renderer
// is next needed, and a sheet that fails fails the job at its next call,
// named.
TEST(RemotePrint, LaterSheetsGoWhileTheNextArePrepared) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    // poppler aborts on this picture when it draws it for print.
    pdfviewertest::WritePictureClaiming(dir / "absurd.pdf", 2147483647, 2147483647,
                                        pdfviewertest::PictureAt::Page);
    const auto sample = Open(dir / "sample.pdf");
    const auto absurd = Open(dir / "absurd.pdf");
    // Sheet n shows a page and its number.
    const auto sheet = [&](RemotePrintJob& job, OpenedDocument& document, int page, int n) {
        job.BeginSheet(Letter());
        job.AddPage(document, page, PageToPixels(), {}, true);
        job.AddDrawing(TextDrawing("SHEET " + std::to_string(n)).get());
        job.EndSheet();
    };
    constexpr int kSheets = 5;
    {
        const win32::UniqueFd output = Create(dir / "job.pdf");
        RemotePrintJob job(Renderers(), PrintTarget::Pdf, output.get());
        sheet(job, *sample, 1, 1);
        const pid_t renderer = job.OpenRenderer()->Pid();
        // A renderer that draws nothing for now still takes the next sheets.
        ASSERT_EQ(::kill(renderer, SIGSTOP), 0);
        for (int n = 2; n <= kSheets; ++n) EXPECT_NO_THROW(sheet(job, *sample, (n - 1) % 3 + 1, n));
        ASSERT_EQ(::kill(renderer, SIGCONT), 0);
        job.End();
    }
    const testsupport::PdfFacts facts = testsupport::ReadPdf(dir / "job.pdf");
    ASSERT_EQ(facts.pages, kSheets);
    for (int n = 1; n <= kSheets; ++n) {
        EXPECT_NE(facts.texts[n - 1].find("SHEET " + std::to_string(n)), std::string::npos)
            << facts.texts[n - 1];
    }

    std::string failure;
    {
        const win32::UniqueFd output = Create(dir / "failed.pdf");
        RemotePrintJob job(Renderers(), PrintTarget::Pdf, output.get());
        try {
            sheet(job, *sample, 3, 1);
            sheet(job, *absurd, 1, 2);
            sheet(job, *sample, 2, 3);
            job.End();
        } catch (const Failure& failed) {
            failure = failed.what();
        }
        EXPECT_THROW(job.End(), Failure);
    }
    EXPECT_NE(failure.find("Page 1 cannot be printed"), std::string::npos) << failure;
    EXPECT_NE(failure.find("SIGABRT"), std::string::npos) << failure;
    PrintTwoSheets(dir / "next.pdf", DrawOver);
    EXPECT_EQ(testsupport::ReadPdf(dir / "next.pdf").pages, 2);
}

// A job after one that ended well on the same renderer sends no font
// program that the renderer had, and prints as the first did; after a job
// that failed, the fonts go again.
TEST(RemotePrint, AJobSendsNoFontProgramItsRendererHas) {
    const testsupport::TempDir dir;
    pdfviewer::renderer::RendererPool renderers(
        std::string(std::getenv("TOLVANE_TEST_LIB")) + "/pdfviewer-renderer", 1,
        pdfviewer::kRendererMemoryBytes);
    // Each job on the pool's one renderer; the fonts it carried.
    const auto print = [&](const std::filesystem::path& path, const std::string& text) {
        const win32::UniqueFd output = Create(path);
        RemotePrintJob job(renderers, PrintTarget::Pdf, output.get());
        job.BeginSheet(Letter());
        job.AddDrawing(TextDrawing(text).get());
        job.EndSheet();
        job.End();
        return job.FontBytesSent();
    };
    EXPECT_GT(print(dir / "first.pdf", "FIRST JOB"), 0u);
    EXPECT_EQ(print(dir / "second.pdf", "SECOND JOB"), 0u);
    EXPECT_EQ(print(dir / "third.pdf", "FIRST JOB"), 0u);
    {
        const win32::UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        RemotePrintJob job(renderers, PrintTarget::Pdf, full.get());
        job.BeginSheet(Letter());
        job.AddDrawing(TextDrawing("FAILED JOB").get());
        EXPECT_THROW(job.EndSheet(), Failure);
    }
    EXPECT_GT(print(dir / "after.pdf", "FIRST JOB"), 0u);
    EXPECT_NE(testsupport::ReadPdf(dir / "second.pdf").texts[0].find("SECOND JOB"),
              std::string::npos);
    for (const char* name : {"third.pdf", "after.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(
            testsupport::DifferingPixels(testsupport::RenderPdfPage(dir / name, 0, kDpi),
                                         testsupport::RenderPdfPage(dir / "first.pdf", 0, kDpi)),
            0);
    }
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RemotePrint, PostScriptSheetsCarryTheirSetupLines) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    const auto document = Open(dir / "sample.pdf");
    {
        const win32::UniqueFd output = Create(dir / "job.ps");
        RemotePrintJob job(Renderers(), PrintTarget::PostScript, output.get());
        PrintSheets(job, *document, {"%%IncludeFeature: *InputSlot Tray2"});
        job.End();
    }
    const std::string ps = Read(dir / "job.ps");
    EXPECT_TRUE(ps.starts_with("%!PS-Adobe-3.0")) << ps.substr(0, 40);
    EXPECT_NE(ps.find("%%Pages: 2"), std::string::npos);
    const std::size_t setup = ps.find("%%BeginPageSetup");
    const std::size_t feature = ps.find("%%IncludeFeature: *InputSlot Tray2");
    ASSERT_NE(feature, std::string::npos);
    EXPECT_LT(setup, feature);
    EXPECT_LT(feature, ps.find("%%EndPageSetup"));

    // A setup line that is not a comment fails the job, and nothing more of
    // it is printed.
    const win32::UniqueFd output = Create(dir / "refused.ps");
    RemotePrintJob refused(Renderers(), PrintTarget::PostScript, output.get());
    refused.BeginSheet(Letter(), {"showpage"});
    try {
        refused.EndSheet();
        ADD_FAILURE() << "a setup line that is not a comment was taken";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Code(), pdfviewer::ErrorCode::Argument) << failure.what();
    }
    EXPECT_THROW(refused.End(), Failure);
}

// The failure a job's sheet ends with; empty when it printed.
std::string SheetFailure(const std::filesystem::path& file, const std::filesystem::path& output) {
    const auto document = Open(file);
    const win32::UniqueFd out = Create(output);
    RemotePrintJob job(Renderers(), PrintTarget::Pdf, out.get());
    try {
        job.BeginSheet(Letter());
        job.AddPage(*document, 1, PageToPixels(), {}, true);
        job.EndSheet();
        job.End();
        return {};
    } catch (const Failure& failure) {
        EXPECT_THROW(job.End(), Failure);  // the job failed as a whole
        return failure.what();
    }
}

TEST(RemotePrint, AHostilePageCostsItsJobAndTheNextJobPrints) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    // poppler aborts on this picture when it draws it for print.
    pdfviewertest::WritePictureClaiming(dir / "absurd.pdf", 2147483647, 2147483647,
                                        pdfviewertest::PictureAt::Page);
    const std::string failure = SheetFailure(dir / "absurd.pdf", dir / "absurd printed.pdf");
    EXPECT_NE(failure.find("Page 1 cannot be printed"), std::string::npos) << failure;
    EXPECT_NE(failure.find("SIGABRT"), std::string::npos) << failure;
    EXPECT_EQ(SheetFailure(dir / "sample.pdf", dir / "sample printed.pdf"), "");
    EXPECT_EQ(testsupport::ReadPdf(dir / "sample printed.pdf").pages, 1);

    // The fuzz target's regressions: each printed, or refused with a clear
    // error that names the page.
    for (const auto& entry : std::filesystem::directory_iterator(
             testsupport::EnvironmentPath("PDFVIEWER_FUZZ_REGRESSIONS"))) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string refused = SheetFailure(entry.path(), dir / "regression.pdf");
        if (!refused.empty()) {
            EXPECT_NE(refused.find("Page 1"), std::string::npos) << refused;
            std::printf("refused: %s\n", refused.c_str());
        }
    }
    EXPECT_EQ(SheetFailure(dir / "sample.pdf", dir / "sample printed.pdf"), "");
}

// Sheets whose drawings show different text in one font: the output holds
// the font once for the job, and each sheet's text stays text.
// Address blocks in a Latin face and in a Japanese one (whose program is
// larger than a drawing's own bound).
TEST(RemotePrint, TheDrawingsOfAJobShareOneFontOfTheOutput) {
    const struct {
        const char* face;
        std::vector<std::string> lines;
    } blocks[] = {
        {"DejaVu Sans",
         {"Ada Quill, 12 Oak Row", "Ben Vos, 9 Elm Lane", "Cyd Wren, 77 Fir Way",
          "Dot Hume, 3 Yew Court"}},
        {"IPAGothic",
         // No Latin letter: the PDF surface writes those as a font of their own.
         {"東京都千代田区丸の内一丁目山田太郎", "大阪府大阪市北区梅田三丁目佐藤花子",
          "京都府京都市中京区鈴木一郎", "北海道札幌市中央区高橋次郎"}},
    };
    // How each printed surface marks a font program it carries.
    const struct {
        PrintTarget target;
        const char* fontMark;
    } targets[] = {{PrintTarget::Pdf, "/FontFile"},
                   {PrintTarget::PostScript, "%%BeginResource: font"}};
    for (const auto& block : blocks) {
        for (const auto& each : targets) {
            SCOPED_TRACE(std::string(block.face) + ", " + each.fontMark);
            const testsupport::TempDir dir;
            {
                const win32::UniqueFd output = Create(dir / "job");
                RemotePrintJob job(Renderers(), each.target, output.get());
                for (const std::string& line : block.lines) {
                    job.BeginSheet(Letter());
                    job.AddDrawing(Recording([&](cairo_t* cr) {
                                       cairo_select_font_face(cr, block.face,
                                                              CAIRO_FONT_SLANT_NORMAL,
                                                              CAIRO_FONT_WEIGHT_NORMAL);
                                       cairo_set_font_size(cr, 24);
                                       cairo_move_to(cr, 100, 200);
                                       cairo_show_text(cr, line.c_str());
                                   }).get());
                    job.EndSheet();
                }
                job.End();
            }
            const std::string output = Read(dir / "job");
            std::size_t fonts = 0;
            for (std::size_t at = output.find(each.fontMark); at != std::string::npos;
                 at = output.find(each.fontMark, at + 1)) {
                ++fonts;
            }
            EXPECT_EQ(fonts, 1u);
            if (each.target != PrintTarget::Pdf) continue;
            const testsupport::PdfFacts facts = testsupport::ReadPdf(dir / "job");
            ASSERT_EQ(facts.pages, static_cast<int>(block.lines.size()));
            for (std::size_t i = 0; i < block.lines.size(); ++i) {
                EXPECT_NE(facts.texts[i].find(block.lines[i]), std::string::npos) << facts.texts[i];
            }
        }
    }
}

// Text whose glyphs stand off their font's advances (as laid out text
// does), along a line of the sheet, under a scale, a turn or neither,
// prints where it was placed, on every sheet.
TEST(RemotePrint, GlyphsPlacedOffTheirAdvancesPrintWhereTheyWerePlaced) {
    const auto text = [](cairo_t* cr) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        double x = 10, y = 30;
        cairo_user_to_device(cr, &x, &y);
        cairo_glyph_t glyphs[12];
        for (int i = 0; i < 12; ++i) {
            double gx = x + i * 23.7, gy = y;
            cairo_device_to_user(cr, &gx, &gy);
            glyphs[i] = {static_cast<unsigned long>(36 + i * 3), gx, gy};
        }
        cairo_show_glyphs(cr, glyphs, 12);
    };
    const struct {
        const char* name;
        std::function<void(cairo_t*)> draw;
    } cases[] = {
        {"as drawn", text},
        {"scaled", [&](cairo_t* cr) { cairo_scale(cr, 6.25, 6.25), text(cr); }},
        {"turned",
         [&](cairo_t* cr) {
             cairo_translate(cr, 300, 100);
             cairo_rotate(cr, 0.4);
             cairo_scale(cr, 3, 3);
             text(cr);
         }},
        {"upside down",
         [&](cairo_t* cr) {
             cairo_translate(cr, 400, 300);
             cairo_rotate(cr, M_PI);
             cairo_scale(cr, 3, 3);
             text(cr);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const testsupport::TempDir dir;
        PrintTwoSheets(dir / "job.pdf", each.draw);
        const gdi::SurfacePtr pdf(cairo_pdf_surface_create((dir / "here.pdf").c_str(), 612, 792));
        for (int sheet = 0; sheet < 2; ++sheet) {
            cairo_surface_set_device_scale(pdf.get(), 72.0 / kDpi, 72.0 / kDpi);
            cairo_surface_set_device_offset(pdf.get(), 20 * 72.0 / kDpi, 30 * 72.0 / kDpi);
            const gdi::CairoPtr cr(cairo_create(pdf.get()));
            each.draw(cr.get());
            cairo_show_page(cr.get());
        }
        cairo_surface_finish(pdf.get());
        const testsupport::PdfFacts facts = testsupport::ReadPdf(dir / "job.pdf");
        ASSERT_EQ(facts.pages, 2);
        for (int sheet = 0; sheet < 2; ++sheet) {
            SCOPED_TRACE(sheet);
            EXPECT_FALSE(facts.texts[sheet].empty());
            EXPECT_EQ(testsupport::DifferingPixels(
                          testsupport::RenderPdfPage(dir / "job.pdf", sheet, kDpi),
                          testsupport::RenderPdfPage(dir / "here.pdf", sheet, kDpi)),
                      0);
        }
    }
}

// Text in a Japanese face (its program sent whole, once), and a drawing
// whose script would be too large to send (a picture of noise: it goes as
// a page of PDF, as do the job's later drawings), print as drawn, the text
// still text, on every sheet.
TEST(RemotePrint, LargeDrawingsPrintAsDrawn) {
    const auto text = [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_select_font_face(cr, "IPAGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 30);
        cairo_move_to(cr, 100, 200);
        cairo_show_text(cr, "東京都千代田区");
    };
    // Within the printable area, below the text.
    constexpr int kSide = 760;
    const gdi::SurfacePtr noise(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide));
    std::minstd_rand random(7);
    unsigned char* pixels = cairo_image_surface_get_data(noise.get());
    const int bytes = cairo_image_surface_get_stride(noise.get()) * kSide;
    std::generate(pixels, pixels + bytes, [&] { return static_cast<unsigned char>(random()); });
    cairo_surface_mark_dirty(noise.get());
    const struct {
        const char* name;
        std::function<void(cairo_t*)> draw;
    } cases[] = {
        {"Japanese text", text},
        {"a picture of noise",
         [&](cairo_t* cr) {
             cairo_set_source_surface(cr, noise.get(), 20, 230);
             cairo_paint(cr);
             text(cr);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const testsupport::TempDir dir;
        PrintTwoSheets(dir / "job.pdf", each.draw);
        const gdi::SurfacePtr pdf(cairo_pdf_surface_create((dir / "here.pdf").c_str(), 612, 792));
        cairo_surface_set_device_scale(pdf.get(), 72.0 / kDpi, 72.0 / kDpi);
        cairo_surface_set_device_offset(pdf.get(), 20 * 72.0 / kDpi, 30 * 72.0 / kDpi);
        {
            const gdi::CairoPtr cr(cairo_create(pdf.get()));
            each.draw(cr.get());
        }
        cairo_surface_finish(pdf.get());
        const testsupport::PdfFacts facts = testsupport::ReadPdf(dir / "job.pdf");
        ASSERT_EQ(facts.pages, 2);
        for (int sheet = 0; sheet < 2; ++sheet) {
            SCOPED_TRACE(sheet);
            EXPECT_NE(facts.texts[sheet].find("東京都千代田区"), std::string::npos)
                << facts.texts[sheet];
            EXPECT_EQ(testsupport::DifferingPixels(
                          testsupport::RenderPdfPage(dir / "job.pdf", sheet, kDpi),
                          testsupport::RenderPdfPage(dir / "here.pdf", 0, kDpi)),
                      0);
        }
    }
}

// A drawing that reaches for files or the job's pages, or that would end
// the renderer, is refused before any of it runs.
TEST(RemotePrint, ADrawingThatReachesBeyondItsSheetIsRefused) {
    using pdfviewer::renderer::Job;
    using pdfviewer::renderer::Part;
    using pdfviewer::renderer::PartKind;
    using pdfviewer::renderer::Request;
    const testsupport::TempDir dir;
    const std::string written = (dir / "written").string();
    const std::string surface =
        "<< /content //COLOR_ALPHA /width 10 /height 10 >> surface context ";
    const std::string drawings[] = {
        "(" + written + ") (w) file pop",
        surface + "<< /width 4 /height 4 >> image (" + written + ") write-to-png pop",
        surface + "/" + "file load pop",
        surface + "{ 1 pop } exec",  // ends the interpreter's process
        surface + "show-page pop",
        surface + "(" + written + ") (w",
        surface + "<~" + std::string(100, 'z'),
        surface + "[ << ] >>",
        std::string(pdfviewer::renderer::kMaxScriptNesting + 1, '{') +
            std::string(pdfviewer::renderer::kMaxScriptNesting + 1, '}'),
        surface + "\x80 pop",
    };
    const auto deadline = [] {
        return std::chrono::steady_clock::now() + std::chrono::seconds(20);
    };
    const auto lease = Renderers().Take(0);
    auto request = std::make_unique<Request>();
    // Each drawing on a job of its own (a drawing that fails leaves the
    // job's script failed).
    const auto print = [&](const std::string& drawing) {
        const win32::UniqueFd output = Create(dir / "job.pdf");
        *request = Request{};
        request->job = Job::StartPrint;
        request->target = PrintTarget::Pdf;
        request->budgetBytes = pdfviewer::kPrintBudgetBytes;
        EXPECT_EQ(lease->Call(*request, output.get(), deadline()).reply.code, 0);
        request->job = Job::PrintSheet;
        request->width = request->height = 100;
        request->deviceScale[0] = request->deviceScale[1] = 1;
        Part part{};
        part.kind = PartKind::Script;
        part.length = drawing.size();
        unsigned char* buffer = lease->Pixels(sizeof part + drawing.size());
        if (buffer == nullptr) {
            ADD_FAILURE() << "no shared buffer";
            return pdfviewer::renderer::Outcome{};
        }
        std::memcpy(buffer, &part, sizeof part);
        std::copy(drawing.begin(), drawing.end(), buffer + sizeof part);
        request->partsBytes = drawing.empty() ? 0 : sizeof part + drawing.size();
        request->pixelBytes = lease->PixelBytes();
        return lease->Call(*request, -1, deadline());
    };
    for (const std::string& drawing : drawings) {
        SCOPED_TRACE(drawing.substr(0, 80));
        const pdfviewer::renderer::Outcome outcome = print(drawing);
        ASSERT_EQ(outcome.end, pdfviewer::renderer::Outcome::End::Replied);
        EXPECT_EQ(outcome.reply.code, static_cast<std::uint16_t>(pdfviewer::ErrorCode::Argument))
            << outcome.reply.text;
        EXPECT_FALSE(std::filesystem::exists(written));
    }
    // The renderer still prints.
    EXPECT_EQ(print("").reply.code, 0);
    request->job = Job::EndPrint;
    EXPECT_EQ(lease->Call(*request, -1, deadline()).reply.code, 0);
    EXPECT_EQ(testsupport::ReadPdf(dir / "job.pdf").pages, 1);
}

}  // namespace
