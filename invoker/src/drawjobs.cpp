// The draw jobs: a page drawn on the worker thread into the caller's device
// context and handed back through the completion callback, or handed back
// skipped through the discard callback when the job is discarded unrun.
#include <atomic>
#include <memory>
#include <new>

#include "allocation.h"
#include "asyncbridge/invoker.h"
#include "drawfailures.h"
#include "invokeraccess.h"
#include "piececore/caughterror.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "piececore/mails.h"
#include "synccall.h"

using namespace asyncbridge;

namespace {

// A draw job of a kind: what every draw method takes, and the kind's own
// arguments. Kind::Draw draws it and tells whether it drew (false: skipped).
template <class Kind>
struct DrawJob {
    CZT7Invoker* invoker;
    HDC dc;
    double zoom;
    int page;
    RECT* rect;
    typename Kind::Param param;
    void (*completion)(typename Kind::Param param, bool skipped);
    void (*discard)(typename Kind::Param param, bool skipped);
    typename Kind::Args args;
    unsigned era = 0;  // of CancelDrawJobs when the job was queued
};

// Counts the calls of CancelDrawJobs: a job queued before the last one is
// cancelled.
std::atomic<unsigned> g_drawEra{0};

// Whether the job's own controller was told to cancel.
bool ControllerCancelled(CZT7ThreadControler* cancel) {
    return cancel != nullptr && cancel->GetIsCancel() != 0;
}

// Whether the job was cancelled: by its controller, or by CancelDrawJobs.
template <class Kind>
bool JobCancelled(void* arg) {
    const auto& job = *static_cast<const DrawJob<Kind>*>(arg);
    return ControllerCancelled(job.param.pCancel) || job.era != g_drawEra.load();
}

// While it lives, the platform's drawings on this thread watch the job's
// cancel: a page renderer's work for it ends at once.
class CancelWatch {
public:
    template <class Kind>
    explicit CancelWatch(DrawJob<Kind>& job) : m_previous(t_running) {
        t_running = {&JobCancelled<Kind>, &job};
        WatchDrawingCancel(&JobCancelled<Kind>, &job);
    }
    ~CancelWatch() {
        t_running = m_previous;
        WatchDrawingCancel(m_previous.cancelled, m_previous.job);
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

    // Whether the job this thread draws was cancelled.
    static bool RunningCancelled() {
        return t_running.cancelled != nullptr && t_running.cancelled(t_running.job);
    }

private:
    struct Running {
        bool (*cancelled)(void*) = nullptr;
        void* job = nullptr;
    };
    static thread_local Running t_running;
    Running m_previous;
};

thread_local CancelWatch::Running CancelWatch::t_running;

// Whether page exists in mail, for a job not cancelled meanwhile. A failed
// count is a mail that is not there: its error pair is dropped, so that a
// later failure does not report it.
bool PageToDraw(int mail, int page, CZT7ThreadControler* cancel) {
    const int count = GetMailPageCount(mail);
    if (count == -1) ReportFailure(OnFailure::Drop);
    return !ControllerCancelled(cancel) && count >= page;
}

// The kinds of drawing, for the failures already posted.
enum DrawKind { kEnclosureDrawing, kEnvelopeDrawing, kFormImageDrawing, kFormLayoutDrawing };

// Draws with draw(), a platform drawing call: a drawing that fails, or that
// throws (no memory for what the page asks), is posted once with its error
// pair and still counts as drawn, so that the page is not asked for again.
// A drawing that failed because its job was cancelled posts nothing.
template <class Draw>
void DrawOrReport(const DrawnPage& page, Draw draw) {
    bool drawn = false;
    try {
        drawn = draw();
    } catch (...) {
        SetLastZT7ErrorOfCaught();
    }
    if (drawn) return;
    if (CancelWatch::RunningCancelled()) {
        ReportFailure(OnFailure::Drop);
        return;
    }
    ReportDrawFailure(page);
}

// The job is taken over once it was drawn: a draw that throws leaves it to
// DiscardDrawJob (the worker's rule for a body that throws).
// A job cancelled before or while it ran ends skipped, its controller's
// cancel flag set.
template <class Kind>
void RunDrawJob(void* arg) {
    auto* running = static_cast<DrawJob<Kind>*>(arg);
    // A job that outlived the package (queued before it closed) draws
    // nothing and reports nothing.
    const PackageHandle package = InvokerAccess::Package(*running->invoker);
    bool drawn = false;
    if (package != nullptr && !JobCancelled<Kind>(running)) {
        const CancelWatch watch(*running);
        drawn = Kind::Draw(*running, package);
    }
    const std::unique_ptr<DrawJob<Kind>> job(running);
    if (JobCancelled<Kind>(job.get())) {
        drawn = false;
        if (job->param.pCancel != nullptr) job->param.pCancel->SetIsCancel(1);
    }
    if (job->completion != nullptr) job->completion(job->param, !drawn);
}

template <class Kind>
void DiscardDrawJob(void* arg) {
    std::unique_ptr<DrawJob<Kind>> job(static_cast<DrawJob<Kind>*>(arg));
    if (job->discard != nullptr) job->discard(job->param, true);
}

template <class Kind>
void QueueDrawJob(CZT7Invoker& invoker, const void* owner, const DrawJob<Kind>& values) {
    DrawJob<Kind>* job = AllocationFails() ? nullptr : new (std::nothrow) DrawJob<Kind>(values);
    if (job == nullptr) {
        if (values.discard != nullptr) values.discard(values.param, true);
        return;
    }
    job->era = g_drawEra.load();
    if (!InvokerAccess::Queue(invoker, &RunDrawJob<Kind>, job, &DiscardDrawJob<Kind>, owner)) {
        DiscardDrawJob<Kind>(job);
    }
}

struct EnclosureDraw {
    using Param = ENCLOSURECALL_PARAM;
    struct Args {
        int mail;
        int rotation;
    };
    static bool Draw(const DrawJob<EnclosureDraw>& job, PackageHandle handle) {
        if (!PageToDraw(job.args.mail, job.page, job.param.pCancel)) return false;
        DrawOrReport({kEnclosureDrawing, job.args.mail, job.page}, [&] {
            return DrawEnclosure(handle, job.dc, job.zoom, job.page, job.rect, job.args.mail,
                                 job.args.rotation);
        });
        return true;
    }
};

struct EnvelopDraw {
    using Param = ENVELOPCALL_PARAM;
    struct Args {
        int mail;
        bool plainTurn;
        int rotation;
    };
    static bool Draw(const DrawJob<EnvelopDraw>& job, PackageHandle handle) {
        if (!PageToDraw(job.args.mail, job.page, job.param.pCancel)) return false;
        DrawOrReport({kEnvelopeDrawing, job.args.mail, job.page}, [&] {
            return DrawEnvelop(handle, job.dc, job.zoom, job.page, job.rect, job.args.mail,
                               job.args.plainTurn, job.args.rotation);
        });
        return true;
    }
};

struct FormImageDraw {
    using Param = FORMIMAGECALL_PARAM;
    struct Args {};
    static bool Draw(const DrawJob<FormImageDraw>& job, PackageHandle handle) {
        if (ControllerCancelled(job.param.pCancel)) return false;
        DrawOrReport({kFormImageDrawing, job.param.region, job.page}, [&] {
            return DrawFormImage(handle, job.dc, job.zoom, job.page, job.rect, job.param.width,
                                 job.param.height, job.param.region);
        });
        return true;
    }
};

struct FormLayoutDraw {
    using Param = FORMLAYOUTCALL_PARAM;
    struct Args {
        ORIENTATION orientation;
        REGIONTYPE firstRegion;
        REGIONTYPE drawRegion;  // 2, 3, 4 the one panel; 5 front then back
        FORMLAYOUTATTRIBUTE front;
        FORMLAYOUTATTRIBUTE back;
        FORMLAYOUTATTRIBUTE wholeSheet;
    };
    static void DrawPanel(const DrawJob<FormLayoutDraw>& job, PackageHandle handle,
                          const FORMLAYOUTATTRIBUTE& layout, REGIONTYPE region) {
        DrawOrReport({kFormLayoutDrawing, region, job.page}, [&] {
            return DrawFormLayout(handle, job.dc, job.zoom, job.page, layout.paperSize,
                                  job.args.orientation, job.args.firstRegion, region,
                                  layout.perforation, layout.cutRect, layout.offset,
                                  layout.pasteRect, layout.pastingType, job.rect);
        });
    }
    // Any other region to draw draws nothing and counts as drawn.
    static bool Draw(const DrawJob<FormLayoutDraw>& job, PackageHandle handle) {
        if (ControllerCancelled(job.param.pCancel)) return false;
        const Args& a = job.args;
        switch (a.drawRegion) {
            case REGIONTYPE_FRONT:
                DrawPanel(job, handle, a.front, REGIONTYPE_FRONT);
                break;
            case REGIONTYPE_BACK:
                DrawPanel(job, handle, a.back, REGIONTYPE_BACK);
                break;
            case REGIONTYPE_WHOLE_SHEET:
                DrawPanel(job, handle, a.wholeSheet, REGIONTYPE_WHOLE_SHEET);
                break;
            case REGIONTYPE_OTHER:
                DrawPanel(job, handle, a.front, REGIONTYPE_FRONT);
                DrawPanel(job, handle, a.back, REGIONTYPE_BACK);
                break;
        }
        return true;
    }
};

}  // namespace

void CZT7Invoker::CancelDrawJobs() {
    g_drawEra.fetch_add(1);
}

void CZT7Invoker::ZT7_DrawEnclosureAsync(HDC dc, double zoom, int page, RECT* rect,
                                         ENCLOSURECALLBACK completion, ENCLOSURECALL_PARAM param,
                                         ENCLOSURECALLBACK discard, int mail, int rotation,
                                         const void* owner) {
    QueueDrawJob<EnclosureDraw>(
        *this, owner, {this, dc, zoom, page, rect, param, completion, discard, {mail, rotation}});
}

void CZT7Invoker::ZT7_DrawEnvelopAsync(HDC dc, double zoom, int page, RECT* rect,
                                       ENVELOPCALLBACK completion, ENVELOPCALL_PARAM param,
                                       ENVELOPCALLBACK discard, int mail, bool plainTurn,
                                       int rotation, const void* owner) {
    QueueDrawJob<EnvelopDraw>(
        *this, owner,
        {this, dc, zoom, page, rect, param, completion, discard, {mail, plainTurn, rotation}});
}

void CZT7Invoker::ZT7_DrawFormImageAsync(HDC dc, double zoom, int page, RECT* rect,
                                         FORMIMAGECALLBACK completion, FORMIMAGECALL_PARAM param,
                                         FORMIMAGECALLBACK discard, const void* owner) {
    QueueDrawJob<FormImageDraw>(*this, owner,
                                {this, dc, zoom, page, rect, param, completion, discard, {}});
}

void CZT7Invoker::ZT7_DrawFormLayoutAsync(HDC dc, double zoom, int page, ORIENTATION orientation,
                                          REGIONTYPE firstRegion, REGIONTYPE drawRegion,
                                          FORMLAYOUTATTRIBUTE front, FORMLAYOUTATTRIBUTE back,
                                          FORMLAYOUTATTRIBUTE wholeSheet, RECT* rect,
                                          FORMLAYOUTCALLBACK completion, FORMLAYOUTCALL_PARAM param,
                                          FORMLAYOUTCALLBACK discard, const void* owner) {
    QueueDrawJob<FormLayoutDraw>(*this, owner,
                                 {this,
                                  dc,
                                  zoom,
                                  page,
                                  rect,
                                  param,
                                  completion,
                                  discard,
                                  {orientation, firstRegion, drawRegion, front, back, wholeSheet}});
}
