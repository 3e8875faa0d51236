// Builds a font naming table as a font file holds it (big-endian), for the
// tests and the fuzz target's seeds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "win32/text.h"

namespace shell::testing {

// Writes the low 16 bits of value high byte first at at and at+1, e.g. 0x1234 as 0x12 then 0x34;
// higher bits are dropped and the vector must already be long enough.
inline void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned int value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// Collects name records and their string bytes separately; Bytes lays out the header, the record
// array and then the strings.
class NameTable {
public:
    // A name given as UTF-8: big-endian UTF-16 for encoding 1, else its bytes.
    void Add(unsigned int platform, unsigned int encoding, unsigned int language,
             unsigned int nameId, std::string_view utf8) {
        if (encoding != 1) {
            AddBytes(platform, encoding, language, nameId, utf8);
            return;
        }
        std::string bytes;
        // Each UTF-16 unit is stored high byte first; a surrogate pair becomes two such units.
        for (const char16_t c : win32::Utf8ToUtf16(utf8)) {
            bytes.push_back(static_cast<char>(c >> 8));
            bytes.push_back(static_cast<char>(c & 0xFF));
        }
        AddBytes(platform, encoding, language, nameId, bytes);
    }

    void AddBytes(unsigned int platform, unsigned int encoding, unsigned int language,
                  unsigned int nameId, std::string_view bytes) {
        // The six fields in record order: platform, encoding, language, name id, length and
        // offset. The offset is the string store's size before this append: after a 4-byte first
        // name, the second starts at 4.
        m_records.push_back({platform, encoding, language, nameId,
                             static_cast<unsigned int>(bytes.size()),
                             static_cast<unsigned int>(m_strings.size())});
        m_strings.insert(m_strings.end(), bytes.begin(), bytes.end());
    }

    [[nodiscard]] std::vector<std::uint8_t> Bytes() const {
        // The strings start after a 6-byte header and 12 bytes per record: two records give 30.
        // The first header field stays zero.
        const std::size_t storage = 6 + 12 * m_records.size();
        std::vector<std::uint8_t> bytes(storage);
        Put16(bytes, 2, static_cast<unsigned int>(m_records.size()));
        Put16(bytes, 4, static_cast<unsigned int>(storage));
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            for (std::size_t field = 0; field < 6; ++field) {
                Put16(bytes, 6 + 12 * i + 2 * field, m_records[i][field]);
            }
        }
        bytes.insert(bytes.end(), m_strings.begin(), m_strings.end());
        return bytes;
    }

private:
    // Each record holds its six values in the order Bytes writes them.
    std::vector<std::vector<unsigned int>> m_records;
    std::vector<std::uint8_t> m_strings;
};

}  // namespace shell::testing
