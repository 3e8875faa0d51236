// The naming table of a TrueType or OpenType font, so that a face name can be
// translated between the names the font records for different languages.
// The table comes from the font file; every record and string is checked
// against the table's size before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One record of the naming table, in host order.
struct NAMERECORD {
    std::uint16_t platformId = 0;
    std::uint16_t encodingId = 0;
    std::uint16_t languageId = 0;
    std::uint16_t nameId = 0;
    std::uint16_t length = 0;
    std::uint16_t offset = 0;
};

// Index of the next record to read; empty after the last one.
using NameCursor = std::optional<std::size_t>;

class CFontInfo {
public:
    // Copies the table; false when it is too short to hold its header.
    bool LoadNameTable(std::span<const std::uint8_t> table);

    // The first record, or empty when the table holds none.
    [[nodiscard]] NameCursor FirstRecord() const;

    // Reads the record at the cursor and moves the cursor on. A name of
    // encoding 1 is big-endian UTF-16, any other is 8-bit text (Latin-1).
    // A name whose bytes lie outside the string storage is read as empty.
    // Does nothing when the cursor is empty.
    void GetNextName(NameCursor& cursor, NAMERECORD& record, std::u16string& name) const;

    // The name of this id recorded for this language, when there is one.
    [[nodiscard]] std::optional<std::u16string> FindName(std::uint16_t languageId,
                                                         std::uint16_t nameId) const;

    [[nodiscard]] std::uint16_t RecordCount() const { return m_nRecords; }

private:
    [[nodiscard]] std::span<const std::uint8_t> StringBytes(const NAMERECORD& record) const;

    std::uint16_t m_nFormat = 0;
    // Records that lie wholly inside the table; the header may claim more.
    std::uint16_t m_nRecords = 0;
    std::uint16_t m_nStringOffset = 0;
    std::vector<std::uint8_t> m_table;
};

// Family name (name id 1) in US English, the language the view stores.
constexpr std::uint16_t kNameFamily = 1;
constexpr std::uint16_t kLanguageUsEnglish = 1033;

// The family name a face is shown by in a language: the first non-empty
// family name the table records for the language, else the last non-empty
// one in US English; none when it records neither.
std::optional<std::u16string> ShownFamilyName(const CFontInfo& info, std::uint16_t languageId);
