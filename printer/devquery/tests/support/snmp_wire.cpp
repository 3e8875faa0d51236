/*
 * Builds SNMP reply messages and reads SNMP requests back, both through the BER helpers in ber.h.
 * BuildReply encodes from the inside out: each binding becomes a sequence of an OID and a value,
 * the bindings form a list, the PDU holds the id, error status, error index and that list, and the
 * message holds version, community and PDU inside one outer sequence. ParseRequest walks the same
 * nesting with ber::Reader and gives nullopt as soon as an element it needs is missing or
 * malformed. TwoByteId and ShortestId give the request id's content bytes in the two widths a test
 * compares.
 */
#include "snmp_wire.h"

#include <stdexcept>

namespace devquery::testing {

namespace {

// Gives one tag-length-contents element in a new buffer, so that elements can be nested by
// appending.
Bytes Element(std::uint8_t tag, const Bytes& contents) {
    Bytes out;
    ber::AppendElement(out, tag, contents);
    return out;
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

Bytes BuildReply(const ReplySpec& spec) {
    Bytes list;
    for (const ReplyBinding& binding : spec.bindings) {
        // A raw binding goes into the list byte for byte, without OID encoding, so a test can
        // place malformed bindings.
        if (!binding.raw.empty()) {
            Append(list, binding.raw);
            continue;
        }
        const auto oid = ber::EncodeOid(binding.oid);
        // Throws instead of returning, so a mistyped OID stops the test rather than producing a
        // quietly wrong reply.
        if (!oid) throw std::invalid_argument("bad OID in test reply: " + binding.oid);
        Bytes contents = Element(ber::kObjectId, *oid);
        Append(contents, Element(binding.tag, binding.value));
        Append(list, Element(ber::kSequence, contents));
    }
    // The id bytes are used as given, so the test chooses their width. Error status and error
    // index are each one content byte.
    Bytes pdu = Element(ber::kInteger, spec.requestId);
    Append(pdu, Element(ber::kInteger, {spec.errorStatus}));
    Append(pdu, Element(ber::kInteger, {spec.errorIndex}));
    Append(pdu, Element(ber::kSequence, list));
    Bytes message = Element(ber::kInteger, {spec.version});
    Append(message,
           Element(ber::kOctetString, Bytes(spec.community.begin(), spec.community.end())));
    Append(message, Element(spec.pduTag, pdu));
    return Element(ber::kSequence, message);
}

Bytes TwoByteId(std::uint16_t id) {
    // For example, 0x1234 gives {0x12, 0x34} and 5 gives {0x00, 0x05}.
    return {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
}

Bytes ShortestId(std::uint16_t id) {
    // 0x7F fits in one byte, while 0x80 takes two, {0x00, 0x80}, because a single 0x80 would read
    // as a negative BER integer.
    if (id < 0x80) return {static_cast<std::uint8_t>(id)};
    return TwoByteId(id);
}

ReplyBinding IntegerBinding(const std::string& oid, Bytes value) {
    return {oid, ber::kInteger, std::move(value), {}};
}

ReplyBinding StringBinding(const std::string& oid, const std::string& value) {
    return {oid, ber::kOctetString, Bytes(value.begin(), value.end()), {}};
}

std::optional<ParsedRequest> ParseRequest(ByteView datagram) {
    ber::Reader outer(datagram);
    const auto message = outer.Next();
    if (!message || message->tag != ber::kSequence) return std::nullopt;
    ber::Reader fields(message->contents);
    const auto version = fields.Next();
    const auto community = fields.Next();
    const auto pdu = fields.Next();
    // Version and community only have to be present; the PDU must carry the GetRequest tag.
    if (!version || !community || !pdu || pdu->tag != ber::kGetRequest) return std::nullopt;
    ParsedRequest request;
    request.community.assign(community->contents.begin(), community->contents.end());
    ber::Reader pduFields(pdu->contents);
    const auto id = pduFields.Next();
    const auto errorStatus = pduFields.Next();
    const auto errorIndex = pduFields.Next();
    const auto list = pduFields.Next();
    // An empty id is rejected. Error status and error index only have to exist.
    if (!id || !errorStatus || !errorIndex || !list || id->contents.empty()) return std::nullopt;
    request.requestIdBytes.assign(id->contents.begin(), id->contents.end());
    // Folds the id bytes big-endian into 16 bits, so a longer id keeps only its last two bytes:
    // {0x01, 0x02, 0x03} gives 0x0203.
    for (const std::uint8_t byte : id->contents) {
        request.requestId = static_cast<std::uint16_t>((request.requestId << 8) | byte);
    }
    ber::Reader bindings(list->contents);
    // An empty binding list gives a request with no OIDs.
    while (!bindings.AtEnd()) {
        const auto binding = bindings.Next();
        if (!binding) return std::nullopt;
        ber::Reader parts(binding->contents);
        // Only the binding's first element is decoded, as the OID; the value after it is never
        // read.
        const auto name = parts.Next();
        const auto oid = name ? ber::DecodeOid(name->contents) : std::nullopt;
        if (!oid) return std::nullopt;
        request.oids.push_back(*oid);
    }
    return request;
}

}  // namespace devquery::testing
