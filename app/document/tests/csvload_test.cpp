#include "document/csvload.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

using Cells = std::map<int, std::u16string>;

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

class CsvFile : public testing::Test {
protected:
    CSVERROR Load(const std::string& bytes, STRING_CODE code) {
        testsupport::WriteFile(m_dir / "list.csv", bytes);
        return m_csv.Load(m_path.c_str(), code);
    }
    std::vector<int> RowNumbers() const {
        std::vector<int> numbers;
        for (const auto& row : m_csv.GetRows()) numbers.push_back(row->number);
        return numbers;
    }
    Cells Row(std::size_t i) const { return m_csv.GetRows().at(i)->cells; }

    testsupport::TempDir m_dir;
    std::u16string m_path = win32::FromLinuxPath((m_dir / "list.csv").string());
    CsvLoad m_csv;
};

// The results of the reader over the records it meets, with what stays
// published. Code page 932 reads ASCII as it is.
TEST_F(CsvFile, ResultCodesAndWhatIsKept) {
    struct Case {
        const char* name;
        std::string text;
        CSVERROR result;
        std::vector<int> rows;  // numbers of the rows kept
        Cells firstRow;         // cells of the first row kept, when checked
    };
    const Case cases[] = {
        {"header and two rows",
         "name,city\nA,B\nC,D\n",
         CSVERROR_NONE,
         {1, 2},
         {{1, u"A"}, {2, u"B"}}},
        {"no line feed at the end", "name,city\nA,B", CSVERROR_NONE, {1}, {{1, u"A"}, {2, u"B"}}},
        {"an empty line at the end", "name,city\nA,B\nC,D\n\n", CSVERROR_READ, {1, 2}, {}},
        {"header only", "name,city\n", CSVERROR_HEADER_ONLY, {}, {}},
        {"empty file", "", CSVERROR_READ, {}, {}},
        {"header without a comma", "name\nA\n", CSVERROR_READ, {}, {}},
        {"a record with too many fields", "a,b\nx,y\n1,2,3\n4,5\n", CSVERROR_COLUMN_COUNT, {1}, {}},
        {"a record with too few fields", "a,b,c\nx,y\n", CSVERROR_COLUMN_COUNT, {}, {}},
        {"separators and spaces only", "a,b\nx,y\n , \n", CSVERROR_EMPTY_RECORD, {1}, {}},
        {"a letter, a space and a comma", "a,b\nx ,\n", CSVERROR_NONE, {1}, {{1, u"x "}, {2, u""}}},
        {"a quote inside an unquoted field", "a,b\nx\"y,z\n", CSVERROR_QUOTE, {}, {}},
        {"a comma and a doubled quote quoted",
         "a,b\n\"p,q\"\"r\",s\n",
         CSVERROR_NONE,
         {1},
         {{1, u"p,q\"r"}, {2, u"s"}}},
        {"a lone quote field", "a,b\n\",x\n", CSVERROR_QUOTE, {}, {}},
        {"a quote left open at the end", "a,b\n\"x,y\n", CSVERROR_QUOTE, {}, {}},
        {"a line break quoted in the header",
         "\"a\nb\",c\nx,y\n",
         CSVERROR_HEADER_LINE_BREAK,
         {},
         {}},
        {"a line break quoted in a record",
         "a,b\n\"x\ny\",z\nu,v\n",
         CSVERROR_NONE,
         {1, 2},
         {{1, u"x\ny"}, {2, u"z"}}},
        {"carriage return before line feed",
         "a,b\r\nx,y\r\n",
         CSVERROR_NONE,
         {1},
         {{1, u"x"}, {2, u"y"}}},
        {"a lone carriage return", "a,b\nx\r,y\n", CSVERROR_NONE, {1}, {{1, u"x\r"}, {2, u"y"}}},
        {"a NUL character", std::string("a,b\nx\0y,z\n", 10), CSVERROR_READ, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.text, STRING_CODE_ANSI), c.result);
        EXPECT_EQ(RowNumbers(), c.rows);
        if (!c.firstRow.empty() && !c.rows.empty()) {
            EXPECT_EQ(Row(0), c.firstRow);
        }
    }
    // The header and its separators of a good file.
    ASSERT_EQ(Load("name,city,zip\n1,2,3\n", STRING_CODE_ANSI), CSVERROR_NONE);
    EXPECT_EQ(m_csv.GetHeader(), (Cells{{1, u"name"}, {2, u"city"}, {3, u"zip"}}));
    EXPECT_EQ(m_csv.GetSeparatorCount(), 2);
    // A failed load leaves nothing of the one before.
    EXPECT_EQ(Load("", STRING_CODE_ANSI), CSVERROR_READ);
    EXPECT_TRUE(m_csv.GetHeader().empty());
    EXPECT_EQ(m_csv.GetSeparatorCount(), 0);
    EXPECT_EQ(m_csv.Load(nullptr, STRING_CODE_ANSI), CSVERROR_READ);
    EXPECT_EQ(m_csv.Load(u"/nonexistent/list.csv", STRING_CODE_UTF8), CSVERROR_READ);
}

