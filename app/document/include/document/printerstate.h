// The printer in use as the document keeps it: its spooler status and port,
// and what its driver and option composition offer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/docservices.h"

// The driver names of the QR printer family begin so.
inline constexpr char16_t kQrDriverPrefix[] = u"ORVEX VELTRIM QR";

struct PrinterState {
    int status = 0;
    std::u16string port;
    bool optionFlag = false;    // composition kind 0 answered other than 1
    bool fourthFeeder = false;  // kind 1 answered 1: tray 4 prints as tray code 5
    bool mediaOption = false;   // kind 2 answered 1: the sixth media is offered
    bool qrSeriesDriver = false;
};

// One composition answer of the printer (kinds 0 to 2); nothing when it
// cannot be read.
using CompositionQuery = std::function<std::optional<int>(int kind)>;

// The options of the profile's printer into state: all off for the PDF
// output driver, kept with no printer named, else the composition's
// answers; the driver family from the driver's name.
void ReadPrinterOptions(PrinterState& state, const APPPROFILEINFO& profile,
                        std::u16string_view pdfDriverName, const CompositionQuery& query);
