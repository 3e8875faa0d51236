/*
 * Serves a read-only part of the MSI query API from a package's SQLite database. Databases, views
 * and fetched records live in one process-wide table of numeric handles. Each call looks its
 * handle up as the type it expects, and an unknown or mismatched handle gives
 * ERROR_INVALID_HANDLE. The order of calls is: open the database, open a view, execute it, fetch
 * until ERROR_NO_MORE_ITEMS, read strings from each record, and close every handle. Objects are
 * held by shared_ptr, so closing a handle does not destroy an object another call is using.
 */
#include "msi/msiquery.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "database.h"
#include "query.h"
#include "win32/folders.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace msi::detail {
namespace {

struct Database {
    std::shared_ptr<sqlite3> db;
};
struct View {
    std::shared_ptr<sqlite3> db;  // kept open while the view lives
    Stmt stmt;
    // Fetch refuses to step until MsiViewExecute has set this.
    bool executed = false;
};
struct Record {
    std::vector<std::u16string> fields;
};
using Object = std::variant<Database, View, Record>;

// Handles are never reused; the objects are reached under the table's lock.
class Handles {
public:
    // Handles start at 1 and only grow, so 0 never names an object and a closed handle never comes
    // back.
    MSIHANDLE Add(Object object) {
        std::lock_guard lock(m_mutex);
        const MSIHANDLE handle = ++m_last;
        m_objects.emplace(handle, std::make_shared<Object>(std::move(object)));
        return handle;
    }
    template <class T>
    std::shared_ptr<Object> Find(MSIHANDLE handle) {
        std::lock_guard lock(m_mutex);
        auto found = m_objects.find(handle);
        // A record handle passed as a view, for example, is rejected here rather than misread.
        if (found == m_objects.end() || !std::holds_alternative<T>(*found->second)) return nullptr;
        return found->second;
    }
    bool Remove(MSIHANDLE handle) {
        std::lock_guard lock(m_mutex);
        return m_objects.erase(handle) == 1;
    }

private:
    std::mutex m_mutex;
    MSIHANDLE m_last = 0;
    std::map<MSIHANDLE, std::shared_ptr<Object>> m_objects;
};

Handles& Table() {
    static Handles handles;
    return handles;
}

// Blob columns and NULLs both become empty strings. Other values use SQLite's text converted from
// UTF-8.
Record RowRecord(sqlite3_stmt* stmt) {
    Record record;
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        const auto* text = sqlite3_column_type(stmt, i) == SQLITE_BLOB
                               ? nullptr
                               : reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        record.fields.push_back(win32::Utf8ToUtf16(text == nullptr ? "" : text));
    }
    return record;
}

UINT OpenView(MSIHANDLE database, LPCWSTR text, MSIHANDLE* view) {
    if (text == nullptr || view == nullptr) return ERROR_INVALID_PARAMETER;
    auto object = Table().Find<Database>(database);
    if (!object) return ERROR_INVALID_HANDLE;
    const auto query = ParseQuery(win32::Utf16ToUtf8(win32::WideView(text)));
    if (!query) return ERROR_BAD_QUERY_SYNTAX;
    // ParseQuery accepts only known table and column names, and the value goes in as a bound
    // parameter. "SELECT * FROM `File` WHERE `Directory` = 'X'" becomes SELECT * FROM "File" WHERE
    // "Directory" = ? with X bound.
    std::string sql = "SELECT * FROM \"" + query->table + "\"";
    if (!query->column.empty()) sql += " WHERE \"" + query->column + "\" = ?";
    auto db = std::get<Database>(*object).db;
    Stmt stmt = Prepare(db.get(), sql);
    if (!stmt) return ERROR_BAD_QUERY_SYNTAX;
    // SQLITE_TRANSIENT makes SQLite copy the value, because query is freed when this function
    // returns.
    if (!query->column.empty() &&
        sqlite3_bind_text(stmt.get(), 1, query->value.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
        return ERROR_FUNCTION_FAILED;
    *view = Table().Add(View{std::move(db), std::move(stmt)});
    return ERROR_SUCCESS;
}

// Each row becomes a new record handle that the caller must close. *record is zeroed first, so any
// failure leaves 0.
UINT Fetch(MSIHANDLE handle, MSIHANDLE* record) {
    if (record == nullptr) return ERROR_INVALID_PARAMETER;
    *record = 0;
    auto object = Table().Find<View>(handle);
    if (!object) return ERROR_INVALID_HANDLE;
    View& view = std::get<View>(*object);
    if (!view.executed) return ERROR_FUNCTION_FAILED;
    const int rc = sqlite3_step(view.stmt.get());
    if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
    if (rc != SQLITE_ROW) return ERROR_FUNCTION_FAILED;
    *record = Table().Add(RowRecord(view.stmt.get()));
    return ERROR_SUCCESS;
}

UINT GetString(MSIHANDLE handle, UINT field, LPWSTR buffer, DWORD* size) {
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    auto object = Table().Find<Record>(handle);
    if (!object) return ERROR_INVALID_HANDLE;
    const auto& fields = std::get<Record>(*object).fields;
    // Fields count from 1. Field 0, or one past the end, reads as an empty string rather than an
    // error.
    const std::u16string text =
        field >= 1 && field <= fields.size() ? fields[field - 1] : std::u16string();
    // On entry *size is the capacity in characters, terminator included; on return it is the text
    // length without one. For "abc" with capacity 3, the call copies "ab" plus a terminator, sets
    // *size to 3 and returns ERROR_MORE_DATA; capacity 4 copies everything.
    const DWORD capacity = *size;
    *size = static_cast<DWORD>(text.size());
    // A null buffer with capacity 0 asks only for the length.
    if (buffer == nullptr) return capacity == 0 ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    if (capacity == 0) return ERROR_MORE_DATA;
    const std::size_t copied = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), copied * sizeof(WCHAR));
    buffer[copied] = 0;
    return copied == text.size() ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

}  // namespace
}  // namespace msi::detail

