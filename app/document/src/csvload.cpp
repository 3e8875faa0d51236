#include "document/csvload.h"

#include <algorithm>

#include "csvtext.h"

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';

// The field with its quotes taken off, a doubled quote kept once.
std::u16string Unquote(std::u16string_view piece) {
    if (piece.find(kQuote) == std::u16string_view::npos) return std::u16string(piece);
    std::u16string field;
    field.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] != kQuote) {
            field.push_back(piece[i]);
        } else if (i + 1 < piece.size() && piece[i + 1] == kQuote) {
            field.push_back(kQuote);
            ++i;
        }
    }
    return field;
}

std::map<int, std::u16string> Columns(std::vector<std::u16string>& fields) {
    std::map<int, std::u16string> columns;
    int column = 1;
    for (std::u16string& field : fields)
        columns.emplace_hint(columns.end(), column++, std::move(field));
    return columns;
}

}  // namespace

// What a file gives while it is read, published at the end.
struct CsvLoad::Table {
    int separators = 0;
    std::map<int, std::u16string> header;
    std::vector<std::unique_ptr<CsvRow>> rows;
};

CsvLoad::~CsvLoad() = default;

void CsvLoad::Swap(CsvLoad& other) noexcept {
    std::swap(m_nSpaceCount, other.m_nSpaceCount);
    std::swap(m_nSeparatorCount, other.m_nSeparatorCount);
    m_header.swap(other.m_header);
    m_rows.swap(other.m_rows);
}

void CsvLoad::Clear() {
    m_rows.clear();
    m_header.clear();
    m_nSeparatorCount = 0;
    m_nSpaceCount = 0;
}

void CsvLoad::SetHeaderCell(int column, std::u16string text) {
    m_header[column] = std::move(text);
}

void CsvLoad::AppendRow(int number) {
    auto row = std::make_unique<CsvRow>();
    row->number = number;
    m_rows.push_back(std::move(row));
}

CSVERROR CsvLoad::Load(const WCHAR* path, STRING_CODE code) {
    if (path == nullptr) return CSVERROR_READ;
    if (!m_rows.empty()) Clear();
    Table table;
    std::u16string text;
    CSVERROR result = ReadCsvText(path, code, text);
    if (result == CSVERROR_NONE) result = ReadRecords(text, table);
    Publish(table);
    return result;
}

CSVERROR CsvLoad::ReadRecords(const std::u16string& text, Table& table) {
    ReadStringCustom reader(text);
    BOOL first = TRUE;
    int records = 0;
    std::u16string record;
    std::vector<std::u16string> fields;
    for (;;) {
        const int read = reader.ReadRecord(record, first);
        if (read == 0) {
            return records == 0   ? CSVERROR_READ
                   : records == 1 ? CSVERROR_HEADER_ONLY
                                  : CSVERROR_NONE;
        }
        if (read != 1) return static_cast<CSVERROR>(read);
        int separators = 0;
        if (const int split = SplitRecord(record, fields, separators); split != 0) {
            return static_cast<CSVERROR>(split);
        }
        if (static_cast<int>(record.size()) - m_nSpaceCount == separators) {
            return CSVERROR_EMPTY_RECORD;
        }
        if (records == 0) {
            table.header = Columns(fields);
            table.separators = separators;
        } else if (separators != table.separators) {
            return CSVERROR_COLUMN_COUNT;
        } else {
            auto row = std::make_unique<CsvRow>();
            row->number = records;
            row->cells = Columns(fields);
            table.rows.push_back(std::move(row));
        }
        ++records;
    }
}

void CsvLoad::Publish(Table& table) {
    m_nSeparatorCount = table.separators;
    m_header = std::move(table.header);
    m_rows = std::move(table.rows);
}

int CsvLoad::SplitRecord(const std::u16string& record, std::vector<std::u16string>& fields,
                         int& separators) {
    m_nSpaceCount = 0;
    fields.clear();
    if (record.find(kComma) == std::u16string::npos) return 1;
    std::u16string pending;  // a quoted field cut at a comma, with that comma
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = record.find(kComma, start);
        const bool last = comma == std::u16string::npos;
        std::u16string_view piece = std::u16string_view(record).substr(
            start, last ? std::u16string_view::npos : comma - start);
        start = comma + 1;
        if (!pending.empty()) {
            pending += piece;
            piece = pending;
        }
        if (!piece.empty() && piece.front() == kQuote) {
            if (piece.size() < 2 || piece.back() != kQuote) {
                if (last) return 6;
                if (pending.empty()) pending = piece;
                pending += kComma;
                continue;
            }
            piece = piece.substr(1, piece.size() - 2);
        } else if (piece.find(kQuote) != std::u16string_view::npos) {
            return 6;
        }
        std::u16string field = Unquote(piece);
        pending.clear();
        m_nSpaceCount += static_cast<int>(std::count(field.begin(), field.end(), u' '));
        fields.push_back(std::move(field));
        if (last) break;
    }
    separators = static_cast<int>(fields.size()) - 1;
    return 0;
}

BOOL CsvLoad::SetFirstCell(int rowNumber, std::u16string text) {
    // Row numbers ascend, so the first row with the number is found by
    // halving, and a list built row by row stays linear.
    const auto row = std::lower_bound(
        m_rows.begin(), m_rows.end(), rowNumber,
        [](const std::unique_ptr<CsvRow>& r, int number) { return r->number < number; });
    if (row == m_rows.end() || (*row)->number != rowNumber) return TRUE;
    (*row)->cells[1] = std::move(text);
    return FALSE;
}

int ReadStringCustom::ReadRecord(std::u16string& record, BOOL& firstRecord) {
    record.clear();
    bool inQuotes = false;
    std::size_t end = m_next;
    bool ended = false;  // by a line feed outside quotes
    while (!ended) {
        if (end >= m_text.size()) {
            if (inQuotes) {
                m_next = end;
                return 6;
            }
            break;
        }
        const char16_t c = m_text[end++];
        if (c == 0) {
            m_next = end;
            return 1;
        }
        if (c == kQuote) {
            inQuotes = !inQuotes;
        } else if (c == u'\n') {
            if (inQuotes && firstRecord) {
                m_next = end;
                return 2;
            }
            ended = !inQuotes;
        }
    }
    const std::u16string_view text = m_text.substr(m_next, end - m_next);
    m_next = end;
    firstRecord = FALSE;
    record = ended ? text.substr(0, text.size() - 1) : text;
    return text.empty() ? 0 : 1;
}
