/*
 * Lets the spooler load the driver. SpoolerDriverEnable checks the interface version and fills the
 * function table with two entries. Serves picks out jobs for the driver's own printer name.
 * Destination turns the per-user printer settings into the job's output folder and its overwrite
 * choice.
 */
#include "pdfdriver/spooler_entry.h"

#include <cstring>
#include <string>
#include <string_view>

#include "pdfdriver/exception.h"
#include "pdfdriver/settings.h"
#include "settings_file.h"
#include "spooler/printer.h"
#include "win32/folders.h"
#include "win32/guarded.h"

namespace PdfDrv::detail {
namespace {

BOOL Serves(LPCWSTR driverName) {
    const std::u16string_view own(PDF_DRIVER_PRINTER_NAME);
    if (driverName == nullptr) return FALSE;
    // Compared without reading past the own name's end.
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (driverName[i] != own[i]) return FALSE;
    }
    // A match needs the name to end exactly where the own name ends, so a longer name that only
    // starts with it is refused.
    return driverName[own.size()] == 0 ? TRUE : FALSE;
}

BOOL Destination(const SPOOLER_DRIVER_PRINTER*, SPOOLER_DRIVER_DESTINATION* destination) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        PtlParamCommonSettings common;
        if (destination == nullptr || ReadPrinterSettings(common) != PTLDRV_OK) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        // Other save styles leave destination->folder as the caller gave it.
        if (common.getPathSaveStyle() == PTLDRV_PATHSAVE_FIXED) {
            const std::string folder = win32::ToLinuxPath(common.getSavePath().getString());
            // The folder must fit together with the terminating zero that the copy below includes,
            // so a path exactly sizeof folder long is refused.
            if (folder.empty() || folder.size() >= sizeof destination->folder) {
                SetLastError(ERROR_PATH_NOT_FOUND);
                return FALSE;
            }
            std::memcpy(destination->folder, folder.c_str(), folder.size() + 1);
        }
        destination->replaceExisting = common.getReplaceSamename() == 1 ? TRUE : FALSE;
        return TRUE;
    });
}

}  // namespace
}  // namespace PdfDrv::detail

extern "C" BOOL SpoolerDriverEnable(DWORD interfaceVersion, SPOOLER_DRIVER_FUNCS* funcs) {
    if (interfaceVersion != SPOOLER_DRIVER_INTERFACE_VERSION || funcs == nullptr) return FALSE;
    *funcs = SPOOLER_DRIVER_FUNCS{};
    funcs->pfnServesDriver = PdfDrv::detail::Serves;
    funcs->pfnJobDestination = PdfDrv::detail::Destination;
    return TRUE;
}
