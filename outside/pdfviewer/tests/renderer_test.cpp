// The renderer process on its own: how it ends is told apart, it is never
// left running, and it ends clean (under the sanitizers, without a leak)
// when the library lets it go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "errors.h"
#include "hostile_pdfs.h"
#include "page_limits.h"
#include "pdfviewer/pdfdocument.h"
#include "remote_call.h"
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

// A renderer with the sample file, written into dir, open as document 1;
// null, the test failed, when it does not start or open it.
std::unique_ptr<RendererProcess> StartOnSample(const std::filesystem::path& dir) {
    pdfviewertest::WriteSample(dir / "sample.pdf");
    auto process = RendererProcess::Start(Program(), pdfviewer::kRendererMemoryBytes);
    if (process == nullptr) {
        ADD_FAILURE() << "the renderer did not start";
        return nullptr;
    }
    const Outcome opened = OpenIn(*process, dir / "sample.pdf");
    if (opened.end != Outcome::End::Replied || opened.reply.code != 0) {
        ADD_FAILURE() << "the renderer did not open the sample: " << opened.reply.text;
        return nullptr;
    }
    return process;
}

// The same renderer held stopped, as a signal or a frozen machine holds it.
std::unique_ptr<RendererProcess> StoppedOnSample(const std::filesystem::path& dir) {
    auto process = StartOnSample(dir);
    if (process != nullptr && ::kill(process->Pid(), SIGSTOP) != 0) {
        ADD_FAILURE() << "the renderer could not be stopped";
        return nullptr;
    }
    return process;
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
    const auto process = StartOnSample(dir.path());
    ASSERT_NE(process, nullptr);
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

// A count of the reading the renderer's first thread, which serves its
// jobs, has done so far ("syscr:" its read calls, "rchar:" the bytes they
// read). Not the whole process's: while a job runs, the thread that watches
// its memory reads it every few milliseconds of the job's wall time, as
// often as a slow or busy machine makes it.
std::uint64_t ServingThreadReads(pid_t pid, std::string_view key) {
    const std::string task = std::to_string(pid);
    std::ifstream io("/proc/" + task + "/task/" + task + "/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value) {
        if (name == key) return value;
    }
    ADD_FAILURE() << "no count " << key << " of the renderer's reading";
    return 0;
}

// The renderer reads a file it opens from memory: drawing a page whose
// picture takes 4 MB of the file costs it a few read calls, not one for
// each 256 bytes, as poppler reads a file through its path.
TEST(Renderer, ReadsAFileItOpensFromMemory) {
    const testsupport::TempDir dir;
    constexpr std::size_t kPicture = std::size_t{4} << 20;
    pdfviewertest::WriteLargeSample(dir.path() / "large.pdf", kPicture);
    const auto process = RendererProcess::Start(Program(), pdfviewer::kRendererMemoryBytes);
    ASSERT_NE(process, nullptr);
    const Outcome opened = OpenIn(*process, dir.path() / "large.pdf");
    ASSERT_EQ(opened.end, Outcome::End::Replied);
    ASSERT_EQ(opened.reply.code, 0) << opened.reply.text;
    const std::uint64_t before = ServingThreadReads(process->Pid(), "syscr:");
    const auto draw = DrawJob(*process, 612, 792);
    const Outcome drawn = process->Call(*draw, -1, Clock::now() + std::chrono::seconds(30));
    ASSERT_EQ(drawn.end, Outcome::End::Replied);
    EXPECT_EQ(drawn.reply.code, 0) << drawn.reply.text;
    EXPECT_LT(ServingThreadReads(process->Pid(), "syscr:") - before, kPicture / 4096);
    // The picture, mid-grey, covers the page.
    const unsigned char* pixel =
        process->Pixels(std::size_t{612} * 792 * 4) + std::size_t{400} * 612 * 4;
    EXPECT_NEAR(pixel[0], 0x80, 1);
    EXPECT_NEAR(pixel[2], 0x80, 1);
}

// A file cut short while the renderer holds it ends the renderer when a
// page reaches past the new end: the job is told apart as one that ended
// the renderer, and the renderer is reaped.
TEST(Renderer, AFileCutShortUnderTheRendererEndsIt) {
    const testsupport::TempDir dir;
    const auto path = dir.path() / "large.pdf";
    pdfviewertest::WriteLargeSample(path, std::size_t{4} << 20);
    const auto process = RendererProcess::Start(Program(), pdfviewer::kRendererMemoryBytes);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(OpenIn(*process, path).reply.code, 0);
    const pid_t pid = process->Pid();
    std::filesystem::resize_file(path, 4096);
    const auto draw = DrawJob(*process, 612, 792);
    const Outcome drawn = process->Call(*draw, -1, Clock::now() + std::chrono::seconds(30));
    EXPECT_EQ(drawn.end, Outcome::End::Died);
    EXPECT_NE(drawn.signal, 0);
    EXPECT_FALSE(process->Alive());
    EXPECT_TRUE(Gone(pid));
}

// Straight into the pixels of a file the job brings, bottom-up as a page
// buffer keeps them; a target the file does not hold is refused, and the
// renderer goes on.
TEST(Renderer, DrawsIntoTheFileItIsGivenWithinItsClip) {
    const testsupport::TempDir dir;
    const auto process = StartOnSample(dir.path());
    ASSERT_NE(process, nullptr);
    constexpr int kWidth = 612;
    constexpr int kHeight = 792;
    constexpr std::size_t kRow = std::size_t{kWidth} * 4;
    constexpr std::size_t kHeader = 100;  // not a whole page: the map starts before it
    const win32::UniqueFd file(::memfd_create("target", MFD_CLOEXEC));
    ASSERT_EQ(::ftruncate(file.get(), kHeader + kRow * kHeight), 0);
    auto draw = DrawJob(*process, kWidth, kHeight);
    draw->job = Job::DrawInto;
    draw->targetFormat = CAIRO_FORMAT_RGB24;
    draw->targetStride = -static_cast<std::int32_t>(kRow);
    draw->targetOffset = kHeader + kRow * (kHeight - 1);  // the top row lies last
    draw->clipCount = 1;
    const std::int32_t left[4] = {0, 0, 300, kHeight};
    std::copy(std::begin(left), std::end(left), draw->clip[0]);
    const Outcome drawn = process->Call(*draw, file.get(), Clock::now() + std::chrono::seconds(30));
    ASSERT_EQ(drawn.end, Outcome::End::Replied);
    ASSERT_EQ(drawn.reply.code, 0) << drawn.reply.text;
    auto pixel = [&](int x, int y) {
        std::uint32_t word = 0;
        const off_t at = static_cast<off_t>(kHeader + kRow * (kHeight - 1 - y) +
                                            static_cast<std::size_t>(x) * 4);
        EXPECT_EQ(::pread(file.get(), &word, sizeof word, at), 4);
        return word & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(200, 100), 0xFF0000u);  // the red block, inside the clip
    EXPECT_EQ(pixel(250, 300), 0xFFFFFFu);  // paper
    EXPECT_EQ(pixel(400, 300), 0u);         // beyond the clip: untouched
    EXPECT_EQ(pixel(400, 100), 0u);

    for (const auto& [what, change] :
         std::initializer_list<std::pair<const char*, std::function<void(Request&)>>>{
             {"rows past the file's end", [](Request& r) { r.targetOffset += kRow; }},
             {"rows before its start", [](Request& r) { r.targetStride = kRow; }},
             {"a stride short of a row", [](Request& r) { r.targetStride = -4; }},
             {"a format of another size", [](Request& r) { r.targetFormat = CAIRO_FORMAT_A8; }},
             {"too many clip parts", [](Request& r) { r.clipCount = 1000; }},
         }) {
        SCOPED_TRACE(what);
        Request wrong = *draw;
        change(wrong);
        const Outcome refused =
            process->Call(wrong, file.get(), Clock::now() + std::chrono::seconds(30));
        ASSERT_EQ(refused.end, Outcome::End::Replied);
        EXPECT_EQ(refused.reply.code,
                  static_cast<std::uint16_t>(AvsViewerSDK::ErrorCode::Argument));
    }
    // After the refusals' messages, a page drawn says nothing: an empty
    // failure and no reader's message.
    const Outcome again = process->Call(*draw, file.get(), Clock::now() + std::chrono::seconds(30));
    EXPECT_EQ(again.reply.code, 0);
    EXPECT_EQ(std::string(again.reply.text, again.reply.textLength), std::string(1, '\0'));
    EXPECT_EQ(process->Stop(std::chrono::seconds(30)), 0);
}

// Whether the process holds the file in memory of that name mapped.
bool Maps(pid_t pid, const std::string& name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const std::string file = "/memfd:" + name + " ";
    for (std::string line; std::getline(maps, line);) {
        if (line.find(file) != std::string::npos) return true;
    }
    return false;
}

// A view's page buffer: a file of its own for each page, its rows bottom-up
// after a header, drawn into whole, the page over what the file holds.
struct PageBuffers {
    static constexpr int kWidth = 612;
    static constexpr int kHeight = 792;
    static constexpr std::size_t kRow = std::size_t{kWidth} * 4;
    static constexpr std::size_t kHeader = 56;
    static constexpr std::size_t kBytes = kHeader + kRow * kHeight;

    explicit PageBuffers(RendererProcess& renderer)
        : process(renderer), draw(DrawJob(renderer, kWidth, kHeight)) {
        draw->job = Job::DrawInto;
        draw->targetFormat = CAIRO_FORMAT_ARGB32;
        draw->targetStride = -static_cast<std::int32_t>(kRow);
        draw->targetOffset = kHeader + kRow * (kHeight - 1);
        draw->paper = 0;
        draw->clipCount = 1;
        const std::int32_t whole[4] = {0, 0, kWidth, kHeight};
        std::copy(std::begin(whole), std::end(whole), draw->clip[0]);
    }

    // A new buffer file: nothing written in it yet.
    static win32::UniqueFd New(const char* name) {
        win32::UniqueFd file(::memfd_create(name, MFD_CLOEXEC));
        EXPECT_EQ(::ftruncate(file.get(), static_cast<off_t>(kBytes)), 0);
        return file;
    }
    // Writes `count` words of `value` from byte `at`.
    static void Fill(const win32::UniqueFd& file, std::size_t at, std::size_t count,
                     std::uint32_t value) {
        const std::vector<std::uint32_t> words(count, value);
        const auto bytes = static_cast<ssize_t>(count * sizeof value);
        EXPECT_EQ(::pwrite(file.get(), words.data(), static_cast<std::size_t>(bytes),
                           static_cast<off_t>(at)),
                  bytes);
    }
    static std::string Contents(const win32::UniqueFd& file) {
        std::string bytes(kBytes, '\0');
        EXPECT_EQ(::pread(file.get(), bytes.data(), bytes.size(), 0),
                  static_cast<ssize_t>(bytes.size()));
        return bytes;
    }
    static std::uint32_t Pixel(const std::string& bytes, int x, int y) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data() + kHeader + kRow * (kHeight - 1 - y) + std::size_t{4} * x,
                    4);
        return word;
    }

    void DrawInto(const win32::UniqueFd& file) const {
        const Outcome drawn =
            process.Call(*draw, file.get(), Clock::now() + std::chrono::seconds(30));
        EXPECT_EQ(drawn.end, Outcome::End::Replied);
        EXPECT_EQ(drawn.reply.code, 0) << drawn.reply.text;
    }

    RendererProcess& process;
    std::unique_ptr<Request> draw;
};

