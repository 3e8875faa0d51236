/*
 * Turns SQLite failures into StoreError exceptions that carry an HRESULT and a message. It also
 * wraps prepared statements so that each step yields a row, ends, or throws.
 */
#include "store/sqlite.h"

#include "comobject.h"

namespace vqd::store {

void Throw(HRESULT hr, std::u16string description) {
    throw StoreError{hr, std::move(description)};
}

HRESULT Run(const std::function<void()>& body) {
    try {
        body();
        return S_OK;
    } catch (const StoreError& error) {
        // Only StoreError is caught; any other exception passes through to the caller.
        return Fail(error.hr, error.description);
    }
}

void ThrowDamaged() {
    Throw(VQD_E_BADFORMAT, u"The package file is damaged");
}

HRESULT FromSqlite(int rc) {
    // Masking to the low byte turns an extended code into its primary one, so SQLITE_IOERR_READ is
    // handled as SQLITE_IOERR.
    switch (rc & 0xFF) {
        case SQLITE_NOMEM:
            return E_OUTOFMEMORY;
        case SQLITE_FULL:
            return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return E_ACCESSDENIED;
        case SQLITE_CANTOPEN:
            return HRESULT_FROM_WIN32(ERROR_CANTOPEN);
        case SQLITE_IOERR:
            return HRESULT_FROM_WIN32(ERROR_CANTWRITE);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
        case SQLITE_RANGE:
            return VQD_E_BADFORMAT;
        case SQLITE_TOOBIG:
            return E_INVALIDARG;
        default:
            return E_FAIL;
    }
}

void Check(sqlite3* db, int rc) {
    // ROW and DONE are normal results of a step, not failures.
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    std::u16string text = u"Package file: ";
    // Without a handle, only the generic text for the code is available.
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Each byte becomes one UTF-16 unit, so only ASCII messages come through unchanged.
    for (const char* p = message; *p != 0; ++p) text.push_back(static_cast<unsigned char>(*p));
    Throw(FromSqlite(rc), std::move(text));
}

void Execute(sqlite3* db, const std::string& sql) {
    Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

Statement::Statement(sqlite3* db, const std::string& sql) : m_db(db) {
    Check(db, sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                 SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Check(m_db, rc);
    return false;
}

void Statement::Reset() {
    // Bindings are cleared so that no value carries over to the statement's next use.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

}  // namespace vqd::store
