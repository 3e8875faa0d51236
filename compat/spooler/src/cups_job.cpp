// Jobs of CUPS queues: PostScript from cairo (drawn here or by a part job),
// spooled to an unnamed file while the job runs and sent to the queue whole
// when it ends (a job held
// open on the server for the length of a long print run would time out).
// Each page's features stand in its page setup, where the queue's filters
// put the PPD's code for them; the job carries the copies of its first
// page's DEVMODE, collated as that DEVMODE asks.
#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "cups_connection.h"
#include "cups_ppd.h"
#include "cups_printers.h"
#include "devmode_ops.h"
#include "job_output.h"
#include "job_writer.h"
#include "spool_file.h"
#include "win32/text.h"
#include "win32/write_all.h"

namespace spooler {
namespace {

// The most copies a job asks for (as a DEVMODE's dmCopies may).
constexpr int kMaxCopies = 9999;

bool FailWith(DWORD error) {
    SetLastError(error);
    return false;
}

struct QueueFacts {
    PpdOptions ppd;
    Capabilities cups;                      // the queue's own bins and media types
    Capabilities driver;                    // the capabilities its DEVMODEs are made with
    std::unique_ptr<PrinterDriver> family;  // a family's driver: trays and media
    QueueChoices choices;                   // ... through the queue's choice maps
};

class CupsJob final : public JobWriter {
public:
    CupsJob(std::string destination, const std::u16string& document, QueueFacts facts,
            win32::UniqueFd spool)
        : m_destination(std::move(destination)),
          m_title(win32::Utf16ToUtf8(document)),
          m_facts(std::move(facts)),
          m_spool(std::move(spool)),
          m_ps(gdi::PartTarget::PostScript, m_spool.get(),
               [this](const unsigned char* data, unsigned int length) {
                   if (win32::WriteAll(m_spool.get(), data, length)) return true;
                   m_writeError = Win32ErrorFromErrno(errno);
                   return false;
               }) {}

    // The page's features go into its setup before anything is drawn on it.
    // The first page's DEVMODE gives the job its copies.
    cairo_surface_t* BeginPage(const gdi::PrinterPage& settings) override {
        if (m_ps.pages() == 0) TakeCopies(settings);
        std::vector<std::string> setup = FeaturesOf(settings);
        for (std::string& feature : setup) feature.insert(0, "%%IncludeFeature: ");
        return m_ps.BeginPage(settings, setup);
    }

    bool Page(cairo_surface_t* page, const gdi::PrinterPage& /*settings*/) override {
        m_failed = m_failed || !m_ps.EndPage(page);
        if (m_failed) SetLastError(Failure());
        return !m_failed;
    }

    gdi::SheetParts* Parts() override { return m_ps.Parts(); }

    bool End() override {
        if (!m_ps.Finish() || m_failed) return FailWith(Failure());
        if (m_ps.pages() == 0) return true;
        if (::lseek(m_spool.get(), 0, SEEK_SET) != 0) return FailWith(Win32ErrorFromErrno(errno));
        const CupsConnection server;
        if (server.get() == nullptr) return FailWith(server.Failure());
        const int job = CreateJob(server.get());
        if (job <= 0) return FailWith(server.Failure());
        if (!Send(server.get(), job)) {
            const DWORD error = server.Failure();
            cupsCancelJob2(server.get(), m_destination.c_str(), job, 0);
            return FailWith(error);
        }
        return true;
    }

private:
    // The cause of a failed job: its part job's, its failed write's, else a
    // write fault.
    DWORD Failure() const {
        if (m_ps.PartError() != ERROR_SUCCESS) return m_ps.PartError();
        return m_writeError != ERROR_SUCCESS ? m_writeError : ERROR_WRITE_FAULT;
    }

    void TakeCopies(const gdi::PrinterPage& settings) {
        if (settings.settings.size() < sizeof(DEVMODEW)) return;
        DEVMODEW dm{};
        std::memcpy(&dm, settings.settings.data(), sizeof dm);
        m_copies = std::clamp<int>(dm.dmCopies, 1, kMaxCopies);
        m_collate = dm.dmCollate == DMCOLLATE_TRUE;
    }

