#include "remote_print.h"

#include <cairo-pdf.h>
#include <cairo-script.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "errors.h"
#include "page_limits.h"
#include "remote_call.h"
#include "renderer/drawing_script.h"

namespace pdfviewer {

using renderer::Job;
using renderer::Outcome;
using renderer::Part;
using renderer::PartKind;
using renderer::Request;
using Clock = std::chrono::steady_clock;

namespace {

// As Settle; a failure the renderer answered with also names the work.
void SettleNamed(const Outcome& outcome, const Work& work) {
    try {
        Settle(outcome, work);
    } catch (const Failure& failed) {
        if (outcome.end != Outcome::End::Replied) throw;
        std::string cause = failed.what();
        if (!cause.ends_with('.')) cause += '.';
        Raise(failed.Code(), work.subject + " " + work.cannot + ": " + cause + " " + work.notDone);
    }
}

// What a job's script device writes through. A picture the script named
// keeps the device until the picture goes, which may be after the job: the
// device then writes that the name is free. So the device owns this, and a
// job that lets go of the device lets go of it too.
struct ScriptSink {
    RemotePrintJob* job;
};
const cairo_user_data_key_t kScriptSink{};

void DropSink(void* sink) {
    delete static_cast<ScriptSink*>(sink);
}

ScriptSink* SinkOf(cairo_device_t* device) {
    return static_cast<ScriptSink*>(cairo_device_get_user_data(device, &kScriptSink));
}

// Lets go of the device, and the device of the job (see ScriptSink).
struct DeviceRelease {
    void operator()(cairo_device_t* device) const noexcept {
        if (ScriptSink* sink = SinkOf(device)) sink->job = nullptr;
        cairo_device_destroy(device);
    }
};

// The print jobs started and not dropped, in order, with the threads that
// started them.
struct StartedJobs {
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, RemotePrintJob*>> jobs;
};
StartedJobs& Started() {
    static StartedJobs started;
    return started;
}

}  // namespace

renderer::RendererProcess* PrintRendererOfThisThread() {
    RemotePrintJob* job = nullptr;
    {
        StartedJobs& started = Started();
        const std::lock_guard lock(started.mutex);
        const auto last =
            std::find_if(started.jobs.rbegin(), started.jobs.rend(),
                         [](const auto& each) { return each.first == std::this_thread::get_id(); });
        if (last != started.jobs.rend()) job = last->second;
    }
    // Only this thread drops the jobs it started.
    return job == nullptr ? nullptr : job->OpenRenderer();
}

renderer::RendererProcess* RemotePrintJob::OpenRenderer() {
    if (m_failed || m_ended) return nullptr;
    AwaitStart();
    AwaitSheets();
    return m_lease->Alive() ? &*m_lease : nullptr;
}

namespace {

Work StartWork() {
    return {"The print job",       "start",   "cannot be started", "starting it",
            "Nothing is printed.", kOpenTime, kPrintBudgetBytes};
}

}  // namespace

namespace renderer {

// The script device of a print job, kept with its renderer between jobs
// that end well, and the bytes of the font programs it and the devices
// before it defined in the renderer's script.
struct PrintScript {
    std::unique_ptr<cairo_device_t, DeviceRelease> device;
    std::size_t fontBytes = 0;
};

void PrintScriptRelease::operator()(PrintScript* script) const noexcept {
    delete script;
}

}  // namespace renderer

RemotePrintJob::RemotePrintJob(renderer::RendererPool& pool, renderer::PrintTarget target,
                               int output)
    : m_target(target), m_lease(pool.Take(0)), m_script(std::move(m_lease->PrintScriptKept())) {
    auto start = std::make_unique<Request>();
    start->job = Job::StartPrint;
    start->target = target;
    start->budgetBytes = kPrintBudgetBytes;
    // The fonts the renderer's last job defined serve this one.
    if (m_script) {
        SinkOf(m_script->device.get())->job = this;
        start->keepScript = 1;
    }
    // The renderer starts up while this process prepares the first sheet:
    // its answer is awaited when the renderer is first needed.
    Outcome outcome;
    if (!m_lease->Send(*start, output, outcome)) Settle(outcome, StartWork());
    m_starting = true;
    StartedJobs& started = Started();
    const std::lock_guard lock(started.mutex);
    started.jobs.emplace_back(std::this_thread::get_id(), this);
}

RemotePrintJob::~RemotePrintJob() {
    {
        StartedJobs& started = Started();
        const std::lock_guard lock(started.mutex);
        std::erase_if(started.jobs, [this](const auto& job) { return job.second == this; });
    }
    try {
        if (m_starting) {
            m_starting = false;
            m_lease->Await(Clock::now() + kForgetTime);
        }
        // The sheets in flight have the time of one answer in all.
        const Clock::time_point forget = Clock::now() + kForgetTime;
        for (; !m_sent.empty() && m_lease->Alive(); m_sent.pop_front()) m_lease->Await(forget);
        if (m_ended || !m_lease->Alive()) return;
        auto drop = std::make_unique<Request>();
        drop->job = Job::DropPrint;
        m_lease->Call(*drop, -1, Clock::now() + kForgetTime);
    } catch (const std::bad_alloc&) {
        // The renderer drops the job with the next one it starts.
    }
}

cairo_status_t RemotePrintJob::Append(void* closure, const unsigned char* data,
                                      unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

// The script of one drawing takes at most this, beside the font programs
// it defines.
constexpr std::size_t kMaxDrawingScriptBytes = std::size_t{2} << 20;
// The font programs a job's script defines take at most this in all: each
// is sent whole once for the job (a face for Japanese text takes 5-20 MB),
// later drawings use it by name. A drawing beyond either bound goes as a
// page of PDF, as do the job's later drawings.
constexpr std::size_t kMaxJobFontBytes = std::size_t{48} << 20;

cairo_status_t RemotePrintJob::AppendScript(void* closure, const unsigned char* data,
                                            unsigned int length) {
    RemotePrintJob* self = static_cast<ScriptSink*>(closure)->job;
    if (self == nullptr) return CAIRO_STATUS_SUCCESS;  // the job let go of the device
    // The rest is dropped, not refused: a failed write would leave the
    // drawing's fonts failed for the page of PDF too.
    const std::size_t room = kMaxDrawingScriptBytes + kMaxJobFontBytes - self->m_script->fontBytes;
    if (self->m_scriptOff || self->m_drawing.size() + length > room) {
        self->m_scriptOff = true;
        return CAIRO_STATUS_SUCCESS;
    }
    return Append(&self->m_drawing, data, length);
}

// Whether the drawing's script keeps to the bounds; counts its fonts.
bool RemotePrintJob::ScriptFits() {
    const std::uint64_t fonts = renderer::FontProgramBytes(m_drawing);
    if (m_drawing.size() - fonts > kMaxDrawingScriptBytes ||
        m_script->fontBytes + fonts > kMaxJobFontBytes) {
        return false;
    }
    m_script->fontBytes += fonts;
    m_fontBytesSent += fonts;
    return true;
}

void RemotePrintJob::AwaitStart() {
    if (!m_starting) return;
    m_starting = false;
    const Outcome outcome = m_lease->Await(Clock::now() + kOpenTime);
    if (outcome.end != Outcome::End::Replied || outcome.reply.code != 0) m_failed = true;
    Settle(outcome, StartWork());
}

void RemotePrintJob::CheckUsable() const {
    if (m_failed)
        Raise(ErrorCode::Drawing, "The print job failed before. Nothing more is printed.");
    if (m_ended) Raise(ErrorCode::Argument, "The print job has ended.");
}

void RemotePrintJob::BeginSheet(const gdi::PrinterPage& page,
                                const std::vector<std::string>& setup) {
    CheckUsable();
    if (m_inSheet) Raise(ErrorCode::Argument, "A sheet is open.");
    if (page.dpiX <= 0 || page.dpiY <= 0 || page.physicalWidth <= 0 || page.physicalHeight <= 0) {
        Raise(ErrorCode::Argument, "The sheet has no size.");
    }
    m_page = page;
    m_parts.clear();
    m_drawn = false;
    m_files.clear();
    m_pages.clear();
    m_inSheet = true;
    ++m_sheets;
    for (const std::string& line : setup) {
        Part part{};
        part.kind = PartKind::Setup;
        part.length = line.size();
        AddPart(part, line.data());
    }
}

void RemotePrintJob::AddPart(const Part& part, const void* body) {
    if (!m_inSheet) Raise(ErrorCode::Argument, "No sheet is open.");
    const std::size_t at = m_parts.size();
    const std::size_t end = at + sizeof part + part.length;
    const std::size_t aligned =
        (end + renderer::kPartAlign - 1) / renderer::kPartAlign * renderer::kPartAlign;
    if (aligned > renderer::kMaxSheetBytes) {
        m_failed = true;
        Raise(ErrorCode::TooLarge, "Sheet " + std::to_string(m_sheets) + " takes more than " +
                                       std::to_string(renderer::kMaxSheetBytes >> 20) +
                                       " MB to describe. Nothing more is printed.");
    }
    m_parts.resize(aligned);
    std::memcpy(m_parts.data() + at, &part, sizeof part);
    if (part.length > 0) std::memcpy(m_parts.data() + at + sizeof part, body, part.length);
}

void RemotePrintJob::AddDrawing(cairo_surface_t* recording) {
    CheckUsable();
    if (!m_inSheet) Raise(ErrorCode::Argument, "No sheet is open.");
    // A recording with nothing on it adds nothing.
    double x = 0, y = 0, width = 0, height = 0;
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    if (cairo_surface_status(recording) == CAIRO_STATUS_SUCCESS && !(width > 0 && height > 0)) {
        return;
    }
    Part part{};
    part.kind = ScriptOf(recording) ? PartKind::Script : PartKind::Drawing;
    if (part.kind == PartKind::Drawing) PdfOf(recording);
    part.length = m_drawing.size();
    AddPart(part, m_drawing.data());
    m_drawn = true;
}

// The drawing as the job's script, in m_drawing. False where the script
// cannot be sent as it stands: the job's next drawing starts a new script
// (the renderer's script takes what it defines again).
bool RemotePrintJob::ScriptOf(cairo_surface_t* recording) {
    if (m_scriptOff) return false;
    if (!m_script) m_script.reset(new renderer::PrintScript);
    std::unique_ptr<cairo_device_t, DeviceRelease>& device = m_script->device;
    if (!device) {
        auto sink = std::make_unique<ScriptSink>(ScriptSink{this});
        device.reset(cairo_script_create_for_stream(&RemotePrintJob::AppendScript, sink.get()));
        if (cairo_device_set_user_data(device.get(), &kScriptSink, sink.get(), &DropSink) !=
            CAIRO_STATUS_SUCCESS) {
            device.reset();
            return false;
        }
        static_cast<void>(sink.release());  // the device's now
        cairo_script_set_mode(device.get(), CAIRO_SCRIPT_MODE_ASCII);
    }
    m_drawing.clear();
    cairo_status_t status = cairo_script_from_recording_surface(device.get(), recording);
    cairo_device_flush(device.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_device_status(device.get());
    if (status == CAIRO_STATUS_SUCCESS && !m_scriptOff && renderer::MendGlyphPlacing(m_drawing)) {
        if (ScriptFits()) return true;
        m_scriptOff = true;
    }
    device.reset();
    return false;
}

// The drawing as a page of PDF of the printable area, a point for each
// pixel, in m_drawing.
void RemotePrintJob::PdfOf(cairo_surface_t* recording) {
    m_drawing.clear();
    const gdi::SurfacePtr page(cairo_pdf_surface_create_for_stream(
        &RemotePrintJob::Append, &m_drawing, m_page.width, m_page.height));
    {
        const gdi::CairoPtr cr(cairo_create(page.get()));
        cairo_set_source_surface(cr.get(), recording, 0, 0);
        cairo_paint(cr.get());
    }
    cairo_surface_finish(page.get());
    const cairo_status_t status = cairo_surface_status(page.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        m_failed = true;
        Raise(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::Memory : ErrorCode::Drawing,
              std::string("The sheet's drawing cannot be recorded: ") +
                  cairo_status_to_string(status));
    }
}

void RemotePrintJob::AddPage(OpenedDocument& document, int number, const cairo_matrix_t& matrix,
                             const std::vector<cairo_rectangle_int_t>& clip, bool paper) {
    CheckUsable();
    if (clip.size() > renderer::kMaxClip) {
        Raise(ErrorCode::Argument, "The page's clip has too many parts.");
    }
    // Refused before its size is read, which opens the file in the renderer.
    if (!Takes(document)) {
        Raise(ErrorCode::Argument, "A sheet may show pages of at most " +
                                       std::to_string(kRendererDocuments) + " files.");
    }
    CheckPageSize(number, document.ShownBox(number));
    Part part{};
    part.kind = PartKind::Page;
    part.document = document.Id();
    part.page = static_cast<std::uint32_t>(number);
    const double values[6] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    std::copy(std::begin(values), std::end(values), std::begin(part.matrix));
    part.clipCount = static_cast<std::uint32_t>(clip.size());
    for (std::size_t i = 0; i < clip.size(); ++i) {
        part.clip[i][0] = clip[i].x;
        part.clip[i][1] = clip[i].y;
        part.clip[i][2] = clip[i].width;
        part.clip[i][3] = clip[i].height;
    }
    part.paper = paper ? 1 : 0;
    const auto same = [&](const SheetFile& file) { return file.id == document.Id(); };
    if (std::none_of(m_files.begin(), m_files.end(), same)) {
        win32::UniqueFd copy(::fcntl(document.File().get(), F_DUPFD_CLOEXEC, 0));
        if (!copy) RaiseFileError(errno, "the file of page " + std::to_string(number));
        m_files.push_back({document.Id(), std::move(copy), document.Password()});
    }
    AddPart(part, nullptr);
    m_pages.push_back(number);
}

bool RemotePrintJob::Takes(const OpenedDocument& document) const {
    const auto same = [&](const SheetFile& file) { return file.id == document.Id(); };
    return m_files.size() < kRendererDocuments || std::any_of(m_files.begin(), m_files.end(), same);
}

// What a failure of the open sheet names: its one page, else the sheet.
std::string RemotePrintJob::Subject() const {
    if (m_pages.size() == 1) return "Page " + std::to_string(m_pages.front());
    return "Sheet " + std::to_string(m_sheets);
}

namespace {

// Sheets go to the renderer without waiting for its answers, at most this
// many at once, their parts in the shared buffer one after the other within
// this many bytes (a sheet larger than that goes alone).
constexpr std::size_t kSheetsInFlight = 4;
constexpr std::uint64_t kInFlightBytes = std::uint64_t{16} << 20;

Work SheetWork(std::string subject) {
    return {std::move(subject),         "print",    "cannot be printed", "printing it",
            "Nothing more is printed.", kPrintTime, kPrintBudgetBytes};
}

}  // namespace

void RemotePrintJob::EndSheet() {
    CheckUsable();
    if (!m_inSheet) Raise(ErrorCode::Argument, "No sheet is open.");
    m_inSheet = false;
    // Until the sheet is sent (and the ones before it that must be drawn
    // first are), any failure fails the job.
    m_failed = true;
    AwaitStart();
    while (m_sent.size() >= kSheetsInFlight) AwaitSheet();
    // A file opened for the sheet may let go of one that a sheet in flight
    // shows: those are drawn first.
    const bool opens = std::any_of(m_files.begin(), m_files.end(), [&](const SheetFile& file) {
        return !HeldBy(*m_lease, file.id);
    });
    std::uint64_t at = m_sent.empty() ? 0 : m_sent.back().partsEnd;
    if (opens || at + m_parts.size() > kInFlightBytes) {
        AwaitSheets();
        at = 0;
    }
    auto sheet = std::make_unique<Request>();
    sheet->job = Job::PrintSheet;
    sheet->target = m_target;
    sheet->width = m_page.physicalWidth;
    sheet->height = m_page.physicalHeight;
    sheet->deviceScale[0] = 72.0 / m_page.dpiX;
    sheet->deviceScale[1] = 72.0 / m_page.dpiY;
    sheet->deviceOffset[0] = m_page.offsetX * sheet->deviceScale[0];
    sheet->deviceOffset[1] = m_page.offsetY * sheet->deviceScale[1];
    sheet->budgetBytes = m_drawn ? kPrintBudgetBytes + kDrawingBudgetBytes : kPrintBudgetBytes;
    sheet->partsBytes = m_parts.size();
    sheet->partsAt = m_parts.empty() ? 0 : at;
    if (!m_parts.empty()) {
        // The buffer holds the parts of the sheets in flight below `at`.
        unsigned char* buffer = m_lease->Pixels(at + m_parts.size());
        if (buffer == nullptr) Raise(ErrorCode::Memory, "The buffer of the sheet cannot be made.");
        std::memcpy(buffer + at, m_parts.data(), m_parts.size());
        sheet->pixelBytes = m_lease->PixelBytes();
    }
    SentSheet sent{std::move(sheet), std::move(m_files), Subject(), {}, at + m_parts.size()};
    m_files.clear();
    Outcome outcome;
    // A renderer gone names the sheet it was drawing.
    if (!SendSheet(sent, outcome)) {
        SettleNamed(outcome, SheetWork(m_sent.empty() ? sent.subject : m_sent.front().subject));
    }
    m_sent.push_back(std::move(sent));
    // The first sheet is awaited: a job whose output cannot be written
    // fails at once.
    if (m_sheets == 1) AwaitSheets();
    m_failed = false;
}

bool RemotePrintJob::SendSheet(SentSheet& sheet, Outcome& outcome) {
    for (const SheetFile& file : sheet.files) {
        if (!HeldBy(*m_lease, file.id)) {
            SettleNamed(OpenIn(*m_lease, file.id, file.file.get(), file.password),
                        SheetWork(sheet.subject));
        }
    }
    sheet.since = m_lease->Used();
    return m_lease->Send(*sheet.request, -1, outcome);
}

void RemotePrintJob::AwaitSheets() {
    while (!m_sent.empty()) AwaitSheet();
}

void RemotePrintJob::AwaitSheet() {
    if (m_sent.empty()) return;
    const bool failed = m_failed;
    m_failed = true;
    SentSheet sheet = std::move(m_sent.front());
    m_sent.pop_front();
    const Work work = SheetWork(sheet.subject);
    // A renderer that let a file go says so before it draws: opened again,
    // the sheet is sent once more (its parts are still in the buffer) when
    // no sheet went after it.
    for (int attempt = 0;; ++attempt) {
        // The renderer's time for the sheet counts from its answer to the
        // sheet before, when it went before that answer.
        const auto since = std::max(sheet.since, m_answered);
        Outcome outcome = m_lease->AwaitSince(since, kPrintTime);
        if (outcome.end == Outcome::End::Replied) {
            m_writeError = outcome.reply.writeError;
            m_answered = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::nanoseconds(outcome.reply.usedNs));
        }
        const bool forgotten = outcome.end == Outcome::End::Replied &&
                               outcome.reply.code == static_cast<std::uint16_t>(ErrorCode::NotOpen);
        if (!forgotten || attempt > 0 || !m_sent.empty()) {
            SettleNamed(outcome, work);
            break;
        }
        for (const SheetFile& file : sheet.files) m_lease->Documents().remove(file.id);
        if (!SendSheet(sheet, outcome)) SettleNamed(outcome, work);
    }
    m_failed = failed;
}

void RemotePrintJob::End() {
    CheckUsable();
    if (m_inSheet) EndSheet();
    m_failed = true;
    AwaitStart();
    AwaitSheets();
    auto end = std::make_unique<Request>();
    end->job = Job::EndPrint;
    end->budgetBytes = kPrintBudgetBytes + kDrawingBudgetBytes;
    const Outcome ended = m_lease->Call(*end, -1, Clock::now() + kPrintTime);
    if (ended.end == Outcome::End::Replied) m_writeError = ended.reply.writeError;
    Settle(ended, {"The print job", "end", "cannot be ended", "ending it",
                   "The output is not complete.", kPrintTime, kPrintBudgetBytes});
    m_failed = false;
    m_ended = true;
    // The renderer keeps what the job's script defined, for the next job.
    if (m_script && m_script->device && !m_scriptOff) {
        SinkOf(m_script->device.get())->job = nullptr;
        m_lease->PrintScriptKept() = std::move(m_script);
    }
}

}  // namespace pdfviewer
