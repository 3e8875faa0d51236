/*
 * Runs the whole print of a context on a family printer. PrintFamily opens the printer and picks
 * the family settings inside a guard. PrintOnPrinter lets the settings prepare the printer and
 * then runs FamilyPrint, which prints each job as one spooler document: for each mail, its planned
 * enclosure pages and then its envelope page. Every page passes through PrintPage, where the
 * DEVMODE the settings just wrote is reset into the device context before the page starts. Steps
 * go on with Next, leave with true on End, and leave with false on Fail.
 */
#include "printing/family_path.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/errorstate.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "gdi/transform.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "printing/controller/driver_codes.h"
#include "printing/envelope_marks.h"
#include "printing/family/family_print.h"
#include "printing/family/mail_pages.h"
#include "printing/overlay.h"
#include "printing/page_paper.h"
#include "printing/page_pictures.h"
#include "printing/printdevice.h"
#include "printing/throttle.h"
#include "win32/debug.h"
#include "win32/guarded.h"
#include "win32/memory.h"

namespace piececore {
namespace {

// The envelope image's key in the page pictures, apart from every enclosure
// page index.
constexpr int kEnvelopeKey = -1;
// The document description's record size as the spooler knows it.
constexpr int kDocInfoSize = 20;

// How a step leaves the call: on to the next, at its end with true (a stop
// or a cancelled document), or failed.
enum class Step { Next, End, Fail };

using DrawStep = std::function<bool()>;

struct JobMail {
    int enclosures;  // the mail's own enclosure pages
    int index;       // the mail's 0-based index in the package
};

// The mails of a job in print order; false when the job's mail numbers do
// not cover its mails.
bool JobMails(const PrintAttribute& attribute, int job, std::vector<JobMail>& mails) {
    // Without mail numbers for the job, each mail takes its position as its index. Otherwise the
    // 1-based numbers become 0-based and extra numbers are ignored: numbers {4, 7} with enclosure
    // counts {2, 3} give {2, 3} and {3, 6}.
    const std::vector<int> enclosures = JobEnclosurePages(attribute, job);
    const auto found = attribute.jobMailNumbers.find(job);
    const std::vector<int> none;
    const std::vector<int>& numbers =
        found == attribute.jobMailNumbers.end() ? none : found->second;
    if (!numbers.empty() && numbers.size() < enclosures.size()) return false;
    for (std::size_t i = 0; i < enclosures.size(); ++i) {
        const int index = numbers.empty() ? static_cast<int>(i) : numbers[i] - 1;
        mails.push_back({enclosures[i], index});
    }
    return true;
}

// Logs and returns false, so it can follow a failed DrawLetter with ||.
bool DrawFailed() {
    OutputDebugStringW(u"DrawLetter() failed.\n");
    return false;
}

// A job or page call of the spooler; false (the failure recorded, a page
// its renderer could not draw as the viewer's error) when it did not succeed.
bool Spooled(int result) {
    // A positive result succeeds; any other result leaves the answer to JobCallFailed.
    return result > 0 || JobCallFailed();
}

class FamilyPrint {
public:
    FamilyPrint(PrintContext& context, PrintProgressCallback callback, FamilySettings& settings,
                FamilyPrinter& printer)
        : m_context(context), m_callback(callback), m_settings(settings), m_printer(printer) {}

    bool Run() {
        // Jobs are numbered from 1. A zero job count prints nothing and returns true, and an End
        // step returns true without printing later jobs.
        for (int job = 1; job <= Attribute().jobCount; ++job) {
            const Step step = PrintJob(job);
            if (step != Step::Next) return step == Step::End;
        }
        return true;
    }

private:
    PrintAttribute& Attribute() { return m_context.attribute; }
    HDC Dc() const { return m_printer.Dc(); }
    DEVMODEW& DevMode() { return *m_printer.DevMode(); }

