/*
 * Handles the SQLite file behind a package: opens it read-only, creates an empty one with the
 * three tables, prepares statements and lists each table's columns. Connections and statements
 * come back in Db and Stmt smart pointers whose deleters close or finalize them, including on
 * paths that fail. kSchema and TableColumns describe the same tables in the same column order, so
 * a change to one must be made in the other.
 */
#include "database.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace msi::detail {
namespace {

const char* const kSchema =
    "CREATE TABLE Property (Property TEXT PRIMARY KEY NOT NULL, Value TEXT NOT NULL);"
    "CREATE TABLE File (File TEXT PRIMARY KEY NOT NULL, Directory TEXT NOT NULL,"
    " FileName TEXT NOT NULL, Attributes INTEGER NOT NULL, Data BLOB NOT NULL);"
    "CREATE TABLE Registry (Registry TEXT PRIMARY KEY NOT NULL, Root INTEGER NOT NULL,"
    " Key TEXT NOT NULL, Name TEXT NOT NULL, Value TEXT NOT NULL);";

// Preparing a "SELECT * ... LIMIT 0" fails when the table is absent, without reading any rows. The
// temporary Stmt is finalized at once.
bool HasTables(sqlite3* db) {
    for (const char* table : {"Property", "File", "Registry"}) {
        if (!Prepare(db, std::string("SELECT * FROM ") + table + " LIMIT 0")) return false;
    }
    return true;
}

}  // namespace

Stmt Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // On failure stmt is left null, and finalizing a null statement does nothing in SQLite.
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return Stmt(stmt);
}

Db OpenPackageReadOnly(const std::string& path) {
    sqlite3* raw = nullptr;
    // SQLITE_OPEN_NOFOLLOW makes the open fail when the path is a symbolic link.
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite may hand back a connection even when opening fails. Wrapping it before checking rc
    // makes sure it is still closed.
    Db db(raw);
    if (rc != SQLITE_OK || !HasTables(db.get())) return nullptr;
    return db;
}

Db CreatePackage(const std::string& path) {
    // The old file is removed so the schema is created in an empty database. A file that was not
    // there (ENOENT) is not an error.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return nullptr;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK || sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return nullptr;
    return db;
}

// The lists are function statics, so the returned references stay valid after the call. The shared
// empty list covers every unknown table.
const std::vector<const char*>& TableColumns(const std::string& table) {
    static const std::vector<const char*> property = {"Property", "Value"};
    static const std::vector<const char*> file = {"File", "Directory", "FileName", "Attributes",
                                                  "Data"};
    static const std::vector<const char*> registry = {"Registry", "Root", "Key", "Name", "Value"};
    static const std::vector<const char*> none;
    if (table == "Property") return property;
    if (table == "File") return file;
    if (table == "Registry") return registry;
    return none;
}

}  // namespace msi::detail
