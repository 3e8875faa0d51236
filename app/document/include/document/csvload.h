// The address list of a document: a CSV file with a header record naming
// the columns and one data record per address. The file comes in one of the
// four encodings the package records (STRING_CODE), each decoded explicitly:
// code page 932 for ANSI, UTF-16 (either byte order) and UTF-8. The process's
// locale is never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "piececore/addresscsv.h"
#include "win32/base.h"

enum CSVERROR : int {
    CSVERROR_NONE = 0,
    // No path, a file that cannot be read, a byte-order mark missing where
    // one is required, no record, or a record without a comma or holding a
    // NUL character.
    CSVERROR_READ = 1,
    CSVERROR_HEADER_LINE_BREAK = 2,  // a line break inside quotes in the header
    CSVERROR_COLUMN_COUNT = 3,       // a data record's separators differ from the header's
    CSVERROR_EMPTY_RECORD = 4,       // nothing but separators and spaces
    CSVERROR_HEADER_ONLY = 5,
    // A quote not closed, inside a field that does not start with one, or
    // a closing quote followed by something else than a separator.
    CSVERROR_QUOTE = 6,
    CSVERROR_BIG_ENDIAN = 7,  // a UTF-16 big-endian mark where little-endian or UTF-8 was declared
    CSVERROR_NOT_UTF8 = 8,    // declared UTF-8, without a mark, and not UTF-8
    // Not in the declared encoding, without a mark, but UTF-8 text.
    CSVERROR_LOOKS_UTF8 = 9,
    CSVERROR_TOO_MANY_COLUMNS = 10,  // more than kCsvMaxColumns in a record
    CSVERROR_NO_MEMORY = 11,         // the list does not fit in memory
    // Declared in the Japanese code page, without a mark, but EUC-JP text.
    CSVERROR_LOOKS_EUC_JP = 12,
    // Declared in the Japanese code page, without a mark, and holding bytes
    // of none of its characters.
    CSVERROR_NOT_SHIFT_JIS = 13,
};

// The most columns an address list may have.
constexpr int kCsvMaxColumns = 1000;

// The message (category 0) that tells the user of a reader result.
int CsvErrorMessage(CSVERROR result);

class CsvLoad {
public:
    CsvLoad() = default;
    virtual ~CsvLoad();
    CsvLoad(const CsvLoad&) = delete;
    CsvLoad& operator=(const CsvLoad&) = delete;

    // Reads a file. Header, rows and separator count are published in every
    // case: after an error, the rows read before the failing record. A file
    // that starts with a byte-order mark is read in the mark's encoding,
    // whatever was declared. Lines end at CR LF, LF or a lone CR; empty
    // lines are skipped.
    CSVERROR Load(const WCHAR* path, STRING_CODE code);
    void Clear();
    // Trades contents with other.
    void Swap(CsvLoad& other) noexcept;

    // The row numbered rowNumber (from 1) takes the text as its column 1:
    // FALSE; TRUE when there is no such row.
    BOOL SetFirstCell(int rowNumber, const std::u16string& text);
    // A list built from other text than a file: a header cell, and a row
    // with the next number and as many empty cells as the header has
    // columns when the first row came (at least one).
    void SetHeaderCell(int column, std::u16string text);
    void AppendRow();

    const std::map<int, std::u16string>& GetHeader() const noexcept { return m_header; }
    // The data rows, numbered from 1 in file order (the header is 0).
    std::size_t GetRowCount() const noexcept { return m_nRowCount; }
    // A cell of a row (from 0) by its column (from 1); empty beyond the row.
    std::u16string_view GetCell(std::size_t row, int column) const;
    // The same ended by a NUL, valid until the list changes.
    const WCHAR* GetCellText(std::size_t row, int column) const;
    // The cells each row has.
    int GetRowCells() const noexcept { return m_nRowCells; }
    // The header's separators: columns less one.
    int GetSeparatorCount() const noexcept { return m_nSeparatorCount; }

private:
    struct Table;
    void Publish(Table& table);
    std::size_t CellBegin(std::size_t cell) const;

    int m_nSeparatorCount = 0;
    std::map<int, std::u16string> m_header;
    // The rows' cells, row after row, each m_nRowCells wide: their texts one
    // after another, each ended by a NUL, and where each ends.
    std::u16string m_cellText;
    std::vector<std::uint32_t> m_cellEnds;
    int m_nRowCells = 0;
    std::size_t m_nRowCount = 0;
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