using msi::detail::Table;

extern "C" {

UINT MsiOpenDatabaseW(LPCWSTR path, LPCWSTR persist, MSIHANDLE* database) {
    return win32::GuardedStatus([&]() -> UINT {
        // Only the read-only open mode is accepted.
        if (path == nullptr || database == nullptr || persist != MSIDBOPEN_READONLY)
            return ERROR_INVALID_PARAMETER;
        *database = 0;
        msi::detail::Db db = msi::detail::OpenPackageReadOnly(win32::ToLinuxPath(path));
        if (!db) return ERROR_OPEN_FAILED;
        *database = Table().Add(
            msi::detail::Database{std::shared_ptr<sqlite3>(db.release(), msi::detail::DbClose())});
        return ERROR_SUCCESS;
    });
}

UINT MsiDatabaseOpenViewW(MSIHANDLE database, LPCWSTR query, MSIHANDLE* view) {
    return win32::GuardedStatus([&] { return msi::detail::OpenView(database, query, view); });
}

UINT MsiViewExecute(MSIHANDLE view, MSIHANDLE record) {
    return win32::GuardedStatus([&]() -> UINT {
        // Parameter records are not supported.
        if (record != 0) return ERROR_INVALID_PARAMETER;
        auto object = Table().Find<msi::detail::View>(view);
        if (!object) return ERROR_INVALID_HANDLE;
        auto& found = std::get<msi::detail::View>(*object);
        // The reset rewinds the statement, so executing again reads from the first row. The value
        // bound in OpenView stays, because sqlite3_reset keeps bindings.
        sqlite3_reset(found.stmt.get());
        found.executed = true;
        return ERROR_SUCCESS;
    });
}

UINT MsiViewFetch(MSIHANDLE view, MSIHANDLE* record) {
    return win32::GuardedStatus([&] { return msi::detail::Fetch(view, record); });
}

UINT MsiRecordGetFieldCount(MSIHANDLE record) {
    // A bad handle and a guarded failure both return 0xFFFFFFFF.
    return win32::Guarded<UINT>(0xFFFFFFFFu, [&]() -> UINT {
        auto object = Table().Find<msi::detail::Record>(record);
        return object ? static_cast<UINT>(std::get<msi::detail::Record>(*object).fields.size())
                      : 0xFFFFFFFFu;
    });
}

UINT MsiRecordGetStringW(MSIHANDLE record, UINT field, LPWSTR buffer, DWORD* size) {
    return win32::GuardedStatus(
        [&] { return msi::detail::GetString(record, field, buffer, size); });
}

UINT MsiCloseHandle(MSIHANDLE handle) {
    return win32::GuardedStatus([&]() -> UINT {
        if (handle == 0) return ERROR_SUCCESS;
        // Closing a database handle drops only the table's reference, so views opened on it keep
        // working.
        return Table().Remove(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    });
}

}  // extern "C"
