// Printer device contexts: the surface of the open page (the job sink's, or
// a recording the size of the page), and the print jobs on it.
#include <cairo-pdf.h>

#include <atomic>
#include <mutex>
#include <optional>

#include "dc.h"
#include "gdi/printdc.h"

namespace gdi::detail {
namespace {

bool Valid(const PrinterPage& page) {
    return page.dpiX > 0 && page.dpiY > 0 && page.physicalWidth > 0 && page.physicalHeight > 0 &&
           page.width > 0 && page.height > 0;
}

enum class JobState { None, BetweenPages, InPage };

// A recording of width x height pixels that tells the font options of a
// printed surface (no hinting, unhinted metrics), so that text is laid out
// on it as on paper.
cairo_surface_t* NewRecording(int width, int height) {
    static std::mutex mutex;
    static const SurfacePtr printed(cairo_pdf_surface_create(nullptr, 1, 1));
    const std::lock_guard lock(mutex);
    return cairo_surface_create_similar(printed.get(), CAIRO_CONTENT_COLOR_ALPHA, width, height);
}

class PrinterBackend final : public DcBackend {
public:
    PrinterBackend(const PrinterPage& page, std::shared_ptr<PrintJobSink> sink)
        : m_sink(std::move(sink)) {
        SetPage(page);
    }
    // A device context deleted inside a job drops the job.
    ~PrinterBackend() override {
        m_surface.reset();
        if (state != JobState::None && m_sink) m_sink->AbortDoc();
    }
    PrinterBackend(const PrinterBackend&) = delete;
    PrinterBackend& operator=(const PrinterBackend&) = delete;
    DcKind Kind() const override { return DcKind::Printer; }
    cairo_surface_t* Surface() const override { return m_surface.get(); }
    PageGeometry Geometry() const override {
        return {m_page.width,          m_page.height,  m_page.physicalWidth,
                m_page.physicalHeight, m_page.offsetX, m_page.offsetY};
    }
    std::shared_ptr<Bitmap> SelectedBitmap() const override { return nullptr; }
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap>) override { return nullptr; }
    // The page ends at its printable area.
    void PrepareContext(cairo_t* cr) const override {
        cairo_rectangle(cr, 0, 0, m_page.width, m_page.height);
        cairo_clip(cr);
    }

    const PrinterPage& Page() const { return m_page; }
    PrintJobSink* Sink() const { return m_sink.get(); }
    JobState state = JobState::None;
    // Settings that wait for the end of the open page.
    std::optional<PrinterPage> pending;

    // A new, empty recording of the page.
    void NewSurface() { m_surface.reset(NewRecording(m_page.width, m_page.height)); }
    // The surface of a page that starts: the sink's, else a new recording.
    void BeginPage() {
        cairo_surface_t* given = m_sink ? m_sink->BeginPage(m_page) : nullptr;
        if (given == nullptr) {
            NewSurface();
        } else {
            m_surface.reset(cairo_surface_reference(given));
        }
    }
    void SetPage(const PrinterPage& page) {
        m_page = page;
        NewSurface();
    }
    // The open page's part taker, when the page is a recording of the sink's
    // that takes parts.
    SheetParts* Parts() const {
        if (state != JobState::InPage || m_sink == nullptr ||
            cairo_surface_get_type(m_surface.get()) != CAIRO_SURFACE_TYPE_RECORDING) {
            return nullptr;
        }
        return m_sink->Parts();
    }

private:
    PrinterPage m_page;
    SurfacePtr m_surface;
    std::shared_ptr<PrintJobSink> m_sink;
};

// Puts page settings in place, with the coordinates back at their defaults.
void ApplyPage(Dc& dc, PrinterBackend& printer, const PrinterPage& page) {
    dc.DropContext();
    printer.SetPage(page);
    dc.dpiX = page.dpiX;
    dc.dpiY = page.dpiY;
    dc.ResetCoordinates();
}

// Runs body(dc, printer) on a printer device context that no cairo access
// holds; other handles fail with ERROR_INVALID_HANDLE.
template <class Result, class Body>
Result WithPrinter(HDC handle, Result failure, Body&& body) noexcept {
    return WithDc(handle, failure, [&](Dc& dc) -> Result {
        if (dc.backend->Kind() != DcKind::Printer) return Fail(ERROR_INVALID_HANDLE, failure);
        if (dc.accessDepth > 0) return Fail(ERROR_INVALID_PARAMETER, failure);
        return body(dc, static_cast<PrinterBackend&>(*dc.backend));
    });
}

// Settings that waited for the end of a page take effect.
void ApplyPending(Dc& dc, PrinterBackend& printer) {
    if (!printer.pending) return;
    ApplyPage(dc, printer, *printer.pending);
    printer.pending.reset();
}

int NextJobId() {
    static std::atomic<int> next{1};
    const int id = next++;
    return id > 0 ? id : 1;
}

std::atomic<PartJobFactory> g_partJobs{nullptr};
thread_local std::optional<PartFailure> t_partFailure;
thread_local int t_partJobsOff = 0;

// Hands the open page to the sink; the job is between pages afterwards.
bool FinishPage(Dc& dc, PrinterBackend& printer) {
    dc.DropContext();
    cairo_surface_flush(printer.Surface());
    printer.state = JobState::BetweenPages;
    const bool delivered =
        printer.Sink() == nullptr || printer.Sink()->Page(printer.Surface(), printer.Page());
    printer.NewSurface();
    ApplyPending(dc, printer);
    return delivered;
}

}  // namespace
}  // namespace gdi::detail

