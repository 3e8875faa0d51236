// One description of each table's columns serves the schema, the writer and
// the reader: a row visitor names every field once, and the three column
// handlers below turn it into column declarations, bound parameters or read
// values. Composite values spread over several columns (name_x, name_y, ...).
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model.h"
#include "store/carried.h"
#include "store/sqlite.h"

namespace vqd::store {

using Name = std::string_view;

template <typename Io>
void Spread(Io& io, Name name, PAPERSIZE& v) {
    io(std::string(name) + "_code", v.code);
    io(std::string(name) + "_width", v.width);
    io(std::string(name) + "_height", v.height);
}
template <typename Io>
void Spread(Io& io, Name name, DBLRECT& v) {
    io(std::string(name) + "_x", v.x);
    io(std::string(name) + "_y", v.y);
    io(std::string(name) + "_width", v.width);
    io(std::string(name) + "_height", v.height);
}
template <typename Io>
void Spread(Io& io, Name name, POINT_2D& v) {
    io(std::string(name) + "_x", v.x);
    io(std::string(name) + "_y", v.y);
}
template <typename Io>
void Spread(Io& io, Name name, PKGMATRIX& v) {
    io(std::string(name) + "_m11", v.m11);
    io(std::string(name) + "_m12", v.m12);
    io(std::string(name) + "_m21", v.m21);
    io(std::string(name) + "_m22", v.m22);
    io(std::string(name) + "_dx", v.dx);
    io(std::string(name) + "_dy", v.dy);
}
template <typename Io>
void Spread(Io& io, Name name, PKGCOLOR& v) {
    io(std::string(name) + "_alpha", v.alpha);
    io(std::string(name) + "_red", v.red);
    io(std::string(name) + "_green", v.green);
    io(std::string(name) + "_blue", v.blue);
    io(std::string(name) + "_none", v.none);
}
template <typename Io>
void Spread(Io& io, Name name, Font& v) {
    io(std::string(name) + "_face", v.face);
    io(std::string(name) + "_size", v.size);
    io(std::string(name) + "_color", v.color);
    io(std::string(name) + "_bold", v.bold);
    io(std::string(name) + "_italic", v.italic);
    io(std::string(name) + "_underline", v.underline);
}

template <typename T>
concept Whole = std::is_integral_v<T> || std::is_enum_v<T>;
template <typename T>
concept Leaf = Whole<T> || std::is_same_v<T, double> || std::is_same_v<T, std::u16string> ||
    std::is_same_v<T, OptionalText> || std::is_same_v<T, Bytes> ||
    std::is_same_v<T, std::optional<LONG>>;

// Calls Derived::Column for every leaf value, spreading composites.
template <typename Derived>
struct ColumnIo {
    template <typename T>
    void operator()(Name name, T& value) {
        if constexpr (Leaf<T>) {
            static_cast<Derived*>(this)->Column(name, value);
        } else {
            Spread(*this, name, value);
        }
    }
};

// Column declarations: "name TYPE, ...", the names, and what a select reads
// (a blob's length, or null when the value is not a blob, and its row id in
// place of the blob).
struct SchemaIo : ColumnIo<SchemaIo> {
    std::string columns;
    std::string names;
    std::string selected;
    int count = 0;

    template <typename T>
    void Column(Name name, T&) {
        const char* type = "INTEGER NOT NULL";
        if constexpr (std::is_same_v<T, double>) type = "REAL NOT NULL";
        if constexpr (std::is_same_v<T, std::u16string>) type = "TEXT NOT NULL";
        if constexpr (std::is_same_v<T, OptionalText>) type = "TEXT";
        if constexpr (std::is_same_v<T, Bytes>) type = "BLOB NOT NULL";
        if constexpr (std::is_same_v<T, std::optional<LONG>>) type = "INTEGER";
        const char* separator = count++ == 0 ? "" : ", ";
        const std::string n(name);
        columns += separator + n + " " + type;
        names += separator + n;
        // length() and typeof() read a blob's size, not its bytes.
        selected += separator +
                    (std::is_same_v<T, Bytes>
                         ? "CASE WHEN typeof(" + n + ") = 'blob' THEN length(" + n + ") END, rowid"
                         : n);
    }
};

// Binds a row's values to the parameters of an insert; a carried file as a
// zero blob of its size, to be written once the row is in.
struct BindIo : ColumnIo<BindIo> {
    explicit BindIo(Statement& statement) : stmt(statement) {}
    Statement& stmt;
    int index = 0;
    std::vector<std::pair<std::string, Bytes>> files;  // column, file

