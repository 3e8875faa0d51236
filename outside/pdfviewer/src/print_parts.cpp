#include "print_parts.h"

#include <new>
#include <utility>

#include "errors.h"
#include "page_limits.h"
#include "renderer/pool.h"

namespace pdfviewer {
namespace {

// The renderers of print jobs, apart from the screen's: a job holds one for
// as long as it runs, while its pages that cannot be parts are tried in the
// shared pool. A job beyond the pool's size does not wait for one (the jobs
// before it may be open on the same thread): it is drawn here instead.
renderer::RendererPool& PrintPool() {
    static renderer::RendererPool pool(renderer::SharedPool().Program(), kPrintRenderers,
                                       kRendererMemoryBytes,
                                       renderer::RendererPool::WhenFull::Refuse);
    return pool;
}

renderer::PrintTarget TargetOf(gdi::PartTarget target) {
    return target == gdi::PartTarget::Pdf ? renderer::PrintTarget::Pdf
                                          : renderer::PrintTarget::PostScript;
}

// The last error a failure leaves for the spooler's callers.
DWORD SystemError(ErrorCode code) {
    switch (code) {
        case ErrorCode::Memory:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ErrorCode::Argument:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_INVALID_DATA;
    }
}

void Tell(ErrorCode code, const std::string& message) {
    gdi::SetPartFailure(static_cast<std::uint16_t>(code), message);
    SetLastError(SystemError(code));
}

std::unique_ptr<gdi::PartJob> StartJob(gdi::PartTarget target, int output) {
    try {
        return std::make_unique<PartPrintJob>(target, output);
    } catch (const Failure& failed) {
        Tell(failed.Code(), failed.what());
    } catch (const std::bad_alloc&) {
        Tell(ErrorCode::Memory, "Out of memory.");
    }
    return nullptr;
}

}  // namespace

PartPrintJob::PartPrintJob(gdi::PartTarget target, int output)
    : m_job(PrintPool(), TargetOf(target), output) {}

template <class Body>
bool PartPrintJob::Told(Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (const Failure& failed) {
        if (m_job.WriteError() != 0) {
            SetLastError(Win32ErrorFromErrno(m_job.WriteError()));
        } else {
            Tell(failed.Code(), failed.what());
        }
    } catch (const std::bad_alloc&) {
        Tell(ErrorCode::Memory, "Out of memory.");
    } catch (...) {
        Tell(ErrorCode::Internal, "An unexpected failure.");
    }
    return false;
}

bool PartPrintJob::BeginSheet(const gdi::PrinterPage& page, const std::vector<std::string>& setup) {
    return Told([&] { m_job.BeginSheet(page, setup); });
}

bool PartPrintJob::AddDrawing(cairo_surface_t* recording) {
    return Told([&] { m_job.AddDrawing(recording); });
}

bool PartPrintJob::EndSheet() {
    return Told([&] { m_job.EndSheet(); });
}

bool PartPrintJob::End() {
    return Told([&] { m_job.End(); });
}

void PartPrintJob::AddPage(OpenedDocument& document, int number, const cairo_matrix_t& matrix,
                           const std::vector<cairo_rectangle_int_t>& clip, bool paper) {
    m_job.AddPage(document, number, matrix, clip, paper);
}

PartJobsRegistration::PartJobsRegistration() noexcept {
    gdi::RegisterPartJobs(&StartJob);
}

PartJobsRegistration::~PartJobsRegistration() {
    if (gdi::RegisteredPartJobs() == &StartJob) gdi::RegisterPartJobs(nullptr);
}

}  // namespace pdfviewer