// The block of a file met once is read, drawn and written back, not mapped
// (a fresh mapping costs a fault for each of its pages); a file that comes
// back is mapped. Either way the page is drawn over what the file holds, to
// the same bytes.
TEST(Renderer, DrawsAPageBufferMetOnceWithoutMappingIt) {
    const testsupport::TempDir dir;
    const auto process = StartOnSample(dir.path());
    ASSERT_NE(process, nullptr);
    using B = PageBuffers;
    const PageBuffers buffers(*process);
    constexpr std::uint32_t kBefore = 0xFF123456u;  // what the buffer held
    auto fill = [&](const win32::UniqueFd& file) {
        B::Fill(file, B::kHeader, std::size_t{B::kWidth} * B::kHeight, kBefore);
    };

    std::string first;
    // The first files met are mapped, as any file that may come back; once
    // files come that are drawn into once each, the next ones are not. Only
    // the last file drawn into stays mapped: the one before is let go.
    std::string last;
    for (const char* name : {"page-one", "page-two", "page-three", "page-four"}) {
        SCOPED_TRACE(name);
        const bool metOnceBefore = !first.empty() || std::string(name) == "page-three";
        const win32::UniqueFd file = B::New(name);
        fill(file);
        buffers.DrawInto(file);
        EXPECT_EQ(Maps(process->Pid(), name), !metOnceBefore);
        if (!last.empty()) {
            EXPECT_FALSE(Maps(process->Pid(), last)) << last;
        }
        last = name;
        const std::string drawn = B::Contents(file);
        EXPECT_EQ(B::Pixel(drawn, 200, 100), 0xFFFF0000u);  // the red block
        EXPECT_EQ(B::Pixel(drawn, 400, 300), kBefore);      // nothing drawn there
        EXPECT_EQ(drawn.substr(0, B::kHeader), std::string(B::kHeader, '\0'));
        if (metOnceBefore) {
            if (first.empty()) first = drawn;
            EXPECT_EQ(drawn, first);
        }
    }
    // A file that comes back is mapped, and drawn to the same bytes.
    const win32::UniqueFd file = B::New("page-five");
    fill(file);
    buffers.DrawInto(file);
    EXPECT_FALSE(Maps(process->Pid(), "page-five"));
    EXPECT_EQ(B::Contents(file), first);
    fill(file);  // the same file again, as it was
    buffers.DrawInto(file);
    EXPECT_TRUE(Maps(process->Pid(), "page-five"));
    EXPECT_EQ(B::Contents(file), first);
    EXPECT_EQ(process->Stop(std::chrono::seconds(30)), 0);
}

