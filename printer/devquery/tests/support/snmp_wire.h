// Test side of the wire: GetResponse messages built field by field, so a test
// can get any field wrong, and GetRequests read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ber.h"

namespace devquery::testing {

// The printer maker's private-enterprise arc.
inline const std::string kEnterprise = ".1.3.6.1.4.1.32473";

struct ReplyBinding {
    std::string oid;
    std::uint8_t tag = ber::kInteger;
    Bytes value;
    Bytes raw;  // when not empty: the whole binding as it stands
};

struct ReplySpec {
    std::string community = "kestel";
    Bytes requestId;  // the id's content bytes
    std::uint8_t version = 0;
    std::uint8_t pduTag = ber::kGetResponse;
    std::uint8_t errorStatus = 0;
    std::uint8_t errorIndex = 0;
    std::vector<ReplyBinding> bindings;
};

Bytes BuildReply(const ReplySpec& spec);

// The id's two content bytes as a request carries them.
Bytes TwoByteId(std::uint16_t id);
// The id as an agent echoes it: one byte below 128, else two.
Bytes ShortestId(std::uint16_t id);

ReplyBinding IntegerBinding(const std::string& oid, Bytes value);
ReplyBinding StringBinding(const std::string& oid, const std::string& value);

struct ParsedRequest {
    std::string community;
    std::uint16_t requestId = 0;
    Bytes requestIdBytes;
    std::vector<std::string> oids;
};
std::optional<ParsedRequest> ParseRequest(ByteView datagram);

}  // namespace devquery::testing
