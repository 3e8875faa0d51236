// SQLite at the seam: owned handles, one mapping of result codes to HRESULTs,
// and statements whose failures are thrown as StoreError (caught where a
// package file is read or written).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "vqdlib/types.h"

namespace vqd::store {

struct StoreError {
    HRESULT hr;
    std::u16string description;
};
[[noreturn]] void Throw(HRESULT hr, std::u16string description);
// Runs body, turning a StoreError it throws into a failure with its
// description.
HRESULT Run(const std::function<void()>& body);
// A package whose contents break the format.
[[noreturn]] void ThrowDamaged();
// Throws the error of a failed SQLite call.
void Check(sqlite3* db, int rc);
HRESULT FromSqlite(int rc);

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Runs SQL without results.
void Execute(sqlite3* db, const std::string& sql);

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    sqlite3* db() const { return m_db; }
    // true when a row is ready; false when done.
    bool Step();
    void Reset();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace vqd::store
