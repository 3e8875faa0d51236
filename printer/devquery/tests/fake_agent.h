// A small UDP responder on 127.0.0.1 for the answers a real agent will not
// give: wrong fields, cut datagrams, other senders, silence.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "query.h"
#include "snmp_wire.h"

namespace devquery::testing {

class FakeAgent {
public:
    enum class Sender {
        Agent,         // the agent's own address and port
        OtherPort,     // 127.0.0.1, another port
        OtherAddress,  // 127.0.0.2, the agent's port
    };
    struct Datagram {
        Bytes bytes;
        Sender sender = Sender::Agent;
    };
    // Decides what is sent back for one request (nothing: silence).
    using Responder = std::function<std::vector<Datagram>(const ParsedRequest&)>;

    // With repeatEvery above zero, what was sent back for the last request is
    // sent again at that interval until the next request comes or the agent
    // ends.
    explicit FakeAgent(Responder responder,
                       std::chrono::milliseconds repeatEvery = std::chrono::milliseconds(0));
    ~FakeAgent();
    FakeAgent(const FakeAgent&) = delete;
    FakeAgent& operator=(const FakeAgent&) = delete;

    std::uint16_t port() const { return m_port; }
    // Every request received so far, in order.
    std::vector<ParsedRequest> requests() const;

private:
    void Serve();
    int SocketFor(Sender sender) const;
    void Send(const std::vector<Datagram>& datagrams, const sockaddr_storage& to,
              socklen_t toLength) const;

    Responder m_responder;
    std::chrono::milliseconds m_repeatEvery;
    int m_agent = -1;
    int m_otherPort = -1;
    int m_otherAddress = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;  // guards m_requests
    std::vector<ParsedRequest> m_requests;
    std::thread m_thread;
};

// A responder that answers every requested object from values (objects not
// in the map are left out of the answer), echoing community and id.
FakeAgent::Responder AnswerFrom(std::vector<ReplyBinding> values);

// What an exchange the fake answers is given: the answer comes at once, so
// only a fault waits this out, however busy the machine is.
inline constexpr std::chrono::milliseconds kAnsweredWait = std::chrono::seconds(60);

inline QueryTarget TargetOf(const FakeAgent& agent, std::chrono::milliseconds timeout) {
    return QueryTarget{"127.0.0.1", agent.port(), timeout};
}

}  // namespace devquery::testing
