/*
 * Encodes and decodes the BER pieces an SNMPv1 exchange needs: lengths, tagged elements and OBJECT
 * IDENTIFIER contents, plus a reader that splits a byte range into elements. Dotted text goes
 * through ParseArcs, then AppendArc writes each arc in base 128, the first two arcs merged as
 * first*40+second. DecodeOid reverses this and refuses any arc longer than five bytes or wider
 * than 32 bits.
 */
#include "ber.h"

#include <charconv>

namespace devquery::ber {

namespace {

constexpr std::size_t kMaxArcBytes = 5;  // 32-bit arcs in base 128

// Collects the 7-bit digits least significant first, then writes them most significant first with
// the continuation bit on all but the last: 200 becomes 0x81 0x48, and zero still writes one byte.
void AppendArc(Bytes& out, std::uint32_t arc) {
    std::uint8_t digits[kMaxArcBytes];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<std::uint8_t>(arc & 0x7F);
        arc >>= 7;
    } while (arc != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(digits[--count] | 0x80));
    out.push_back(digits[0]);
}

std::optional<std::vector<std::uint32_t>> ParseArcs(std::string_view text) {
    // Empty parts (two dots in a row, a trailing dot, empty text) and non-digits fail; from_chars
    // also refuses a value over 32 bits.
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    std::vector<std::uint32_t> arcs;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        std::uint32_t arc = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), arc);
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        arcs.push_back(arc);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return arcs;
}

}  // namespace

void AppendLength(Bytes& out, std::size_t length) {
    if (length < 0x80) {
        out.push_back(static_cast<std::uint8_t>(length));
        return;
    }
    std::size_t count = 0;
    for (std::size_t rest = length; rest != 0; rest >>= 8) ++count;
    out.push_back(static_cast<std::uint8_t>(0x80 | count));
    while (count-- > 0) out.push_back(static_cast<std::uint8_t>(length >> (8 * count)));
}

void AppendElement(Bytes& out, std::uint8_t tag, ByteView contents) {
    out.push_back(tag);
    AppendLength(out, contents.size());
    out.insert(out.end(), contents.begin(), contents.end());
}

std::optional<Bytes> EncodeOid(std::string_view text) {
    const auto arcs = ParseArcs(text);
    if (!arcs || arcs->size() < 2) return std::nullopt;
    const std::uint32_t first = (*arcs)[0];
    const std::uint32_t second = (*arcs)[1];
    // Only 0, 1 and 2 may lead, and below 2 the second arc stays under 40; the limit on second
    // keeps first*40+second within 32 bits, so .2.999 encodes 1079 as 0x88 0x37.
    if (first > 2 || (first < 2 && second >= 40) || second > UINT32_MAX - 80) return std::nullopt;
    Bytes contents;
    AppendArc(contents, first * 40 + second);
    for (std::size_t i = 2; i < arcs->size(); ++i) AppendArc(contents, (*arcs)[i]);
    return contents;
}

std::optional<std::string> DecodeOid(ByteView contents) {
    if (contents.empty()) return std::nullopt;
    std::string text;
    std::uint64_t arc = 0;
    std::size_t arcBytes = 0;
    bool first = true;
    for (const std::uint8_t byte : contents) {
        // The 64-bit accumulator lets a fifth 7-bit group show a value over 32 bits before it
        // would be cut.
        arc = (arc << 7) | (byte & 0x7F);
        if (++arcBytes > kMaxArcBytes || arc > UINT32_MAX) return std::nullopt;
        if ((byte & 0x80) != 0) continue;
        if (first) {
            // The first subidentifier carries the first two arcs.
            const std::uint64_t top = arc < 80 ? arc / 40 : 2;
            text += '.' + std::to_string(top) + '.' + std::to_string(arc - top * 40);
            first = false;
        } else {
            text += '.' + std::to_string(arc);
        }
        arc = 0;
        arcBytes = 0;
    }
    // A last byte with its continuation bit set leaves an arc unfinished.
    if (arcBytes != 0) return std::nullopt;
    return text;
}

std::optional<Reader::Element> Reader::Next() {
    if (m_rest.size() < 2) return std::nullopt;
    const std::uint8_t tag = m_rest[0];
    std::size_t length = m_rest[1];
    std::size_t header = 2;
    if ((length & 0x80) != 0) {
        const std::size_t count = length & 0x7F;
        // Indefinite lengths (0x80) and lengths beyond 32 bits are refused.
        if (count == 0 || count > 4 || m_rest.size() < header + count) return std::nullopt;
        length = 0;
        // Big-endian length bytes: 0x82 0x01 0x2C gives 300.
        for (std::size_t i = 0; i < count; ++i) length = (length << 8) | m_rest[header + i];
        header += count;
    }
    // Compared against what remains after the header, so a huge length cannot overflow header +
    // length.
    if (length > m_rest.size() - header) return std::nullopt;
    Element element{tag, m_rest.subspan(header, length)};
    m_rest = m_rest.subspan(header + length);
    return element;
}

}  // namespace devquery::ber
