/*
 * Sends one SNMP request over UDP and waits for the matching reply. Open resolves the host and
 * keeps the first address a datagram socket can be made for, with the port set on it; Exchange
 * must come after it and refuses a connection that was never opened. Each send starts a fresh
 * deadline, and AwaitAnswer polls, skips datagrams from other endpoints or those the caller's test
 * rejects, and reports one too large for the buffer, after which Exchange doubles the buffer and
 * sends again. Failures carry the step in status::kStepMask's bits and the system code in the
 * others.
 */
#include "connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace devquery {

namespace {

// No datagram is larger; a buffer this size never truncates.
constexpr std::size_t kLargestDatagram = 65536;

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Families other than IPv4 and IPv6 are left unchanged.
void SetPort(sockaddr_storage& address, std::uint16_t port) {
    if (address.ss_family == AF_INET) {
        reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);
    } else if (address.ss_family == AF_INET6) {
        reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(port);
    }
}

// Only family, port and address are compared; the other fields of the structures are ignored.
bool SameEndpoint(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET) {
        const auto& x = reinterpret_cast<const sockaddr_in&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in&>(b);
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6) {
        const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
        return x.sin6_port == y.sin6_port &&
               std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof x.sin6_addr) == 0;
    }
    return false;
}

// The error's bits that overlap the step mask are dropped, so the step stays readable.
SnmpStatus SystemFailure(SnmpStatus step, int error) {
    return step | (static_cast<SnmpStatus>(error) & ~status::kStepMask);
}

}  // namespace

SnmpConnection::~SnmpConnection() {
    if (m_socket >= 0) ::close(m_socket);
}

SnmpStatus SnmpConnection::Open(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found); error != 0) {
        // getaddrinfo's codes are negative; keep them apart from errno values.
        return SystemFailure(status::kResolveStep, error == EAI_SYSTEM ? errno : -error);
    }
    const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    int lastError = 0;
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        // An address longer than m_peer is skipped rather than copied.
        if (entry->ai_addrlen > sizeof m_peer) continue;
        const int fd =
            ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        // The first entry that yields a socket wins; no connect is made, so replies are filtered
        // by FromPeer instead.
        m_socket = fd;
        std::memcpy(&m_peer, entry->ai_addr, entry->ai_addrlen);
        m_peerLength = entry->ai_addrlen;
        SetPort(m_peer, port);
        return status::kOk;
    }
    // lastError stays 0 when every entry was skipped for its length.
    return SystemFailure(status::kSocketStep, lastError);
}

bool SnmpConnection::FromPeer(const sockaddr_storage& from, socklen_t fromLength) const {
    return fromLength == m_peerLength && SameEndpoint(from, m_peer);
}

SnmpConnection::Wait SnmpConnection::AwaitAnswer(std::chrono::steady_clock::time_point deadline,
                                                 const AnswerTest& isAnswer, Bytes& buffer,
                                                 std::size_t& received, SnmpStatus& failure) {
    using namespace std::chrono;
    while (true) {
        // Rounds up, so a remaining 0.4 ms is waited as 1 ms rather than as a zero-timeout poll.
        const auto left = ceil<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            failure = status::kTimeout;
            return Wait::Failed;
        }
        pollfd watch{m_socket, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            failure = SystemFailure(status::kWaitStep, errno);
            return Wait::Failed;
        }
        if (ready == 0) continue;  // the deadline is checked above
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        // MSG_TRUNC gives the datagram's real length, so a cut answer is seen.
        const ssize_t got =
            ::recvfrom(m_socket, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        // MSG_DONTWAIT keeps a readiness that turns out false from blocking past the deadline.
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got < 0) {
            failure = SystemFailure(status::kReceiveStep, errno);
            return Wait::Failed;
        }
        // Datagrams from elsewhere are dropped without touching received, and the wait goes on.
        if (!FromPeer(from, fromLength)) continue;
        // With MSG_TRUNC, a length above the buffer size means the datagram was cut; Exchange then
        // grows the buffer.
        if (static_cast<std::size_t>(got) > buffer.size()) return Wait::TooLarge;
        received = static_cast<std::size_t>(got);
        // Replies the caller's test rejects are skipped within the same deadline.
        if (!isAnswer(ByteView(buffer.data(), received))) continue;
        return Wait::Answer;
    }
}

SnmpStatus SnmpConnection::Exchange(ByteView message, std::size_t bufferSize,
                                    std::chrono::milliseconds timeout, const AnswerTest& isAnswer,
                                    Bytes& answer) {
    if (m_socket < 0) return status::kBadArguments;
    // The buffer is kept across retries, so each doubling builds on the last.
    Bytes buffer(bufferSize);
    while (true) {
        const ssize_t sent = ::sendto(m_socket, message.data(), message.size(), MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr*>(&m_peer), m_peerLength);
        if (sent < 0) return SystemFailure(status::kSendStep, errno);
        // The deadline restarts with each send, so a resend after a too-large reply gets the full
        // timeout again.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::size_t received = 0;
        SnmpStatus failure = status::kOk;
        switch (AwaitAnswer(deadline, isAnswer, buffer, received, failure)) {
            case Wait::Answer:
                answer.assign(buffer.begin(), buffer.begin() + static_cast<long>(received));
                return status::kOk;
            case Wait::TooLarge:
                // At 65536 bytes no datagram can be cut, so an answer still too large counts as
                // malformed; from 1500 bytes, six doublings reach 96000.
                if (buffer.size() >= kLargestDatagram) return status::kMalformed;
                // The request is sent again, because the cut datagram has already been consumed.
                buffer.resize(buffer.size() * 2);
                break;
            case Wait::Failed:
                return failure;
        }
    }
}

}  // namespace devquery
