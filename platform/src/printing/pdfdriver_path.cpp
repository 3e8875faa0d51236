#include "printing/pdfdriver_path.h"

#include <functional>
#include <memory>
#include <optional>

#include "base/errorstate.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "printing/controller/driver_codes.h"
#include "printing/envelope_marks.h"
#include "printing/page_pictures.h"
#include "printing/pdfdriver_pages.h"
#include "printing/pdfdriver_printer.h"
#include "printing/printdevice.h"
#include "printing/throttle.h"
#include "printopts/printopts.h"
#include "win32/debug.h"
#include "win32/memory.h"

namespace piececore {
namespace {

// What the page loop of one job keeps.
struct JobPages {
    PrintContext& context;
    const KelvoPrinter& printer;
    DEVMODEW& devMode;
    PrintProgressCallback callback;
    int enclosureCode;  // the job's enclosure paper
    int total;          // the job's page total, for the callback
    const std::vector<int>& mailNumbers;
    PrintThrottleSettings throttle;
    ULONGLONG totalPhys;
    std::unique_ptr<CPerformance> performance;
    PagePictureCache pictures;
    int done = 1;  // the page being started
};

enum class PageEnd { Next, Stop, Failed };

const std::vector<int> kNoMailNumbers;

// A job call's result, with the last error cleared before it so that a
// failure's cause is the call's own.
int Call(int (*call)(HDC), HDC dc) {
    SetLastError(ERROR_SUCCESS);
    return call(dc);
}

// Paper and duplex of the page into the job's DEVMODE. A refused setting
// fails with the error pair as it was.
bool SetPageSettings(JobPages& job, bool envelope) {
    PRINTER_INFO_2W* info = job.printer.Info();
    const auto paperIndex = static_cast<UINT>(EnclosurePaperIndex(job.enclosureCode));
    if (!Kelvo_SetInt(info, KELVOPARAM_PAPERSIZE_BY_NUMBER, paperIndex) ||
        !Kelvo_SetInt(info, KELVOPARAM_DUPLEX, 1)) {
        static_cast<void>(Kelvo_GetError());
        return false;
    }
    if (envelope) {
        SetEnvelopeSheet(job.devMode, DMPAPER_USER, job.context.attribute.envelopePaper.code);
    } else {
        ClearUserSheet(job.devMode);
    }
    return true;
}

// The page's paper into the record, where the drawing takes it from.
const PAPERSIZE& SetPagePaper(JobPages& job, bool envelope) {
    PrintAttribute& attribute = job.context.attribute;
    if (envelope) {
        attribute.paper = EnvelopePagePaper(attribute.envelopePaper.code);
    } else if (const std::optional<PAPERSIZE> paper = EnclosurePagePaper(job.enclosureCode)) {
        attribute.paper = *paper;
    }
    return attribute.paper;
}

// The page drawn through the job's page pictures: recorded the first time
// (a bitmap of the page instead when the recording is larger than the
// EmfMaxSize limit), replayed after.
bool DrawPictured(JobPages& job, int key, const PAPERSIZE& paper,
                  const std::function<bool(HDC)>& draw) {
    const PagePictureArea area = PictureAreaOf(job.printer.Dc(), paper);
    if (!job.pictures.Has(key)) {
        const unsigned int limit =
            EmfMaxSize(paper.code, GetDeviceCaps(job.printer.Dc(), LOGPIXELSX));
        if (!job.pictures.Record(key, job.printer.Dc(), area, draw)) {
            OutputDebugStringW(u"DrawLetter() failed.\n");
            return false;
        }
        if (job.pictures.MetafileBytes(key) > limit) {
            static_cast<void>(job.pictures.Rasterise(key, area));
        }
    }
    // As on the recording's first page, the replay's own outcome is not
    // looked at.
    static_cast<void>(job.pictures.Draw(key, job.printer.Dc(), area));
    return true;
}

bool DrawPageContents(JobPages& job, std::size_t mail, int page, int lastPage) {
    const std::optional<int> mailIndex = JobMailIndex(job.mailNumbers, mail);
    if (!mailIndex) return false;
    const PrintAttribute& attribute = job.context.attribute;
    const PageSource source = PageSourceOf(attribute.docPattern, page, lastPage, *mailIndex);
    const bool envelope = page == lastPage;
    const PAPERSIZE& paper = SetPagePaper(job, envelope);
    const int perforation = attribute.perforation;
    const bool halfTurn = envelope && perforation == 1;
    const auto draw = [&](HDC dc) {
        return DrawLetter(dc, 1.0, source.pageNumber, paper, source.mailIndex, halfTurn, envelope,
                          perforation);
    };
    if (source.pictured) return DrawPictured(job, source.pageNumber, paper, draw);
    if (draw(job.printer.Dc())) return true;
    OutputDebugStringW(u"DrawContents() failed.\n");
    return false;
}

// The marks over the envelope page, with the texts of the mail's number.
bool DrawMarks(JobPages& job, std::size_t mail) {
    if (job.context.attribute.marks.empty()) return true;
    if (mail >= job.mailNumbers.size()) return false;
    return DrawEnvelopeMarks(job.printer.Dc(), job.context, job.mailNumbers[mail] - 1);
}

// The page's settings handed over and the page started.
bool StartPrinterPage(JobPages& job, bool envelope) {
    if (!SetPageSettings(job, envelope)) return false;
    JobCalls().resetDc(job.printer.Dc(), &job.devMode);
    return Call(JobCalls().startPage, job.printer.Dc()) > 0 || JobCallFailed();
}

PageEnd PrintPage(JobPages& job, std::size_t mail, int page, int lastPage) {
    const DWORD start = PageStartTick();
    const bool envelope = page == lastPage;
    if (!StartPrinterPage(job, envelope)) return PageEnd::Failed;
    // A stop leaves the started page as it is: the job's end ends it.
    if (job.callback != nullptr && job.callback(job.done, job.total) == 1) return PageEnd::Stop;
    if (!DrawPageContents(job, mail, page, lastPage)) return PageEnd::Failed;
    if (envelope && !DrawMarks(job, mail)) return PageEnd::Failed;
    if (Call(JobCalls().endPage, job.printer.Dc()) <= 0) {
        static_cast<void>(JobCallFailed());
        return PageEnd::Failed;
    }
    RestAfterPage(start, job.performance->GetSleepTime(job.totalPhys, job.throttle));
    ++job.done;
    return PageEnd::Next;
}

// Every page of every mail of the job: Next when all were printed, Stop
// when the callback stopped the job.
PageEnd PrintMails(JobPages& job, const std::vector<int>& pageCounts) {
    const PrintAttribute& attribute = job.context.attribute;
    const bool duplex = DuplexOn(attribute);
    for (std::size_t mail = 0; mail < pageCounts.size(); ++mail) {
        const int last = MailPagesPrinted(pageCounts[mail], attribute.variablePattern, duplex,
                                          attribute.tailFlag);
        for (int page = 1; page <= last; ++page) {
            const PageEnd end = PrintPage(job, mail, page, last);
            if (end != PageEnd::Next) return end;
        }
    }
    return PageEnd::Next;
}

template <class Map>
const typename Map::mapped_type* JobEntry(const Map& map, int job) {
    const auto it = map.find(job);
    return it != map.end() ? &it->second : nullptr;
}

PageEnd PrintJobPages(PrintContext& context, const KelvoPrinter& printer, int job,
                      PrintProgressCallback callback) {
    const PrintThrottleSettings throttle = ReadPrintThrottleSettings();
    auto performance = std::make_unique<CPerformance>();
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory) || memory.ullTotalPhys == 0) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_PRINT_STEP);
        return PageEnd::Failed;
    }
    DEVMODEW* devMode = Kelvo_GetDevMode(printer.Info());
    if (devMode == nullptr) {
        SetLastPlatformError(ERRCAT_PRINTSETTING, KELVO_ERROR_NO_MEMORY);
        return PageEnd::Failed;
    }
    const PrintAttribute& attribute = context.attribute;
    const int* total = JobEntry(attribute.jobPageTotals, job);
    const std::vector<int>* numbers = JobEntry(attribute.jobMailNumbers, job);
    JobPages pages{context,
                   printer,
                   *devMode,
                   callback,
                   attribute.paper.code,
                   total != nullptr ? *total : 0,
                   numbers != nullptr ? *numbers : kNoMailNumbers,
                   throttle,
                   memory.ullTotalPhys,
                   std::move(performance),
                   {}};
    const std::vector<int>* counts = JobEntry(attribute.jobMailPageCounts, job);
    return counts != nullptr ? PrintMails(pages, *counts) : PageEnd::Next;
}