// What a new page buffer file never had written (its holes) holds zeros
// and is not read: drawing a page reads only the rows written (never the
// header), and the page comes out as over the same file with its zeros written.
TEST(Renderer, ReadsNothingOfAPageBufferThatWasNeverWritten) {
    const testsupport::TempDir dir;
    const auto process = StartOnSample(dir.path());
    ASSERT_NE(process, nullptr);
    using B = PageBuffers;
    const PageBuffers buffers(*process);
    // Files met once in a row: the next ones' blocks are read.
    for (const char* name : {"page-one", "page-two"}) buffers.DrawInto(B::New(name));
    constexpr std::uint32_t kBefore = 0xFF123456u;
    constexpr std::size_t kBandAt = B::kHeader + B::kRow * 300;  // rows 392 to 491 from the top
    constexpr std::size_t kBand = B::kRow * 100;
    auto drawn = [&](const char* name, bool zerosWritten) {
        const win32::UniqueFd file = B::New(name);
        if (zerosWritten) B::Fill(file, 0, B::kBytes / 4, 0);
        B::Fill(file, 0, B::kHeader / 4, 0x01010101u);
        B::Fill(file, kBandAt, kBand / 4, kBefore);
        const std::uint64_t before = ServingThreadReads(process->Pid(), "rchar:");
        buffers.DrawInto(file);
        return std::pair{B::Contents(file), ServingThreadReads(process->Pid(), "rchar:") - before};
    };
    const auto [unwritten, readUnwritten] = drawn("unwritten", false);
    const auto [written, readWritten] = drawn("written", true);
    EXPECT_EQ(B::Pixel(unwritten, 200, 100), 0xFFFF0000u);  // the red block
    EXPECT_EQ(B::Pixel(unwritten, 400, 450), kBefore);      // the rows written
    EXPECT_EQ(B::Pixel(unwritten, 400, 300), 0u);           // never written
    EXPECT_EQ(unwritten, written);
    EXPECT_GE(readWritten, B::kBytes - B::kHeader);  // every row
    EXPECT_LT(readUnwritten, readWritten - (B::kBytes - kBand) / 2);
    EXPECT_EQ(process->Stop(std::chrono::seconds(30)), 0);
}