    Step PrintJob(int job);
    bool StartThrottle();
    Step StartDocFailed();
    Step PrintMails(int job, const std::vector<JobMail>& mails);
    Step PrintMail(const JobMail& mail);
    Step PrintEnclosurePage(const JobMail& mail, int index, const FamilyEnclosurePage& page);
    bool DrawEnclosure(const JobMail& mail, int index, const FamilyEnclosurePage& page);
    Step PrintEnvelopePage(const JobMail& mail, const FamilyMailPages& pages);
    bool DrawEnvelope(const JobMail& mail, const FamilyMailPages& pages);
    Step PrintPage(DWORD start, const DrawStep& draw, const DrawStep& overlay);
    Step Stop();
    bool DrawPicture(int key, const PAPERSIZE& paper, const std::function<bool(HDC)>& draw,
                     bool envelope);

    PrintContext& m_context;
    PrintProgressCallback m_callback;
    FamilySettings& m_settings;
    FamilyPrinter& m_printer;
    FamilyPageRules m_rules{};
    // Keyed by enclosure index within the mail or by kEnvelopeKey, and emptied at each job's end,
    // so one job's pictures never reach the next.
    PagePictureCache m_pictures;
    // Per job: the progress counts and the throttle.
    int m_done = 0;
    int m_total = 0;
    PrintThrottleSettings m_throttle;
    ULONGLONG m_totalPhys = 0;
    std::unique_ptr<CPerformance> m_performance;
};

Step FamilyPrint::PrintJob(int job) {
    std::vector<JobMail> mails;
    if (!JobMails(Attribute(), job, mails)) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT);
        return Step::Fail;
    }
    m_rules = PageRulesOf(Attribute());
    // BeforeJob runs ahead of the reset, so what it writes into the DEVMODE is reset into the
    // device context before the document starts.
    m_settings.BeforeJob(Attribute(), job);
    JobCalls().resetDc(Dc(), &DevMode());
    const DOCINFOW info{kDocInfoSize, Attribute().documentName, nullptr, nullptr, 0};
    // Cleared first so that StartDocFailed, which reads the last error, cannot take an earlier
    // ERROR_CANCELLED for this call's.
    SetLastError(ERROR_SUCCESS);
    std::optional<gdi::PartJobsOff> drawnHere;
    // The guard lives only across StartDoc, and only for patterns that print pictures.
    if (PrintsPictures(Attribute().docPattern)) drawnHere.emplace();
    if (JobCalls().startDoc(Dc(), &info) <= 0) return StartDocFailed();
    drawnHere.reset();
    Step step = Step::Next;
    // A failed throttle start leaves the step at Next, so the document still ends, only with no
    // pages.
    if (StartThrottle()) {
        SetMapMode(Dc(), MM_LOWMETRIC);
        step = PrintMails(job, mails);
    }
    // The job is handed over as it ends: a failed hand-over fails the print.
    if (step == Step::Next) {
        SetLastError(ERROR_SUCCESS);
        if (!Spooled(JobCalls().endDoc(Dc()))) step = Step::Fail;
    }
    // Reached on every step, so cached pictures and the performance object never outlive the job;
    // EndDoc is skipped after End or Fail.
    m_pictures.Clear();
    m_performance.reset();
    return step;
}

Step FamilyPrint::StartDocFailed() {
    // A cancelled StartDoc sets the cancel flag and ends the print with true. Any other failure
    // has JobCallFailed record the reason and fails. The family hook runs in both cases.
    const bool cancelled = GetLastError() == ERROR_CANCELLED;
    if (cancelled) {
        SetCancelFlag();
    } else {
        static_cast<void>(JobCallFailed());
    }
    m_settings.StartDocFailed();
    return cancelled ? Step::End : Step::Fail;
}

// A job whose memory figures cannot be read prints no page.
bool FamilyPrint::StartThrottle() {
    m_throttle = ReadPrintThrottleSettings();
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    // A zero physical memory total is treated like a failed query.
    if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0) return false;
    m_totalPhys = status.ullTotalPhys;
    m_performance = std::make_unique<CPerformance>();
    return true;
}

Step FamilyPrint::PrintMails(int job, const std::vector<JobMail>& mails) {
    const auto total = Attribute().jobPageTotals.find(job);
    m_total = total == Attribute().jobPageTotals.end() ? 0 : total->second;
    // Duplex adds one page per mail with an odd enclosure count, matching its added back page:
    // mails of 3, 4 and 5 pages add 2.
    if (m_rules.duplex) {
        m_total += static_cast<int>(std::count_if(
            mails.begin(), mails.end(), [](const JobMail& m) { return m.enclosures % 2 == 1; }));
    }
    m_settings.JobStarted(Attribute(), job);
    m_done = 0;
    for (const JobMail& mail : mails) {
        const Step step = PrintMail(mail);
        if (step != Step::Next) return step;
    }
    return Step::Next;
}

