// What both print jobs of the PDF driver's printer (the package and the
// envelope image) do around the job: the driver's settings for the run, and
// the printer opened through the print-setting library.
#pragma once

#include <memory>

#include "printopts/printopts.h"
#include "win32/base.h"

namespace PdfDrv {
class PtlParamDriverSettings;
class PtlDrvConvert;
}  // namespace PdfDrv

namespace piececore {

// The driver's printer settings for the run: no viewer; with a folder the
// jobs are saved there, replacing a file of the same name, else into the
// printer's own folder. The driver's objects live as long as this one; what
// the driver makes of the settings does not change the course of the job.
class PdfDriverSetup {
public:
    explicit PdfDriverSetup(const WCHAR* saveFolder = nullptr);
    ~PdfDriverSetup();
    PdfDriverSetup(const PdfDriverSetup&) = delete;
    PdfDriverSetup& operator=(const PdfDriverSetup&) = delete;

private:
    std::unique_ptr<PdfDrv::PtlParamDriverSettings> m_settings;
    std::unique_ptr<PdfDrv::PtlDrvConvert> m_convert;
};

// A printer opened through the print-setting library and a device context
// on its DEVMODE, both given back with the object (the device context first;
// the printer also after a failed open). When either cannot be made the
// library's error pair is left for the caller to take or drop.
class KelvoPrinter {
public:
    explicit KelvoPrinter(const WCHAR* printerName);
    ~KelvoPrinter();
    KelvoPrinter(const KelvoPrinter&) = delete;
    KelvoPrinter& operator=(const KelvoPrinter&) = delete;

    explicit operator bool() const { return m_dc != nullptr; }
    PRINTER_INFO_2W* Info() const { return m_info; }
    HDC Dc() const { return m_dc; }

private:
    PRINTER_INFO_2W* m_info;
    HDC m_dc = nullptr;
};

}  // namespace piececore
