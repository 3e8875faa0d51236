/*
 * Parses the one query form that views accept, using a tokenizer that consumes its input as each
 * expected token matches. ParseQuery asks for the tokens in grammar order and fails at the first
 * mismatch. The table and any WHERE column must be listed by TableColumns, so only those names
 * reach the SQL built from the result.
 */
#include "query.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "database.h"

namespace msi::detail {
namespace {

// Counted in bytes of the UTF-8 text.
constexpr std::size_t kMaxQuery = 4096;

class Tokens {
public:
    explicit Tokens(std::string_view text) : m_text(text) {}

    // Upper-cases the input before comparing, so word must be given in capitals. A word boundary
    // is also required, so "SELECTED" does not match "SELECT".
    bool Keyword(std::string_view word) {
        Skip();
        if (m_text.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(m_text[i])) != word[i]) return false;
        }
        if (m_text.size() > word.size() && IsNameChar(m_text[word.size()])) return false;
        m_text.remove_prefix(word.size());
        return true;
    }
    bool Symbol(char symbol) {
        Skip();
        if (m_text.empty() || m_text.front() != symbol) return false;
        m_text.remove_prefix(1);
        return true;
    }
    // A name is letters, digits and '_', bare or in backquotes. "`File`" and "File" both give
    // File; "`File" fails.
    std::optional<std::string> Name() {
        Skip();
        const bool quoted = !m_text.empty() && m_text.front() == '`';
        if (quoted) m_text.remove_prefix(1);
        std::size_t length = 0;
        while (length < m_text.size() && IsNameChar(m_text[length])) ++length;
        if (length == 0) return std::nullopt;
        std::string name(m_text.substr(0, length));
        m_text.remove_prefix(length);
        if (quoted && !Symbol('`')) return std::nullopt;
        return name;
    }
    // Single-quoted with no escapes: the text ends at the next quote.
    std::optional<std::string> Text() {
        Skip();
        if (m_text.empty() || m_text.front() != '\'') return std::nullopt;
        const std::size_t end = m_text.find('\'', 1);
        if (end == std::string_view::npos) return std::nullopt;
        std::string text(m_text.substr(1, end - 1));
        m_text.remove_prefix(end + 1);
        return text;
    }
    bool AtEnd() {
        Skip();
        return m_text.empty();
    }

private:
    static bool IsNameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    }
    void Skip() {
        while (!m_text.empty() && std::isspace(static_cast<unsigned char>(m_text.front())) != 0)
            m_text.remove_prefix(1);
    }

    std::string_view m_text;
};

bool HasColumn(const std::string& table, const std::string& column) {
    const auto& columns = TableColumns(table);
    return std::any_of(columns.begin(), columns.end(),
                       [&](const char* name) { return column == name; });
}

}  // namespace

std::optional<Query> ParseQuery(const std::string& text) {
    if (text.size() > kMaxQuery) return std::nullopt;
    Tokens tokens(text);
    if (!tokens.Keyword("SELECT") || !tokens.Symbol('*') || !tokens.Keyword("FROM"))
        return std::nullopt;
    Query query;
    const auto table = tokens.Name();
    // An unknown table has no columns listed.
    if (!table || TableColumns(*table).empty()) return std::nullopt;
    query.table = *table;
    if (tokens.Keyword("WHERE")) {
        const auto column = tokens.Name();
        if (!column || !HasColumn(query.table, *column) || !tokens.Symbol('=')) return std::nullopt;
        const auto value = tokens.Text();
        if (!value) return std::nullopt;
        query.column = *column;
        query.value = *value;
    }
    // Trailing text rejects the whole query. "select * from File where Directory = 'Bin'" gives
    // table File, column Directory and value Bin.
    if (!tokens.AtEnd()) return std::nullopt;
    return query;
}

}  // namespace msi::detail