// The texts of a page's area in the shared buffer, as a renderer writes them.
std::vector<std::pair<std::uint32_t, std::u16string>> AreaTexts(RendererProcess& process,
                                                                const Outcome& outcome) {
    std::vector<std::pair<std::uint32_t, std::u16string>> texts;
    const unsigned char* data = process.Pixels(1);
    for (std::uint64_t at = 0; at < outcome.reply.dataLength;) {
        pdfviewer::renderer::AreaText record{};
        std::memcpy(&record, data + at, sizeof record);
        at += sizeof record;
        std::u16string text(record.bytes / sizeof(char16_t), u'?');
        std::memcpy(text.data(), data + at, record.bytes);
        at += record.bytes;
        texts.emplace_back(record.page, std::move(text));
    }
    return texts;
}

// The text of an area comes back through the shared buffer, of one page or
// of a few pages apart in one request; more than the buffer holds of the
// page asked for is refused. Pages read ahead end, and the job does not
// fail, at the end of the file or of the buffer.
TEST(Renderer, ReadsTheTextOfAnAreaOfPagesIntoTheSharedBuffer) {
    const testsupport::TempDir dir;
    const auto process = StartOnSample(dir.path());
    ASSERT_NE(process, nullptr);
    pdfviewertest::WriteMailSample(dir.path() / "mails.pdf", 6);
    auto open = std::make_unique<Request>();
    open->job = Job::Open;
    open->document = 2;
    open->budgetBytes = pdfviewer::kScreenBudgetBytes;
    const win32::UniqueFd mails =
        win32::OpenRegularFile((dir.path() / "mails.pdf").string(), O_RDONLY);
    ASSERT_EQ(process->Call(*open, mails.get(), Clock::now() + std::chrono::seconds(30)).reply.code,
              0);
    auto read = DrawJob(*process, 1, 1);
    read->job = Job::ReadText;
    const RECT& twips = pdfviewertest::SampleLayout::kAlphaTwips;
    const double area[4] = {twips.left / 20.0, twips.top / 20.0, twips.right / 20.0,
                            twips.bottom / 20.0};
    std::copy(std::begin(area), std::end(area), std::begin(read->area));
    using Texts = std::vector<std::pair<std::uint32_t, std::u16string>>;
    const struct {
        std::uint64_t document;
        std::uint32_t page, count, step;
        std::uint64_t bytes;
        Texts texts;
    } cases[] = {
        {1, 1, 0, 0, 64, {{1, u"ALPHA"}}},
        {2, 2, 3, 1, 64, {{2, u"MAIL 2"}, {3, u"MAIL 3"}, {4, u"MAIL 4"}}},
        {2, 1, 3, 2, 64, {{1, u"MAIL 1"}, {3, u"MAIL 3"}, {5, u"MAIL 5"}}},
        {2, 5, 4, 1, 64, {{5, u"MAIL 5"}, {6, u"MAIL 6"}}},     // the file ends
        {2, 2, 3, 1, 8 + 12 + 8 + 11, {{2, u"MAIL 2"}}},        // the buffer ends
        {1, 1, 3, 1, 64, {{1, u"ALPHA"}, {2, u""}, {3, u""}}},  // pages without text
    };
    for (const auto& c : cases) {
        read->document = c.document;
        read->page = c.page;
        read->pageCount = c.count;
        read->pageStep = c.step;
        read->pixelBytes = c.bytes;
        const Outcome outcome = process->Call(*read, -1, Clock::now() + std::chrono::seconds(30));
        ASSERT_EQ(outcome.end, Outcome::End::Replied);
        ASSERT_EQ(outcome.reply.code, 0) << outcome.reply.text;
        EXPECT_EQ(AreaTexts(*process, outcome), c.texts) << c.page << " " << c.count;
    }
    read->document = 1;
    read->page = 1;
    read->pixelBytes = 8 + 4;
    const Outcome refused = process->Call(*read, -1, Clock::now() + std::chrono::seconds(30));
    ASSERT_EQ(refused.end, Outcome::End::Replied);
    EXPECT_EQ(refused.reply.code, static_cast<std::uint16_t>(AvsViewerSDK::ErrorCode::TooLarge));
    EXPECT_EQ(process->Stop(std::chrono::seconds(30)), 0);
}

