/*
 * Reads names from a font's name table. The table is laid out as a six-byte header (format, record
 * count, string offset) followed by twelve-byte records, all in big-endian order. LoadNameTable
 * copies the bytes and caps the record count to the records that fit. A NameCursor then walks the
 * records: FirstRecord starts it, and each GetNextName decodes one record and its string, clearing
 * the cursor after the last one. ShownFamilyName and FindName are loops over that walk. Strings
 * whose bytes fall outside the table read as empty.
 */
#include "fennocshell/fontinfo.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kRecordSize = 12;

// Big-endian: the byte at 'at' is the high byte.
std::uint16_t ReadBigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

std::u16string Utf16BigEndian(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // An odd trailing byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(ReadBigEndian16(bytes, i)));
    }
    return text;
}

std::u16string Latin1(std::span<const std::uint8_t> bytes) {
    // Each byte becomes one char16_t unchanged.
    return {bytes.begin(), bytes.end()};
}

}  // namespace

bool CFontInfo::LoadNameTable(std::span<const std::uint8_t> table) {
    // State is reset first, so a failed load leaves a table with no records.
    m_table.clear();
    m_nFormat = m_nRecords = m_nStringOffset = 0;
    if (table.size() < kHeaderSize) return false;
    m_table.assign(table.begin(), table.end());
    m_nFormat = ReadBigEndian16(table, 0);
    // The claimed count is capped to the whole records after the header. For example, a 30-byte
    // table claiming 5 records holds (30 - 6) / 12 = 2.
    const std::size_t fitting = (table.size() - kHeaderSize) / kRecordSize;
    const std::uint16_t claimed = ReadBigEndian16(table, 2);
    m_nRecords = static_cast<std::uint16_t>(std::min<std::size_t>(claimed, fitting));
    m_nStringOffset = ReadBigEndian16(table, 4);
    return true;
}

NameCursor CFontInfo::FirstRecord() const {
    if (m_nRecords == 0) return std::nullopt;
    return 0;
}

std::span<const std::uint8_t> CFontInfo::StringBytes(const NAMERECORD& record) const {
    const std::size_t start = std::size_t{m_nStringOffset} + record.offset;
    // The second test runs only when start is within the table, so the subtraction cannot wrap. A
    // string that does not fit gives an empty span.
    if (start > m_table.size() || record.length > m_table.size() - start) return {};
    return std::span<const std::uint8_t>(m_table).subspan(start, record.length);
}

void CFontInfo::GetNextName(NameCursor& cursor, NAMERECORD& record, std::u16string& name) const {
    // An empty or spent cursor leaves record and name untouched and makes sure the cursor is
    // empty.
    if (!cursor || *cursor >= m_nRecords) {
        cursor.reset();
        return;
    }
    const auto bytes = std::span<const std::uint8_t>(m_table).subspan(
        kHeaderSize + *cursor * kRecordSize, kRecordSize);
    record.platformId = ReadBigEndian16(bytes, 0);
    record.encodingId = ReadBigEndian16(bytes, 2);
    record.languageId = ReadBigEndian16(bytes, 4);
    record.nameId = ReadBigEndian16(bytes, 6);
    record.length = ReadBigEndian16(bytes, 8);
    record.offset = ReadBigEndian16(bytes, 10);
    const auto text = StringBytes(record);
    // Encoding 1 is read as UTF-16 big-endian; every other encoding is read one byte per
    // character.
    name = record.encodingId == 1 ? Utf16BigEndian(text) : Latin1(text);
    // The cursor is cleared after the last record, which ends the callers' loops.
    if (++*cursor >= m_nRecords) cursor.reset();
}

// Gives the first non-empty family name in the asked language. Failing that, it gives the last
// non-empty US English family name found, or nothing.
std::optional<std::u16string> ShownFamilyName(const CFontInfo& info, std::uint16_t languageId) {
    std::optional<std::u16string> english;
    NAMERECORD record;
    std::u16string name;
    for (NameCursor cursor = info.FirstRecord(); cursor;) {
        info.GetNextName(cursor, record, name);
        if (record.nameId != kNameFamily || name.empty()) continue;
        if (record.languageId == languageId) return name;
        if (record.languageId == kLanguageUsEnglish) english = name;
    }
    return english;
}

// Gives the first record's name that matches both ids, even an empty one, or nothing.
std::optional<std::u16string> CFontInfo::FindName(std::uint16_t languageId,
                                                  std::uint16_t nameId) const {
    NAMERECORD record;
    std::u16string name;
    for (NameCursor cursor = FirstRecord(); cursor;) {
        GetNextName(cursor, record, name);
        if (record.languageId == languageId && record.nameId == nameId) return name;
    }
    return std::nullopt;
}
