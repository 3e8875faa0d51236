#include "fake_agent.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace devquery::testing {

namespace {

int BoundSocket(const char* address, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port, which PortOf reads back.
    local.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &local.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd);
        throw std::runtime_error(std::string("bind failed on ") + address);
    }
    return fd;
}

std::uint16_t PortOf(int fd) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

}  // namespace

FakeAgent::FakeAgent(Responder responder, std::chrono::milliseconds repeatEvery)
    : m_responder(std::move(responder)), m_repeatEvery(repeatEvery) {
    m_agent = BoundSocket("127.0.0.1", 0);
    m_port = PortOf(m_agent);
    m_otherPort = BoundSocket("127.0.0.1", 0);
    // Only the address differs from the agent's, so a reply sent from here tests the address check
    // alone.
    m_otherAddress = BoundSocket("127.0.0.2", m_port);
    // Started last, because Serve uses every socket and field set above.
    m_thread = std::thread([this] { Serve(); });
}

FakeAgent::~FakeAgent() {
    m_stop = true;
    // Serve sees m_stop at its next poll time-out, so the join waits about one pause: 50 ms, or
    // repeatEvery.
    m_thread.join();
    ::close(m_agent);
    ::close(m_otherPort);
    ::close(m_otherAddress);
}

std::vector<ParsedRequest> FakeAgent::requests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Returned by copy under the lock, so callers get a snapshot while Serve keeps appending.
    return m_requests;
}

int FakeAgent::SocketFor(Sender sender) const {
    switch (sender) {
        case Sender::OtherPort:
            return m_otherPort;
        case Sender::OtherAddress:
            return m_otherAddress;
        case Sender::Agent:
            break;
    }
    return m_agent;
}

void FakeAgent::Send(const std::vector<Datagram>& datagrams, const sockaddr_storage& to,
                     socklen_t toLength) const {
    for (const Datagram& datagram : datagrams) {
        ::sendto(SocketFor(datagram.sender), datagram.bytes.data(), datagram.bytes.size(), 0,
                 reinterpret_cast<const sockaddr*>(&to), toLength);
    }
}

void FakeAgent::Serve() {
    Bytes buffer(65536);
    // What was sent back for the last request, and to whom.
    std::vector<Datagram> last;
    sockaddr_storage asker{};
    socklen_t askerLength = 0;
    const bool repeats = m_repeatEvery.count() > 0;
    const int pause = repeats ? static_cast<int>(m_repeatEvery.count()) : 50;
    while (!m_stop) {
        pollfd watch{m_agent, POLLIN, 0};
        // On a time-out, last is sent again. Before any request it is empty, so nothing goes out.
        if (::poll(&watch, 1, pause) <= 0) {
            if (repeats) Send(last, asker, askerLength);
            continue;
        }
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(m_agent, buffer.data(), buffer.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got <= 0) continue;
        const auto request = ParseRequest(ByteView(buffer.data(), static_cast<std::size_t>(got)));
        // A datagram that does not parse is neither recorded nor answered, and last is kept.
        if (!request) continue;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(*request);
        }
        // An empty list from the responder means silence, and it also stops any repetition.
        last = m_responder(*request);
        asker = from;
        askerLength = fromLength;
        Send(last, asker, askerLength);
    }
}

FakeAgent::Responder AnswerFrom(std::vector<ReplyBinding> values) {
    return [values = std::move(values)](const ParsedRequest& request) {
        ReplySpec reply;
        reply.community = request.community;
        reply.requestId = ShortestId(request.requestId);
        for (const std::string& oid : request.oids) {
            for (const ReplyBinding& value : values) {
                // Matches follow the request's order. An object listed twice in values is answered
                // twice, and one not listed is left out.
                if (value.oid == oid) reply.bindings.push_back(value);
            }
        }
        return std::vector<FakeAgent::Datagram>{{BuildReply(reply), FakeAgent::Sender::Agent}};
    };
}

}  // namespace devquery::testing
