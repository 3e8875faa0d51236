/*
 * Implements Win32 registry calls over a store reached through handles. Each call validates its
 * arguments. OnKey then resolves the handle to a KeyRef, checks its access rights, confirms the
 * key still exists and runs a body inside one read or write Transaction. OpenPath walks a
 * backslash path from a key, creating missing keys when asked, and registers the result as a new
 * handle. CopyData and CopyName return data and names under the size and ERROR_MORE_DATA rules,
 * and every entry point runs through Guarded, which turns the result of GuardedStatus into an
 * LSTATUS.
 */
#include "win32/registry.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "registry_handles.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace {

using win32::registry::KeyId;
using win32::registry::KeyRef;
using win32::registry::Transaction;
using win32::registry::Value;

// These limits are checked by SplitPath, ValueName and RegSetValueExW: 255 units per key name,
// 32767 per path, 16383 per value name, and 1u << 20 bytes of value data.
constexpr std::size_t kMaxKeyName = 255;
constexpr std::size_t kMaxKeyPath = 32767;
constexpr std::size_t kMaxValueName = 16383;
constexpr DWORD kMaxValueBytes = 1u << 20;
constexpr REGSAM kDeleteRight = 0x00010000;
// Holding any one of these rights lets RegDeleteKeyW proceed.
constexpr REGSAM kAnyWriteRight = kDeleteRight | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

template <class Call>
LSTATUS Guarded(Call&& call) noexcept {
    return static_cast<LSTATUS>(win32::GuardedStatus(call));
}

// Splits a key path at backslashes; one trailing backslash is allowed.
LSTATUS SplitPath(LPCWSTR subKey, std::vector<std::u16string_view>& names) {
    std::u16string_view path = win32::WideView(subKey);
    // The length limit applies to the whole path before a trailing backslash is dropped; names are
    // appended to names, which is not cleared.
    if (path.size() > kMaxKeyPath) return ERROR_INVALID_PARAMETER;
    if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
    if (path.empty()) return ERROR_SUCCESS;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        const std::u16string_view name = path.substr(start, end - start);
        if (name.empty() || name.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
        names.push_back(name);
        if (end == path.size()) return ERROR_SUCCESS;
        start = end + 1;
    }
}

