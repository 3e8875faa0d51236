// A datagram as the answer to a GetRequest: ReadGetResponse never keeps more
// of a value than its slot holds nor calls an incomplete answer complete, and
// every OBJECT IDENTIFIER it can decode encodes back to the same text.
#include <cstdlib>

#include "ber.h"
#include "reply.h"

namespace {

using namespace devquery;

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckOid(ByteView contents) {
    const auto text = ber::DecodeOid(contents);
    if (!text) return;
    const auto encoded = ber::EncodeOid(*text);
    Require(encoded.has_value());
    Require(ber::DecodeOid(*encoded) == text);
}

// Every element, constructed ones (a set bit 5 in the tag) walked into.
void CheckOids(ByteView data, int depth) {
    ber::Reader reader(data);
    while (const auto element = reader.Next()) {
        if (element->tag == ber::kObjectId) CheckOid(element->contents);
        if ((element->tag & 0x20) != 0 && depth < 8) CheckOids(element->contents, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView datagram(data, size);
    std::vector<RequestSlot> slots = fuzz::RequestSlots();
    const SnmpStatus status = ReadGetResponse(datagram, fuzz::kCommunity, fuzz::kRequestId, slots);
    bool complete = true;
    for (const RequestSlot& slot : slots) {
        Require(slot.value.size() <= slot.capacity);
        Require(slot.received || slot.value.empty());
        complete = complete && slot.received;
    }
    Require(status != status::kOk || complete);
    CheckOids(datagram, 0);
    return 0;
}
