// Jobs written to files: the PDF driver's printer and the virtual printers.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "devmode_ops.h"
#include "driver.h"
#include "job_files.h"
#include "job_log.h"
#include "job_output.h"
#include "job_writer.h"
#include "spool_file.h"
#include "win32/folders.h"
#include "win32/text.h"
#include "win32/write_all.h"

namespace spooler {
namespace {

// The folder a printer writes its jobs to unless its driver says otherwise
// (see config.h); empty when the documents folder cannot be made.
std::string ConfiguredOutputFolder(const PrinterRecord& printer) {
    std::string output;
    for (const auto& [key, value] : printer.settings) {
        if (key == "output") output = value;
    }
    if (output.starts_with('/')) return output;
    std::string documents = win32::LocationPath(win32::Location::Documents);
    if (documents.empty()) return {};
    if (printer.kind != PrinterKind::Virtual) return documents;
    return documents + "/" + (output.empty() ? JobFileName(printer.name) : output);
}

class FileJob final : public JobWriter {
public:
    FileJob(const PrinterRecord& printer, std::unique_ptr<PrinterDriver> driver,
            const std::u16string& document, const JobDestination& destination)
        : m_printer(win32::Utf16ToUtf8(printer.name)),
          m_document(win32::Utf16ToUtf8(document)),
          m_driver(std::move(driver)),
          m_caps(m_driver->GetCapabilities()),
          m_files(destination.folder, JobFileName(document), destination.replace) {
        if (printer.kind == PrinterKind::Virtual) m_log.emplace();
    }

    bool Open() {
        m_pdfFd = m_files.Open(".pdf");
        if (m_pdfFd < 0) return false;
        m_pdf.emplace(gdi::PartTarget::Pdf, m_pdfFd,
                      [this](const unsigned char* data, unsigned int length) {
                          if (win32::WriteAll(m_pdfFd, data, length)) return true;
                          m_writeError = errno;
                          return false;
                      });
        return true;
    }

    cairo_surface_t* BeginPage(const gdi::PrinterPage& settings) override {
        return m_pdf->BeginPage(settings, {});
    }

    gdi::SheetParts* Parts() override { return m_pdf->Parts(); }

    bool Page(cairo_surface_t* page, const gdi::PrinterPage& settings) override {
        m_failed = m_failed || !m_pdf->EndPage(page);
        m_files.StartWriting();
        if (m_log && settings.settings.size() >= sizeof(DEVMODEW)) {
            DEVMODEW dm{};
            std::memcpy(&dm, settings.settings.data(), sizeof dm);
            LONG width = 0;
            LONG length = 0;
            PageSheet(dm, settings, m_caps, width, length);
            m_log->AddPage(dm, width, length, m_driver->DescribePage(settings.settings));
        }
        if (m_failed) SetWriteError();
        return !m_failed;
    }

    bool End() override {
        // A write that fails while the surface is finished may leave the
        // surface's status as it was: the failed write itself counts.
        const bool finished = m_pdf->Finish();
        if (!finished || m_failed || m_writeError != 0) {
            SetWriteError();
            return false;
        }
        if (m_pdf->pages() == 0) return true;  // no file: a PDF needs a page
        if (m_log) {
            const int fd = m_files.Open(".log");
            const std::string text = m_log->Text(m_printer, m_document);
            if (fd < 0) return false;
            if (!win32::WriteAll(fd, text.data(), text.size())) {
                SetLastError(Win32ErrorFromErrno(errno));
                return false;
            }
        }
        return !m_files.Place().empty();
    }

private:
    // The cause of a failed PDF: its part job's, its failed write's, else a
    // write fault.
    void SetWriteError() const {
        if (m_pdf->PartError() != ERROR_SUCCESS) {
            SetLastError(m_pdf->PartError());
        } else {
            SetLastError(m_writeError != 0 ? Win32ErrorFromErrno(m_writeError) : ERROR_WRITE_FAULT);
        }
    }

    std::string m_printer;
    std::string m_document;
    std::unique_ptr<PrinterDriver> m_driver;
    Capabilities m_caps;
    JobFiles m_files;
    int m_pdfFd = -1;
    std::optional<JobOutput> m_pdf;  // once the file is open
    std::optional<JobLog> m_log;
    bool m_failed = false;
    int m_writeError = 0;  // errno of a failed write of the PDF
};

}  // namespace

std::unique_ptr<JobWriter> StartFileJob(const PrinterRecord& printer,
                                        const std::u16string& document) {
    auto driver = OpenDriver(printer);
    JobDestination destination{ConfiguredOutputFolder(printer), false};
    if (!driver->DecideDestination(destination)) return nullptr;
    if (destination.folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    auto job = std::make_unique<FileJob>(printer, std::move(driver), document, destination);
    if (!job->Open()) return nullptr;
    return job;
}

}  // namespace spooler
