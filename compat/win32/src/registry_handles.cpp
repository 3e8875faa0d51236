/*
 * Maps key handles to KeyRef records in one process-wide table guarded by a mutex. AddHandle hands
 * out numbers counting up from kFirstHandle, and ResolveHandle copies the stored KeyRef out, so
 * each caller holds its own shared_ptr to the store. Any number below kFirstHandle is never looked
 * up in the table; it is resolved on each call as a predefined key, to the root of its hive's
 * store.
 */
#include "registry_handles.h"

#include <mutex>
#include <unordered_map>

namespace win32::registry {
namespace {

// Handle numbers start above 32 bits, clear of the predefined keys.
constexpr ULONG_PTR kFirstHandle = ULONG_PTR{1} << 32;

struct HandleTable {
    std::mutex mutex;  // guards next and keys
    ULONG_PTR next = kFirstHandle;
    std::unordered_map<ULONG_PTR, KeyRef> keys;
};

HandleTable& Table() {
    // A function-local static is built on first call, and C++ makes that start thread-safe.
    static HandleTable table;
    return table;
}

ULONG_PTR Number(HKEY key) {
    return reinterpret_cast<ULONG_PTR>(key);
}

// HKEY_CLASSES_ROOT is SOFTWARE\Classes of the machine store, made on first use.
LSTATUS ResolveClassesRoot(KeyRef& ref) {
    const std::vector<std::u16string_view> path = {u"SOFTWARE", u"Classes"};
    LSTATUS status = ref.store->Read([&](Transaction& t) {
        bool created = false;
        return t.Walk(kRootKey, path, false, ref.id, created);
    });
    // Only a missing path falls through to the write. Walking again under Write, instead of just
    // adding, finds the key if another writer made it in between.
    if (status != ERROR_FILE_NOT_FOUND) return status;
    return ref.store->Write([&](Transaction& t) {
        bool created = false;
        return t.Walk(kRootKey, path, true, ref.id, created);
    });
}

LSTATUS ResolvePredefined(HKEY key, KeyRef& ref) {
    // A predefined key gets full access and the store root; for HKEY_CLASSES_ROOT, Walk later
    // replaces id.
    ref.access = KEY_ALL_ACCESS;
    ref.predefined = true;
    ref.id = kRootKey;
    if (key == HKEY_LOCAL_MACHINE) return Store::OfHive(Hive::Machine, ref.store);
    if (key == HKEY_CURRENT_USER) return Store::OfHive(Hive::User, ref.store);
    if (key != HKEY_CLASSES_ROOT) return ERROR_INVALID_HANDLE;
    const LSTATUS status = Store::OfHive(Hive::Machine, ref.store);
    return status == ERROR_SUCCESS ? ResolveClassesRoot(ref) : status;
}

}  // namespace

LSTATUS ResolveHandle(HKEY key, KeyRef& ref) {
    const ULONG_PTR number = Number(key);
    if (number < kFirstHandle) return ResolvePredefined(key, ref);
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.keys.find(number);
    if (found == table.keys.end()) return ERROR_INVALID_HANDLE;
    ref = found->second;
    return ERROR_SUCCESS;
}

HKEY AddHandle(KeyRef ref) {
    // Cleared so that a number from this table never counts as predefined, whatever the caller
    // passed.
    ref.predefined = false;
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const ULONG_PTR number = table.next++;
    table.keys.emplace(number, std::move(ref));
    return reinterpret_cast<HKEY>(number);
}

bool RemoveHandle(HKEY key) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Returns false for a number that is unknown or already removed, since erase then counts 0.
    return table.keys.erase(Number(key)) == 1;
}

}  // namespace win32::registry