bool StartWasCancelled() {
    const DWORD error = GetLastError();
    return error == ERROR_CANCELLED || error == ERROR_INSUFFICIENT_BUFFER;
}

// The job started on the printer: its pages, then its end, which hands the
// document over (a failed hand-over fails the run with its cause). A job
// the callback stopped is dropped, so that it leaves no document behind. A
// failure inside the job releases the printer without ending it.
bool PrintStartedJob(PrintContext& context, const KelvoPrinter& printer, int job,
                     PrintProgressCallback callback) {
    switch (PrintJobPages(context, printer, job, callback)) {
        case PageEnd::Failed:
            return false;
        case PageEnd::Stop:
            static_cast<void>(JobCalls().abortDoc(printer.Dc()));
            return true;
        case PageEnd::Next:
            break;
    }
    return Call(JobCalls().endDoc, printer.Dc()) > 0 || JobCallFailed();
}

// One job; a job whose start was cancelled (and every job after it) is
// ended with no page.
bool PrintJob(PrintContext& context, int job, PrintProgressCallback callback, bool& cancelled) {
    const KelvoPrinter printer(context.attribute.printerName);
    if (!printer) {
        static_cast<void>(Kelvo_GetError());  // the run fails with the pair unchanged
        return false;
    }
    constexpr int kDocInfoSize = 20;
    const DOCINFOW document{kDocInfoSize, context.attribute.documentName, nullptr, nullptr, 0};
    SetLastError(ERROR_SUCCESS);
    std::optional<gdi::PartJobsOff> drawnHere;
    if (PrintsPictures(context.attribute.docPattern)) drawnHere.emplace();
    if (JobCalls().startDoc(printer.Dc(), &document) <= 0) {
        if (!StartWasCancelled()) return JobCallFailed();
        cancelled = true;
        SetCancelFlag();
    } else if (!cancelled) {
        return PrintStartedJob(context, printer, job, callback);
    }
    static_cast<void>(JobCalls().endDoc(printer.Dc()));
    return true;
}

}  // namespace

bool PrintPdfDriverPackage(PrintContext& context, PrintProgressCallback callback) {
    const PdfDriverSetup driver;
    // The page loop keeps each page's paper in the record: every job starts
    // from the enclosure paper.
    // The record is left with it too, so that it prints the same again.
    const PAPERSIZE enclosurePaper = context.attribute.paper;
    bool cancelled = false;
    bool printed = true;
    for (int job = 1; printed && job <= context.attribute.jobCount; ++job) {
        context.attribute.paper = enclosurePaper;
        printed = PrintJob(context, job, callback, cancelled);
    }
    context.attribute.paper = enclosurePaper;
    return printed;
}

}  // namespace piececore
