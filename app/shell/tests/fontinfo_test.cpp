/*
 * Checks how CFontInfo reads a font's name table: records are decoded by their encoding, family
 * names are looked up by language, and offsets or lengths outside the table read nothing. Each
 * test builds a table with the NameTable helper, loads it with LoadNameTable and then reads it
 * back. Reading walks the records with a NameCursor, which starts at FirstRecord and is moved on
 * by GetNextName.
 */
#include "fennocshell/fontinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "nametable.h"

namespace {

using shell::testing::NameTable;

// Collects one name per record, empty ones included, in table order; GetNextName moves the cursor
// on and leaves it empty after the last record, which ends the loop.
std::vector<std::u16string> AllNames(const CFontInfo& info) {
    std::vector<std::u16string> names;
    NAMERECORD record;
    std::u16string name;
    for (NameCursor cursor = info.FirstRecord(); cursor;) {
        info.GetNextName(cursor, record, name);
        names.push_back(name);
    }
    return names;
}

TEST(FontInfo, EncodingOneIsUtf16WhateverThePlatformOthersAreEightBit) {
    NameTable table;
    table.Add(3, 1, 1041, 1, "\xE6\x98\x8E\xE6\x9C\x9D");  // Windows, UTF-16
    table.Add(1, 1, 11, 1, "\xE6\x98\x8E\xE6\x9C\x9D");    // Macintosh record of encoding 1
    // The raw bytes are decoded eight-bit, so the trailing 0xE9 becomes U+00E9 on its own rather
    // than starting a multi-byte sequence.
    table.AddBytes(1, 0, 0, 1, "Mincho\xE9");              // Macintosh Roman
    CFontInfo info;
    ASSERT_TRUE(info.LoadNameTable(table.Bytes()));
    const std::vector<std::u16string> expected{u"\u660e\u671d", u"\u660e\u671d", u"Mincho\u00e9"};
    EXPECT_EQ(AllNames(info), expected);
}

TEST(FontInfo, FindsTheFamilyOfTheLanguageOrNothing) {
    NameTable table;
    table.Add(3, 1, 1041, 1, "\xE6\x98\x8E\xE6\x9C\x9D");
    table.Add(3, 1, 1033, 4, "Mincho Regular");
    table.Add(3, 1, 1033, 1, "Mincho");
    CFontInfo info;
    ASSERT_TRUE(info.LoadNameTable(table.Bytes()));
    EXPECT_EQ(info.FindName(kLanguageUsEnglish, kNameFamily), u"Mincho");
    EXPECT_EQ(info.FindName(1041, kNameFamily), u"\u660e\u671d");
    // No record has language 1031, so nothing is found rather than falling back to another
    // language.
    EXPECT_EQ(info.FindName(1031, kNameFamily), std::nullopt);
}

// The name shown for a face: the language's first non-empty family name,
// else the last non-empty US-English one, else none.
TEST(FontInfo, ShownFamilyNameFallsBackToTheLastEnglishName) {
    // For 1041 the empty family name and the style record (name 4) are passed over, so the
    // Japanese family wins over the later "Second". For 1031 only a style name exists, so the
    // result falls back to English, where the trailing empty name is skipped and "Mincho Std" is
    // the last non-empty one.
    NameTable table;
    table.Add(3, 1, 1041, 1, "");
    table.Add(3, 1, 1041, 4, "\xE6\x98\x8E\xE6\x9C\x9D Regular");
    table.Add(3, 1, 1041, 1, "\xE6\x98\x8E\xE6\x9C\x9D");
    table.Add(3, 1, 1041, 1, "Second");
    table.Add(3, 1, 1033, 1, "Mincho");
    table.Add(3, 1, 1033, 1, "Mincho Std");
    table.Add(3, 1, 1033, 1, "");
    table.Add(3, 1, 1031, 4, "Mincho Standard");
    CFontInfo info;
    ASSERT_TRUE(info.LoadNameTable(table.Bytes()));
    const std::pair<std::uint16_t, std::optional<std::u16string>> cases[] = {
        {1041, u"\u660e\u671d"}, {1033, u"Mincho"}, {1031, u"Mincho Std"}};
    for (const auto& [language, shown] : cases) {
        SCOPED_TRACE(language);
        EXPECT_EQ(ShownFamilyName(info, language), shown);
    }
    NameTable styleOnly;
    styleOnly.Add(3, 1, 1033, 4, "Mincho Regular");
    styleOnly.Add(3, 1, 1033, 1, "");
    // Loading again replaces the earlier table on the same object; with no non-empty family name
    // in any language, nothing is shown.
    ASSERT_TRUE(info.LoadNameTable(styleOnly.Bytes()));
    EXPECT_EQ(ShownFamilyName(info, 1041), std::nullopt);
}

// A malformed font: each row breaks one offset or length of the table.
TEST(FontInfo, OffsetsAndLengthsOutsideTheTableReadNothing) {
    // The header is 6 bytes with the count at 2 and the string offset at 4; each record is 12
    // bytes with its length at +8 and its offset at +10.
    struct Case {
        const char* name;
        std::size_t cutTo;             // table size kept
        int recordCount;               // claimed count, -1 as built
        int stringOffset;              // -1 as built
        int firstLength, firstOffset;  // -1 as built
        std::size_t records;           // records that fit the table, read
        std::u16string firstName;
    };
    const Case cases[] = {
        {"header only", 6, -1, -1, -1, -1, 0, u""},
        {"count beyond the table", SIZE_MAX, 500, -1, -1, -1, 4, u"Mincho"},
        {"records cut", 6 + 12 + 5, -1, -1, -1, -1, 1, u""},
        {"string storage beyond the table", SIZE_MAX, -1, 0xFFFF, -1, -1, 2, u""},
        {"string offset beyond the storage", SIZE_MAX, -1, -1, -1, 0xFFF0, 2, u""},
        {"length beyond the storage", SIZE_MAX, -1, -1, 0xFFFF, -1, 2, u""},
        {"odd UTF-16 length drops the last byte", SIZE_MAX, -1, -1, 3, -1, 2, u"M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameTable table;
        table.Add(3, 1, 1033, 1, "Mincho");
        table.Add(3, 1, 1041, 1, "Gothic");
        std::vector<std::uint8_t> bytes = table.Bytes();
        if (c.recordCount >= 0) shell::testing::Put16(bytes, 2, c.recordCount);
        if (c.stringOffset >= 0) shell::testing::Put16(bytes, 4, c.stringOffset);
        if (c.firstLength >= 0) shell::testing::Put16(bytes, 6 + 8, c.firstLength);
        if (c.firstOffset >= 0) shell::testing::Put16(bytes, 6 + 10, c.firstOffset);
        // With SIZE_MAX the table keeps its full size.
        bytes.resize(std::min(bytes.size(), c.cutTo));
        CFontInfo info;
        // Any table with a whole 6-byte header loads; bad offsets only empty the names.
        ASSERT_TRUE(info.LoadNameTable(bytes));
        const auto names = AllNames(info);
        ASSERT_EQ(names.size(), c.records);
        if (!names.empty()) {
            EXPECT_EQ(names.front(), c.firstName);
        }
    }
}

// Five bytes cannot hold the 6-byte header, so the load fails.
TEST(FontInfo, TooShortForTheHeaderIsRefusedAndReadsNothing) {
    const std::vector<std::uint8_t> bytes{0, 0, 0, 1, 0};
    CFontInfo info;
    EXPECT_FALSE(info.LoadNameTable(bytes));
    EXPECT_FALSE(info.FirstRecord().has_value());
    // A cursor forced to 0 on an unloaded table is cleared by GetNextName, and the name passed in
    // keeps its old text.
    NameCursor cursor = 0;
    NAMERECORD record;
    std::u16string name = u"kept";
    info.GetNextName(cursor, record, name);
    EXPECT_FALSE(cursor.has_value());
    EXPECT_EQ(name, u"kept");
}

}  // namespace