// The sizes of a run of pages, as the file shows them; a run beyond the
// file or the buffer is refused, and the renderer goes on.
TEST(Renderer, ReadsTheSizesOfARunOfPagesIntoTheSharedBuffer) {
    const testsupport::TempDir dir;
    const auto process = StartOnSample(dir.path());
    ASSERT_NE(process, nullptr);
    auto sizes = DrawJob(*process, 1, 1);
    sizes->job = Job::PageSizes;
    sizes->pageCount = 3;
    const auto ask = [&] {
        return process->Call(*sizes, -1, Clock::now() + std::chrono::seconds(30));
    };
    const Outcome read = ask();
    ASSERT_EQ(read.end, Outcome::End::Replied);
    ASSERT_EQ(read.reply.code, 0) << read.reply.text;
    ASSERT_EQ(read.reply.dataLength, 3 * sizeof(pdfviewer::renderer::PageSize));
    std::vector<pdfviewer::renderer::PageSize> got(3);
    std::memcpy(got.data(), process->Pixels(1), read.reply.dataLength);
    const double want[3][2] = {{612, 792}, {792, 612}, {200, 100}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].read, 1u) << i;
        EXPECT_EQ(got[i].width, want[i][0]) << i;
        EXPECT_EQ(got[i].height, want[i][1]) << i;
    }
    const struct {
        std::uint32_t first, count;
        std::uint64_t bytes;
        AvsViewerSDK::ErrorCode code;
    } refused[] = {
        {2, 3, sizes->pixelBytes, AvsViewerSDK::ErrorCode::PageRange},
        {0, 1, sizes->pixelBytes, AvsViewerSDK::ErrorCode::PageRange},
        {1, 0, sizes->pixelBytes, AvsViewerSDK::ErrorCode::Argument},
        {1, 3, 2 * sizeof(pdfviewer::renderer::PageSize), AvsViewerSDK::ErrorCode::Argument},
    };
    for (const auto& c : refused) {
        sizes->page = c.first;
        sizes->pageCount = c.count;
        sizes->pixelBytes = c.bytes;
        const Outcome outcome = ask();
        ASSERT_EQ(outcome.end, Outcome::End::Replied);
        EXPECT_EQ(outcome.reply.code, static_cast<std::uint16_t>(c.code))
            << c.first << " " << c.count;
    }
    EXPECT_EQ(process->Stop(std::chrono::seconds(30)), 0);
}

