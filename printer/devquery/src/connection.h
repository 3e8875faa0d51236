// The UDP side of one query: the printer's resolved address and a socket,
// sending one message and waiting for the answer.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "ber.h"
#include "status.h"

namespace devquery {

class SnmpConnection {
public:
    SnmpConnection() = default;
    ~SnmpConnection();
    SnmpConnection(const SnmpConnection&) = delete;
    SnmpConnection& operator=(const SnmpConnection&) = delete;

    // Resolves host and takes the first address a socket can be made for;
    // the port is set to port.
    SnmpStatus Open(const std::string& host, std::uint16_t port);

    // Tells whether a datagram from the peer is the answer.
    using AnswerTest = std::function<bool(ByteView datagram)>;

    // Sends message and waits up to timeout for the answer, read into a
    // buffer of bufferSize bytes. A datagram that does not fit doubles the
    // buffer and sends the message again. Datagrams from any other address
    // or port, and those isAnswer refuses, are dropped and the wait goes on.
    SnmpStatus Exchange(ByteView message, std::size_t bufferSize, std::chrono::milliseconds timeout,
                        const AnswerTest& isAnswer, Bytes& answer);

private:
    enum class Wait { Answer, TooLarge, Failed };
    Wait AwaitAnswer(std::chrono::steady_clock::time_point deadline, const AnswerTest& isAnswer,
                     Bytes& buffer, std::size_t& received, SnmpStatus& failure);
    bool FromPeer(const sockaddr_storage& from, socklen_t fromLength) const;

    int m_socket = -1;
    sockaddr_storage m_peer{};
    socklen_t m_peerLength = 0;
};

}  // namespace devquery
