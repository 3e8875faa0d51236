// The renderer process on its own: how it ends is told apart, it is never
// left running, and it ends clean (under the sanitizers, without a leak)
// when the library lets it go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hostile_pdfs.h"
#include "page_limits.h"
#include "pdfviewer/pdfdocument.h"
#include "renderer/process.h"
#include "sample_pdfs.h"
#include "testsupport/tempdir.h"
#include "win32/regular_file.h"

namespace {

using pdfviewer::renderer::Job;
using pdfviewer::renderer::Outcome;
using pdfviewer::renderer::RendererProcess;
using pdfviewer::renderer::Request;
using Clock = std::chrono::steady_clock;

std::string Program() {
    return std::string(std::getenv("TOLVANE_TEST_LIB")) + "/pdfviewer-renderer";
}

bool Gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Opens the file in the renderer as document 1.
Outcome OpenIn(RendererProcess& process, const std::filesystem::path& path) {
    auto open = std::make_unique<Request>();
    open->job = Job::Open;
    open->document = 1;
    open->budgetBytes = pdfviewer::kScreenBudgetBytes;
    const win32::UniqueFd file = win32::OpenRegularFile(path.string(), O_RDONLY);
    return process.Call(*open, file.get(), Clock::now() + std::chrono::seconds(30));
}

// A job that draws page 1 at 72 dpi into a buffer of the page's size.
std::unique_ptr<Request> DrawJob(RendererProcess& process, int width, int height) {
    auto draw = std::make_unique<Request>();
    draw->job = Job::Draw;
    draw->document = 1;
    draw->page = 1;
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(std::begin(identity), std::end(identity), std::begin(draw->matrix));
    draw->width = width;
    draw->height = height;
    draw->paper = 1;
    draw->budgetBytes = pdfviewer::kScreenBudgetBytes;
    EXPECT_NE(process.Pixels(static_cast<std::size_t>(width) * height * 4), nullptr);
    draw->pixelBytes = process.PixelBytes();
    return draw;
}

TEST(Renderer, DrawsIntoTheSharedBufferAndEndsCleanWhenLetGo) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    auto process = RendererProcess::Start(Program(), pdfviewer::kRendererMemoryBytes);
    ASSERT_NE(process, nullptr);
    const Outcome opened = OpenIn(*process, dir / "sample.pdf");
    ASSERT_EQ(opened.end, Outcome::End::Replied);
    ASSERT_EQ(opened.reply.code, 0) << opened.reply.text;
    const auto draw = DrawJob(*process, 612, 792);
    const Outcome drawn = process->Call(*draw, -1, Clock::now() + std::chrono::seconds(30));
    ASSERT_EQ(drawn.end, Outcome::End::Replied);
    EXPECT_EQ(drawn.reply.code, 0) << drawn.reply.text;
    // The red block at (72, 72)-(216, 144) points, opaque red in ARGB.
    const std::size_t row = std::size_t{612} * 4;
    const unsigned char* pixel = process->Pixels(row * 792) + 100 * row + std::size_t{400};
    EXPECT_EQ(pixel[0], 0);    // blue
    EXPECT_EQ(pixel[2], 255);  // red
    EXPECT_EQ(pixel[3], 255);  // opaque
    // A job for a file it does not hold is refused, and it goes on.
    draw->document = 2;
    const Outcome unknown = process->Call(*draw, -1, Clock::now() + std::chrono::seconds(30));
    ASSERT_EQ(unknown.end, Outcome::End::Replied);
    EXPECT_EQ(unknown.reply.code, static_cast<std::uint16_t>(AvsViewerSDK::ErrorCode::NotOpen));
    const pid_t pid = process->Pid();
    // Exit status 0: under the sanitizers, the renderer left no leak.
    EXPECT_EQ(process->Stop(std::chrono::seconds(30)), 0);
    EXPECT_TRUE(Gone(pid));
}

TEST(Renderer, ARendererThatRunsOverIsKilledAndReaped) {
    const testsupport::TempDir dir;
    // Ten million filled squares from a file of a few kilobytes.
    pdfviewertest::WriteOperatorFlood(dir / "flood.pdf", 10000, 1000);
    auto process = RendererProcess::Start(Program(), pdfviewer::kRendererMemoryBytes);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(OpenIn(*process, dir / "flood.pdf").end, Outcome::End::Replied);
    const pid_t pid = process->Pid();
    const auto draw = DrawJob(*process, 612, 792);
    const Outcome outcome = process->Call(*draw, -1, Clock::now() + std::chrono::milliseconds(500));
    EXPECT_EQ(outcome.end, Outcome::End::TimedOut);
    EXPECT_EQ(outcome.signal, SIGKILL);
    EXPECT_FALSE(process->Alive());
    EXPECT_TRUE(Gone(pid));
}

TEST(Renderer, ARendererThatAbortsIsToldApart) {
    const testsupport::TempDir dir;
    // poppler aborts on this picture when it draws it as for print.
    pdfviewertest::WritePictureClaiming(dir / "absurd.pdf", 2147483647, 2147483647,
                                        pdfviewertest::PictureAt::Page);
    auto process = RendererProcess::Start(Program(), pdfviewer::kRendererMemoryBytes);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(OpenIn(*process, dir / "absurd.pdf").end, Outcome::End::Replied);
    auto trial = DrawJob(*process, 612, 792);
    trial->job = Job::TryPrint;
    trial->deviceScale[0] = trial->deviceScale[1] = 1;
    trial->budgetBytes = pdfviewer::kPrintBudgetBytes;
    const Outcome outcome = process->Call(*trial, -1, Clock::now() + std::chrono::seconds(60));
    ASSERT_EQ(outcome.end, Outcome::End::Died);
    EXPECT_EQ(outcome.signal, SIGABRT);
    EXPECT_FALSE(process->Alive());
}

}  // namespace
