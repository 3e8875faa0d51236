// BER (definite lengths only) as SNMPv1 messages use it: writing elements,
// object identifiers in dotted text, and a bounded reader of elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devquery {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

namespace ber {

constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kOctetString = 0x04;
constexpr std::uint8_t kNull = 0x05;
constexpr std::uint8_t kObjectId = 0x06;
constexpr std::uint8_t kSequence = 0x30;
constexpr std::uint8_t kGetRequest = 0xA0;
constexpr std::uint8_t kGetResponse = 0xA2;

// Short form below 128, else 0x81 to 0x84 and the big-endian length.
void AppendLength(Bytes& out, std::size_t length);
// Tag, length and contents.
void AppendElement(Bytes& out, std::uint8_t tag, ByteView contents);
inline void AppendElement(Bytes& out, std::uint8_t tag, std::string_view contents) {
    AppendElement(
        out, tag,
        ByteView(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
}

// Contents of an OBJECT IDENTIFIER from dotted text (a leading full stop is
// ignored); nullopt when the text is no valid identifier.
std::optional<Bytes> EncodeOid(std::string_view text);
// Dotted text (".1.3.6...") of OBJECT IDENTIFIER contents; nullopt when the
// contents are empty, end inside an arc or hold an arc beyond 32 bits.
std::optional<std::string> DecodeOid(ByteView contents);

// Walks the elements of a byte range. Every length is checked against what
// remains, so a reader never leaves its range.
class Reader {
public:
    explicit Reader(ByteView data) : m_rest(data) {}

    struct Element {
        std::uint8_t tag = 0;
        ByteView contents;
    };
    // The next element; nullopt (and nothing consumed) when its header is
    // cut short, uses an unsupported length form or claims more than remains.
    std::optional<Element> Next();
    bool AtEnd() const { return m_rest.empty(); }

private:
    ByteView m_rest;
};

}  // namespace ber
}  // namespace devquery
