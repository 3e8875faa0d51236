/*
 * Converts between an in-memory Package and a package file, which is a SQLite database with
 * Property, File and Registry tables, and merges transforms into packages. Loading reads all three
 * tables into a cleared Package. Saving writes them in one transaction, reusing one prepared
 * statement per table for every row. Neither direction leaves a partial result: a failed load
 * empties the Package, and a failed save deletes the file.
 */
#include "msi/package.h"

#include <unistd.h>

#include <algorithm>

#include "database.h"
#include "msi/errors.h"

namespace msi {
namespace {

using detail::Prepare;
using detail::Stmt;

// A NULL reads as an empty string.
std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text == nullptr ? std::string() : std::string(text);
}

std::vector<std::uint8_t> Blob(sqlite3_stmt* stmt, int column) {
    // SQLite gives a null pointer for an empty blob as well as for NULL, so both read as an empty
    // vector.
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes == nullptr ? std::vector<std::uint8_t>()
                            : std::vector<std::uint8_t>(bytes, bytes + size);
}

// Returns true only if stepping ends in SQLITE_DONE, so an error after some rows have been handed
// to row still reports failure.
bool ReadRows(sqlite3* db, const char* sql, const auto& row) {
    Stmt stmt = Prepare(db, sql);
    if (!stmt) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) row(stmt.get());
    return rc == SQLITE_DONE;
}

bool Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC means SQLite does not copy the bytes. That works because Step runs and clears
    // the bindings while the row's strings are still alive.
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

// An empty file is an empty blob, not a null.
bool BindBytes(sqlite3_stmt* stmt, int index, const std::vector<std::uint8_t>& bytes) {
    // An empty vector's data() may be null, and a null pointer would bind SQL NULL. Pointing at
    // kNone with size 0 binds a zero-length blob instead.
    static const std::uint8_t kNone = 0;
    return sqlite3_bind_blob64(stmt, index, bytes.empty() ? &kNone : bytes.data(), bytes.size(),
                               SQLITE_STATIC) == SQLITE_OK;
}

// Resetting and clearing after each step lets the same statement serve the next row.
bool Step(const Stmt& stmt) {
    const bool done = sqlite3_step(stmt.get()) == SQLITE_DONE;
    sqlite3_reset(stmt.get());
    sqlite3_clear_bindings(stmt.get());
    return done;
}

bool WriteProperties(sqlite3* db, const Package& package) {
    Stmt stmt = Prepare(db, "INSERT INTO Property VALUES (?, ?)");
    if (!stmt) return false;
    // all_of stops at the first row that fails to bind or insert.
    return std::all_of(package.properties.begin(), package.properties.end(), [&](const auto& p) {
        return Bind(stmt.get(), 1, p.first) && Bind(stmt.get(), 2, p.second) && Step(stmt);
    });
}

bool WriteFiles(sqlite3* db, const Package& package) {
    Stmt stmt = Prepare(db, "INSERT INTO File VALUES (?, ?, ?, ?, ?)");
    if (!stmt) return false;
    return std::all_of(package.files.begin(), package.files.end(), [&](const PackageFile& f) {
        return Bind(stmt.get(), 1, f.file) && Bind(stmt.get(), 2, f.directory) &&
               Bind(stmt.get(), 3, f.name) &&
               sqlite3_bind_int(stmt.get(), 4, f.executable ? 1 : 0) == SQLITE_OK &&
               BindBytes(stmt.get(), 5, f.data) && Step(stmt);
    });
}

bool WriteRegistry(sqlite3* db, const Package& package) {
    Stmt stmt = Prepare(db, "INSERT INTO Registry VALUES (?, ?, ?, ?, ?)");
    if (!stmt) return false;
    return std::all_of(package.registry.begin(), package.registry.end(),
                       [&](const PackageRegistryValue& r) {
                           return Bind(stmt.get(), 1, r.registry) &&
                                  sqlite3_bind_int(stmt.get(), 2, r.root) == SQLITE_OK &&
                                  Bind(stmt.get(), 3, r.key) && Bind(stmt.get(), 4, r.name) &&
                                  Bind(stmt.get(), 5, r.value) && Step(stmt);
                       });
}

// Replaces the row of the same key, or adds the row.
template <class Row, class Key>
void Merge(std::vector<Row>& rows, const std::vector<Row>& changes, Key key) {
    for (const Row& change : changes) {
        auto same = std::find_if(rows.begin(), rows.end(),
                                 [&](const Row& row) { return row.*key == change.*key; });
        if (same == rows.end()) {
            rows.push_back(change);
        } else {
            *same = change;
        }
    }
}

}  // namespace

UINT LoadPackage(const std::string& path, Package& package) {
    package = {};
    detail::Db db = detail::OpenPackageReadOnly(path);
    if (!db) return ERROR_OPEN_FAILED;
    // If Property names repeat, the later row wins. Any nonzero Attributes marks a file
    // executable.
    const bool read =
        ReadRows(db.get(), "SELECT Property, Value FROM Property",
                 [&](sqlite3_stmt* s) { package.properties[Text(s, 0)] = Text(s, 1); }) &&
        ReadRows(db.get(), "SELECT File, Directory, FileName, Attributes, Data FROM File",
                 [&](sqlite3_stmt* s) {
                     package.files.push_back({Text(s, 0), Text(s, 1), Text(s, 2),
                                              sqlite3_column_int(s, 3) != 0, Blob(s, 4)});
                 }) &&
        ReadRows(db.get(), "SELECT Registry, Root, Key, Name, Value FROM Registry",
                 [&](sqlite3_stmt* s) {
                     package.registry.push_back({Text(s, 0), sqlite3_column_int(s, 1), Text(s, 2),
                                                 Text(s, 3), Text(s, 4)});
                 });
    // Cleared so the caller never sees the rows read before the failure.
    if (!read) {
        package = {};
        return ERROR_OPEN_FAILED;
    }
    return ERROR_SUCCESS;
}

UINT SavePackage(const std::string& path, const Package& package) {
    detail::Db db = detail::CreatePackage(path);
    if (!db) return ERROR_OPEN_FAILED;
    // All three tables share one transaction, so a failure partway commits nothing.
    const bool written = sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                         WriteProperties(db.get(), package) && WriteFiles(db.get(), package) &&
                         WriteRegistry(db.get(), package) &&
                         sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (written) return ERROR_SUCCESS;
    // Closing first rolls back the open transaction and releases the file before it is unlinked.
    db.reset();
    ::unlink(path.c_str());
    return ERROR_OPEN_FAILED;
}

void ApplyTransform(Package& package, const Package& transform) {
    // A transform only adds or replaces, by property name or row key; nothing in the package is
    // removed.
    for (const auto& [name, value] : transform.properties) package.properties[name] = value;
    Merge(package.files, transform.files, &PackageFile::file);
    Merge(package.registry, transform.registry, &PackageRegistryValue::registry);
}

}  // namespace msi
