/*
 * Prints sheets as a PDF or PostScript stream to an output descriptor through a cairo stream
 * surface. Sheet reads and checks every part first, then Begin sizes the page, the parts are drawn
 * in order, the page is shown and buffered bytes are flushed; End finishes the surface after the
 * last sheet. All surface output passes through Write, which gathers small pieces in m_pending and
 * keeps the first errno in m_writeError; Check turns that or the surface's status into a raised
 * error. The script interpreter is held by reference and may outlive this job, so its hooks are
 * installed anew for each script.
 */
#include "print_job.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../errors.h"
#include "../page_limits.h"
#include "../page_ops.h"
#include "drawing_script.h"
#include "picture_marks.h"
#include "win32/write_all.h"

namespace pdfviewer::renderer {

PrintJob::PrintJob(PrintTarget target, win32::UniqueFd output, DrawingScript& script)
    : m_target(target), m_output(std::move(output)), m_script(script) {
    if (!m_output) Raise(ErrorCode::Argument, "No output came with the print job.");
    if (m_target != PrintTarget::Pdf && m_target != PrintTarget::PostScript) {
        Raise(ErrorCode::Argument, "No such printed surface.");
    }
}

PrintJob::~PrintJob() {
    // Dropped unfinished: nothing more is written.
    m_writing = false;
    // Writing is turned off first, so whatever finishing emits is dropped and an abandoned job
    // adds nothing after its last flush.
    if (m_surface) cairo_surface_finish(m_surface.get());
}

// The surface writes in pieces of a few bytes: they are gathered and go out
// in blocks (a write of the system for each piece would cost more than the
// drawing).
cairo_status_t PrintJob::Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PrintJob*>(closure);
    // Dropped bytes still count as written, so the surface does not fail while being torn down.
    if (!self->m_writing) return CAIRO_STATUS_SUCCESS;
    // Once a write has failed, every later piece fails too.
    if (self->m_writeError != 0) return CAIRO_STATUS_WRITE_ERROR;
    // Pending bytes go out first whenever this piece would overflow the block, which also keeps
    // them ahead of a large piece written directly below.
    if (self->m_pending.size() + length > kWriteBlock && !self->Flush()) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    // A piece of a whole block or more is written straight out instead of being copied.
    if (length >= kWriteBlock) {
        if (win32::WriteAll(self->m_output.get(), data, length)) return CAIRO_STATUS_SUCCESS;
        self->m_writeError = errno;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    self->m_pending.insert(self->m_pending.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool PrintJob::Flush() {
    // Nothing pending yields true, unless an earlier write already failed.
    if (m_pending.empty() || m_writeError != 0) return m_writeError == 0;
    const bool written = win32::WriteAll(m_output.get(), m_pending.data(), m_pending.size());
    // The buffer is cleared even when the write fails; the error stays in m_writeError.
    m_pending.clear();
    if (!written) m_writeError = errno;
    return written;
}

// A write that fails while the surface is finished may leave the surface's
// status as it was: the failed write itself counts.
void PrintJob::Check(const char* doing) const {
    const cairo_status_t status = cairo_surface_status(m_surface.get());
    if (status == CAIRO_STATUS_SUCCESS && m_writeError == 0) return;
    // A failed write is reported ahead of the surface's status.
    if (m_writeError != 0) {
        Raise(ErrorCode::Drawing, std::string(doing) + " failed: the output cannot be written (" +
                                      std::strerror(m_writeError) + ").");
    }
    Raise(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::Memory : ErrorCode::Drawing,
          std::string(doing) + " failed: " + cairo_status_to_string(status));
}

// The sheet's size in points, and its printable area's pixels mapped onto it.
void PrintJob::Begin(const Request& request) {
    // The negated comparisons also reject NaN scales.
    if (request.width <= 0 || request.height <= 0 || !(request.deviceScale[0] > 0) ||
        !(request.deviceScale[1] > 0)) {
        Raise(ErrorCode::Argument, "The sheet has no size.");
    }
    // The sheet's points are its pixels times the scale: 1000 pixels at 0.72 give 720 points.
    const double width = request.width * request.deviceScale[0];
    const double height = request.height * request.deviceScale[1];
    // Written negated so NaN and infinite sizes are rejected too.
    if (!(width <= kMaxPageSide && height <= kMaxPageSide)) {
        Raise(ErrorCode::Argument, "The sheet is larger than a page may be.");
    }
    const bool ps = m_target == PrintTarget::PostScript;
    // The first sheet creates the surface; each later sheet only resizes the page to come.
    if (!m_surface) {
        m_surface.reset(
            ps ? cairo_ps_surface_create_for_stream(&PrintJob::Write, this, width, height)
               : cairo_pdf_surface_create_for_stream(&PrintJob::Write, this, width, height));
        // Surface creation reports failure through the surface's status, so it is checked here.
        Check("Printing");
    } else if (ps) {
        cairo_ps_surface_set_size(m_surface.get(), width, height);
    } else {
        cairo_pdf_surface_set_size(m_surface.get(), width, height);
    }
    // Opens the page setup section that the Setup lines of this sheet are written into.
    if (ps) cairo_ps_surface_dsc_begin_page_setup(m_surface.get());
    // Maps the printable area's pixels onto the sheet's points for everything drawn afterwards.
    cairo_surface_set_device_scale(m_surface.get(), request.deviceScale[0], request.deviceScale[1]);
    cairo_surface_set_device_offset(m_surface.get(), request.deviceOffset[0],
                                    request.deviceOffset[1]);
}

// The library's drawing: a page of PDF in the printable area's pixels.
void PrintJob::DrawDrawing(const unsigned char* pdf, std::uint64_t length) {
    // g_bytes_new copies the data, so the document does not depend on the caller's buffer.
    const GPtr<GBytes> bytes(g_bytes_new(pdf, length));
    GError* error = nullptr;
    const GPtr<PopplerDocument> document(
        poppler_document_new_from_bytes(bytes.get(), nullptr, &error));
    // Holding the error frees it on every way out, including the raise below.
    const GPtr<GError> failure(error);
    // Only the first page of the drawing is printed.
    const GPtr<PopplerPage> page(document ? poppler_document_get_page(document.get(), 0) : nullptr);
    if (!page) Raise(ErrorCode::Argument, "The sheet's drawing cannot be read.");
    // Drawing errors land in the context's status, which is checked right after.
    const gdi::CairoPtr cr(cairo_create(m_surface.get()));
    poppler_page_render_for_printing(page.get(), cr.get());
    const cairo_status_t status = cairo_status(cr.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        Raise(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::Memory : ErrorCode::Drawing,
              std::string("The sheet's drawing failed: ") + cairo_status_to_string(status));
    }
}

// The library's drawing: cairo script in the printable area's pixels.
static_assert(kMaxSheetBytes <= std::uint64_t{INT_MAX}, "a sheet's script is fed whole");
// CheckDrawingScript vets the bytes before they reach the interpreter; the static_assert above
// keeps the length's cast to int in range.
void PrintJob::DrawScript(const unsigned char* script, std::uint64_t length) {
    CheckDrawingScript(script, length);
    // The interpreter is made once and kept in the shared script for later sheets and jobs.
    if (!m_script) m_script.reset(cairo_script_interpreter_create());
    // The script's surfaces are this job's, whichever job made the script.
    const cairo_script_interpreter_hooks_t hooks{
        this,    &PrintJob::ScriptSurface, nullptr,           &PrintJob::ScriptContext,
        nullptr, &PrintJob::NoPage,        &PrintJob::NoPage, nullptr};
    // The show-page and copy-page hooks do nothing, so a script cannot end the sheet; Sheet shows
    // the page itself.
    cairo_script_interpreter_install_hooks(m_script.get(), &hooks);
    const cairo_status_t status = cairo_script_interpreter_feed_string(
        m_script.get(), reinterpret_cast<const char*>(script), static_cast<int>(length));
    if (status == CAIRO_STATUS_NO_MEMORY)
        Raise(ErrorCode::Memory, "The sheet's drawing failed: out of memory.");
    // Any other failure is taken as a script that cannot be read.
    if (status != CAIRO_STATUS_SUCCESS) {
        Raise(ErrorCode::Argument, std::string("The sheet's drawing cannot be read: ") +
                                       cairo_status_to_string(status) + ".");
    }
    // Catches write errors and surface failures the drawing caused.
    Check("The sheet's drawing");
}

cairo_surface_t* PrintJob::ScriptSurface(void* closure, cairo_content_t /*content*/, double width,
                                         double height, long /*id*/) {
    auto* self = static_cast<PrintJob*>(closure);
    // The size is kept for ScriptContext's clip.
    self->m_drawingWidth = width;
    self->m_drawingHeight = height;
    // Adds a reference so the interpreter releasing its surface leaves the job's own intact.
    return cairo_surface_reference(self->m_surface.get());
}

cairo_t* PrintJob::ScriptContext(void* closure, cairo_surface_t* surface) {
    const auto* self = static_cast<const PrintJob*>(closure);
    cairo_t* cr = cairo_create(surface);
    // Only a context on this job's surface with a known size is clipped to the drawing's bounds;
    // other surfaces draw unclipped.
    if (surface == self->m_surface.get() && self->m_drawingWidth > 0 && self->m_drawingHeight > 0) {
        cairo_rectangle(cr, 0, 0, self->m_drawingWidth, self->m_drawingHeight);
        cairo_clip(cr);
    }
    return cr;
}

void PrintJob::NoPage(void* /*closure*/, cairo_t* /*cr*/) {}

// A line of a PostScript sheet's setup, as its surface takes them.
void PrintJob::Setup(const std::string& line) {
    constexpr std::size_t kMaxLine = 255;
    // Only a PostScript sheet takes setup lines: at most 255 bytes, starting with '%', with no CR,
    // LF or NUL (the string is built with length 3 so NUL is included).
    if (m_target != PrintTarget::PostScript || line.size() > kMaxLine || !line.starts_with('%') ||
        line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        Raise(ErrorCode::Argument, "The sheet's setup line is not valid.");
    }
    cairo_ps_surface_dsc_comment(m_surface.get(), line.c_str());
}

void PrintJob::DrawPage(const Placed& placed) {
    const Part& part = placed.part;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, part.matrix[0], part.matrix[1], part.matrix[2], part.matrix[3],
                      part.matrix[4], part.matrix[5]);
    cairo_matrix_t inverse = matrix;
    // The inverse is only a check; the page draws with the matrix itself.
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        Raise(ErrorCode::Argument, "The page's matrix cannot be inverted.");
    }
    const gdi::CairoPtr cr(cairo_create(m_surface.get()));
    // The rectangles are all added to one path before clipping, in the printable area's pixels
    // since the page's matrix is set only after the clip.
    for (std::uint32_t i = 0; i < part.clipCount; ++i) {
        const auto& rect = part.clip[i];
        cairo_rectangle(cr.get(), rect[0], rect[1], rect[2], rect[3]);
    }
    if (part.clipCount > 0) cairo_clip(cr.get());
    cairo_set_matrix(cr.get(), &matrix);
    const DrawnFile file(part.document);
    PaintPage(cr.get(), placed.page.get(), placed.box, part.paper != 0, true);
}

// The parts of a sheet, read whole before anything is drawn: each in its
// bounds, of a known kind, setup lines first, every page there to draw.
std::vector<PrintJob::Placed> PrintJob::ReadParts(const unsigned char* parts, std::uint64_t bytes,
                                                  const PageSource& pages) const {
    std::vector<Placed> placed;
    bool drawing = false;
    std::uint64_t at = 0;
    while (at < bytes) {
        Placed next;
        // The fixed part header must fit in what remains.
        if (bytes - at < sizeof next.part)
            Raise(ErrorCode::Argument, "A part of the sheet is cut.");
        std::memcpy(&next.part, parts + at, sizeof next.part);
        at += sizeof next.part;
        // Subtracting instead of adding keeps the bound check from overflowing.
        if (next.part.length > bytes - at)
            Raise(ErrorCode::Argument, "A part of the sheet is cut.");
        next.body = parts + at;
        switch (next.part.kind) {
            case PartKind::Setup:
                // Setup lines must precede every Page, Drawing and Script part, since Begin's page
                // setup is closed by the first drawing.
                if (drawing) Raise(ErrorCode::Argument, "A setup line comes after the drawing.");
                break;
            case PartKind::Page:
                if (next.part.clipCount > kMaxClip) {
                    Raise(ErrorCode::Argument, "The clip has too many parts.");
                }
                // The page is fetched here, so a missing page raises before anything is drawn.
                next.page = pages(next.part.document, next.part.page, next.box);
                drawing = true;
                break;
            case PartKind::Drawing:
            case PartKind::Script:
                drawing = true;
                break;
            // The kind comes straight from the bytes, so any value may appear.
            default:
                Raise(ErrorCode::Argument, "No such part of a sheet.");
        }
        placed.push_back(std::move(next));
        at += placed.back().part.length;
        // The next header starts at the next multiple of kPartAlign, clamped to the end: with an
        // alignment of 8, offset 13 becomes 16.
        at = std::min(bytes, (at + kPartAlign - 1) / kPartAlign * kPartAlign);
    }
    return placed;
}

void PrintJob::Sheet(const Request& request, const unsigned char* parts, std::uint64_t bytes,
                     const PageSource& pages) {
    // Reading every part before Begin means a bad sheet raises before the surface gets any of it.
    const std::vector<Placed> placed = ReadParts(parts, bytes, pages);
    Begin(request);
    for (const Placed& each : placed) {
        switch (each.part.kind) {
            case PartKind::Setup:
                Setup(std::string(reinterpret_cast<const char*>(each.body), each.part.length));
                break;
            case PartKind::Drawing:
                DrawDrawing(each.body, each.part.length);
                break;
            case PartKind::Script:
                DrawScript(each.body, each.part.length);
                break;
            case PartKind::Page:
                DrawPage(each);
                break;
        }
    }
    // Ends the page; the flush then pushes the sheet's buffered bytes to the output.
    cairo_surface_show_page(m_surface.get());
    Flush();
    Check("Printing the sheet");
}

void PrintJob::End() {
    // A job ended without any sheet writes nothing.
    if (!m_surface) return;
    // Finishing emits the stream's trailer through Write, which is then flushed and checked.
    cairo_surface_finish(m_surface.get());
    Flush();
    Check("Ending the print job");
}

}  // namespace pdfviewer::renderer
