// Every value of the driver's settings, as the library uses them.
#pragma once

#include <string>

#include "pdfdriver/settings.h"

namespace PdfDrv::detail {

struct DriverValues {
    PtlParamCommonSettings common;
    // The office converter: a program name looked up in PATH, or a path.
    std::string program = "soffice";
    // Longest conversion, in seconds, before the converter is stopped.
    int timeoutSeconds = 300;
    // How long a conversion waits for the converter's profile to be free.
    int busyWaitSeconds = 3;
};

}  // namespace PdfDrv::detail
