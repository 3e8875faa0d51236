// The SQLite store behind one registry hive: a tree of keys with named,
// typed values. One connection per store file and process, shared by the
// threads of the process one transaction at a time; other processes meet it
// through SQLite's own locking (write-ahead log, busy timeout).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "win32/registry.h"

struct sqlite3;

namespace win32::registry {

using KeyId = std::int64_t;
constexpr KeyId kRootKey = 1;

enum class Hive { Machine, User };

struct Value {
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

class Transaction;
using TransactionBody = std::function<LSTATUS(Transaction&)>;

class Store {
public:
    // The store of a hive at its current location, opened once per file.
    static LSTATUS OfHive(Hive hive, std::shared_ptr<Store>& store);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Run body in one transaction, committed when body returns
    // ERROR_SUCCESS and rolled back otherwise; the body's result is returned.
    LSTATUS Read(const TransactionBody& body);
    LSTATUS Write(const TransactionBody& body);

private:
    explicit Store(sqlite3* db) : m_db(db) {}
    static LSTATUS Open(const std::string& path, std::shared_ptr<Store>& store);
    LSTATUS Run(const char* begin, const TransactionBody& body);

    std::mutex m_mutex;  // one transaction at a time on m_db
    sqlite3* m_db;
};

// The operations of one transaction. Name arguments are single key or value
// names; lookups fold case.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : m_db(db) {}

    LSTATUS KeyExists(KeyId key, bool& exists);
    // ERROR_FILE_NOT_FOUND when there is no such subkey.
    LSTATUS FindSubkey(KeyId parent, std::u16string_view name, KeyId& child);
    LSTATUS AddSubkey(KeyId parent, std::u16string_view name, KeyId& child);
    LSTATUS HasSubkeys(KeyId key, bool& has);
    // ERROR_NO_MORE_ITEMS past the last subkey.
    LSTATUS SubkeyAt(KeyId key, DWORD index, std::u16string& name);
    // Removes the key with its values (not its subkeys).
    LSTATUS RemoveKey(KeyId key);

    // ERROR_FILE_NOT_FOUND when there is no such value.
    LSTATUS GetValue(KeyId key, std::u16string_view name, Value& value);
    LSTATUS ValueAt(KeyId key, DWORD index, Value& value);
    LSTATUS PutValue(KeyId key, std::u16string_view name, DWORD type, const BYTE* data, DWORD size);
    LSTATUS RemoveValue(KeyId key, std::u16string_view name);

    // Walks a path of key names from base; with create, missing keys are
    // added and created tells whether the last one was.
    LSTATUS Walk(KeyId base, const std::vector<std::u16string_view>& path, bool create, KeyId& key,
                 bool& created);

private:
    sqlite3* m_db;
};

}  // namespace win32::registry
