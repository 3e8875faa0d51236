// The print job a renderer writes: its PDF or PostScript surface, whose
// output goes to the descriptor the library handed over, and the sheets
// drawn onto it from their parts (the library's own drawing as cairo script
// or a page of PDF, and pages of the files the renderer holds open).
#pragma once

#include <cairo-script-interpreter.h>
#include <cairo.h>
#include <poppler.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../glib_ptr.h"
#include "../turn.h"
#include "gdi/cairo.h"
#include "protocol.h"
#include "win32/unique_fd.h"

namespace pdfviewer::renderer {

// A page of an open file, and its size; a Failure when there is none.
using PageSource =
    std::function<GPtr<PopplerPage>(std::uint64_t document, std::uint32_t page, PageBox& box)>;

// The interpreter of the print jobs' drawing, one script fed sheet by
// sheet: what a sheet defines (its fonts) serves the later ones, so that
// each font is one face of the job's surface, and serves the next job when
// the library says so.
struct ScriptRelease {
    void operator()(cairo_script_interpreter_t* script) const noexcept {
        cairo_script_interpreter_destroy(script);
    }
};
using DrawingScript = std::unique_ptr<cairo_script_interpreter_t, ScriptRelease>;

class PrintJob {
public:
    // The job's drawing is fed to `script` (made at the first drawing when
    // there is none), which outlives the job.
    PrintJob(PrintTarget target, win32::UniqueFd output, DrawingScript& script);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Draws a sheet (its size, scale and offset in the request) from the
    // parts in `parts`. A Failure when a part is not valid (nothing drawn
    // then; NotOpen for a page of a file the renderer does not hold) or
    // drawing fails.
    void Sheet(const Request& request, const unsigned char* parts, std::uint64_t bytes,
               const PageSource& pages);
    // Writes what is left; a Failure when the output failed.
    void End();
    // The errno of the output's failed write; 0 when none failed.
    int WriteError() const { return m_writeError; }

private:
    // A part of a sheet as read: its record, its bytes, its page.
    struct Placed {
        Part part{};
        const unsigned char* body = nullptr;
        GPtr<PopplerPage> page;
        PageBox box{};
    };
    std::vector<Placed> ReadParts(const unsigned char* parts, std::uint64_t bytes,
                                  const PageSource& pages) const;
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
    // Writes the output gathered so far; false when a write failed (now or
    // before).
    bool Flush();
    void Begin(const Request& request);
    void Setup(const std::string& line);
    void DrawDrawing(const unsigned char* pdf, std::uint64_t length);
    void DrawScript(const unsigned char* script, std::uint64_t length);
    // The interpreter's surfaces are the job's surface, its contexts kept
    // to the area the drawing declares; it turns no page.
    static cairo_surface_t* ScriptSurface(void* closure, cairo_content_t content, double width,
                                          double height, long id);
    static cairo_t* ScriptContext(void* closure, cairo_surface_t* surface);
    static void NoPage(void* closure, cairo_t* cr);
    void DrawPage(const Placed& placed);
    void Check(const char* doing) const;

    PrintTarget m_target;
    win32::UniqueFd m_output;
    gdi::SurfacePtr m_surface;
    // The output gathered and not yet written, up to kWriteBlock bytes.
    static constexpr std::size_t kWriteBlock = std::size_t{64} << 10;
    std::vector<unsigned char> m_pending;
    bool m_writing = true;
    int m_writeError = 0;
    DrawingScript& m_script;
    double m_drawingWidth = 0;
    double m_drawingHeight = 0;
};

}  // namespace pdfviewer::renderer