namespace gdi {

using namespace detail;

HDC CreatePrinterDc(const PrinterPage& page, std::shared_ptr<PrintJobSink> sink) noexcept {
    if (!Valid(page)) return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        return static_cast<HDC>(Register(std::make_shared<Dc>(
            std::make_unique<PrinterBackend>(page, std::move(sink)), page.dpiX, page.dpiY)));
    });
}

bool ResetPrinterDc(HDC handle, const PrinterPage& page) noexcept {
    if (!Valid(page)) return Fail(ERROR_INVALID_PARAMETER, false);
    return WithPrinter(handle, false, [&](Dc& dc, PrinterBackend& printer) {
        if (printer.state == JobState::InPage) {
            printer.pending = page;
        } else {
            ApplyPage(dc, printer, page);
        }
        return true;
    });
}

bool IsPrinterDc(HDC handle) noexcept {
    return WithDc(handle, false, [](Dc& dc) { return dc.backend->Kind() == DcKind::Printer; });
}

SheetParts* PrinterSheetParts(HDC handle) noexcept {
    return WithPrinter(handle, static_cast<SheetParts*>(nullptr),
                       [](Dc& dc, PrinterBackend& printer) -> SheetParts* {
                           SheetParts* parts = printer.Parts();
                           if (parts == nullptr) return nullptr;
                           dc.DropContext();
                           cairo_surface_flush(printer.Surface());
                           const bool taken = parts->AddDrawing(printer.Surface());
                           printer.NewSurface();
                           return taken ? parts : nullptr;
                       });
}

void RegisterPartJobs(PartJobFactory factory) noexcept {
    g_partJobs = factory;
}

PartJobFactory RegisteredPartJobs() noexcept {
    return g_partJobs;
}

std::unique_ptr<PartJob> StartPartJob(PartTarget target, int output) noexcept {
    const PartJobFactory factory = g_partJobs;
    if (factory == nullptr || t_partJobsOff > 0) {
        return Fail(ERROR_NOT_SUPPORTED, std::unique_ptr<PartJob>());
    }
    return Guarded(std::unique_ptr<PartJob>(), [&] { return factory(target, output); });
}

PartJobsOff::PartJobsOff() noexcept {
    ++t_partJobsOff;
}

PartJobsOff::~PartJobsOff() {
    --t_partJobsOff;
}

void SetPartFailure(std::uint16_t code, const std::string& message) noexcept {
    Guarded(false, [&] {
        t_partFailure = PartFailure{code, message};
        return true;
    });
}

std::optional<PartFailure> TakePartFailure() noexcept {
    std::optional<PartFailure> failure = std::move(t_partFailure);
    t_partFailure.reset();
    return failure;
}

}  // namespace gdi

using namespace gdi::detail;

int StartDocW(HDC handle, const DOCINFOW* info) {
    constexpr int kRecordSize32 = 20;
    if (info == nullptr || info->cbSize < kRecordSize32)
        return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
    return WithPrinter(handle, SP_ERROR, [&](Dc&, PrinterBackend& printer) {
        if (printer.state != JobState::None) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
        static_cast<void>(gdi::TakePartFailure());
        const std::u16string name = info->lpszDocName != nullptr ? info->lpszDocName : u"";
        if (printer.Sink() != nullptr && !printer.Sink()->StartDoc(name)) return SP_ERROR;
        printer.state = JobState::BetweenPages;
        return NextJobId();
    });
}

int StartPage(HDC handle) {
    return WithPrinter(handle, SP_ERROR, [](Dc& dc, PrinterBackend& printer) {
        if (printer.state != JobState::BetweenPages) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
        dc.DropContext();
        printer.BeginPage();
        printer.state = JobState::InPage;
        return 1;
    });
}

int EndPage(HDC handle) {
    return WithPrinter(handle, SP_ERROR, [](Dc& dc, PrinterBackend& printer) {
        if (printer.state != JobState::InPage) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
        return FinishPage(dc, printer) ? 1 : SP_ERROR;
    });
}

int EndDoc(HDC handle) {
    return WithPrinter(handle, SP_ERROR, [](Dc& dc, PrinterBackend& printer) {
        if (printer.state == JobState::None) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
        const bool pageDone = printer.state != JobState::InPage || FinishPage(dc, printer);
        printer.state = JobState::None;
        const bool docDone = printer.Sink() == nullptr || printer.Sink()->EndDoc();
        return pageDone && docDone ? 1 : SP_ERROR;
    });
}

int AbortDoc(HDC handle) {
    return WithPrinter(handle, SP_ERROR, [](Dc& dc, PrinterBackend& printer) {
        if (printer.state == JobState::None) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
        printer.state = JobState::None;
        dc.DropContext();
        printer.NewSurface();  // lets go of the sink's page
        ApplyPending(dc, printer);
        if (printer.Sink() != nullptr) printer.Sink()->AbortDoc();
        return 1;
    });
}
