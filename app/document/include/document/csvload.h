// The address list of a document: a CSV file with a header record naming
// the columns and one data record per address. The file comes in one of the
// four encodings the package records (STRING_CODE), each decoded explicitly:
// code page 932 for ANSI, UTF-16 (either byte order) and UTF-8. As Windows
// reads text files: a byte-order mark is consumed, a carriage return before a
// line feed is dropped. The process's locale is never touched.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "piececore/addresscsv.h"
#include "win32/base.h"

enum CSVERROR : int {
    CSVERROR_NONE = 0,
    // No path, a file that cannot be read, a byte-order mark missing where
    // one is required, no record, or a record without a comma, empty or
    // holding a NUL character.
    CSVERROR_READ = 1,
    CSVERROR_HEADER_LINE_BREAK = 2,  // a line break inside quotes in the header
    CSVERROR_COLUMN_COUNT = 3,       // a data record's separators differ from the header's
    CSVERROR_EMPTY_RECORD = 4,       // nothing but separators and spaces
    CSVERROR_HEADER_ONLY = 5,
    CSVERROR_QUOTE = 6,       // a quote not closed, or inside a field that does not start with one
    CSVERROR_BIG_ENDIAN = 7,  // a UTF-16 big-endian mark where little-endian or UTF-8 was declared
};

// One data record: its number (the header is record 0) and its cells by
// column from 1.
struct CsvRow {
    int number = 0;
    std::map<int, std::u16string> cells;
};

class CsvLoad {
public:
    CsvLoad() = default;
    virtual ~CsvLoad();
    CsvLoad(const CsvLoad&) = delete;
    CsvLoad& operator=(const CsvLoad&) = delete;

    // Reads a file. Header, rows and separator count are published in every
    // case: after an error, the rows read before the failing record.
    CSVERROR Load(const WCHAR* path, STRING_CODE code);
    void Clear();
    // Trades contents with other.
    void Swap(CsvLoad& other) noexcept;

    // Cuts a record at its commas: 0, 1 for a record without a comma, 6 for
    // a quote out of place. Quotes around a field are taken off, a doubled
    // quote inside one stays single; separators gets the fields less one.
    int SplitRecord(const std::u16string& record, std::vector<std::u16string>& fields,
                    int& separators);
    // The first row with that number takes the text as its column 1: FALSE;
    // TRUE when there is no such row.
    BOOL SetFirstCell(int rowNumber, std::u16string text);
    // A list built from other text than a file: a header cell, and a row
    // with no cells after the last, its number above the last row's (row
    // numbers ascend, as a file's records do).
    void SetHeaderCell(int column, std::u16string text);
    void AppendRow(int number);

    const std::map<int, std::u16string>& GetHeader() const noexcept { return m_header; }
    const std::vector<std::unique_ptr<CsvRow>>& GetRows() const noexcept { return m_rows; }
    // The header's separators: columns less one.
    int GetSeparatorCount() const noexcept { return m_nSeparatorCount; }

private:
    struct Table;
    CSVERROR ReadRecords(const std::u16string& text, Table& table);
    void Publish(Table& table);

    int m_nSpaceCount = 0;  // spaces in the fields of the record last split
    int m_nSeparatorCount = 0;
    std::map<int, std::u16string> m_header;
    std::vector<std::unique_ptr<CsvRow>> m_rows;
};

// The byte-order mark check of a file declared UTF-16 little-endian or
// UTF-8: 0 (a little-endian or UTF-8 mark), 7 (big-endian), 1 (no mark, or
// a file that cannot be read).
int CheckCsvBom(const WCHAR* path);

// A little-endian copy of a UTF-16 big-endian file (its mark made FF FE)
// in the user's private temporary folder, its path in copyPath; FALSE for a
// file that cannot be read, one with a UTF-8 or little-endian mark, or no
// temporary folder. A last odd byte is not copied.
BOOL MakeLittleEndianCopy(const WCHAR* path, std::u16string& copyPath);

// Records of decoded CSV text: a record ends at a line feed outside quotes.
class ReadStringCustom {
public:
    explicit ReadStringCustom(std::u16string_view text) : m_text(text) {}
    // 0 at the end of the text, 1 a record (a NUL gives an empty one), 2 a
    // line break inside quotes in the first record, 6 the end inside quotes.
    int ReadRecord(std::u16string& record, BOOL& firstRecord);

private:
    std::u16string_view m_text;
    std::size_t m_next = 0;
};
