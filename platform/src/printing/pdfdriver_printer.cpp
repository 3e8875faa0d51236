/*
 * Sets up the PDF driver's printer settings for a run, and opens a printer with its device context
 * through the print-setting library. The setup object changes a copy of the driver's common
 * settings and writes it back. It then hands the settings to the driver and selects the driver's
 * settings for conversion. A refusal by the driver or a failed allocation ends these steps early
 * without throwing further. The printer object gets the printer info first and builds the device
 * context from it; its destructor releases them in reverse order.
 */
#include "printing/pdfdriver_printer.h"

#include <new>

#include "pdfdriver/pdfdrv.h"

namespace piececore {

PdfDriverSetup::PdfDriverSetup(const WCHAR* saveFolder) {
    try {
        m_settings = std::make_unique<PdfDrv::PtlParamDriverSettings>();
        PdfDrv::PtlParamCommonSettings common = m_settings->getCommon();
        common.setViewAuto(0);
        if (saveFolder != nullptr) {
            common.setPathSaveStyle(PdfDrv::PTLDRV_PATHSAVE_FIXED);
            common.setSavePath(PdfDrv::PtlDrvString(saveFolder));
            common.setReplaceSamename(1);
        } else {
            common.setPathSaveStyle(PdfDrv::PTLDRV_PATHSAVE_DEFAULT);
        }
        // getCommon hands back a copy by value, so the changes reach the settings only through
        // this call, which has to come before toDriver.
        m_settings->setCommon(common);
        m_convert = std::make_unique<PdfDrv::PtlDrvConvert>();
        // The result of toDriver is dropped; if it throws, the catch below skips the selection
        // step.
        static_cast<void>(m_settings->toDriver());
        m_convert->setSelectSettings(PdfDrv::PTLDRV_SELECT_DRIVER);
    } catch (const PdfDrv::PtlDrvException&) {
        // A value the driver refuses leaves its settings as they were.
    } catch (const std::bad_alloc&) {
        // Without its objects the driver keeps the settings it has.
    }
}

PdfDriverSetup::~PdfDriverSetup() = default;

KelvoPrinter::KelvoPrinter(const WCHAR* printerName) : m_info(Kelvo_Initialize(printerName)) {
    // Without printer info no device context is made, so the object tests false.
    if (m_info != nullptr) m_dc = Kelvo_CreateDC(m_info);
}

KelvoPrinter::~KelvoPrinter() {
    // When the delete fails, its error pair is read and dropped. Finalize runs whether or not the
    // open succeeded.
    if (m_dc != nullptr && !Kelvo_DeleteDC(m_dc)) static_cast<void>(Kelvo_GetError());
    Kelvo_Finalize(m_info);
}

}  // namespace piececore