    template <typename T>
    void Column(Name name, T& value) {
        sqlite3_stmt* s = stmt.get();
        ++index;
        int rc = SQLITE_OK;
        if constexpr (Whole<T>) {
            rc = sqlite3_bind_int64(s, index, static_cast<sqlite3_int64>(value));
        } else if constexpr (std::is_same_v<T, double>) {
            rc = sqlite3_bind_double(s, index, value);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            rc = BindText(value);
        } else if constexpr (std::is_same_v<T, OptionalText>) {
            rc = value ? BindText(*value) : sqlite3_bind_null(s, index);
        } else if constexpr (std::is_same_v<T, Bytes>) {
            rc = sqlite3_bind_zeroblob64(s, index, value->size());
            files.emplace_back(name, value);
        } else {
            rc = value ? sqlite3_bind_int64(s, index, *value) : sqlite3_bind_null(s, index);
        }
        Check(stmt.db(), rc);
    }
    int BindText(const std::u16string& text) {
        return sqlite3_bind_text16(stmt.get(), index, text.data(),
                                   static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_STATIC);
    }
};

// Where a table's carried files are read from: the rows of the package file
// that the select reads.
struct RowFiles {
    std::shared_ptr<const PackageRows> rows;
    const char* table;
};

// Reads a row's values from the columns of a select, refusing a value of
// the wrong type or range as damage. A carried file stays in its row, its
// bytes unread: each read of it checks them (a damaged one is refused then).
struct ReadIo : ColumnIo<ReadIo> {
    ReadIo(Statement& statement, const RowFiles& rowFiles) : stmt(statement), files(rowFiles) {}
    Statement& stmt;
    const RowFiles& files;
    int index = 0;

    template <typename T>
    void Column(Name name, T& value) {
        sqlite3_stmt* s = stmt.get();
        const int column = index++;
        const int type = sqlite3_column_type(s, column);
        if constexpr (Whole<T>) {
            value = static_cast<T>(Integer<T>(type, column));
        } else if constexpr (std::is_same_v<T, double>) {
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) ThrowDamaged();
            value = sqlite3_column_double(s, column);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            value = Text(type, column);
        } else if constexpr (std::is_same_v<T, OptionalText>) {
            value = type == SQLITE_NULL ? OptionalText() : OptionalText(Text(type, column));
        } else if constexpr (std::is_same_v<T, Bytes>) {
            value = File(name, Integer<int>(type, column));
        } else {
            value = type == SQLITE_NULL ? std::optional<LONG>()
                                        : std::optional<LONG>(Integer<LONG>(type, column));
        }
    }

    template <typename T>
    sqlite3_int64 Integer(int type, int column) {
        using Limits = std::numeric_limits<std::conditional_t<std::is_enum_v<T>, int, T>>;
        if (type != SQLITE_INTEGER) ThrowDamaged();
        const sqlite3_int64 v = sqlite3_column_int64(stmt.get(), column);
        if (v < static_cast<sqlite3_int64>(Limits::min()) ||
            v > static_cast<sqlite3_int64>(Limits::max())) {
            ThrowDamaged();
        }
        return v;
    }
    Bytes File(Name column, sqlite3_int64 size) {
        sqlite3* db = stmt.db();
        const sqlite3_int64 rowid = sqlite3_column_int64(stmt.get(), index++);
        if (size < 0 || size > sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1)) ThrowDamaged();
        return RowFile(files.rows, files.table, std::string(column), rowid,
                       static_cast<std::uint64_t>(size));
    }
    std::u16string Text(int type, int column) {
        if (type != SQLITE_TEXT) ThrowDamaged();
        const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(stmt.get(), column));
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes16(stmt.get(), column));
        if (data == nullptr) return {};
        return std::u16string(data, bytes / sizeof(char16_t));
    }
};

}  // namespace vqd::store
