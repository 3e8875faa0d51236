// A private net-snmp agent for one test suite: started in the foreground on
// 127.0.0.1 at a free port with its own configuration and state folder, and
// stopped with the suite.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "testsupport/tempdir.h"

namespace testsupport {

class SnmpdAgent {
public:
    // config: directives after the read community line. On failure returns
    // null and says why in error.
    static std::unique_ptr<SnmpdAgent> Start(const std::string& config, std::string& error);
    ~SnmpdAgent();
    SnmpdAgent(const SnmpdAgent&) = delete;
    SnmpdAgent& operator=(const SnmpdAgent&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    SnmpdAgent() = default;
    bool Launch(std::uint16_t port);
    bool AwaitReady();
    void Stop();
    std::string Log() const;

    testsupport::TempDir m_dir;
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

// A configuration line that makes the agent serve value under oid.
std::string OverrideLine(const std::string& oid, const std::string& type, const std::string& value);

// The agent program; empty when it is not installed.
std::string SnmpdProgram();

}  // namespace testsupport
