// The SQLite side of a package: one connection held by a smart pointer, and
// the tables every package has.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace msi::detail {

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Null when the file is missing or is not a package.
Db OpenPackageReadOnly(const std::string& path);
// A new, empty package at path (an earlier file is replaced); null on failure.
Db CreatePackage(const std::string& path);
Stmt Prepare(sqlite3* db, const std::string& sql);

// The columns of a table in their order, empty for an unknown table.
const std::vector<const char*>& TableColumns(const std::string& table);

}  // namespace msi::detail
