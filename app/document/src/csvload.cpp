/*
 * Parses a decoded address CSV into a compact table and serves its cells. Load gets the text from
 * ReadCsvText, Table::Read takes records from RecordParser one at a time, and Publish moves the
 * result into the members at the end. The first record becomes the header and later records become
 * rows. Cells lie back to back in one string, each followed by a NUL, and m_cellEnds holds each
 * cell's end, so row r, column c is cell r*m_nRowCells + c-1. AppendRow and SetFirstCell build a
 * list without a file.
 */
#include "document/csvload.h"

#include <algorithm>
#include <new>

#include "csvtext.h"

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';
constexpr char16_t kLineFeed = u'\n';

// One record's fields as the parser meets them: their texts one after
// another in text, where each ends in ends.
struct Fields {
    std::u16string text;
    std::vector<std::uint32_t> ends;
    // Stays true only while every field is plain and made of spaces; any quoted field clears it,
    // so " , ," counts as empty but "",x does not.
    bool onlySeparatorsAndSpaces = true;

    void Clear() {
        text.clear();
        ends.clear();
        onlySeparatorsAndSpaces = true;
    }
    int Count() const { return static_cast<int>(ends.size()); }
    std::u16string_view Field(std::size_t i) const {
        // No separators are stored: with text "abcd" and ends {1,4}, field 0 is "a" and field 1 is
        // "bcd".
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::u16string_view(text).substr(begin, ends[i] - begin);
    }
};

// Reads the records of decoded text one at a time (RFC 4180 with the
// reader's own results): a record ends at a line feed outside quotes, an
// empty line is no record.
class RecordParser {
public:
    // Only a view is kept, so the text must outlive the parser.
    explicit RecordParser(std::u16string_view text) : m_text(text) {}

    // The next record's fields: CSVERROR_NONE with fields, or the error
    // that stops the reading; end is set at the end of the text.
    CSVERROR Next(Fields& fields, bool header, bool& end);

private:
    CSVERROR QuotedField(Fields& fields, bool header);
    CSVERROR PlainField(Fields& fields);
    bool AtEnd() const { return m_next >= m_text.size(); }
    char16_t Peek() const { return m_text[m_next]; }

    std::u16string_view m_text;
    std::size_t m_next = 0;
};

CSVERROR RecordParser::Next(Fields& fields, bool header, bool& end) {
    fields.Clear();
    while (!AtEnd() && Peek() == kLineFeed) ++m_next;
    end = AtEnd();
    if (end) return CSVERROR_NONE;
    for (;;) {
        const CSVERROR field = Peek() == kQuote ? QuotedField(fields, header) : PlainField(fields);
        if (field != CSVERROR_NONE) return field;
        // An end is recorded for every field, even an empty one, so "a,,b" gives three fields.
        fields.ends.push_back(static_cast<std::uint32_t>(fields.text.size()));
        // The check comes after the push, so exactly kCsvMaxColumns fields pass and one more
        // fails.
        if (fields.Count() > kCsvMaxColumns) return CSVERROR_TOO_MANY_COLUMNS;
        if (AtEnd() || Peek() == kLineFeed) break;
        ++m_next;  // the separator
    }
    // Consumes the record's line feed so the next call starts on the following line.
    if (!AtEnd()) ++m_next;
    // A record of one field is refused: a list needs at least two columns.
    return fields.Count() < 2 ? CSVERROR_READ : CSVERROR_NONE;
}

CSVERROR RecordParser::QuotedField(Fields& fields, bool header) {
    fields.onlySeparatorsAndSpaces = false;
    // Skips the opening quote.
    ++m_next;
    for (;;) {
        if (AtEnd()) return CSVERROR_QUOTE;
        const char16_t c = m_text[m_next++];
        if (c == 0) return CSVERROR_READ;
        if (c == kQuote) {
            // "a""b" gives a"b: a quote followed by a quote is a literal, and any other quote
            // closes the field.
            if (AtEnd() || Peek() != kQuote) break;
            ++m_next;  // a doubled quote stands for one
        } else if (c == kLineFeed && header) {
            return CSVERROR_HEADER_LINE_BREAK;
        }
        fields.text.push_back(c);
    }
    // The closing quote ends the field.
    return AtEnd() || Peek() == kComma || Peek() == kLineFeed ? CSVERROR_NONE : CSVERROR_QUOTE;
}