// A busy machine does not cost a page: the time a renderer waits for the
// processor (here: stopped for longer than its allowance) is not its own.
TEST(Renderer, TimeTheRendererDoesNotRunIsNotCounted) {
    const testsupport::TempDir dir;
    const auto process = StoppedOnSample(dir.path());
    ASSERT_NE(process, nullptr);
    const pid_t pid = process->Pid();
    std::thread resume([pid] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ::kill(pid, SIGCONT);
    });
    const auto draw = DrawJob(*process, 612, 792);
    const Outcome drawn = process->Call(*draw, -1, Clock::now() + std::chrono::seconds(2));
    resume.join();
    EXPECT_EQ(drawn.end, Outcome::End::Replied);
    EXPECT_EQ(drawn.reply.code, 0) << drawn.reply.text;
    EXPECT_EQ(process->Stop(std::chrono::seconds(30)), 0);
}

// The failure a page's drawing ends in, as the library raises it.
pdfviewer::Failure Settled(const Outcome& outcome) {
    try {
        pdfviewer::Settle(
            outcome, pdfviewer::Drawing(3, pdfviewer::kScreenTime, pdfviewer::kScreenBudgetBytes));
    } catch (const pdfviewer::Failure& failed) {
        return failed;
    }
    return {AvsViewerSDK::ErrorCode::None, "settled"};
}

