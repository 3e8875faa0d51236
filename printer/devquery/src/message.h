// SNMPv1 GetRequest encoding and GetResponse checking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ber.h"
#include "status.h"

namespace devquery {

// One object asked for, and what came back for it.
struct RequestSlot {
    std::string oid;           // dotted text
    std::size_t capacity = 0;  // bytes kept of the value
    Bytes value;               // at most capacity bytes
    bool received = false;
};

// The whole message; nullopt when an identifier cannot be encoded.
std::optional<Bytes> EncodeGetRequest(std::string_view community, std::uint16_t requestId,
                                      std::span<const RequestSlot> slots);

// Whether a datagram is the answer to the request sent with requestId: a
// GetResponse message carrying that id. Anything else (another request's
// answer, a datagram that does not decode that far) is not.
bool AnswersRequest(ByteView datagram, std::uint16_t requestId);

// Checks the answer to the request sent with community and requestId and
// stores the value of every binding whose identifier equals a slot's. Values
// are kept only from a binding list that decodes whole.
SnmpStatus ReadGetResponse(ByteView datagram, std::string_view community, std::uint16_t requestId,
                           std::span<RequestSlot> slots);

}  // namespace devquery
