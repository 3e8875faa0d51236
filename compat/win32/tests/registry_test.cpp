/*
 * Exercises the registry emulation through its Win32-style calls: values of each type round-trip
 * with their Windows sizes, names match without regard to case but keep the case they were made
 * with, handles refuse calls beyond the rights they were opened with, and failures return Windows
 * status codes. Small helpers wrap creating, opening and reading so that each test states only
 * what it checks, and a UniqueKey owns each handle and closes it at the end of its scope. Some
 * tests spawn this same program to run one disabled RegistryChild test in another process. This
 * lets them check that values persist across processes and that concurrent writers sharing the
 * store lose nothing.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"

// Read by StartChild to pass this process's whole environment on to each spawned child.
extern char** environ;

namespace {

using Key = win32::UniqueKey;

// Creates the key, or opens it when it already exists, with full rights by default. The handle is
// written into key through out(), and any handle key held before is closed, as
// AnOwnedKeyIsClosedExactlyOnce checks.
LSTATUS Create(HKEY root, const char16_t* path, Key& key, REGSAM access = KEY_ALL_ACCESS) {
    return RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                           key.out(), nullptr);
}

// Opens an existing key, read-only unless asked otherwise; unlike Create it fails with
// ERROR_FILE_NOT_FOUND when the key is absent.
LSTATUS Open(HKEY root, const char16_t* path, Key& key, REGSAM access = KEY_READ) {
    return RegOpenKeyExW(root, path, 0, access, key.out());
}

// Raw bytes of UTF-16 text with no terminator added: two bytes per code unit, so u"ab" gives 4
// bytes. It is used as is for REG_MULTI_SZ, whose terminators are already in the text.
std::vector<BYTE> Bytes(std::u16string_view text) {
    const auto* data = reinterpret_cast<const BYTE*>(text.data());
    return {data, data + text.size() * sizeof(char16_t)};
}

// A string value as it is stored: with its terminator.
std::vector<BYTE> StringBytes(std::u16string_view text) {
    std::vector<BYTE> bytes = Bytes(text);
    // Two zero bytes are one char16_t terminator, so "v4" becomes 6 bytes.
    bytes.insert(bytes.end(), 2, 0);
    return bytes;
}

LSTATUS SetBytes(HKEY key, const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
    // Stores data under name with the given type and its exact byte count; a null name is the
    // key's default value.
    return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

LSTATUS SetString(HKEY key, const char16_t* name, std::u16string_view text) {
    return SetBytes(key, name, REG_SZ, StringBytes(text));
}

LSTATUS SetDword(HKEY key, const char16_t* name, DWORD value) {
    // A DWORD is stored as its four bytes in host order.
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value);
}

// Reads a value whole: the size first, then the data.
LSTATUS Query(HKEY key, const char16_t* name, DWORD& type, std::vector<BYTE>& data) {
    DWORD size = 0;
    // With a null data pointer, only the type and the needed size come back.
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    // Filling with 0xCC makes any byte that the second call does not write visible in a
    // comparison.
    data.assign(size, 0xCC);
    status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    // The second call reports the bytes it wrote, so the vector ends at the data's true length.
    data.resize(size);
    return status;
}

// Returns the string without its terminator, or the marker "<unreadable>" when the read fails, the
// type is not REG_SZ or fewer than two bytes came back. A failed read thus shows up as a plain
// string mismatch.
std::u16string QueryString(HKEY key, const char16_t* name) {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (Query(key, name, type, data) != ERROR_SUCCESS || type != REG_SZ || data.size() < 2) {
        return u"<unreadable>";
    }
    // Halving the bytes gives code units, and one less drops the terminator, so 6 bytes give 2
    // characters.
    return std::u16string(reinterpret_cast<const char16_t*>(data.data()), data.size() / 2 - 1);
}

DWORD QueryDword(HKEY key, const char16_t* name) {
    // 0xFFFFFFFF is what comes back for a missing value, a wrong type or a size other than 4, so
    // callers compare against the expected number directly.
    DWORD value = 0xFFFFFFFFu;
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    return status == ERROR_SUCCESS && type == REG_DWORD && size == 4 ? value : 0xFFFFFFFFu;
}

std::u16string SubkeyAt(HKEY key, DWORD index) {
    WCHAR name[256];
    DWORD size = 256;
    return RegEnumKeyExW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) ==
                   ERROR_SUCCESS
               ? std::u16string(name, size)
               : u"<none>";
}

// Each case is written, then checked with a size-only query, read back whole, and finally read
// into a buffer one byte too small.
TEST(Registry, TypedValuesRoundTripWithWindowsSizes) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Typed", key), ERROR_SUCCESS);
    const std::uint64_t qword = 0x0123456789ABCDEFull;
    struct Case {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // REG_SZ and REG_EXPAND_SZ sizes include the terminator, and REG_MULTI_SZ carries each
    // string's terminator plus one more. An empty REG_BINARY has size 0, and the null name sets
    // the default value.
    const Case cases[] = {
        {u"RuntimeVersion", REG_SZ, StringBytes(u"v4.0.30319")},
        {u"MsiSourceDir", REG_EXPAND_SZ, StringBytes(u"%ProgramData%\\Orvex\\")},
        {u"Paths", REG_MULTI_SZ, Bytes(std::u16string(u"a\0bc\0\0", 6))},
        {u"Blob", REG_BINARY, {0x00, 0xFF, 0x10, 0x00}},
        {u"Empty", REG_BINARY, {}},
        {u"Language", REG_DWORD, {0x11, 0x04, 0x00, 0x00}},
        {u"Big",
         REG_QWORD,
         {reinterpret_cast<const BYTE*>(&qword), reinterpret_cast<const BYTE*>(&qword) + 8}},
        {u"Marker", REG_NONE, {1}},
        {nullptr, REG_SZ, StringBytes(u"default value")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name == nullptr ? "(default)" : win32::Utf16ToUtf8(c.name));
        ASSERT_EQ(SetBytes(key.get(), c.name, c.type, c.data), ERROR_SUCCESS);

        // Starting values that no case uses, so a call that leaves them alone fails the checks.
        DWORD type = 0xFFFF;
        DWORD size = 12345;
        ASSERT_EQ(RegQueryValueExW(key.get(), c.name, nullptr, &type, nullptr, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.data.size());

        std::vector<BYTE> data;
        ASSERT_EQ(Query(key.get(), c.name, type, data), ERROR_SUCCESS);
        EXPECT_EQ(data, c.data);

        // An empty value has no shorter buffer to try.
        if (c.data.empty()) continue;
        // One byte short: the needed size comes back and the buffer is untouched.
        std::vector<BYTE> small(c.data.size(), 0xCC);
        size = static_cast<DWORD>(c.data.size() - 1);
        EXPECT_EQ(RegQueryValueExW(key.get(), c.name, nullptr, nullptr, small.data(), &size),
                  ERROR_MORE_DATA);
        EXPECT_EQ(size, c.data.size());
        EXPECT_EQ(small, std::vector<BYTE>(c.data.size(), 0xCC));
    }
    // The empty name is the same default value as the null name.
    EXPECT_EQ(QueryString(key.get(), u""), u"default value");
}

// Writing under another spelling replaces the value rather than adding one. The later write's data
// wins, and the first spelling of the name is kept.
TEST(Registry, NamesAreCaseInsensitiveAndKeepTheirCase) {
    Key created;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Case\\MixedCase", created),
              ERROR_SUCCESS);
    ASSERT_EQ(SetString(created.get(), u"RuntimeVersion", u"v4"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(created.get(), u"RUNTIMEVERSION", u"v5"), ERROR_SUCCESS);  // same value

    Key opened;
    // Every part of the path is spelled in a different case from when it was created.
    ASSERT_EQ(Open(HKEY_CURRENT_USER, u"SOFTWARE\\test\\CASE\\mixedcase", opened), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(opened.get(), u"runtimeversion"), u"v5");

    WCHAR name[64];
    DWORD size = 64;
    ASSERT_EQ(RegEnumValueW(opened.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, size), u"RuntimeVersion");
    // size is both input and output, so it is reset before each call.
    size = 64;
    // Index 1 finds nothing: the two writes made a single value.
    EXPECT_EQ(RegEnumValueW(opened.get(), 1, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    Key parent;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, u"software\\TEST\\case", parent), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyAt(parent.get(), 0), u"MixedCase");
}

// Each case opens the key with one access mask and tries one call. Afterwards the store is checked
// to show that the refused calls changed nothing.
TEST(Registry, HandlesRefuseCallsOutsideTheirRights) {
    Key setup;
    Key child;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Rights", setup), ERROR_SUCCESS);
    ASSERT_EQ(Create(setup.get(), u"Child", child), ERROR_SUCCESS);
    ASSERT_EQ(SetString(setup.get(), u"Value", u"kept"), ERROR_SUCCESS);

    struct Case {
        const char* label;
        REGSAM access;
        std::function<LSTATUS(HKEY)> call;
        LSTATUS want;
    };
    // Opening an existing subkey through Create is allowed on a read handle, and adding
    // KEY_WOW64_32KEY does not narrow what KEY_READ permits.
    const Case cases[] = {
        {"set on read", KEY_READ, [](HKEY k) { return SetString(k, u"Value", u"lost"); },
         ERROR_ACCESS_DENIED},
        {"delete value on read", KEY_READ, [](HKEY k) { return RegDeleteValueW(k, u"Value"); },
         ERROR_ACCESS_DENIED},
        {"create subkey on read", KEY_READ,
         [](HKEY k) {
             // sub closes any handle it receives when the lambda returns.
             Key sub;
             return Create(k, u"New", sub);
         },
         ERROR_ACCESS_DENIED},
        {"delete subkey on read", KEY_READ, [](HKEY k) { return RegDeleteKeyW(k, u"Child"); },
         ERROR_ACCESS_DENIED},
        {"query on set-only", KEY_SET_VALUE,
         [](HKEY k) { return RegQueryValueExW(k, u"Value", nullptr, nullptr, nullptr, nullptr); },
         ERROR_ACCESS_DENIED},
        {"enumerate on query-only", KEY_QUERY_VALUE,
         [](HKEY k) {
             WCHAR name[16];
             DWORD size = 16;
             return RegEnumKeyExW(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
         },
         ERROR_ACCESS_DENIED},
        {"open existing subkey on read", KEY_READ,
         [](HKEY k) {
             Key sub;
             return Create(k, u"Child", sub);
         },
         ERROR_SUCCESS},
        {"query on read with 32-bit view", KEY_READ | KEY_WOW64_32KEY,
         [](HKEY k) { return RegQueryValueExW(k, u"Value", nullptr, nullptr, nullptr, nullptr); },
         ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh handle per case keeps one case's rights from carrying over into the next.
        Key key;
        ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Test\\Rights", key, c.access), ERROR_SUCCESS);
        EXPECT_EQ(c.call(key.get()), c.want);
    }
    // The kept value, the surviving child key and the absence of "New" show that no refused call
    // took effect.
    EXPECT_EQ(QueryString(setup.get(), u"Value"), u"kept");
    Key check;
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Test\\Rights\\Child", check), ERROR_SUCCESS);
    Key absent;
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Test\\Rights\\New", absent),
              ERROR_FILE_NOT_FOUND);
}

TEST(Registry, FailuresCarryWindowsCodes) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Codes", key), ERROR_SUCCESS);
    HKEY closed = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\Codes", 0, KEY_READ, &closed),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // A non-null reserved pointer must be refused.
    DWORD reserved = 0;
    DWORD size = 4;
    BYTE data[4];

    struct Case {
        const char* label;
        LSTATUS got;
        LSTATUS want;
    };
    // Set to a non-null value so that the check after the loop can show that a failed open writes
    // nullptr.
    HKEY missing = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234));
    // Every call runs while this braced list is built, in order, so each case sees the effects of
    // those before it; closed is already closed when its cases run. Paths with an empty part, a
    // leading backslash or a 256-character name are refused. Closing a predefined key succeeds and
    // leaves it usable, as the open after the loop shows.
    const Case cases[] = {
        {"open missing key",
         RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\Nowhere", 0, KEY_READ, &missing),
         ERROR_FILE_NOT_FOUND},
        {"query missing value",
         RegQueryValueExW(key.get(), u"Nothing", nullptr, nullptr, nullptr, &size),
         ERROR_FILE_NOT_FOUND},
        {"delete missing value", RegDeleteValueW(key.get(), u"Nothing"), ERROR_FILE_NOT_FOUND},
        {"delete missing key", RegDeleteKeyW(key.get(), u"Nothing"), ERROR_FILE_NOT_FOUND},
        {"closed handle", RegQueryValueExW(closed, u"x", nullptr, nullptr, nullptr, &size),
         ERROR_INVALID_HANDLE},
        {"close twice", RegCloseKey(closed), ERROR_INVALID_HANDLE},
        {"null handle", SetDword(nullptr, u"x", 1), ERROR_INVALID_HANDLE},
        {"reserved pointer", RegQueryValueExW(key.get(), u"x", &reserved, nullptr, nullptr, &size),
         ERROR_INVALID_PARAMETER},
        {"data without size", RegQueryValueExW(key.get(), u"x", nullptr, nullptr, data, nullptr),
         ERROR_INVALID_PARAMETER},
        {"empty name in path",
         RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\\\Test", 0, KEY_READ, &closed),
         ERROR_INVALID_PARAMETER},
        {"leading backslash", RegOpenKeyExW(HKEY_CURRENT_USER, u"\\Software", 0, KEY_READ, &closed),
         ERROR_INVALID_PARAMETER},
        {"key name too long",
         RegOpenKeyExW(HKEY_CURRENT_USER, std::u16string(256, u'k').c_str(), 0, KEY_READ, &closed),
         ERROR_INVALID_PARAMETER},
        {"delete a hive root", RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED},
        {"close a predefined key", RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(missing, nullptr);  // a failed open clears the result
    Key stillUsable;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"", stillUsable), ERROR_SUCCESS);
}

// An owned key is closed once: when it is replaced, closed or goes out of
// scope, and never after it is released or moved away.
TEST(Registry, AnOwnedKeyIsClosedExactlyOnce) {
    // Raw copies kept after their owners let go, so RegCloseKey can show that those handles are
    // already gone.
    HKEY replaced = nullptr;
    HKEY scoped = nullptr;
    {
        Key key;
        ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"", key), ERROR_SUCCESS);
        replaced = key.get();
        // Opening into a key that already holds a handle closes the old one first.
        ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"", key), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(replaced), ERROR_INVALID_HANDLE);
        // Moving hands the handle over, and only moved closes it at the end of the block.
        Key moved(std::move(key));
        EXPECT_FALSE(key);  // NOLINT(bugprone-use-after-move): a moved-from key is empty
        scoped = moved.get();
        EXPECT_NE(scoped, replaced);
    }
    // moved closed this handle at the end of the block, so closing it again is refused.
    EXPECT_EQ(RegCloseKey(scoped), ERROR_INVALID_HANDLE);

    Key released;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"", released), ERROR_SUCCESS);
    // Release gives up ownership without closing, so the caller must close raw itself.
    const HKEY raw = released.Release();
    EXPECT_FALSE(released);
    EXPECT_EQ(RegCloseKey(raw), ERROR_SUCCESS);

    Key closed;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"", closed), ERROR_SUCCESS);
    // Close returns the status of the close and leaves the key empty.
    EXPECT_EQ(closed.Close(), ERROR_SUCCESS);
    EXPECT_FALSE(closed);
    EXPECT_EQ(closed.Close(), ERROR_INVALID_HANDLE);  // nothing held
}

// A trailing backslash is accepted, and each missing key along the path is made. The disposition
// tells a new key from an existing one, and "b" finds B without regard to case.
TEST(Registry, CreateMakesIntermediateKeysAndReportsDisposition) {
    DWORD disposition = 0;
    Key first;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\Create\\A\\B\\", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, first.out(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    Key middle;
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Test\\Create\\A", middle), ERROR_SUCCESS);

    Key again;
    // "b" names the existing key B, so it is opened, not created.
    ASSERT_EQ(RegCreateKeyExW(middle.get(), u"b", 0, nullptr, 0, KEY_READ, nullptr, again.out(),
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // A value written through one handle is seen through another handle to the same key, under a
    // name of either case.
    ASSERT_EQ(SetDword(first.get(), u"n", 5), ERROR_SUCCESS);
    EXPECT_EQ(QueryDword(again.get(), u"N"), 5u);
}

// A key with subkeys cannot be deleted. Deleting the leaf makes every open handle to it fail with
// ERROR_KEY_DELETED, and it keeps failing even after a new key of the same name exists.
TEST(Registry, DeleteKeyRefusesParentsAndInvalidatesOpenHandles) {
    Key leaf;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Delete\\Leaf", leaf), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(leaf.get(), u"v", 1), ERROR_SUCCESS);
    Key parent;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Test\\Delete", parent, KEY_ALL_ACCESS),
              ERROR_SUCCESS);

    // Delete still has Leaf below it, so it is refused.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Test\\Delete"), ERROR_ACCESS_DENIED);
    // The name matches without regard to case.
    ASSERT_EQ(RegDeleteKeyW(parent.get(), u"LEAF"), ERROR_SUCCESS);

    EXPECT_EQ(SetDword(leaf.get(), u"v", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueExW(leaf.get(), u"v", nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    Key sub;
    EXPECT_EQ(Create(leaf.get(), u"Sub", sub), ERROR_KEY_DELETED);

    // A key made again under the same name starts empty; the old handle stays dead.
    Key remade;
    ASSERT_EQ(Create(parent.get(), u"Leaf", remade), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(remade.get(), u"v", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetDword(leaf.get(), u"v", 3), ERROR_KEY_DELETED);

    // A key deletes itself through its own handle with an empty path.
    ASSERT_EQ(RegDeleteKeyW(remade.get(), u""), ERROR_SUCCESS);
    // Leaf was the only subkey, so index 0 finds nothing.
    EXPECT_EQ(SubkeyAt(parent.get(), 0), u"<none>");
}

// Subkeys enumerate in name order without regard to case, whatever order they were made in, while
// values enumerate in the order they were made.
TEST(Registry, EnumerationOrderAndBufferSizes) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Enum", key), ERROR_SUCCESS);
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma"}) {
        Key sub;
        ASSERT_EQ(Create(key.get(), name, sub), ERROR_SUCCESS);
    }
    // Alpha comes first although it was made second, and before lowercase beta, so the sort
    // ignores case.
    EXPECT_EQ(SubkeyAt(key.get(), 0), u"Alpha");
    EXPECT_EQ(SubkeyAt(key.get(), 1), u"beta");
    EXPECT_EQ(SubkeyAt(key.get(), 2), u"gamma");

    WCHAR name[8];
    DWORD nameSize = 5;  // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExW(key.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    nameSize = 8;
    // Index 3 is one past the three subkeys.
    EXPECT_EQ(RegEnumKeyExW(key.get(), 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    // Values come in the order they were made, with their data.
    ASSERT_EQ(SetDword(key.get(), u"z", 26), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key.get(), u"a", u"first letter"), ERROR_SUCCESS);
    nameSize = 8;
    DWORD type = 0;
    DWORD size = 0;
    // Index 1 is "a", because "z" was made first. Null data with a size pointer asks only for the
    // type and the needed byte count.
    ASSERT_EQ(RegEnumValueW(key.get(), 1, name, &nameSize, nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, nameSize), u"a");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, StringBytes(u"first letter").size());
    BYTE small[4];
    // "first letter" is 12 characters plus a terminator, 26 bytes, so 4 bytes fall short. The call
    // reports ERROR_MORE_DATA and still gives the needed size.
    size = sizeof small;
    nameSize = 8;
    EXPECT_EQ(RegEnumValueW(key.get(), 1, name, &nameSize, nullptr, &type, small, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, StringBytes(u"first letter").size());
}

// The same path under the two hives holds different values, and each hive has its own file on
// disk. A key made under HKEY_CLASSES_ROOT appears under SOFTWARE\Classes of HKEY_LOCAL_MACHINE
// but not under that of HKEY_CURRENT_USER.
TEST(Registry, HivesAreSeparateStoresAndClassesRootIsMachineClasses) {
    Key machine;
    Key user;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Software\\Test\\Hive", machine), ERROR_SUCCESS);
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Hive", user), ERROR_SUCCESS);
    ASSERT_EQ(SetString(machine.get(), u"Where", u"machine"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(user.get(), u"Where", u"user"), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(machine.get(), u"Where"), u"machine");
    EXPECT_EQ(QueryString(user.get(), u"Where"), u"user");
    EXPECT_TRUE(std::filesystem::exists(win32::LocationPath(win32::Location::MachineRegistry)));
    EXPECT_TRUE(std::filesystem::exists(win32::LocationPath(win32::Location::UserRegistry)));

    const char16_t* clsid =
        u"CLSID\\{22FE5761-1131-49B3-B1E5-39A0001C4197}\\InprocServer32\\1.0.0.0";
    Key classes;
    ASSERT_EQ(Create(HKEY_CLASSES_ROOT, clsid, classes), ERROR_SUCCESS);
    ASSERT_EQ(SetString(classes.get(), u"Assembly", u"OrvexPackageVqdLib, Version=1.0.0.0"),
              ERROR_SUCCESS);
    Key viaMachine;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, (u"SOFTWARE\\Classes\\" + std::u16string(clsid)).c_str(),
                   viaMachine),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryString(viaMachine.get(), u"Assembly"), u"OrvexPackageVqdLib, Version=1.0.0.0");
    Key notUser;
    EXPECT_EQ(
        Open(HKEY_CURRENT_USER, (u"SOFTWARE\\Classes\\" + std::u16string(clsid)).c_str(), notUser),
        ERROR_FILE_NOT_FOUND);
}

// Restores an environment variable at the end of a scope.
class EnvOverride {
public:
    // Keeps the old value, or an empty string when the variable was unset, and then sets the new
    // one.
    EnvOverride(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was unset comes back set to the empty string rather than removed.
    ~EnvOverride() { ::setenv(m_name, m_old.c_str(), 1); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Points at the caller's string, which must outlive the override.
    const char* m_name;
    std::string m_old;
};

// A machine hive file full of junk makes opening and creating under HKEY_LOCAL_MACHINE fail with
// ERROR_BADDB and leaves the key empty. The file itself is left byte for byte as it was.
TEST(Registry, DamagedStoreIsRefusedAndLeftAlone) {
    testsupport::TempDir root;
    std::filesystem::create_directories(root / "registry");
    const std::string garbage(8192, 'x');
    // 8192 bytes of 'x' are not a valid store.
    testsupport::WriteFile(root / "registry/machine.db", garbage);
    {
        // Points the program's root at the temporary folder for this block only.
        EnvOverride moved("TOLVANE_ROOT", root.path().string());
        Key key;
        EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Software", key), ERROR_BADDB);
        EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, u"Software", key), ERROR_BADDB);
        EXPECT_EQ(key.get(), nullptr);
        // The other hive of the same root is unaffected.
        Key user;
        EXPECT_EQ(Create(HKEY_CURRENT_USER, u"Software", user), ERROR_SUCCESS);
    }
    // The refused store was not rewritten.
    EXPECT_EQ(testsupport::ReadFile(root / "registry/machine.db"), garbage);
}

// Runs one test of RegistryChild in a new process of this program under the
// same machine root; returns the process id, or -1.
pid_t StartChild(const std::string& test, const std::string& tag) {
    // Path of this running program, read once and kept for later calls.
    static const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child tests are disabled, so a normal run skips them; only the flag below lets the
    // filter run one.
    const std::string filter = "--gtest_filter=RegistryChild.DISABLED_" + test;
    std::vector<std::string> args = {program, filter, "--gtest_also_run_disabled_tests",
                                     "--gtest_brief=1"};
    // The two added variables come before the inherited ones; the child reads its tag from
    // REGISTRY_TEST_TAG.
    std::vector<std::string> env = {"TOLVANE_TEST_KEEP_ROOT=1", "REGISTRY_TEST_TAG=" + tag};
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> argv;
    std::vector<char*> envp;
    // argv and envp point into the strings held by args and env, which stay alive until
    // posix_spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    // Any nonzero result from posix_spawn gives -1, which WaitChild turns into -1 without waiting.
    return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0
               ? pid
               : -1;
}

// Exit status of a child, or -1 when it did not exit normally.
int WaitChild(pid_t pid) {
    int status = 0;
    // A negative pid, a failed wait or a child ended by a signal all give -1.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

constexpr int kValuesPerWriter = 150;

// Writes kValuesPerWriter values named after the tag, each in its own call,
// into keys that the other writers create at the same time.
void WriteManyValues(const std::string& tag) {
    const std::u16string prefix = win32::Utf8ToUtf16(tag) + u"-";
    for (int i = 0; i < kValuesPerWriter; ++i) {
        Key key;
        // i % 10 spreads the values over keys Sub0 to Sub9, so each key gets 15 of each writer's
        // 150 values. All writers create and write the same ten keys.
        const std::u16string path =
            u"Software\\Test\\Concurrent\\Sub" + win32::Format(u"%d", i % 10);
        // Create makes the key or opens it, so whichever writer gets there first makes it and the
        // others open it.
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, path.c_str(), key), ERROR_SUCCESS);
        // The tag prefix, as in "first-7", keeps each writer's values apart.
        const std::u16string name = prefix + win32::Format(u"%d", i);
        ASSERT_EQ(SetDword(key.get(), name.c_str(), static_cast<DWORD>(i)), ERROR_SUCCESS);
    }
}

// Run only in a child started by ValuesPersistIntoAFreshProcess. It reads the parent's string and
// answers with a DWORD 7 under the user hive, which the parent checks after the child exits.
TEST(RegistryChild, DISABLED_ReadsWhatTheParentWrote) {
    Key key;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Software\\Test\\Persist", key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key.get(), u"Marker"), u"written by the parent");
    Key reply;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Software\\Test\\Persist", reply), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(reply.get(), u"Reply", 7), ERROR_SUCCESS);
}

TEST(RegistryChild, DISABLED_WritesManyValues) {
    // Set by StartChild, so it is absent only when this test runs outside a spawned child.
    const char* tag = std::getenv("REGISTRY_TEST_TAG");
    ASSERT_NE(tag, nullptr);
    WriteManyValues(tag);
}

TEST(Registry, ValuesPersistIntoAFreshProcess) {
    {
        Key key;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Software\\Test\\Persist", key), ERROR_SUCCESS);
        ASSERT_EQ(SetString(key.get(), u"Marker", u"written by the parent"), ERROR_SUCCESS);
    }
    ASSERT_EQ(WaitChild(StartChild("ReadsWhatTheParentWrote", "")), 0);
    Key reply;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, u"Software\\Test\\Persist", reply), ERROR_SUCCESS);
    EXPECT_EQ(QueryDword(reply.get(), u"Reply"), 7u);
}

// Two children and the parent write at the same time. Afterwards all 3 × 150 = 450 values must be
// present, each holding its own index.
TEST(Registry, ConcurrentProcessesLoseNoWrites) {
    const pid_t first = StartChild("WritesManyValues", "first");
    const pid_t second = StartChild("WritesManyValues", "second");
    WriteManyValues("parent");
    EXPECT_EQ(WaitChild(first), 0);
    EXPECT_EQ(WaitChild(second), 0);

    for (const char16_t* tag : {u"first", u"second", u"parent"}) {
        for (int i = 0; i < kValuesPerWriter; ++i) {
            Key key;
            const std::u16string path =
                u"Software\\Test\\Concurrent\\Sub" + win32::Format(u"%d", i % 10);
            ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, path.c_str(), key), ERROR_SUCCESS);
            const std::u16string name = win32::Format(u"%s-%d", tag, i);
            ASSERT_EQ(QueryDword(key.get(), name.c_str()), static_cast<DWORD>(i))
                << win32::Utf16ToUtf8(name);
        }
    }
}

}  // namespace