Step FamilyPrint::PrintMail(const JobMail& mail) {
    const FamilyMailPages pages = PlanMailPages(mail.enclosures, m_rules);
    // The count passed on includes the placeholder slots and any added back page.
    m_settings.MailStarted(static_cast<int>(pages.enclosures.size()));
    for (std::size_t j = 0; j < pages.enclosures.size(); ++j) {
        const Step step = PrintEnclosurePage(mail, static_cast<int>(j), pages.enclosures[j]);
        if (step != Step::Next) return step;
    }
    return PrintEnvelopePage(mail, pages);
}

Step FamilyPrint::PrintEnclosurePage(const JobMail& mail, int index,
                                     const FamilyEnclosurePage& page) {
    // The tick is taken before the DEVMODE is touched and is handed to RestAfterPage once the page
    // has ended.
    const DWORD start = PageStartTick();
    ++m_done;
    // The paper goes in first; the family hook then adds its own fields, such as the QS or QT
    // tray.
    SetEnclosureSheet(DevMode(), Attribute().paper.code);
    m_settings.EnclosurePage(DevMode(), Attribute(), index, page.blank);
    // A blank page is still reset, started, counted, reported and ended; it only skips drawing.
    if (page.blank) return PrintPage(start, nullptr, nullptr);
    return PrintPage(
        start, [&] { return DrawEnclosure(mail, index, page); }, nullptr);
}

bool FamilyPrint::DrawEnclosure(const JobMail& mail, int index, const FamilyEnclosurePage& page) {
    const PrintAttribute& a = Attribute();
    const auto draw = [&](HDC dc, int mailIndex) {
        return DrawLetter(dc, 1.0, page.pageNumber, a.paper, mailIndex, false, false,
                          a.perforation) ||
               DrawFailed();
    };
    // Variable mail pages are drawn straight into the device context for each mail. Every other
    // pattern records mail 0's page once per job under its enclosure index and replays it.
    if (a.docPattern == DOCPATTERNTYPE_VARIABLE_MAIL) return draw(Dc(), mail.index);
    // The pages every mail shares: mail 0's, drawn once per job.
    return DrawPicture(
        index, a.paper, [&](HDC dc) { return draw(dc, 0); }, false);
}

Step FamilyPrint::PrintEnvelopePage(const JobMail& mail, const FamilyMailPages& pages) {
    const DWORD start = PageStartTick();
    ++m_done;
    const int envelopeCode = Attribute().envelopePaper.code;
    SetEnvelopeSheet(DevMode(), m_settings.EnvelopePaperCode(envelopeCode), envelopeCode);
    m_settings.EnvelopePage();
    return PrintPage(
        start, [&] { return DrawEnvelope(mail, pages); },
        [&] { return DrawEnvelopeMarks(Dc(), m_context, mail.index); });
}

bool FamilyPrint::DrawEnvelope(const JobMail& mail, const FamilyMailPages& pages) {
    const PrintAttribute& a = Attribute();
    const PAPERSIZE paper = EnvelopePagePaper(a.envelopePaper.code);
    ClipEnvelopePage(Dc(), TRUE, 0, a.envelopePaper);
    const FamilyEnvelopeDrawing drawing =
        EnvelopeDrawingOf(a.docPattern, pages.envelopePageNumber, mail.index);
    // PERFORATION_1 sets both turns, PERFORATION_2 only the envelope turn, and any other value
    // neither.
    const bool halfTurn = a.perforation == PERFORATION_1;
    const bool envelopeTurn = a.perforation == PERFORATION_1 || a.perforation == PERFORATION_2;
    const auto draw = [&](HDC dc) {
        return DrawLetter(dc, 1.0, drawing.pageNumber, paper, drawing.mailIndex, halfTurn,
                          envelopeTurn, a.perforation) ||
               DrawFailed();
    };
    // Only the address list shares one envelope across mails, so only it is cached; every other
    // pattern draws each mail's envelope afresh.
    if (a.docPattern == DOCPATTERNTYPE_ADDRESS_LIST) {
        return DrawPicture(kEnvelopeKey, paper, draw, true);
    }
    return draw(Dc());
}

