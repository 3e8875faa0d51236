// The query forms a view takes: SELECT * FROM <table> [WHERE <column> = '<text>'].
#pragma once

#include <optional>
#include <string>

namespace msi::detail {

struct Query {
    std::string table;
    std::string column;  // empty without a WHERE clause
    std::string value;
};

// Keywords in any case; names bare or in backquotes. Empty for any other
// text, an unknown table or column, or a query longer than 4096 characters.
std::optional<Query> ParseQuery(const std::string& text);

}  // namespace msi::detail
