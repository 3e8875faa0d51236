// A print job whose output a renderer process writes: the job's PDF or
// PostScript surface lives in the renderer, which draws each sheet once
// from its parts, in order: this process's own drawing (recorded, sent as
// cairo script of one script device for the whole job, so that a font goes
// to the renderer once and is one font of the output; as a page of PDF
// where the script cannot serve) and pages of opened files, which only the
// renderer reads.
// A page that crashes, aborts or runs over costs the job, never this
// process; the next job takes a new renderer.
#pragma once

#include <cairo.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "gdi/cairo.h"
#include "gdi/printdc.h"
#include "renderer/pool.h"
#include "win32/unique_fd.h"

namespace pdfviewer {

class RemotePrintJob {
public:
    // The job's output goes to `output` (the renderer, one of the pool's,
    // writes through its own copy of the descriptor), as PDF or PostScript.
    // Raises a Failure when no renderer can be had; one that cannot start
    // the job fails it when the renderer is first needed.
    RemotePrintJob(renderer::RendererPool& pool, renderer::PrintTarget target, int output);
    // A job not ended is dropped: the renderer writes nothing more of it.
    ~RemotePrintJob();
    RemotePrintJob(const RemotePrintJob&) = delete;
    RemotePrintJob& operator=(const RemotePrintJob&) = delete;

    // Starts a sheet of the printer's page, with the lines of its setup
    // (PostScript comments, "%%IncludeFeature: ...").
    void BeginSheet(const gdi::PrinterPage& page, const std::vector<std::string>& setup = {});
    // This process's drawing of the sheet since the last part: a recording
    // in the printable area's pixels.
    void AddDrawing(cairo_surface_t* recording);
    // A page of the document: matrix maps its points (as the file shows the
    // page) onto the printable area's pixels; clip, when not empty, holds
    // rectangles of those pixels (at most renderer::kMaxClip) it keeps to.
    // A sheet shows pages of at most kRendererDocuments files (the renderer
    // holds no more open at once). The job keeps what it needs of the file:
    // the document may be closed before the sheet ends.
    void AddPage(OpenedDocument& document, int number, const cairo_matrix_t& matrix,
                 const std::vector<cairo_rectangle_int_t>& clip, bool paper);
    // Whether the open sheet may show a page of the document.
    bool Takes(const OpenedDocument& document) const;
    // Has the renderer draw the sheet. The job's first sheet is awaited;
    // later ones go while the next are prepared, a few at a time, their
    // answers read before the renderer is asked anything else. Raises a
    // Failure naming the page that failed (of this sheet, or of one sent
    // before it, which a later call of the job tells); the job is then
    // failed as a whole, and its output, cut short, is the caller's to
    // drop.
    void EndSheet();
    // Has the renderer write the rest of the output. Raises a Failure when
    // the job failed (now or before).
    void End();
    // The bytes of the font programs the job's drawings carried to the
    // renderer: none for a font that the renderer's last job, ended well,
    // carried there already.
    std::uint64_t FontBytesSent() const { return m_fontBytesSent; }
    // The errno of the renderer's failed write of the output, once a sheet
    // or the end failed for it; 0 otherwise.
    int WriteError() const { return m_writeError; }
    // The job's renderer, started and done with the sheets sent, while
    // the job is open and has not failed; null otherwise. Raises a Failure
    // when the renderer cannot start the job or one of them failed (the job
    // has failed then).
    renderer::RendererProcess* OpenRenderer();

private:
    static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length);
    static cairo_status_t AppendScript(void* closure, const unsigned char* data,
                                       unsigned int length);
    void AddPart(const renderer::Part& part, const void* body);
    bool ScriptOf(cairo_surface_t* recording);
    bool ScriptFits();
    void PdfOf(cairo_surface_t* recording);
    // Reads the renderer's answer to the start of the job, once.
    void AwaitStart();
    // Reads the renderer's answer to the oldest sheet in flight; a file
    // the renderer let go is opened again and the sheet sent once more.
    void AwaitSheet();
    // Reads the answers to every sheet in flight.
    void AwaitSheets();

    void CheckUsable() const;
    std::string Subject() const;

    // A file whose pages the open sheet shows, as the renderer opens it.
    struct SheetFile {
        std::uint64_t id = 0;
        win32::UniqueFd file;
        std::optional<std::string> password;
    };

    renderer::PrintTarget m_target;
    renderer::RendererPool::Lease m_lease;
    // The drawing of the last part; the job's script device, which writes
    // to it (declared after it: the device writes as it ends).
    std::string m_drawing;
    bool m_scriptOff = false;  // the job's drawings go as pages of PDF
    // The job's script device (one the renderer's last job left, or one of
    // its own once it has a drawing).
    renderer::KeptPrintScript m_script;
    std::uint64_t m_fontBytesSent = 0;
    gdi::PrinterPage m_page;
    std::vector<unsigned char> m_parts;
    std::vector<SheetFile> m_files;  // of the open sheet
    std::vector<int> m_pages;        // of the open sheet
    // A sheet sent and its answer not read: its request (its parts in the
    // shared buffer, up to partsEnd), files, name, and the renderer's
    // processor time when it went.
    struct SentSheet {
        std::unique_ptr<renderer::Request> request;
        std::vector<SheetFile> files;
        std::string subject;
        std::chrono::steady_clock::duration since{};
        std::uint64_t partsEnd = 0;
    };
    std::deque<SentSheet> m_sent;  // in the order sent
    // The renderer's processor time at its last answer to a sheet.
    std::chrono::steady_clock::duration m_answered{};
    // Has the renderer open the sheet's files it does not hold, and sends
    // the sheet; false, with how the renderer ended, when it cannot.
    bool SendSheet(SentSheet& sheet, renderer::Outcome& outcome);
    int m_sheets = 0;
    int m_writeError = 0;
    bool m_inSheet = false;
    bool m_drawn = false;  // the open sheet has drawing of this process
    bool m_failed = false;
    bool m_ended = false;
    bool m_starting = false;  // the start is sent, its answer not read
};

// The renderer of the print job this thread started last, while that job
// is open and has not failed: the sizes of the pages it prints are read
// there, not in a renderer started for them. Null when there is none.
renderer::RendererProcess* PrintRendererOfThisThread();

}  // namespace pdfviewer