    // The job with its copies, collated as the DEVMODE asks.
    int CreateJob(http_t* server) const {
        cups_option_t* options = nullptr;
        int count = cupsAddOption("copies", std::to_string(m_copies).c_str(), 0, &options);
        count = cupsAddOption("multiple-document-handling",
                              m_collate ? "separate-documents-collated-copies"
                                        : "separate-documents-uncollated-copies",
                              count, &options);
        const int job =
            cupsCreateJob(server, m_destination.c_str(), m_title.c_str(), count, options);
        cupsFreeOptions(count, options);
        return job;
    }

    std::vector<std::string> FeaturesOf(const gdi::PrinterPage& settings) const {
        if (settings.settings.size() < sizeof(DEVMODEW)) return {};
        DEVMODEW dm{};
        std::memcpy(&dm, settings.settings.data(), sizeof dm);
        LONG width = 0;
        LONG length = 0;
        PageSheet(dm, settings, m_facts.driver, width, length);
        if (m_facts.family != nullptr) dm.dmDuplex = m_facts.family->PageDuplex(settings.settings);
        return PageFeatures(m_facts.ppd, dm, width, length, TraysOf(dm, settings));
    }

    TrayChoices TraysOf(const DEVMODEW& dm, const gdi::PrinterPage& settings) const {
        if (m_facts.family == nullptr) {
            return ChoicesByPosition(m_facts.ppd, m_facts.cups, dm.dmDefaultSource, dm.dmMediaType);
        }
        return MappedChoices(m_facts.choices, m_facts.family->PageSource(settings.settings));
    }

    bool Send(http_t* server, int job) {
        if (cupsStartDocument(server, m_destination.c_str(), job, m_title.c_str(),
                              CUPS_FORMAT_POSTSCRIPT, 1) != HTTP_STATUS_CONTINUE) {
            return false;
        }
        std::array<char, 1 << 16> buffer{};
        for (;;) {
            const ssize_t n = ::read(m_spool.get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            if (cupsWriteRequestData(server, buffer.data(), static_cast<std::size_t>(n)) !=
                HTTP_STATUS_CONTINUE) {
                return false;
            }
        }
        return cupsFinishDocument(server, m_destination.c_str()) == IPP_STATUS_OK;
    }

    std::string m_destination;
    std::string m_title;
    QueueFacts m_facts;
    win32::UniqueFd m_spool;
    JobOutput m_ps;
    bool m_failed = false;
    DWORD m_writeError = ERROR_SUCCESS;
    int m_copies = 1;
    bool m_collate = false;
};

}  // namespace

std::unique_ptr<JobWriter> StartCupsJob(const PrinterRecord& printer,
                                        const std::u16string& document) {
    const DWORD refusal = CupsQueueRefusal(printer.cupsName);
    if (refusal != ERROR_SUCCESS) {
        SetLastError(refusal);
        return nullptr;
    }
    win32::UniqueFd spool = OpenSpoolFile();
    if (!spool) {
        SetLastError(Win32ErrorFromErrno(errno));
        return nullptr;
    }
    auto driver = OpenDriver(printer);
    QueueFacts facts;
    facts.ppd = ReadPpdOptions(printer.cupsName);
    facts.cups = CupsCapabilities(printer.cupsName);
    facts.driver = driver->GetCapabilities();
    // A queue whose driver keeps private settings (a family's) takes its
    // trays and media through them: the driver tells each page's codes,
    // the queue's choice maps their choices.
    if (driver->DriverExtra() != 0) {
        facts.choices =
            OfferedChoices(ReadQueueChoices(printer.settings), facts.ppd, printer.cupsName);
        facts.family = std::move(driver);
    }
    return std::make_unique<CupsJob>(printer.cupsName, document, std::move(facts),
                                     std::move(spool));
}

}  // namespace spooler