CSVERROR RecordParser::PlainField(Fields& fields) {
    while (!AtEnd()) {
        const char16_t c = Peek();
        if (c == kComma || c == kLineFeed) break;
        // A quote inside an unquoted field, as in a"b, is refused.
        if (c == kQuote) return CSVERROR_QUOTE;
        if (c == 0) return CSVERROR_READ;
        // Only the space counts as blank; a tab makes the record non-empty.
        if (c != u' ') fields.onlySeparatorsAndSpaces = false;
        fields.text.push_back(c);
        ++m_next;
    }
    return CSVERROR_NONE;
}

}  // namespace

// Maps reader errors to message ids; the big-endian and not-UTF-8 errors share one id, and every
// unlisted result falls to the default.
int CsvErrorMessage(CSVERROR result) {
    switch (result) {
        case CSVERROR_HEADER_LINE_BREAK:
            return 153;
        case CSVERROR_COLUMN_COUNT:
            return 154;
        case CSVERROR_EMPTY_RECORD:
            return 155;
        case CSVERROR_HEADER_ONLY:
            return 156;
        case CSVERROR_QUOTE:
            return 157;
        case CSVERROR_BIG_ENDIAN:
        case CSVERROR_NOT_UTF8:
            return 158;
        case CSVERROR_LOOKS_UTF8:
            return 168;
        case CSVERROR_TOO_MANY_COLUMNS:
            return 169;
        case CSVERROR_NO_MEMORY:
            return 170;
        case CSVERROR_LOOKS_EUC_JP:
            return 171;
        case CSVERROR_NOT_SHIFT_JIS:
            return 172;
        default:
            return 144;
    }
}

// What a file gives while it is read, published at the end.
struct CsvLoad::Table {
    // Taken from the header as its field count minus one; each data row must have the same count.
    int separators = 0;
    std::map<int, std::u16string> header;
    std::u16string cellText;
    std::vector<std::uint32_t> cellEnds;
    std::size_t rows = 0;

    // Room for every cell of text at once, so that the lists never grow by
    // doubling: a cell takes at least its separator or line end.
    void Reserve(std::u16string_view text) {
        const auto breaks = static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char16_t c) { return c == kComma || c == kLineFeed; }));
        // "a,b\nc,d" has 7 units and 3 breaks, so 11 units and 4 ends are reserved, room for each
        // cell's NUL.
        cellText.reserve(text.size() + breaks + 1);
        cellEnds.reserve(breaks + 1);
    }
    void AddRow(const Fields& fields) {
        for (std::size_t i = 0; i < fields.ends.size(); ++i) {
            cellText += fields.Field(i);
            // The end is stored before the NUL is appended, so the next cell starts one past it.
            cellEnds.push_back(static_cast<std::uint32_t>(cellText.size()));
            cellText.push_back(u'\0');
        }
        ++rows;
    }
    CSVERROR Read(std::u16string_view text);
};

CSVERROR CsvLoad::Table::Read(std::u16string_view text) {
    Reserve(text);
    RecordParser parser(text);
    Fields fields;
    for (int records = 0;; ++records) {
        bool end = false;
        if (const CSVERROR read = parser.Next(fields, records == 0, end); read != CSVERROR_NONE) {
            return read;
        }
        if (end) {
            // Text with no record is a read error and a header alone is HEADER_ONLY; the table
            // needs at least one data row.
            return records == 0   ? CSVERROR_READ
                   : records == 1 ? CSVERROR_HEADER_ONLY
                                  : CSVERROR_NONE;
        }
        // A blank record stops the whole read, even when it is the header.
        if (fields.onlySeparatorsAndSpaces) return CSVERROR_EMPTY_RECORD;
        if (records == 0) {
            for (int i = 0; i < fields.Count(); ++i) {
                // Header keys count from 1, like the columns of GetCell.
                header.emplace_hint(header.end(), i + 1, fields.Field(static_cast<std::size_t>(i)));
            }
            separators = fields.Count() - 1;
        } else if (fields.Count() - 1 != separators) {
            // Rows added before the mismatch stay in the table, and Load publishes them with the
            // error.
            return CSVERROR_COLUMN_COUNT;
        } else {
            AddRow(fields);
        }
    }
}

CsvLoad::~CsvLoad() = default;

