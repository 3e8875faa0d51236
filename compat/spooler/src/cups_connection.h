// A connection to the CUPS server in force (CUPS_SERVER and the client
// configuration) for one piece of work, with every wait bounded: reaching
// the server, and a wait for its answer or for room to send, give up once
// the server has been silent for kCupsWait, so that a server that takes
// connections and never answers cannot hold its caller. A server that did not answer in time is
// not asked again for kCupsQuiet: connections in that time fail at once.
#pragma once

#include <cups/cups.h>

#include <chrono>

#include "spooler/printdc.h"
#include "win32/base.h"

namespace spooler {

constexpr std::chrono::seconds kCupsWait{10};
constexpr std::chrono::seconds kCupsQuiet{30};

class CupsConnection {
public:
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // Null when the server could not be reached (Failure() tells why).
    http_t* get() const { return m_http; }

    // The system error of the last failed request on this connection (or
    // of reaching the server): ERROR_TIMEOUT when the server did not
    // answer in time, RPC_S_SERVER_UNAVAILABLE when it cannot be reached,
    // else the server's answer as ErrorFromCupsStatus maps it. A time-out
    // quiets the server for kCupsQuiet.
    DWORD Failure() const;

private:
    http_t* m_http = nullptr;
    DWORD m_unreached = ERROR_SUCCESS;
    bool m_gaveUp = false;  // a wait ran out
};

}  // namespace spooler
