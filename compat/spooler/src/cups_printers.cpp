#include "cups_printers.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

#include "cups_connection.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "win32/text.h"

namespace spooler {
namespace {

constexpr int kMaxDestinations = 4096;
constexpr std::size_t kMaxTextBytes = 1024;

struct Destinations {
    int count = 0;
    cups_dest_t* dests = nullptr;
    Destinations() = default;
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    ~Destinations() { cupsFreeDests(count, dests); }
};

std::string_view Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    if (value == nullptr) return {};
    std::string_view text(value);
    return text.substr(0, std::min(text.size(), kMaxTextBytes));
}

std::u16string Wide(std::string_view text) {
    return win32::Utf8ToUtf16(text);
}

struct ReasonBit {
    std::string_view reason;
    DWORD bit;
};
constexpr ReasonBit kReasonBits[] = {
    {"media-empty", PRINTER_STATUS_PAPER_OUT},
    {"media-needed", PRINTER_STATUS_PAPER_OUT},
    {"media-jam", PRINTER_STATUS_PAPER_JAM},
    {"toner-low", PRINTER_STATUS_TONER_LOW},
    {"marker-supply-low", PRINTER_STATUS_TONER_LOW},
    {"toner-empty", PRINTER_STATUS_NO_TONER},
    {"marker-supply-empty", PRINTER_STATUS_NO_TONER},
    {"door-open", PRINTER_STATUS_DOOR_OPEN},
    {"cover-open", PRINTER_STATUS_DOOR_OPEN},
    {"offline", PRINTER_STATUS_OFFLINE},
    {"shutdown", PRINTER_STATUS_OFFLINE},
    {"paused", PRINTER_STATUS_PAUSED},
    {"output-area-full", PRINTER_STATUS_OUTPUT_BIN_FULL},
    {"connecting-to-device", PRINTER_STATUS_IO_ACTIVE},
};

// A reason without its severity suffix.
std::string_view BaseReason(std::string_view reason, bool& isError) {
    for (std::string_view suffix : {"-error", "-warning", "-report"}) {
        if (reason.size() > suffix.size() && reason.ends_with(suffix)) {
            isError = suffix == "-error";
            return reason.substr(0, reason.size() - suffix.size());
        }
    }
    return reason;
}

PrinterRecord RecordFromDest(const cups_dest_t& dest, const PrintersConfig& config) {
    PrinterRecord record;
    record.kind = PrinterKind::Cups;
    record.cupsName = dest.name;
    record.name = Wide(record.cupsName);
    record.driverName = Wide(Option(dest, "printer-make-and-model"));
    std::string_view uri = Option(dest, "device-uri");
    if (uri.empty()) uri = Option(dest, "printer-uri-supported");
    record.portName = Wide(PortFromDeviceUri(uri));
    record.comment = Wide(Option(dest, "printer-info"));
    record.location = Wide(Option(dest, "printer-location"));
    record.status =
        StatusWordFromCups(Option(dest, "printer-state"), Option(dest, "printer-state-reasons"));
    record.attributes = PRINTER_ATTRIBUTE_LOCAL;
    if (dest.is_default) record.attributes |= PRINTER_ATTRIBUTE_DEFAULT;
    if (Option(dest, "printer-is-shared") == "true") {
        record.attributes |= PRINTER_ATTRIBUTE_SHARED;
        record.shareName = record.name;
    }
    if (const ConfiguredPrinter* queue = config.Find(false, record.cupsName)) {
        record.settings = queue->settings;
    }
    return record;
}

}  // namespace

DWORD StatusWordFromCups(std::string_view state, std::string_view reasons) {
    DWORD status = 0;
    if (state == "4") status |= PRINTER_STATUS_PRINTING;
    if (state == "5") status |= PRINTER_STATUS_PAUSED;
    while (!reasons.empty()) {
        const auto comma = reasons.find(',');
        const std::string_view reason = reasons.substr(0, comma);
        reasons = comma == std::string_view::npos ? std::string_view{} : reasons.substr(comma + 1);
        bool isError = false;
        const std::string_view base = BaseReason(reason, isError);
        for (const auto& entry : kReasonBits) {
            if (entry.reason == base) status |= entry.bit;
        }
        if (isError) status |= PRINTER_STATUS_ERROR;
    }
    return status;
}

std::string PortFromDeviceUri(std::string_view uri) {
    const auto scheme = uri.find("://");
    if (scheme == std::string_view::npos) return std::string(uri);
    const auto authority = scheme + 3;
    const auto pathStart = uri.find_first_of("/?#", authority);
    const std::string_view hostPart = uri.substr(authority, pathStart - authority);
    const auto at = hostPart.rfind('@');
    if (at == std::string_view::npos) return std::string(uri);
    std::string port(uri.substr(0, authority));
    port += hostPart.substr(at + 1);
    if (pathStart != std::string_view::npos) port += uri.substr(pathStart);
    return port;
}

DWORD ErrorFromCupsStatus(int status) {
    switch (static_cast<ipp_status_t>(status)) {
        case IPP_STATUS_ERROR_NOT_FOUND:
            return ERROR_INVALID_PRINTER_NAME;
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
            return ERROR_ACCESS_DENIED;
        default:
            return ERROR_NOT_READY;
    }
}

DWORD CupsQueueRefusal(const std::string& destination) {
    const CupsConnection server;
    if (server.get() == nullptr) return server.Failure();
    cups_dest_t* dest = cupsGetNamedDest(server.get(), destination.c_str(), nullptr);
    if (dest == nullptr) {
        return cupsLastError() == IPP_STATUS_OK ? ERROR_INVALID_PRINTER_NAME : server.Failure();
    }
    const bool takesJobs = Option(*dest, "printer-state") != "5" &&
                           Option(*dest, "printer-is-accepting-jobs") != "false";
    cupsFreeDests(1, dest);
    return takesJobs ? ERROR_SUCCESS : ERROR_NOT_READY;
}

std::vector<PrinterRecord> ListCupsPrinters(const PrintersConfig& config, DWORD& failure) {
    failure = ERROR_SUCCESS;
    const CupsConnection server;
    if (server.get() == nullptr) {
        failure = server.Failure();
        return {};
    }
    Destinations list;
    list.count = cupsGetDests2(server.get(), &list.dests);
    // A server without queues answers "not found".
    const ipp_status_t status = cupsLastError();
    if (list.count == 0 && status != IPP_STATUS_OK && status != IPP_STATUS_ERROR_NOT_FOUND) {
        failure = server.Failure();
    }
    std::vector<PrinterRecord> printers;
    const int count = std::min(list.count, kMaxDestinations);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = list.dests[i];
        if (dest.instance != nullptr || dest.name == nullptr) continue;
        printers.push_back(RecordFromDest(dest, config));
    }
    return printers;
}

}  // namespace spooler
