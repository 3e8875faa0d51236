/*
 * Keeps a registry hive in an SQLite file: the keys table forms a tree through parent ids with row
 * 1 as the root, and vals holds each key's named, typed values. Each name is stored twice, as raw
 * UTF-16 bytes to give back and as a folded big-endian form that the unique constraints, lookups
 * and sorting use, so names differing only in case collide. OfHive opens each file once and caches
 * its Store. Read and Write run a caller's body in one transaction under the store's mutex.
 * Transaction methods run single statements through Statement, which keeps the first failure and
 * turns SQLite codes into Win32 status codes.
 */
#include "registry_store.h"

#include <sqlite3.h>

#include <cstring>
#include <map>

#include "win32/folders.h"
#include "win32/text.h"

namespace win32::registry {
namespace {

// Must match the user_version set in kCreateSchema; PrepareSchema refuses any other nonzero
// version.
constexpr int kSchemaVersion = 1;
// A writer waits its turn behind the others as the system's registry would;
// on a busy machine a turn can come late.
constexpr int kBusyTimeoutMs = 60000;

// Names are kept as UTF-16 units, so that no name is altered on its way
// through the store; the folded form is big-endian, so that byte order is
// the order of the units.
std::string NameBytes(std::u16string_view name) {
    // Host byte order is fine here, because Name copies the bytes back the same way and no
    // comparison uses this form.
    return std::string(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(char16_t));
}

std::string FoldedBytes(std::u16string_view name) {
    std::string out;
    out.reserve(name.size() * 2);
    for (const char16_t c : FoldCase(name)) {
        // High byte first: unit 0x0041 becomes bytes 00 41. SQLite compares blobs bytewise, so
        // ORDER BY folded follows the order of the folded units.
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

LSTATUS FromSqlite(int rc) {
    // Masking keeps the primary result code, so an extended code such as SQLITE_IOERR_WRITE maps
    // as SQLITE_IOERR.
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return ERROR_SUCCESS;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_LOCK_VIOLATION;
        case SQLITE_NOMEM:
            return ERROR_OUTOFMEMORY;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return ERROR_ACCESS_DENIED;
        case SQLITE_FULL:
            return ERROR_DISK_FULL;
        case SQLITE_CANTOPEN:
            return ERROR_CANTOPEN;
        case SQLITE_IOERR:
            return ERROR_CANTWRITE;
        default:  // corrupt, not a database, schema mismatch
            return ERROR_BADDB;
    }
}

// A prepare failure is kept in m_status. The binds that follow then cannot replace it, and Step
// returns it without stepping, so a chained call reports the first error.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A length of -1 makes SQLite read sql up to its terminating NUL.
        m_status = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Keep(sqlite3_bind_int64(m_stmt, index, value));
        return *this;
    }
    // Never binds null: an empty blob stays a zero-length blob.
    Statement& Bind(int index, const void* data, std::size_t size) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporaries from NameBytes and
        // FoldedBytes may die once Bind returns. A non-null pointer is passed because name, folded
        // and data are NOT NULL columns.
        Keep(sqlite3_bind_blob64(m_stmt, index, size == 0 ? "" : data, size, SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, const std::string& bytes) {
        return Bind(index, bytes.data(), bytes.size());
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() {
        if (m_status != SQLITE_OK) return m_status;
        const int rc = sqlite3_step(m_stmt);
        // ROW and DONE leave the status OK so the statement can step again; only an error sticks.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) m_status = rc;
        return rc;
    }
    // Runs a statement that returns no rows.
    LSTATUS Execute() {
        const int rc = Step();
        return rc == SQLITE_DONE ? ERROR_SUCCESS : FromSqlite(rc);
    }

    std::int64_t Int(int column) { return sqlite3_column_int64(m_stmt, column); }
    std::u16string Name(int column) {
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
        // A byte count is halved into units. SQLite gives no blob pointer for zero bytes, hence
        // the empty check before memcpy.
        std::u16string name(bytes / sizeof(char16_t), u'\0');
        if (!name.empty())
            std::memcpy(name.data(), sqlite3_column_blob(m_stmt, column), name.size() * 2);
        return name;
    }
    std::vector<BYTE> Bytes(int column) {
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
        // A zero-length blob comes back as a null pointer and gives an empty vector.
        return data == nullptr ? std::vector<BYTE>() : std::vector<BYTE>(data, data + size);
    }

private:
    void Keep(int rc) {
        // Only the first failure is kept; later results are ignored.
        if (m_status == SQLITE_OK) m_status = rc;
    }

    sqlite3_stmt* m_stmt = nullptr;
    int m_status;
};

LSTATUS Exec(sqlite3* db, const char* sql) {
    return FromSqlite(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

// Row 1, with parent 0 and an empty name, is the root that kRootKey names. The UNIQUE constraints
// on folded make a second name differing only in case fail as a constraint error.
constexpr const char* kCreateSchema = R"(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  UNIQUE(parent, folded));
INSERT INTO keys(id, parent, name, folded) VALUES(1, 0, x'', x'');
CREATE TABLE vals(
  key INTEGER NOT NULL,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, folded));
PRAGMA user_version = 1;
)";

// Creates the schema in a new store; refuses a store of another version.
LSTATUS PrepareSchema(sqlite3* db) {
    // Taking the write lock before reading the version means two processes opening a new file
    // cannot both create the schema: the second waits, then finds version 1.
    LSTATUS status = Exec(db, "BEGIN IMMEDIATE");
    if (status != ERROR_SUCCESS) return status;
    Statement version(db, "PRAGMA user_version");
    const int rc = version.Step();
    if (rc != SQLITE_ROW) {
        status = FromSqlite(rc);
    } else if (version.Int(0) == 0) {
        status = Exec(db, kCreateSchema);
    } else if (version.Int(0) != kSchemaVersion) {
        status = ERROR_BADDB;
    }
    // The result of COMMIT or ROLLBACK is not checked; status alone decides what is returned.
    Exec(db, status == ERROR_SUCCESS ? "COMMIT" : "ROLLBACK");
    return status;
}

}  // namespace

LSTATUS Store::Open(const std::string& path, std::shared_ptr<Store>& store) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves the connection without SQLite's own locking between threads; Run's m_mutex
    // serializes its use instead.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // The Store is built before rc is checked, because sqlite3_open_v2 can hand back a handle even
    // on failure, and that handle still has to be closed.
    std::unique_ptr<Store> opened(new Store(db));  // closes db on every path
    if (rc != SQLITE_OK) return rc == SQLITE_NOMEM ? ERROR_OUTOFMEMORY : ERROR_CANTOPEN;
    // Lock conflicts with other connections wait up to kBusyTimeoutMs instead of failing at once
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // In write-ahead-log mode, readers on other connections keep working while one connection
    // writes.
    LSTATUS status = Exec(db, "PRAGMA journal_mode=WAL");
    if (status == ERROR_SUCCESS) status = PrepareSchema(db);
    if (status != ERROR_SUCCESS) return status;
    // Ownership moves into store only on success, so every failed path leaves store untouched.
    store = std::shared_ptr<Store>(opened.release());
    return ERROR_SUCCESS;
}

LSTATUS Store::OfHive(Hive hive, std::shared_ptr<Store>& store) {
    const std::string path =
        LocationPath(hive == Hive::Machine ? Location::MachineRegistry : Location::UserRegistry);
    // An empty path means the hive has no location.
    if (path.empty()) return ERROR_CANTOPEN;
    // The location follows the machine root, so stores are kept per file.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Store>> stores;
    // The lock is held across Open, so two threads asking for the same file open it only once.
    std::lock_guard lock(mutex);
    // operator[] inserts an empty entry, which is erased on failure so a later call tries to open
    // again.
    auto& cached = stores[path];
    if (cached == nullptr) {
        const LSTATUS status = Open(path, cached);
        if (status != ERROR_SUCCESS) {
            stores.erase(path);
            return status;
        }
    }
    store = cached;
    return ERROR_SUCCESS;
}

Store::~Store() {
    sqlite3_close(m_db);
}

LSTATUS Store::Read(const TransactionBody& body) {
    // A plain BEGIN defers locking until the first read.
    return Run("BEGIN", body);
}

LSTATUS Store::Write(const TransactionBody& body) {
    // BEGIN IMMEDIATE takes the write lock at the start, so a body that reads and then writes
    // waits up front rather than meeting a busy lock partway.
    return Run("BEGIN IMMEDIATE", body);
}

LSTATUS Store::Run(const char* begin, const TransactionBody& body) {
    // The lock covers the whole body. The body must not start another Read or Write on the same
    // store, because std::mutex is not recursive.
    std::lock_guard lock(m_mutex);
    LSTATUS status = Exec(m_db, begin);
    if (status != ERROR_SUCCESS) return status;
    Transaction transaction(m_db);
    status = body(transaction);
    if (status == ERROR_SUCCESS) {
        status = Exec(m_db, "COMMIT");
        if (status == ERROR_SUCCESS) return status;
    }
    // Reached on a failed body or a failed COMMIT; the rollback's own result is dropped.
    Exec(m_db, "ROLLBACK");
    return status;
}

LSTATUS Transaction::KeyExists(KeyId key, bool& exists) {
    Statement query(m_db, "SELECT 1 FROM keys WHERE id = ?");
    const int rc = query.Bind(1, key).Step();
    // On an error, exists is false and the mapped error is returned.
    exists = rc == SQLITE_ROW;
    return FromSqlite(rc);
}

LSTATUS Transaction::FindSubkey(KeyId parent, std::u16string_view name, KeyId& child) {
    Statement query(m_db, "SELECT id FROM keys WHERE parent = ? AND folded = ?");
    const int rc = query.Bind(1, parent).Bind(2, FoldedBytes(name)).Step();
    if (rc == SQLITE_ROW) {
        child = query.Int(0);
        return ERROR_SUCCESS;
    }
    // SQLITE_DONE means the query found no row.
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : FromSqlite(rc);
}

LSTATUS Transaction::AddSubkey(KeyId parent, std::u16string_view name, KeyId& child) {
    Statement insert(m_db, "INSERT INTO keys(parent, name, folded) VALUES(?, ?, ?)");
    const LSTATUS status =
        insert.Bind(1, parent).Bind(2, NameBytes(name)).Bind(3, FoldedBytes(name)).Execute();
    // A duplicate folded name under the same parent fails the UNIQUE constraint; that code falls
    // to the default branch of FromSqlite.
    if (status == ERROR_SUCCESS) child = sqlite3_last_insert_rowid(m_db);
    return status;
}

LSTATUS Transaction::HasSubkeys(KeyId key, bool& has) {
    // LIMIT 1 stops at the first child found.
    Statement query(m_db, "SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
    const int rc = query.Bind(1, key).Step();
    has = rc == SQLITE_ROW;
    return FromSqlite(rc);
}

LSTATUS Transaction::SubkeyAt(KeyId key, DWORD index, std::u16string& name) {
    Statement query(m_db,
                    "SELECT name FROM keys WHERE parent = ? ORDER BY folded LIMIT 1 OFFSET ?");
    const int rc = query.Bind(1, key).Bind(2, index).Step();
    if (rc == SQLITE_ROW) {
        name = query.Name(0);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : FromSqlite(rc);
}

LSTATUS Transaction::RemoveKey(KeyId key) {
    // Values go first, then the key row, in the caller's transaction, so Run's rollback undoes
    // both on failure.
    LSTATUS status = Statement(m_db, "DELETE FROM vals WHERE key = ?").Bind(1, key).Execute();
    if (status != ERROR_SUCCESS) return status;
    return Statement(m_db, "DELETE FROM keys WHERE id = ?").Bind(1, key).Execute();
}

LSTATUS Transaction::GetValue(KeyId key, std::u16string_view name, Value& value) {
    Statement query(m_db, "SELECT name, type, data FROM vals WHERE key = ? AND folded = ?");
    const int rc = query.Bind(1, key).Bind(2, FoldedBytes(name)).Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : FromSqlite(rc);
    value.name = query.Name(0);
    value.type = static_cast<DWORD>(query.Int(1));
    value.data = query.Bytes(2);
    return ERROR_SUCCESS;
}

LSTATUS Transaction::ValueAt(KeyId key, DWORD index, Value& value) {
    Statement query(
        m_db, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY rowid LIMIT 1 OFFSET ?");
    const int rc = query.Bind(1, key).Bind(2, index).Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : FromSqlite(rc);
    value.name = query.Name(0);
    value.type = static_cast<DWORD>(query.Int(1));
    value.data = query.Bytes(2);
    return ERROR_SUCCESS;
}

LSTATUS Transaction::PutValue(KeyId key, std::u16string_view name, DWORD type, const BYTE* data,
                              DWORD size) {
    // An existing value keeps its name and its place in the enumeration.
    Statement upsert(m_db,
                     "INSERT INTO vals(key, name, folded, type, data) VALUES(?, ?, ?, ?, ?) "
                     "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, "
                     "data = excluded.data");
    // A size of 0 stores an empty blob, not null.
    return upsert.Bind(1, key)
        .Bind(2, NameBytes(name))
        .Bind(3, FoldedBytes(name))
        .Bind(4, type)
        .Bind(5, data, size)
        .Execute();
}

LSTATUS Transaction::RemoveValue(KeyId key, std::u16string_view name) {
    const LSTATUS status = Statement(m_db, "DELETE FROM vals WHERE key = ? AND folded = ?")
                               .Bind(1, key)
                               .Bind(2, FoldedBytes(name))
                               .Execute();
    if (status != ERROR_SUCCESS) return status;
    // sqlite3_changes counts the rows the DELETE removed, so 0 means no value had that name.
    return sqlite3_changes(m_db) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

LSTATUS Transaction::Walk(KeyId base, const std::vector<std::u16string_view>& path, bool create,
                          KeyId& key, bool& created) {
    // With an empty path the loop never runs: key stays base and created stays false.
    key = base;
    created = false;
    for (const auto name : path) {
        KeyId child = 0;
        LSTATUS status = FindSubkey(key, name, child);
        // Set on every step, so created ends up telling only about the last name. For path
        // {SOFTWARE, Classes} with only SOFTWARE present, the second step adds Classes and created
        // ends true.
        created = status == ERROR_FILE_NOT_FOUND && create;
        if (created) status = AddSubkey(key, name, child);
        if (status != ERROR_SUCCESS) return status;
        key = child;
    }
    return ERROR_SUCCESS;
}

}  // namespace win32::registry