// Japanese text in each encoding, with and without a byte-order mark.
TEST_F(CsvFile, FourEncodingsWithAndWithoutAMark) {
    // The last row holds a circled digit and a full-width tilde, which only
    // the Windows code page maps so.
    const std::u16string text = u"氏名,住所\n山田,東京\n①,～\n";
    const std::string cp932 =
        "\x8e\x81\x96\xbc,\x8f\x5a\x8f\x8a\n\x8e\x52\x93\x63,\x93\x8c\x8b\x9e\n\x87\x40,\x81\x60\n";
    const std::string utf8 = win32::Utf16ToUtf8(text);
    const std::string le = Utf16Bytes(text, false), be = Utf16Bytes(text, true);
    struct Case {
        const char* name;
        std::string bytes;
        STRING_CODE code;
        CSVERROR result;
    };
    const Case cases[] = {
        {"code page 932", cp932, STRING_CODE_ANSI, CSVERROR_NONE},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, STRING_CODE_UTF8, CSVERROR_NONE},
        {"UTF-8 without a mark", utf8, STRING_CODE_UTF8, CSVERROR_READ},
        {"UTF-16LE with its mark", "\xFF\xFE" + le, STRING_CODE_UTF16LE, CSVERROR_NONE},
        {"UTF-16LE without a mark", le, STRING_CODE_UTF16LE, CSVERROR_READ},
        {"UTF-16BE with its mark", "\xFE\xFF" + be, STRING_CODE_UTF16BE, CSVERROR_NONE},
        {"UTF-16BE without a mark", be, STRING_CODE_UTF16BE, CSVERROR_NONE},
        {"UTF-16BE declared little-endian", "\xFE\xFF" + be, STRING_CODE_UTF16LE,
         CSVERROR_BIG_ENDIAN},
        {"UTF-16BE declared UTF-8", "\xFE\xFF" + be, STRING_CODE_UTF8, CSVERROR_BIG_ENDIAN},
        {"UTF-16LE declared big-endian", "\xFF\xFE" + le, STRING_CODE_UTF16BE, CSVERROR_READ},
        // In a Unicode mode the mark decides.
        {"UTF-16LE declared UTF-8", "\xFF\xFE" + le, STRING_CODE_UTF8, CSVERROR_NONE},
        {"UTF-8 declared UTF-16LE", "\xEF\xBB\xBF" + utf8, STRING_CODE_UTF16LE, CSVERROR_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Load(c.bytes, c.code), c.result);
        if (c.result != CSVERROR_NONE) continue;
        EXPECT_EQ(m_csv.GetHeader(), (Cells{{1, u"氏名"}, {2, u"住所"}}));
        ASSERT_EQ(RowNumbers(), (std::vector<int>{1, 2}));
        EXPECT_EQ(Row(0), (Cells{{1, u"山田"}, {2, u"東京"}}));
        EXPECT_EQ(Row(1), (Cells{{1, u"①"}, {2, u"～"}}));
    }
    // The big-endian copy is gone after the load.
    EXPECT_FALSE(std::filesystem::exists(win32::LocationPath(win32::Location::Temp) + "/copy.csv"));
}

TEST_F(CsvFile, BytesThatAreNoCharacterBecomeReplacementCharacters) {
    // 0xA0 starts no character; 0x8E starts one that a line feed cannot end.
    ASSERT_EQ(Load("a,b\n\xA0x,y\x8E\n", STRING_CODE_ANSI), CSVERROR_NONE);
    EXPECT_EQ(Row(0), (Cells{{1, u"\uFFFDx"}, {2, u"y\uFFFD"}}));
    ASSERT_EQ(Load("\xEF\xBB\xBF"
                   "a,b\n\xFFx,y\n",
                   STRING_CODE_UTF8),
              CSVERROR_NONE);
    EXPECT_EQ(Row(0), (Cells{{1, u"\uFFFDx"}, {2, u"y"}}));
    // A big-endian file of an odd length loses its last byte.
    ASSERT_EQ(Load("\xFE\xFF" + Utf16Bytes(u"a,b\nx,y", true) + "\x41", STRING_CODE_UTF16BE),
              CSVERROR_NONE);
    EXPECT_EQ(Row(0), (Cells{{1, u"x"}, {2, u"y"}}));
}

