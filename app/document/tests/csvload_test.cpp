#include "document/csvload.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>

#include "csvsample.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

using csvsample::Utf16Bytes;
using Cells = std::map<int, std::u16string>;

class CsvFile : public testing::Test {
protected:
    CSVERROR Load(const std::string& bytes, STRING_CODE code) {
        testsupport::WriteFile(m_dir / "list.csv", bytes);
        return m_csv.Load(m_path.c_str(), code);
    }
    std::vector<int> RowNumbers() const {
        std::vector<int> numbers;
        for (std::size_t row = 0; row < m_csv.GetRowCount(); ++row) {
            numbers.push_back(static_cast<int>(row + 1));
        }
        return numbers;
    }
    Cells Row(std::size_t i) const {
        EXPECT_LT(i, m_csv.GetRowCount());
        Cells cells;
        for (int column = 1; column <= m_csv.GetRowCells(); ++column) {
            cells[column] = m_csv.GetCell(i, column);
            EXPECT_EQ(std::u16string(m_csv.GetCellText(i, column)), cells[column]);
        }
        return cells;
    }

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
        // Empty lines are no records.
        {"an empty line at the end", "name,city\nA,B\nC,D\n\n", CSVERROR_NONE, {1, 2}, {}},
        {"empty lines between and before",
         "\nname,city\n\n\nA,B\n\nC,D",
         CSVERROR_NONE,
         {1, 2},
         {{1, u"A"}, {2, u"B"}}},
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
        {"carriage returns only",
         "a,b\rx,y\r\ru,v\r",
         CSVERROR_NONE,
         {1, 2},
         {{1, u"x"}, {2, u"y"}}},
        {"a carriage return inside quotes",
         "a,b\r\n\"x\r\ny\",z\r\n",
         CSVERROR_NONE,
         {1},
         {{1, u"x\ny"}, {2, u"z"}}},
        {"a doubled quote before a separator",
         "a,b\n\"x\"\",y\",z\n",
         CSVERROR_NONE,
         {1},
         {{1, u"x\",y"}, {2, u"z"}}},
        {"a field of one quote", "a,b\n\"\"\"\",z\n", CSVERROR_NONE, {1}, {{1, u"\""}, {2, u"z"}}},
        {"an empty quoted field", "a,b\n\"\",z\n", CSVERROR_NONE, {1}, {{1, u""}, {2, u"z"}}},
        {"text after a closing quote", "a,b\n\"x\"y,z\n", CSVERROR_QUOTE, {}, {}},
        {"a closing quote, a space, a separator", "a,b\n\"x\" ,z\n", CSVERROR_QUOTE, {}, {}},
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
        {"UTF-8 without a mark", utf8, STRING_CODE_UTF8, CSVERROR_NONE},
        {"UTF-16LE with its mark", "\xFF\xFE" + le, STRING_CODE_UTF16LE, CSVERROR_NONE},
        {"UTF-16LE without a mark", le, STRING_CODE_UTF16LE, CSVERROR_READ},
        {"UTF-16BE with its mark", "\xFE\xFF" + be, STRING_CODE_UTF16BE, CSVERROR_NONE},
        {"UTF-16BE without a mark", be, STRING_CODE_UTF16BE, CSVERROR_NONE},
        // A mark decides, whatever was declared.
        {"UTF-16BE declared little-endian", "\xFE\xFF" + be, STRING_CODE_UTF16LE, CSVERROR_NONE},
        {"UTF-16BE declared UTF-8", "\xFE\xFF" + be, STRING_CODE_UTF8, CSVERROR_NONE},
        {"UTF-16LE declared big-endian", "\xFF\xFE" + le, STRING_CODE_UTF16BE, CSVERROR_NONE},
        {"UTF-16LE declared UTF-8", "\xFF\xFE" + le, STRING_CODE_UTF8, CSVERROR_NONE},
        {"UTF-8 declared UTF-16LE", "\xEF\xBB\xBF" + utf8, STRING_CODE_UTF16LE, CSVERROR_NONE},
        {"UTF-8 declared ANSI", "\xEF\xBB\xBF" + utf8, STRING_CODE_ANSI, CSVERROR_NONE},
        {"UTF-16LE declared ANSI", "\xFF\xFE" + le, STRING_CODE_ANSI, CSVERROR_NONE},
        // Without a mark, text that is not in the declared encoding is
        // refused, never read garbled.
        {"UTF-8 without a mark declared ANSI", utf8, STRING_CODE_ANSI, CSVERROR_LOOKS_UTF8},
        {"UTF-8 without a mark declared big-endian", utf8, STRING_CODE_UTF16BE,
         CSVERROR_LOOKS_UTF8},
        {"code page 932 declared UTF-8", cp932, STRING_CODE_UTF8, CSVERROR_NOT_UTF8},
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
    // The reader makes no copy.
    EXPECT_FALSE(std::filesystem::exists(win32::LocationPath(win32::Location::Temp) + "/copy.csv"));
}

