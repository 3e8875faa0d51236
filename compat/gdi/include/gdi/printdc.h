// Printer device contexts, made by the spooler layer for its CreateDCW and
// ResetDCW: a page of a given size and resolution. The pages of a job are
// drawn onto the surface the job sink gives for each page, else recorded (a
// cairo recording surface of the page); drawing outside a page is dropped.
// Either way the page is clipped to its printable area.
//
// Print jobs: StartDocW, then per page StartPage ... EndPage, then EndDoc
// (or AbortDoc at any point of the job). Each finished page goes to the
// device context's job sink with the settings it was started with.
//
// New page settings (ResetPrinterDc, the spooler's ResetDCW) take effect at
// once between pages, and from the next StartPage when a page is open: the
// open page keeps its size, settings and drawing. When they take effect the
// device context's coordinates return to their defaults: MM_TEXT,
// GM_COMPATIBLE, the identity world transform, viewport origin (0, 0), no
// clip, no saved states. The brush and the stretch mode stay.
//
// Pages drawn from parts: a sink that takes parts (PrintJobSink::Parts)
// gives no surface, so the page is recorded. The drawing library that
// places a page of an opened file on the printer asks for the part taker
// (PrinterSheetParts): the recording so far goes to the taker and a new one
// starts (the device context's state applies to it as before), so that the
// part the library then adds lies over what was drawn before and under what
// is drawn after. The last recording goes to the sink with the page.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/export.h"
#include "gdi/types.h"

namespace gdi {

struct PrinterPage {
    int dpiX = 0;
    int dpiY = 0;
    int physicalWidth = 0;  // whole sheet, pixels
    int physicalHeight = 0;
    int offsetX = 0;  // printable area within the sheet, pixels
    int offsetY = 0;
    int width = 0;  // printable area, pixels
    int height = 0;
    // The settings record the page was asked with (for the spooler: the
    // whole DEVMODE as the driver received it), passed on untouched.
    std::vector<unsigned char> settings;
};

// Takes the parts of the sheet being printed, in order.
class SheetParts {
public:
    virtual ~SheetParts() = default;
    // The device context's drawing since the last part: a recording in the
    // printable area's pixels. False when the job failed.
    virtual bool AddDrawing(cairo_surface_t* recording) = 0;
};

// A print job whose sheets another process draws from their parts, onto a
// PDF or PostScript stream that it writes to the descriptor the job was
// started with. Made by the factory the drawing library registers. A false
// result sets the last error and the part failure (TakePartFailure); the
// job has then failed as a whole. A job destroyed before End succeeds
// writes nothing more.
enum class PartTarget { Pdf, PostScript };
class PartJob : public SheetParts {
public:
    // Starts a sheet of the page, with the lines of its page setup
    // (PostScript comments).
    virtual bool BeginSheet(const PrinterPage& page, const std::vector<std::string>& setup) = 0;
    // Has the sheet drawn from its parts.
    virtual bool EndSheet() = 0;
    // Has the rest of the output written.
    virtual bool End() = 0;
};

// Makes a part job writing to output (the job takes a copy of the
// descriptor); null with the last error set when none can start.
using PartJobFactory = std::unique_ptr<PartJob> (*)(PartTarget target, int output);
// The factory of part jobs; null takes it back.
GDICOMPAT_API void RegisterPartJobs(PartJobFactory factory) noexcept;
GDICOMPAT_API PartJobFactory RegisteredPartJobs() noexcept;
// A part job from the registered factory; null when none is registered
// (last error ERROR_NOT_SUPPORTED) or the job cannot start.
GDICOMPAT_API std::unique_ptr<PartJob> StartPartJob(PartTarget target, int output) noexcept;

// While one lives, the jobs its thread starts take no parts (StartPartJob
// gives none): their pages are drawn in this process, as with no factory.
class GDICOMPAT_API PartJobsOff {
public:
    PartJobsOff() noexcept;
    ~PartJobsOff();
    PartJobsOff(const PartJobsOff&) = delete;
    PartJobsOff& operator=(const PartJobsOff&) = delete;
};

// Why a part job failed, as the job told it: its library's error code and
// a message naming the page. Kept for the thread until taken; StartDocW
// drops what is left.
struct PartFailure {
    std::uint16_t code = 0;
    std::string message;
};
GDICOMPAT_API void SetPartFailure(std::uint16_t code, const std::string& message) noexcept;
GDICOMPAT_API std::optional<PartFailure> TakePartFailure() noexcept;

// Where a printer device context's jobs go. Calls come with the device
// context locked, in job order. A false result fails the job call.
class PrintJobSink {
public:
    virtual ~PrintJobSink() = default;
    virtual bool StartDoc(const std::u16string& documentName) = 0;
    // At StartPage: the surface to draw the page on, sized for the page and
    // with a device transform that maps printable-area pixels onto it; the
    // sink keeps it, the device context holds a reference while the page is
    // open. Null to have the page recorded.
    virtual cairo_surface_t* BeginPage(const PrinterPage& /*settings*/) { return nullptr; }
    // The page as drawn: the surface BeginPage gave, or else the recording
    // of the page, in printable-area pixels.
    virtual bool Page(cairo_surface_t* page, const PrinterPage& settings) = 0;
    // The part taker of the open page, when the page is drawn from parts
    // (BeginPage gave no surface); null otherwise.
    virtual SheetParts* Parts() { return nullptr; }
    virtual bool EndDoc() = 0;
    virtual void AbortDoc() = 0;
};

// Null with ERROR_INVALID_PARAMETER for a page without size or resolution.
// Without a sink, the pages of jobs are dropped.
GDICOMPAT_API HDC CreatePrinterDc(const PrinterPage& page,
                                  std::shared_ptr<PrintJobSink> sink = nullptr) noexcept;
// Gives a printer device context new page settings (see above); false for a
// handle that is not a printer device context.
GDICOMPAT_API bool ResetPrinterDc(HDC dc, const PrinterPage& page) noexcept;
// True for a live printer device context.
GDICOMPAT_API bool IsPrinterDc(HDC dc) noexcept;
// The part taker of the printer device context's open page, the recording
// cut there (see above); null when the page is not drawn from parts, or the
// handing over failed (the page then fails at EndPage). Not while a
// CairoAccess of the device context lives.
GDICOMPAT_API SheetParts* PrinterSheetParts(HDC dc) noexcept;

}  // namespace gdi

// The document record of StartDocW. Callers may give the 32-bit record size
// (20); only the document name is used.
struct DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;
    LPCWSTR lpszDatatype;
    DWORD fwType;
};

constexpr int SP_ERROR = -1;

extern "C" {
// A job id above 0, or SP_ERROR. Fails on a device context that is in a job.
GDICOMPAT_API int StartDocW(HDC dc, const DOCINFOW* info);
// Above 0 on success, 0 or less on failure (out of order calls fail with
// ERROR_INVALID_PARAMETER). StartPage starts an empty page.
GDICOMPAT_API int StartPage(HDC dc);
GDICOMPAT_API int EndPage(HDC dc);
// An open page is ended first, as EndPage ends it.
GDICOMPAT_API int EndDoc(HDC dc);
// Drops the job; the sink is told. SP_ERROR outside a job.
GDICOMPAT_API int AbortDoc(HDC dc);
}