// The limit counts the UTF-16 units of the name.
LSTATUS ValueName(LPCWSTR name, std::u16string_view& out) {
    out = win32::WideView(name);
    return out.size() > kMaxValueName ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

using KeyBody = std::function<LSTATUS(Transaction&, const KeyRef&)>;

// Runs body in one transaction on the live key of a handle; the handle must
// hold one of the rights asked for (none: no right needed).
LSTATUS OnKey(HKEY key, REGSAM rights, bool write, const KeyBody& body) {
    KeyRef ref;
    const LSTATUS status = win32::registry::ResolveHandle(key, ref);
    if (status != ERROR_SUCCESS) return status;
    // A rights value of 0 skips the check; otherwise any one of the given bits is enough.
    if (rights != 0 && (ref.access & rights) == 0) return ERROR_ACCESS_DENIED;
    const auto run = [&](Transaction& t) -> LSTATUS {
        bool exists = false;
        // Existence is checked in the same transaction as the body, so a key deleted through
        // another handle reports ERROR_KEY_DELETED instead of being acted on.
        const LSTATUS found = t.KeyExists(ref.id, exists);
        if (found != ERROR_SUCCESS) return found;
        return exists ? body(t, ref) : ERROR_KEY_DELETED;
    };
    // write selects a write transaction; reads run in a read one.
    return write ? ref.store->Write(run) : ref.store->Read(run);
}

// Opens or creates the key at a path below a handle into a new handle.
LSTATUS OpenPath(HKEY key, LPCWSTR subKey, REGSAM access, bool create, PHKEY result,
                 DWORD* disposition) {
    // result is cleared before any other check, so every later failure returns a null handle.
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::u16string_view> names;
    LSTATUS status = SplitPath(subKey, names);
    if (status != ERROR_SUCCESS) return status;
    KeyRef opened;
    bool created = false;
    // Opening needs no right on the parent handle, and the transaction is a write one only when
    // creating.
    status = OnKey(key, 0, create, [&](Transaction& t, const KeyRef& parent) -> LSTATUS {
        opened.store = parent.store;
        LSTATUS walked = t.Walk(parent.id, names, false, opened.id, created);
        // The first walk never creates. Only a missing key with create set leads to the second
        // walk, and only that one needs KEY_CREATE_SUB_KEY, so RegCreateKeyExW opens an existing
        // key without it.
        if (walked != ERROR_FILE_NOT_FOUND || !create) return walked;
        if ((parent.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
        return t.Walk(parent.id, names, true, opened.id, created);
    });
    if (status != ERROR_SUCCESS) return status;
    // The new handle gets the access asked for, not the parent's, and shares the parent's store;
    // an empty path opens a second handle on the same key.
    opened.access = access;
    *result = win32::registry::AddHandle(std::move(opened));
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// The data of a value into a caller's buffer, as RegQueryValueExW gives it.
LSTATUS CopyData(const Value& value, DWORD* type, BYTE* data, DWORD* size) {
    if (type != nullptr) *type = value.type;
    // With no size pointer, only the type is reported.
    if (size == nullptr) return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(value.data.size());
    // A null data pointer asks only for the size. Example: 10 bytes of data with *size 4 sets
    // *size to 10 and returns ERROR_MORE_DATA.
    if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && needed > 0) std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// A name into a buffer of *size characters; *size receives its length.
LSTATUS CopyName(const std::u16string& name, LPWSTR buffer, DWORD* size) {
    // *size must include room for the terminator, so name abc needs 4. With *size 3 the call
    // returns ERROR_MORE_DATA and leaves *size unchanged; with 4 it copies the name and sets *size
    // to 3.
    if (name.size() >= *size) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

// The options argument is ignored.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return Guarded(
        [&]() -> LSTATUS { return OpenPath(key, subKey, access, false, result, nullptr); });
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR, DWORD, REGSAM access,
                        void*, PHKEY result, DWORD* disposition) {
    return Guarded([&]() -> LSTATUS {
        // The class, options and security arguments are ignored; subKey is required and reserved
        // must be 0.
        if (subKey == nullptr || reserved != 0) return ERROR_INVALID_PARAMETER;
        return OpenPath(key, subKey, access, true, result, disposition);
    });
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* size) {
    return Guarded([&]() -> LSTATUS {
        std::u16string_view valueName;
        // reserved must be null, and a data buffer needs a size pointer.
        if (reserved != nullptr || (data != nullptr && size == nullptr) ||
            ValueName(name, valueName) != ERROR_SUCCESS) {
            return ERROR_INVALID_PARAMETER;
        }
        Value value;
        const LSTATUS status =
            OnKey(key, KEY_QUERY_VALUE, false, [&](Transaction& t, const KeyRef& ref) -> LSTATUS {
                return t.GetValue(ref.id, valueName, value);
            });
        return status == ERROR_SUCCESS ? CopyData(value, type, data, size) : status;
    });
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size) {
    return Guarded([&]() -> LSTATUS {
        std::u16string_view valueName;
        // Data may be null only with size 0, and at most kMaxValueBytes bytes are accepted; the
        // type is passed on unchecked.
        if (reserved != 0 || (data == nullptr && size != 0) || size > kMaxValueBytes ||
            ValueName(name, valueName) != ERROR_SUCCESS) {
            return ERROR_INVALID_PARAMETER;
        }
        return OnKey(key, KEY_SET_VALUE, true, [&](Transaction& t, const KeyRef& ref) -> LSTATUS {
            return t.PutValue(ref.id, valueName, type, data, size);
        });
    });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
    return Guarded([&]() -> LSTATUS {
        std::u16string_view valueName;
        if (ValueName(name, valueName) != ERROR_SUCCESS) return ERROR_INVALID_PARAMETER;
        return OnKey(key, KEY_SET_VALUE, true, [&](Transaction& t, const KeyRef& ref) -> LSTATUS {
            return t.RemoveValue(ref.id, valueName);
        });
    });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    return Guarded([&]() -> LSTATUS {
        std::vector<std::u16string_view> names;
        if (subKey == nullptr || SplitPath(subKey, names) != ERROR_SUCCESS) {
            return ERROR_INVALID_PARAMETER;
        }
        return OnKey(key, kAnyWriteRight, true, [&](Transaction& t, const KeyRef& ref) -> LSTATUS {
            // An empty path targets the handle's own key, which is refused for predefined roots
            // but allowed for a key opened by path.
            if (names.empty() && ref.predefined) return ERROR_ACCESS_DENIED;
            KeyId target = 0;
            bool created = false;
            LSTATUS status = t.Walk(ref.id, names, false, target, created);
            if (status != ERROR_SUCCESS) return status;
            bool hasSubkeys = false;
            status = t.HasSubkeys(target, hasSubkeys);
            if (status != ERROR_SUCCESS) return status;
            // Only a key without subkeys is removed, so a tree must be deleted from its leaves up.
            return hasSubkeys ? ERROR_ACCESS_DENIED : t.RemoveKey(target);
        });
    });
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameSize, DWORD* reserved,
                      LPWSTR keyClass, DWORD* classSize, FILETIME* lastWriteTime) {
    return Guarded([&]() -> LSTATUS {
        if (name == nullptr || nameSize == nullptr || reserved != nullptr ||
            (keyClass != nullptr && classSize == nullptr)) {
            return ERROR_INVALID_PARAMETER;
        }
        // Write times are not kept, so asking for one fails before any lookup.
        if (lastWriteTime != nullptr) return ERROR_NOT_SUPPORTED;
        std::u16string subkey;
        LSTATUS status = OnKey(key, KEY_ENUMERATE_SUB_KEYS, false,
                               [&](Transaction& t, const KeyRef& ref) -> LSTATUS {
                                   return t.SubkeyAt(ref.id, index, subkey);
                               });
        if (status == ERROR_SUCCESS) status = CopyName(subkey, name, nameSize);
        // Keys have no class, so an empty string is returned; classSize was checked non-null
        // above.
        if (status == ERROR_SUCCESS && keyClass != nullptr)
            status = CopyName(u"", keyClass, classSize);
        return status;
    });
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameSize, DWORD* reserved,
                      DWORD* type, BYTE* data, DWORD* size) {
    return Guarded([&]() -> LSTATUS {
        if (name == nullptr || nameSize == nullptr || reserved != nullptr ||
            (data != nullptr && size == nullptr)) {
            return ERROR_INVALID_PARAMETER;
        }
        Value value;
        LSTATUS status =
            OnKey(key, KEY_QUERY_VALUE, false, [&](Transaction& t, const KeyRef& ref) -> LSTATUS {
                return t.ValueAt(ref.id, index, value);
            });
        // The name is copied before the data; if the name does not fit, the data buffer and *size
        // are left untouched.
        if (status == ERROR_SUCCESS) status = CopyName(value.name, name, nameSize);
        return status == ERROR_SUCCESS ? CopyData(value, type, data, size) : status;
    });
}

LSTATUS RegCloseKey(HKEY key) {
    return Guarded([&]() -> LSTATUS {
        // Closing a predefined root succeeds without removing anything. Other handles are removed
        // from the table, and a handle not found there gives ERROR_INVALID_HANDLE.
        if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT) {
            return ERROR_SUCCESS;
        }
        return win32::registry::RemoveHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    });
}

}  // extern "C"