// The big-endian copy is made in the user's private folder only: without one
// the load fails and writes nothing into the current folder.
TEST_F(CsvFile, TheBigEndianCopyNeedsThePrivateFolder) {
    const std::string be = "\xFE\xFF" + Utf16Bytes(u"a,b\nx,y\n", true);
    std::u16string copy;
    testsupport::WriteFile(m_dir / "list.csv", be);
    ASSERT_TRUE(MakeLittleEndianCopy(m_path.c_str(), copy));
    const std::filesystem::path copyPath = win32::ToLinuxPath(copy);
    EXPECT_EQ(copyPath.parent_path(), win32::LocationPath(win32::Location::Temp));
    EXPECT_EQ(testsupport::ReadFile(copyPath), "\xFF\xFE" + Utf16Bytes(u"a,b\nx,y\n", false));
    std::filesystem::remove(copyPath);

    const std::string root = std::getenv("TOLVANE_ROOT");
    const std::filesystem::path current = std::filesystem::current_path();
    // A root that is a file: no private folder can be made under it.
    testsupport::WriteFile(m_dir / "not-a-folder", "");
    std::filesystem::current_path(m_dir.path());
    ::setenv("TOLVANE_ROOT", (m_dir / "not-a-folder").c_str(), 1);
    const CSVERROR result = m_csv.Load(m_path.c_str(), STRING_CODE_UTF16BE);
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    std::filesystem::current_path(current);
    EXPECT_EQ(result, CSVERROR_READ);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "copy.csv"));
}

TEST_F(CsvFile, SetFirstCellWritesColumnOneOfTheRowWithThatNumber) {
    ASSERT_EQ(Load("a,b\nx,y\nu,v\n", STRING_CODE_ANSI), CSVERROR_NONE);
    EXPECT_FALSE(m_csv.SetFirstCell(2, u"first"));
    EXPECT_EQ(Row(1), (Cells{{1, u"first"}, {2, u"v"}}));
    EXPECT_TRUE(m_csv.SetFirstCell(3, u"none"));
    m_csv.Clear();
    EXPECT_TRUE(m_csv.GetRows().empty());
    EXPECT_TRUE(m_csv.GetHeader().empty());
    EXPECT_TRUE(m_csv.SetFirstCell(1, u"none"));
    // A list built row by row, as from the text of an area of each mail.
    for (int number = 1; number <= 5; ++number) m_csv.AppendRow(number);
    for (const int number : {5, 1, 3}) {
        EXPECT_FALSE(m_csv.SetFirstCell(number, std::u16string(1, u'0' + number)));
    }
    EXPECT_TRUE(m_csv.SetFirstCell(0, u"none"));
    EXPECT_TRUE(m_csv.SetFirstCell(6, u"none"));
    std::vector<std::u16string> firsts;
    for (const auto& row : m_csv.GetRows()) {
        firsts.push_back(row->cells.count(1) != 0 ? row->cells.at(1) : u"-");
    }
    EXPECT_EQ(firsts, (std::vector<std::u16string>{u"1", u"-", u"3", u"-", u"5"}));
}

// 10,000 rows of 12 columns in each encoding; a release build reads each in
// under 0.2 s. Timed as benchmarks time: after a load that grows the
// process's heap (a running application has one), the best of three. Other
// builds only read them once.
TEST_F(CsvFile, TenThousandRowsOfTwelveColumns) {
    std::u16string text = u"c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12\n";
    for (int row = 1; row <= 10000; ++row) {
        for (int column = 1; column <= 12; ++column) {
            text += win32::Format(u"\"山田 %d-%d\"", row, column);
            text += column < 12 ? u',' : u'\n';
        }
    }
    const std::string utf8 = win32::Utf16ToUtf8(text);
    // Code page 932: ASCII as it is, and the two characters of the name.
    std::string cp932;
    for (const char16_t c : text) {
        cp932 += c == u'山'   ? "\x8e\x52"
                 : c == u'田' ? "\x93\x63"
                              : std::string(1, static_cast<char>(c));
    }
    struct Case {
        const char* name;
        std::string bytes;
        STRING_CODE code;
    };
    const Case cases[] = {
        {"code page 932", cp932, STRING_CODE_ANSI},
        {"UTF-8", "\xEF\xBB\xBF" + utf8, STRING_CODE_UTF8},
        {"UTF-16LE", "\xFF\xFE" + Utf16Bytes(text, false), STRING_CODE_UTF16LE},
        {"UTF-16BE", "\xFE\xFF" + Utf16Bytes(text, true), STRING_CODE_UTF16BE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(m_dir / "list.csv", c.bytes);
        ASSERT_EQ(m_csv.Load(m_path.c_str(), c.code), CSVERROR_NONE);
#ifdef TOLVANE_RELEASE
        constexpr int kRuns = 3;
#else
        constexpr int kRuns = 0;
#endif
        double best = 1e9;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            ASSERT_EQ(m_csv.Load(m_path.c_str(), c.code), CSVERROR_NONE);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        ASSERT_EQ(m_csv.GetRows().size(), 10000U);
        EXPECT_EQ(m_csv.GetRows().back()->cells.at(12), u"山田 10000-12");
#ifdef TOLVANE_RELEASE
        std::printf("%s: %.3f s\n", c.name, best);
        EXPECT_LT(best, 0.2);
#endif
    }
}

}  // namespace