// Address lists as spreadsheets, mail programs and editors write them: each
// loads with its rows, or is refused with the message of its own fault.
TEST_F(CsvFile, FilesAsProgramsWriteThem) {
    const std::u16string names = u"氏名,住所\n山田,\"東京, 1-2\"\n鈴木,大阪\n";
    const std::string utf8 = win32::Utf16ToUtf8(names);
    const std::string sjis =
        "\x8e\x81\x96\xbc,\x8f\x5a\x8f\x8a\r\n\x8e\x52\x93\x63,\"\x93\x8c\x8b\x9e, 1-2\"\r\n"
        "\x97\xe9\x96\xd8,\x91\xe5\x8d\xe3\r\n";
    std::string wide = "a";
    for (int column = 2; column <= kCsvMaxColumns + 1; ++column) wide += ",a";
    struct Case {
        const char* name;
        std::string bytes;
        STRING_CODE code;
        CSVERROR result;
        std::size_t rows;
        std::u16string lastCell;  // of the first row, when rows are read
        int message;              // when refused
    };
    const Case cases[] = {
        {"UTF-8 with a mark, chosen as ANSI", "\xEF\xBB\xBF" + utf8, STRING_CODE_ANSI,
         CSVERROR_NONE, 2, u"東京, 1-2", 0},
        {"UTF-8 without a mark", utf8, STRING_CODE_UTF8, CSVERROR_NONE, 2, u"東京, 1-2", 0},
        {"UTF-8 without a mark, chosen as ANSI", utf8, STRING_CODE_ANSI, CSVERROR_LOOKS_UTF8, 0,
         u"", 168},
        {"UTF-16LE with a mark", "\xFF\xFE" + Utf16Bytes(names, false), STRING_CODE_ANSI,
         CSVERROR_NONE, 2, u"東京, 1-2", 0},
        {"UTF-16BE with a mark", "\xFE\xFF" + Utf16Bytes(names, true), STRING_CODE_UTF16LE,
         CSVERROR_NONE, 2, u"東京, 1-2", 0},
        {"Shift_JIS with CR LF", sjis, STRING_CODE_ANSI, CSVERROR_NONE, 2, u"東京, 1-2", 0},
        {"Shift_JIS chosen as UTF-8", sjis, STRING_CODE_UTF8, CSVERROR_NOT_UTF8, 0, u"", 158},
        {"a line break inside quotes", "name,note\nA,\"line 1\r\nline 2\"\nB,x\n", STRING_CODE_UTF8,
         CSVERROR_NONE, 2, u"line 1\nline 2", 0},
        {"a doubled quote before a separator", "name,note\n\"The \"\"Inn\"\"\",x\n",
         STRING_CODE_UTF8, CSVERROR_NONE, 1, u"x", 0},
        {"blank lines and a trailing blank line", "name,city\n\nA,B\n\n\nC,D\n\n", STRING_CODE_UTF8,
         CSVERROR_NONE, 2, u"B", 0},
        {"CR-only line ends", "name,city\rA,B\rC,D\r", STRING_CODE_ANSI, CSVERROR_NONE, 2, u"B", 0},
        {"a ragged row", "name,city\nA,B\nC\n", STRING_CODE_UTF8, CSVERROR_READ, 1, u"B", 144},
        {"a row with an extra field", "name,city\nA,B,C\n", STRING_CODE_UTF8, CSVERROR_COLUMN_COUNT,
         0, u"", 154},
        {"header only", "name,city\r\n", STRING_CODE_UTF8, CSVERROR_HEADER_ONLY, 0, u"", 156},
        {"a quote left open", "name,city\nA,\"B\n", STRING_CODE_UTF8, CSVERROR_QUOTE, 0, u"", 157},
        {"a line break quoted in the header", "\"na\nme\",city\nA,B\n", STRING_CODE_UTF8,
         CSVERROR_HEADER_LINE_BREAK, 0, u"", 153},
        {"commas and spaces only", "name,city\n , \n", STRING_CODE_UTF8, CSVERROR_EMPTY_RECORD, 0,
         u"", 155},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR,\x01\0", 19), STRING_CODE_ANSI,
         CSVERROR_READ, 0, u"", 144},
        {"too many columns", wide + "\n" + wide + "\n", STRING_CODE_UTF8, CSVERROR_TOO_MANY_COLUMNS,
         0, u"", 169},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes, c.code), c.result);
        EXPECT_EQ(m_csv.GetRowCount(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(m_csv.GetCell(0, m_csv.GetRowCells()), c.lastCell);
        }
        if (c.result == CSVERROR_NONE) continue;
        EXPECT_EQ(CsvErrorMessage(c.result), c.message);
    }
}