// A renderer stopped by a signal (or frozen) uses no processor time: it is
// not waited on for four times the page's allowance but ended, and the page
// fails as one whose renderer does not answer, not as one that takes long.
TEST(Renderer, ARendererThatDoesNotAnswerIsEndedAndNamed) {
    const testsupport::TempDir dir;
    const auto process = StoppedOnSample(dir.path());
    ASSERT_NE(process, nullptr);
    const pid_t pid = process->Pid();
    const auto draw = DrawJob(*process, 612, 792);
    const Outcome outcome = process->Call(*draw, -1, Clock::now() + pdfviewer::kScreenTime);
    EXPECT_EQ(outcome.end, Outcome::End::NotAnswering);
    EXPECT_LT(outcome.used, pdfviewer::kScreenTime);  // ended, not timed out
    EXPECT_FALSE(process->Alive());
    EXPECT_TRUE(Gone(pid));
    const pdfviewer::Failure failed = Settled(outcome);
    EXPECT_EQ(failed.Code(), AvsViewerSDK::ErrorCode::Drawing);
    EXPECT_NE(std::string(failed.what())
                  .find("Page 3 cannot be drawn: the page renderer does not answer"),
              std::string::npos)
        << failed.what();
}

// Each way a page's renderer can fail it says which: its processor time,
// its memory, a renderer that did not answer.
TEST(Renderer, APageThatFailsSaysWhy) {
    using std::chrono::milliseconds;
    const auto ended = [](Outcome::End end, int status, milliseconds used, milliseconds waited) {
        Outcome outcome;
        outcome.end = end;
        outcome.exitStatus = status;
        outcome.used = used;
        outcome.waited = waited;
        return outcome;
    };
    const struct {
        Outcome outcome;
        AvsViewerSDK::ErrorCode code;
        const char* says;
    } cases[] = {
        {ended(Outcome::End::TimedOut, 0, milliseconds(20000), milliseconds(21000)),
         AvsViewerSDK::ErrorCode::TooLong,
         "Page 3 takes more than 20 seconds of processor time to draw."},
        {ended(Outcome::End::Died, pdfviewer::renderer::kOverBudgetStatus, milliseconds(900),
               milliseconds(1000)),
         AvsViewerSDK::ErrorCode::TooLarge, "Page 3 needs more than 512 MB"},
        {ended(Outcome::End::NotAnswering, 0, milliseconds(1230), milliseconds(80000)),
         AvsViewerSDK::ErrorCode::Drawing,
         "the page renderer does not answer (it used 1.2 seconds of its 20 seconds of processor "
         "time in 80.0 seconds of waiting)"},
    };
    for (const auto& c : cases) {
        const pdfviewer::Failure failed = Settled(c.outcome);
        EXPECT_EQ(failed.Code(), c.code) << failed.what();
        EXPECT_NE(std::string(failed.what()).find(c.says), std::string::npos) << failed.what();
    }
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
    const auto allowance = std::chrono::milliseconds(500);
    const Outcome outcome = process->Call(*draw, -1, Clock::now() + allowance);
    // A busy machine may give the renderer less than its allowance before
    // the wait ends: then it is said not to answer.
    if (outcome.end == Outcome::End::NotAnswering) {
        EXPECT_LT(outcome.used, allowance);
    } else {
        EXPECT_EQ(outcome.end, Outcome::End::TimedOut);
    }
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
