#include "query.h"

#include <cstdio>

#include "connection.h"
#include "request_id.h"

namespace devquery {

namespace {

// Room for every answer of ordinary size; a larger one doubles it.
std::size_t AnswerBufferSize(std::size_t slots, std::string_view community) {
    return slots * 512 + community.size() + 34;
}

}  // namespace

SnmpStatus RunGetRequest(const QueryTarget& target, std::string_view community,
                         std::span<RequestSlot> slots) {
    if (slots.empty() || community.empty()) return status::kBadArguments;
    if (target.host.empty()) return status::kNoAddress;
    SnmpConnection connection;
    if (const SnmpStatus s = connection.Open(target.host, target.port); s != status::kOk) return s;

    const auto requestId = NextRequestId();
    if (!requestId) return status::kEncodeFailed;
    std::printf("getRandomNumber =%d\n", int{*requestId});
    std::fflush(stdout);
    const auto message = EncodeGetRequest(community, *requestId, slots);
    if (!message) return status::kEncodeFailed;

    Bytes answer;
    // A datagram that is not the answer (another request's, or one that does
    // not decode) is skipped: only the time-out ends the wait.
    const SnmpStatus exchanged = connection.Exchange(
        *message, AnswerBufferSize(slots.size(), community), target.timeout,
        [id = *requestId](ByteView datagram) { return AnswersRequest(datagram, id); }, answer);
    if (exchanged != status::kOk) return exchanged;
    return ReadGetResponse(answer, community, *requestId, slots);
}

}  // namespace devquery