// A file chosen as Shift_JIS loads only when every byte is of a character
// of the Japanese code page and it does not read as EUC-JP; otherwise it is
// refused with the message that names the encoding to choose, and no row
// is kept.
TEST_F(CsvFile, ShiftJisChosenRefusesBytesOfNoCharacterAndEucJp) {
    struct Case {
        const char* name;
        std::string row;  // under the header "a,b"
        CSVERROR result;
        Cells cells;  // of the row, when read
    };
    const Case cases[] = {
        {"kanji and hiragana",
         "\x8e\x52\x93\x63,\x82\xa0",
         CSVERROR_NONE,
         {{1, u"山田"}, {2, u"あ"}}},
        {"half-width katakana",
         "\xd4\xcf\xc0\xde,\xc0\xdb",
         CSVERROR_NONE,
         {{1, u"ﾔﾏﾀﾞ"}, {2, u"ﾀﾛ"}}},
        {"a user-defined character", "\xf0\x40,x", CSVERROR_NONE, {{1, u"\uE000"}, {2, u"x"}}},
        // Even runs of half-width katakana and kanji of lead byte 0x8E read
        // as EUC-JP too, but no likelier so.
        {"half-width katakana and a kanji that read as EUC-JP",
         "\xcc\xd8\xb6\xde,\x8e\xd0",
         CSVERROR_NONE,
         {{1, u"ﾌﾘｶﾞ"}, {2, u"社"}}},
        {"half-width katakana and another such kanji",
         "\xd4\xcf\xc0\xde,\x8e\xae",
         CSVERROR_NONE,
         {{1, u"ﾔﾏﾀﾞ"}, {2, u"式"}}},
        {"0x80", "\x80x,y", CSVERROR_NOT_SHIFT_JIS, {}},
        {"0xA0", "x,\xA0", CSVERROR_NOT_SHIFT_JIS, {}},
        {"0xFD", "\xFD,y", CSVERROR_NOT_SHIFT_JIS, {}},
        {"0xFF", "x,\xFF", CSVERROR_NOT_SHIFT_JIS, {}},
        {"a first byte before a separator", "\x93,y", CSVERROR_NOT_SHIFT_JIS, {}},
        {"a first byte before a line end", "x,\x93\ny,z", CSVERROR_NOT_SHIFT_JIS, {}},
        {"a first byte at the end of the file", "x,y\x93", CSVERROR_NOT_SHIFT_JIS, {}},
        {"a pair of no character", "\x85\x40,y", CSVERROR_NOT_SHIFT_JIS, {}},
        // EUC-JP: "氏名,住所", "山田,東京" hold bytes of no code page 932
        // character; "高橋,横浜市" and half-width katakana read as other
        // characters of it.
        {"EUC-JP",
         "\xbb\xe1\xcc\xbe,\xbd\xbb\xbd\xea\n\xbb\xb3\xc5\xc4,\xc5\xec\xb5\xfe",
         CSVERROR_LOOKS_EUC_JP,
         {}},
        {"EUC-JP that reads as code page 932",
         "\xb9\xe2\xb6\xb6,\xb2\xa3\xc9\xcd\xbb\xd4",
         CSVERROR_LOOKS_EUC_JP,
         {}},
        {"EUC-JP with half-width katakana",
         "\xce\xeb\xcc\xda,\x8e\xb6\x8e\xc5",
         CSVERROR_LOOKS_EUC_JP,
         {}},
        // "やまだ,たろう" and "ヤマダ,タロウ" read as code page 932 with
        // half-width punctuation beside kanji; "山田,急便" as half-width
        // katakana with a sound mark after a vowel.
        {"EUC-JP hiragana",
         "\xa4\xe4\xa4\xde\xa4\xc0,\xa4\xbf\xa4\xed\xa4\xa6",
         CSVERROR_LOOKS_EUC_JP,
         {}},
        {"EUC-JP katakana",
         "\xa5\xe4\xa5\xde\xa5\xc0,\xa5\xbf\xa5\xed\xa5\xa6",
         CSVERROR_LOOKS_EUC_JP,
         {}},
        {"EUC-JP kanji that read as half-width katakana",
         "\xbb\xb3\xc5\xc4,\xb5\xde\xca\xd8",
         CSVERROR_LOOKS_EUC_JP,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Load("a,b\n" + c.row + "\n", STRING_CODE_ANSI), c.result);
        if (c.result != CSVERROR_NONE) {
            EXPECT_EQ(m_csv.GetRowCount(), 0u);
            continue;
        }
        EXPECT_EQ(Row(0), c.cells);
    }
    // Each refusal names what to choose, in its own text.
    EXPECT_EQ(CsvErrorMessage(CSVERROR_LOOKS_EUC_JP), 171);
    EXPECT_EQ(CsvErrorMessage(CSVERROR_NOT_SHIFT_JIS), 172);
}

