#include "cups_connection.h"

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "cups_printers.h"

namespace spooler {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_unansweredMutex;
// When each server last failed to answer in time; guarded by g_unansweredMutex.
std::map<std::string, Clock::time_point> g_unanswered;

std::string ServerName() {
    return std::string(cupsServer()) + ":" + std::to_string(ippPort());
}

bool Quiet(const std::string& server) {
    std::lock_guard lock(g_unansweredMutex);
    const auto now = Clock::now();
    std::erase_if(g_unanswered,
                  [now](const auto& entry) { return now - entry.second >= kCupsQuiet; });
    return g_unanswered.contains(server);
}

void MarkUnanswered(const std::string& server) {
    std::lock_guard lock(g_unansweredMutex);
    g_unanswered[server] = Clock::now();
}

// How often a wait looks at the time the server has been silent.
constexpr double kWaitStepSeconds = 1.0;

// Called when a wait has seen nothing for a step: waits on while the server
// has been silent for less than kCupsWait. Once given up, every later wait
// of the connection (the library may ask again) ends at its first step.
int WaitOn(http_t* http, void* data) {
    bool& gaveUp = *static_cast<bool*>(data);
    const auto silent = std::chrono::seconds(std::time(nullptr) - httpGetActivity(http));
    if (!gaveUp && silent < kCupsWait) return 1;
    gaveUp = true;
    return 0;
}

}  // namespace

CupsConnection::CupsConnection() {
    const std::string server = ServerName();
    if (Quiet(server)) {
        m_unreached = ERROR_TIMEOUT;
        return;
    }
    constexpr int kWaitMs =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(kCupsWait).count());
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kWaitMs,
                          nullptr);
    if (m_http == nullptr) {
        const bool timedOut = errno == ETIMEDOUT;
        if (timedOut) MarkUnanswered(server);
        m_unreached = timedOut ? ERROR_TIMEOUT : RPC_S_SERVER_UNAVAILABLE;
        return;
    }
    httpSetTimeout(m_http, kWaitStepSeconds, WaitOn, &m_gaveUp);
}

CupsConnection::~CupsConnection() {
    httpClose(m_http);
}

DWORD CupsConnection::Failure() const {
    if (m_http == nullptr) return m_unreached;
    if (m_gaveUp || httpError(m_http) == ETIMEDOUT) {
        MarkUnanswered(ServerName());
        return ERROR_TIMEOUT;
    }
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return RPC_S_SERVER_UNAVAILABLE;
    return ErrorFromCupsStatus(status);
}

}  // namespace spooler
