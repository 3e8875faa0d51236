/*
 * Sets a printer state's option flags from the profile: cleared for the PDF driver, read from
 * composition queries 1, 0 and 2 for a named printer, and left as they were otherwise. The
 * QR-series flag always follows the driver's prefix.
 */
#include "document/printerstate.h"

void ReadPrinterOptions(PrinterState& state, const APPPROFILEINFO& profile,
                        std::u16string_view pdfDriverName, const CompositionQuery& query) {
    if (profile.driverName == pdfDriverName) {
        state.optionFlag = state.fourthFeeder = state.mediaOption = false;
    } else if (!profile.printerName.empty()) {
        const std::optional<int> kind1 = query(1);
        state.fourthFeeder = kind1 == 1;
        const std::optional<int> kind0 = query(0);
        state.optionFlag = kind0.has_value() && *kind0 != 1;
        const std::optional<int> kind2 = query(2);
        state.mediaOption = kind2 == 1;
    }
    state.qrSeriesDriver = profile.driverName.starts_with(kQrDriverPrefix);
}