// One page: the reset with the settings written for it, the page itself,
// the callback, and the throttle's pause after it.
Step FamilyPrint::PrintPage(DWORD start, const DrawStep& draw, const DrawStep& overlay) {
    // The reset comes first so the fields the settings wrote for this page reach the driver before
    // StartPage.
    JobCalls().resetDc(Dc(), &DevMode());
    SetLastError(ERROR_SUCCESS);
    if (!Spooled(JobCalls().startPage(Dc()))) return Step::Fail;
    if (draw && !draw()) return Step::Fail;
    // A callback answer of 1 stops the print before the overlay and EndPage. Without a callback
    // the print never stops here.
    if (m_callback != nullptr && m_callback(m_done, m_total) == 1) return Stop();
    if (overlay && !overlay()) return Step::Fail;
    SetLastError(ERROR_SUCCESS);
    if (!Spooled(JobCalls().endPage(Dc()))) return Step::Fail;
    RestAfterPage(start, m_performance->GetSleepTime(m_totalPhys, m_throttle));
    return Step::Next;
}

Step FamilyPrint::Stop() {
    // A failed abort records the family's error pair and fails. A successful one ends with true,
    // and PrintJob then skips EndDoc.
    if (JobCalls().abortDoc(Dc()) == SP_ERROR) {
        m_settings.RecordAbortFailure();
        return Step::Fail;
    }
    return Step::End;
}

// A page picture made on first use; the envelope image is turned into a
// bitmap when the family asks for it.
bool FamilyPrint::DrawPicture(int key, const PAPERSIZE& paper, const std::function<bool(HDC)>& draw,
                              bool envelope) {
    // The area is worked out on every call. Recording and the bitmap decision happen only the
    // first time a key is used, and a failed recording returns false with nothing drawn.
    const PagePictureArea area = PictureAreaOf(Dc(), paper);
    if (!m_pictures.Has(key)) {
        if (!m_pictures.Record(key, Dc(), area, draw)) return false;
        if (envelope) {
            const int dpiX = GetDeviceCaps(Dc(), LOGPIXELSX);
            const unsigned int limit = EmfMaxSize(Attribute().envelopePaper.code, dpiX);
            if (m_settings.EnvelopeAsBitmap(dpiX, m_pictures.MetafileBytes(key), limit)) {
                m_pictures.Rasterise(key, area);
            }
        }
    }
    m_pictures.Draw(key, Dc(), area);
    return true;
}

}  // namespace

bool PrintOnPrinter(PrintContext& context, PrintProgressCallback callback, FamilySettings& settings,
                    FamilyPrinter& printer) {
    // A failed Prepare returns false before any job starts.
    return settings.Prepare(printer, context.attribute) &&
           FamilyPrint(context, callback, settings, printer).Run();
}

bool PrintFamily(PrintContext& context, PrintProgressCallback callback, PrinterFamily family) {
    return win32::Guarded<bool>(false, [&] {
        const std::unique_ptr<FamilySettings> settings = FamilySettingsFor(family);
        // Cleared so that JobCallFailed reports only what opening the printer left.
        SetLastError(ERROR_SUCCESS);
        const std::unique_ptr<FamilyPrinter> printer =
            FamilyPrinter::Open(context.attribute.printerName);
        // A printer that cannot be opened (a CUPS queue whose server is
        // down or does not answer among them) fails with the spooler's
        // reason.
        if (printer == nullptr) return JobCallFailed();
        return PrintOnPrinter(context, callback, *settings, *printer);
    });
}

bool PrintQsFamily(PrintContext& context, PrintProgressCallback callback) {
    return PrintFamily(context, callback, PrinterFamily::QS);
}

bool PrintQtFamily(PrintContext& context, PrintProgressCallback callback) {
    return PrintFamily(context, callback, PrinterFamily::QT);
}

bool PrintQrFamily(PrintContext& context, PrintProgressCallback callback) {
    return PrintFamily(context, callback, PrinterFamily::QR);
}

}  // namespace piececore
