/*
 * Builds the SNMPv1 GetRequest datagram and checks the answer, using the ber reader and writer for
 * every element. EncodeGetRequest nests bindings, PDU and message from the inside out, wrapping
 * each once its length is known. AnswersRequest is the cheap filter used while waiting: it only
 * finds the GetResponse and compares its id. ReadGetResponse then walks the same fields in order
 * (version, community, id, error-status, error-index, bindings). It writes the slots only after
 * the whole binding list has decoded.
 */
#include "message.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace devquery {

namespace {

bool AllZero(ByteView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// An INTEGER element whose value is 0; otherwise `failure` (a missing or
// empty INTEGER is malformed).
SnmpStatus ExpectZero(ber::Reader& reader, SnmpStatus failure) {
    // Both 00 and 00 00 count as zero; a nonzero byte anywhere gives the caller's failure status.
    const auto element = reader.Next();
    if (!element || element->tag != ber::kInteger || element->contents.empty()) {
        return status::kMalformed;
    }
    return AllZero(element->contents) ? status::kOk : failure;
}

SnmpStatus ExpectCommunity(ber::Reader& reader, std::string_view community) {
    const auto element = reader.Next();
    if (!element || element->tag != ber::kOctetString) return status::kMalformed;
    const ByteView got = element->contents;
    // Bytes are compared as unsigned and lengths must match, so "kestel" does not match "kestel2".
    const bool same =
        got.size() == community.size() &&
        std::equal(got.begin(), got.end(), community.begin(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    return same ? status::kOk : status::kWrongCommunity;
}

// The id is sent in two bytes; an agent may echo it in one.
SnmpStatus ExpectRequestId(ber::Reader& reader, std::uint16_t requestId) {
    const auto element = reader.Next();
    if (!element || element->tag != ber::kInteger) return status::kMalformed;
    const ByteView id = element->contents;
    // Id 5 is sent as 00 05; an echo of 05 or of 00 05 reads as 5, while three or more bytes never
    // match.
    if (id.empty() || id.size() > 2) return status::kWrongRequestId;
    const unsigned got = id.size() == 1 ? id[0] : (unsigned{id[0]} << 8) | id[1];
    return got == requestId ? status::kOk : status::kWrongRequestId;
}

// The fields of the datagram's outer SEQUENCE.
std::optional<ber::Reader> MessageFields(ByteView datagram) {
    ber::Reader outer(datagram);
    // Only the first element is read; bytes after the outer SEQUENCE are not examined.
    const auto message = outer.Next();
    if (!message || message->tag != ber::kSequence) return std::nullopt;
    return ber::Reader(message->contents);
}

// The fields of the next element when it is a GetResponse PDU.
std::optional<ber::Reader> ResponseFields(ber::Reader& fields) {
    const auto pdu = fields.Next();
    if (!pdu || pdu->tag != ber::kGetResponse) return std::nullopt;
    return ber::Reader(pdu->contents);
}

// A value matched to slots[slot], held until the whole list has decoded.
struct Binding {
    std::size_t slot;
    ByteView value;
};

// Decodes every binding of the list; values are matched to slots but not yet
// stored.
SnmpStatus ReadBindings(ByteView list, std::span<const RequestSlot> slots,
                        std::vector<Binding>& matched) {
    ber::Reader bindings(list);
    while (!bindings.AtEnd()) {
        const auto binding = bindings.Next();
        // Returning here leaves matched partly filled, but the caller stores nothing on failure.
        if (!binding || binding->tag != ber::kSequence) return status::kMalformed;
        ber::Reader parts(binding->contents);
        const auto name = parts.Next();
        if (!name || name->tag != ber::kObjectId) return status::kMalformed;
        const auto oid = ber::DecodeOid(name->contents);
        const auto value = parts.Next();
        if (!oid || !value) return status::kMalformed;
        // Any tag is accepted for the value. A binding whose identifier matches no slot is
        // skipped, and one matching several slots is recorded for each.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].oid == *oid) matched.push_back({i, value->contents});
        }
    }
    return status::kOk;
}

}  // namespace

std::optional<Bytes> EncodeGetRequest(std::string_view community, std::uint16_t requestId,
                                      std::span<const RequestSlot> slots) {
    Bytes bindings;
    for (const RequestSlot& slot : slots) {
        const auto oid = ber::EncodeOid(slot.oid);
        if (!oid) return std::nullopt;
        Bytes binding;
        ber::AppendElement(binding, ber::kObjectId, *oid);
        // Each binding asks with a NULL value, as a GetRequest carries no values.
        ber::AppendElement(binding, ber::kNull, ByteView());
        ber::AppendElement(bindings, ber::kSequence, binding);
    }
    // Big-endian in two bytes: id 0x1234 gives 12 34. Ids stay below 0x8000, so the top bit is
    // clear and the INTEGER stays positive.
    const std::uint8_t id[] = {static_cast<std::uint8_t>(requestId >> 8),
                               static_cast<std::uint8_t>(requestId & 0xFF)};
    const std::uint8_t zero[] = {0};
    Bytes pdu;
    ber::AppendElement(pdu, ber::kInteger, id);
    ber::AppendElement(pdu, ber::kInteger, zero);  // error-status
    ber::AppendElement(pdu, ber::kInteger, zero);  // error-index
    ber::AppendElement(pdu, ber::kSequence, bindings);
    Bytes message;
    ber::AppendElement(message, ber::kInteger, zero);  // version 1
    ber::AppendElement(message, ber::kOctetString, community);
    ber::AppendElement(message, ber::kGetRequest, pdu);
    Bytes whole;
    ber::AppendElement(whole, ber::kSequence, message);
    return whole;
}

bool AnswersRequest(ByteView datagram, std::uint16_t requestId) {
    auto fields = MessageFields(datagram);
    // Version and community are judged once the answer is known to be this one.
    if (!fields || !fields->Next() || !fields->Next()) return false;
    auto pduFields = ResponseFields(*fields);
    return pduFields && ExpectRequestId(*pduFields, requestId) == status::kOk;
}

SnmpStatus ReadGetResponse(ByteView datagram, std::string_view community, std::uint16_t requestId,
                           std::span<RequestSlot> slots) {
    auto fields = MessageFields(datagram);
    if (!fields) return status::kMalformed;
    if (const SnmpStatus s = ExpectZero(*fields, status::kWrongVersion); s != status::kOk) return s;
    if (const SnmpStatus s = ExpectCommunity(*fields, community); s != status::kOk) return s;
    auto pduFields = ResponseFields(*fields);
    if (!pduFields) return status::kMalformed;
    if (const SnmpStatus s = ExpectRequestId(*pduFields, requestId); s != status::kOk) return s;
    // The first zero check is error-status, the second error-index; both report kErrorStatus.
    if (const SnmpStatus s = ExpectZero(*pduFields, status::kErrorStatus); s != status::kOk)
        return s;
    if (const SnmpStatus s = ExpectZero(*pduFields, status::kErrorStatus); s != status::kOk)
        return s;
    const auto list = pduFields->Next();
    if (!list || list->tag != ber::kSequence) return status::kMalformed;
    // An empty list fails as a missing binding rather than leaving every slot unset.
    if (list->contents.empty()) return status::kMissingBinding;

    std::vector<Binding> matched;
    if (const SnmpStatus s = ReadBindings(list->contents, slots, matched); s != status::kOk) {
        return s;
    }
    for (const Binding& binding : matched) {
        RequestSlot& slot = slots[binding.slot];
        // A value longer than the slot keeps its first bytes: capacity 1 and contents 02 05 store
        // 02. A later binding for the same slot overwrites an earlier one.
        const ByteView kept = binding.value.first(std::min(binding.value.size(), slot.capacity));
        slot.value.assign(kept.begin(), kept.end());
        slot.received = true;
    }
    // Every slot must have received a value; an answer lacking one returns kMissingBinding with
    // the others still stored.
    const bool complete =
        std::all_of(slots.begin(), slots.end(), [](const RequestSlot& s) { return s.received; });
    return complete ? status::kOk : status::kMissingBinding;
}

}  // namespace devquery
