// The library's one export.
#include <cstdlib>
#include <string>

#include "community.h"
#include "devquery/devquery.h"
#include "printer_address.h"
#include "records.h"

namespace {

// Tests run their agent on a free port of their own instead of port 161.
void MoveToTestPort([[maybe_unused]] devquery::QueryTarget& target) {
#ifndef TOLVANE_RELEASE
    const char* text = std::getenv("TOLVANE_TEST_SNMP_PORT");
    if (text == nullptr) return;
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    // strtol leaves end at text for an empty string, so the first test rejects it; the whole text
    // must be digits and the port 1 to 65535: "16161" moves the target, "161x" or "0" leaves port
    // 161.
    if (*text != '\0' && *end == '\0' && port > 0 && port <= 65535) {
        target.port = static_cast<std::uint16_t>(port);
    }
#endif
}

}  // namespace

extern "C" DEVQUERY_API BOOL SnmpGetPrinterInfo(const WCHAR* printerName, void* record, int kind) {
    try {
        devquery::QueryTarget target;
        target.host = devquery::PrinterAddress(printerName);
        MoveToTestPort(target);
        // No stored community gives an empty one, which the query refuses, so the call returns
        // FALSE.
        const std::string community = devquery::ReadCommunity().value_or(std::string());
        return devquery::QueryRecord(target, community, record, kind) == devquery::status::kOk
                   ? TRUE
                   : FALSE;
    } catch (...) {
        // Any exception ends here as FALSE, so none crosses the C export.
        return FALSE;
    }
}