void CsvLoad::Swap(CsvLoad& other) noexcept {
    std::swap(m_nSeparatorCount, other.m_nSeparatorCount);
    m_header.swap(other.m_header);
    m_cellText.swap(other.m_cellText);
    m_cellEnds.swap(other.m_cellEnds);
    std::swap(m_nRowCells, other.m_nRowCells);
    std::swap(m_nRowCount, other.m_nRowCount);
}

// Resets every member by swapping with a default-constructed list.
void CsvLoad::Clear() {
    CsvLoad empty;
    Swap(empty);
}

void CsvLoad::SetHeaderCell(int column, std::u16string text) {
    m_header[column] = std::move(text);
}

void CsvLoad::AppendRow() {
    // The row width is fixed by the first row appended: the header size, at least 1. Header cells
    // added later do not widen the rows.
    if (m_nRowCount == 0) m_nRowCells = std::max(1, static_cast<int>(m_header.size()));
    for (int i = 0; i < m_nRowCells; ++i) {
        // Each new cell is empty: its end equals its start, and a NUL follows.
        m_cellEnds.push_back(static_cast<std::uint32_t>(m_cellText.size()));
        m_cellText.push_back(u'\0');
    }
    ++m_nRowCount;
}

std::size_t CsvLoad::CellBegin(std::size_t cell) const {
    // Cell 0 starts at 0, and every other cell starts one past the previous end, skipping its NUL.
    return cell == 0 ? 0 : m_cellEnds[cell - 1] + std::size_t{1};
}

std::u16string_view CsvLoad::GetCell(std::size_t row, int column) const {
    if (row >= m_nRowCount || column < 1 || column > m_nRowCells) return {};
    const std::size_t cell =
        row * static_cast<std::size_t>(m_nRowCells) + static_cast<std::size_t>(column - 1);
    const std::size_t begin = CellBegin(cell);
    return std::u16string_view(m_cellText).substr(begin, m_cellEnds[cell] - begin);
}

// The pointer is NUL-terminated and points into m_cellText, so any later change to the text can
// invalidate it.
const WCHAR* CsvLoad::GetCellText(std::size_t row, int column) const {
    if (row >= m_nRowCount || column < 1 || column > m_nRowCells) return u"";
    return m_cellText.c_str() + CellBegin(row * static_cast<std::size_t>(m_nRowCells) +
                                          static_cast<std::size_t>(column - 1));
}

CSVERROR CsvLoad::Load(const WCHAR* path, STRING_CODE code) {
    // A null path returns before Clear, so the current table stays.
    if (path == nullptr) return CSVERROR_READ;
    Clear();
    Table table;
    CSVERROR result = CSVERROR_NONE;
    try {
        std::u16string text;
        result = ReadCsvText(path, code, text);
        if (result == CSVERROR_NONE) result = table.Read(text);
    } catch (const std::bad_alloc&) {
        // Nothing of a list that does not fit is kept.
        table = Table{};
        result = CSVERROR_NO_MEMORY;
    }
    // Publish runs on every result, so after an error the list holds what was read up to it.
    Publish(table);
    return result;
}

void CsvLoad::Publish(Table& table) {
    m_nSeparatorCount = table.separators;
    m_header = std::move(table.header);
    m_cellText = std::move(table.cellText);
    m_cellEnds = std::move(table.cellEnds);
    // A read that failed before the header leaves separators at 0, so the width becomes 1.
    m_nRowCells = table.separators + 1;
    m_nRowCount = table.rows;
}

// rowNumber counts from 1. The result is TRUE when the row is out of range and nothing changes,
// and FALSE once the first cell is replaced.
BOOL CsvLoad::SetFirstCell(int rowNumber, const std::u16string& text) {
    if (rowNumber < 1 || static_cast<std::size_t>(rowNumber) > m_nRowCount) return TRUE;
    const std::size_t cell =
        static_cast<std::size_t>(rowNumber - 1) * static_cast<std::size_t>(m_nRowCells);
    const std::size_t begin = CellBegin(cell);
    const std::size_t length = m_cellEnds[cell] - begin;
    m_cellText.replace(begin, length, text);
    const auto shift = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(length);
    // Every end from the replaced cell on moves by the length difference: "ab" replaced by "xyz"
    // shifts them by +1.
    for (std::size_t i = cell; i < m_cellEnds.size(); ++i) {
        m_cellEnds[i] = static_cast<std::uint32_t>(m_cellEnds[i] + shift);
    }
    return FALSE;
}