TEST_F(CsvFile, BytesThatAreNoCharacterOfAMarkedFileBecomeReplacementCharacters) {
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

// The big-endian copy is made in the user's private folder only; the reader
// decodes big-endian text in place and needs no folder.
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
    const BOOL copied = MakeLittleEndianCopy(m_path.c_str(), copy);
    const CSVERROR result = m_csv.Load(m_path.c_str(), STRING_CODE_UTF16BE);
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
    std::filesystem::current_path(current);
    EXPECT_FALSE(copied);
    EXPECT_EQ(result, CSVERROR_NONE);
    EXPECT_EQ(Row(0), (Cells{{1, u"x"}, {2, u"y"}}));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "copy.csv"));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap this process has in use.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// A list keeps its rows compactly: a few bytes for each byte of the file
// (its UTF-16 text, one NUL and one offset for each cell), not a heap
// record for each row and cell.
TEST_F(CsvFile, ALargeListTakesASmallMultipleOfItsFile) {
    std::string file = "name,zip,town\n";
    for (int row = 0; row < 200000; ++row) file += "Taro Yamada,100-0001,Chiyoda Tokyo\n";
    testsupport::WriteFile(m_dir / "list.csv", file);
    const std::size_t before = HeapInUse();
    ASSERT_EQ(m_csv.Load(m_path.c_str(), STRING_CODE_UTF8), CSVERROR_NONE);
    const std::size_t held = HeapInUse() - before;
    ASSERT_EQ(m_csv.GetRowCount(), 200000u);
    EXPECT_EQ(m_csv.GetCell(199999, 3), u"Chiyoda Tokyo");
    EXPECT_LT(held, 3 * file.size()) << held << " bytes for a file of " << file.size();
}

TEST_F(CsvFile, SetFirstCellWritesColumnOneOfTheRowWithThatNumber) {
    ASSERT_EQ(Load("a,b\nx,y\nu,v\n", STRING_CODE_ANSI), CSVERROR_NONE);
    EXPECT_FALSE(m_csv.SetFirstCell(2, u"first"));
    EXPECT_EQ(Row(1), (Cells{{1, u"first"}, {2, u"v"}}));
    EXPECT_TRUE(m_csv.SetFirstCell(3, u"none"));
    m_csv.Clear();
    EXPECT_EQ(m_csv.GetRowCount(), 0u);
    EXPECT_TRUE(m_csv.GetHeader().empty());
    EXPECT_TRUE(m_csv.SetFirstCell(1, u"none"));
    // A list built row by row, as from the text of an area of each mail.
    for (int number = 1; number <= 5; ++number) m_csv.AppendRow();
    for (const int number : {5, 1, 3}) {
        EXPECT_FALSE(m_csv.SetFirstCell(number, std::u16string(1, u'0' + number)));
    }
    EXPECT_TRUE(m_csv.SetFirstCell(0, u"none"));
    EXPECT_TRUE(m_csv.SetFirstCell(6, u"none"));
    std::vector<std::u16string> firsts;
    for (std::size_t row = 0; row < m_csv.GetRowCount(); ++row) {
        const std::u16string_view first = m_csv.GetCell(row, 1);
        firsts.emplace_back(first.empty() ? u"-" : first);
    }
    EXPECT_EQ(firsts, (std::vector<std::u16string>{u"1", u"-", u"3", u"-", u"5"}));
}

// The large list in each encoding, read whole; its speed is the
// benchmark's (scripts/bench.sh addresses).
TEST_F(CsvFile, TenThousandRowsOfTwelveColumns) {
    for (const csvsample::EncodedList& list : csvsample::LargeLists()) {
        SCOPED_TRACE(list.name);
        ASSERT_EQ(Load(list.bytes, list.code), CSVERROR_NONE);
        ASSERT_EQ(m_csv.GetRowCount(), std::size_t{csvsample::kRows});
        EXPECT_EQ(m_csv.GetRowCells(), csvsample::kColumns);
        EXPECT_EQ(m_csv.GetCell(0, 1), u"山田 1-1");
        EXPECT_EQ(m_csv.GetCell(csvsample::kRows - 1, csvsample::kColumns), csvsample::kLastCell);
    }
}

}  // namespace
