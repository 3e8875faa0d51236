/*
 * Starts a private snmpd agent on a loopback UDP port for tests, and stops it again. Start writes
 * a config and a state folder in m_dir, then up to three times picks a free port, launches snmpd
 * in the foreground with Launch and polls it with AwaitReady until it answers a GetRequest. Stop
 * sends SIGTERM, then SIGKILL if needed, and reaps the child; the destructor calls it.
 */
#include "testsupport/snmpd_agent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// Binding to port 0 lets the kernel choose a free port. The socket is then closed, so the port is
// free again but not reserved. Returns 0 on any failure, which Launch rejects.
std::uint16_t FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    std::uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        port = ntohs(local.sin_port);
    }
    if (fd >= 0) ::close(fd);
    return port;
}

// An SNMPv1 GetRequest for sysUpTime.0 (community "kestel", request id 1);
// any answer to it tells the agent is listening.
constexpr unsigned char kUpTimeRequest[] = {
    0x30, 0x27,                                                  // message
    0x02, 0x01, 0x00,                                            // version 1
    0x04, 0x06, 'k',  'e',  's',  't',  'e',  'l',               // community
    0xA0, 0x1A,                                                  // GetRequest
    0x02, 0x02, 0x00, 0x01,                                      // request id
    0x02, 0x01, 0x00, 0x02, 0x01, 0x00,                          // error status and index
    0x30, 0x0E, 0x30, 0x0C,                                      // one binding
    0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00,  // 1.3.6.1.2.1.1.3.0
    0x05, 0x00,                                                  // null
};

// Sends one request and waits up to 100 ms for any datagram. The reply is neither read nor
// checked.
bool Answers(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in agent{};
    agent.sin_family = AF_INET;
    agent.sin_port = htons(port);
    agent.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, kUpTimeRequest, sizeof kUpTimeRequest, 0, reinterpret_cast<sockaddr*>(&agent),
             sizeof agent);
    pollfd watch{fd, POLLIN, 0};
    const bool answered = ::poll(&watch, 1, 100) == 1;
    ::close(fd);
    return answered;
}

}  // namespace

std::string OverrideLine(const std::string& oid, const std::string& type,
                         const std::string& value) {
    // Builds one config line, for example "override <oid> <type> <value>" followed by a newline.
    return "override " + oid + " " + type + " " + value + "\n";
}

std::string SnmpdProgram() {
    // Returns the first of the two paths that is executable, or an empty string when neither is.
    for (const char* candidate : {"/usr/sbin/snmpd", "/usr/local/sbin/snmpd"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

std::unique_ptr<SnmpdAgent> SnmpdAgent::Start(const std::string& config, std::string& error) {
    if (SnmpdProgram().empty()) {
        error = "snmpd is not installed (scripts/install-deps.sh installs it)";
        return nullptr;
    }
    std::unique_ptr<SnmpdAgent> agent(new SnmpdAgent());
    testsupport::WriteFile(agent->m_dir / "snmpd.conf", "rocommunity kestel 127.0.0.1\n" + config);
    std::filesystem::create_directory(agent->m_dir / "state");
    // A port found free may be taken before the agent binds it: try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (agent->Launch(FreeUdpPort()) && agent->AwaitReady()) return agent;
        // Stop between attempts kills an agent that started but did not answer, before another
        // port is tried.
        agent->Stop();
    }
    // The log holds output from every attempt, since each child appends to the same file.
    error = "snmpd did not start:\n" + agent->Log();
    return nullptr;
}

bool SnmpdAgent::Launch(std::uint16_t port) {
    // Port 0 means FreeUdpPort found no port.
    if (port == 0) return false;
    m_port = port;
    const std::string program = SnmpdProgram();
    const std::string conf = (m_dir / "snmpd.conf").string();
    const std::string pidFile = (m_dir / "snmpd.pid").string();
    const std::string log = (m_dir / "snmpd.log").string();
    const std::string listen = "udp:127.0.0.1:" + std::to_string(port);
    const std::string state = "SNMP_PERSISTENT_DIR=" + (m_dir / "state").string();
    // No system configuration (-C), no MIB files, state kept in the test's folder.
    std::vector<const char*> argv = {
        program.c_str(), "-f", "-Lo",          "-C", "-c", conf.c_str(),   "-p",
        pidFile.c_str(), "-M", "/nonexistent", "-m", "",   listen.c_str(), nullptr};
    // The child gets only these two variables, not the test's environment.
    std::vector<const char*> env = {state.c_str(), "PATH=/usr/sbin:/usr/bin:/sbin:/bin", nullptr};
    m_pid = ::fork();
    // In the child, stdout and stderr go to the log. _exit with 127 is reached only if execve
    // fails, and it avoids running the parent's exit handlers in the child.
    if (m_pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execve(program.c_str(), const_cast<char* const*>(argv.data()),
                 const_cast<char* const*>(env.data()));
        ::_exit(127);
    }
    // A failed fork returns -1, so Launch reports false.
    return m_pid > 0;
}

// Tries for up to 10 s, and each Answers call waits up to 100 ms. A child that has already exited
// is reaped, and m_pid is cleared so Stop skips it.
bool SnmpdAgent::AwaitReady() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {  // it gave up
            m_pid = -1;
            return false;
        }
        if (Answers(m_port)) return true;
    }
    return false;
}

std::string SnmpdAgent::Log() const {
    return testsupport::ReadFile(m_dir / "snmpd.log");
}

SnmpdAgent::~SnmpdAgent() {
    Stop();
}

// m_pid is cleared first, so a second Stop or the destructor does nothing. After SIGTERM it waits
// up to 50 x 100 ms = 5 s before SIGKILL, then blocks until the child is reaped.
void SnmpdAgent::Stop() {
    if (m_pid <= 0) return;
    const pid_t pid = m_pid;
    m_pid = -1;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(100ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace testsupport
