// A package file opened for reading. Before SQLite reads anything of it the
// header must be a package's, and the schema must hold exactly the package's
// tables (no views, triggers, indexes or other objects). The connection runs
// with SQLite's defensive settings, values no longer than the file, and a
// time budget for the whole read that grows with the file's size. A file
// over any bound is damaged. Failures are thrown as StoreError.
#pragma once

#include <chrono>
#include <cstdint>

#include "store/sqlite.h"

namespace vqd::store {

class ReadConnection {
public:
    // Opens the package file that fd has open (fd stays open as long as
    // this connection).
    explicit ReadConnection(int fd);
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    sqlite3* get() const { return m_db.get(); }

private:
    static int OverBudget(void* self);
    void Configure(std::uint64_t fileBytes);

    std::chrono::steady_clock::time_point m_deadline;
    Db m_db;
};

}  // namespace vqd::store
