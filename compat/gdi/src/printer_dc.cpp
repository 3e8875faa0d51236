// Printer device contexts: the surface of the open page (the job sink's, or
// a recording the size of the page), and the print jobs on it.
#include <atomic>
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
    void NewSurface() {
        const cairo_rectangle_t extents{0, 0, static_cast<double>(m_page.width),
                                        static_cast<double>(m_page.height)};
        m_surface.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    }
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

}  // namespace gdi

using namespace gdi::detail;

int StartDocW(HDC handle, const DOCINFOW* info) {
    constexpr int kRecordSize32 = 20;
    if (info == nullptr || info->cbSize < kRecordSize32)
        return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
    return WithPrinter(handle, SP_ERROR, [&](Dc&, PrinterBackend& printer) {
        if (printer.state != JobState::None) return Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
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
