// A profile (ini) file read and written through the private-profile
// functions. Every section, key and value reads, also into a buffer too small
// for it; a write changes the entry written and no other, and a refused write
// leaves the file as it was.
//
// The input is the file, then three bytes from its end that choose the write:
// what it does, which section and key (one of the file's or a new one) and
// which value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzzsupport/root.h"
#include "testsupport/tempdir.h"
#include "win32/profile.h"
#include "win32/text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// A value as written and as it reads back.
struct Value {
    const char16_t* written;
    const char16_t* read;
};
constexpr Value kValues[] = {
    {u"1", u"1"},
    {u"", u""},
    {u"two words", u"two words"},
    {u"a=b;c", u"a=b;c"},
    {u"\u00FCn\u00EF \u6F22\u5B57 \U0001F600", u"\u00FCn\u00EF \u6F22\u5B57 \U0001F600"},
    {u"  padded\t", u"padded"},
    {u"\"quoted\"", u"quoted"},
    {u"half \xD800 pair", u"half \xD800 pair"},  // a lone surrogate: written as is, or refused
};
constexpr const char16_t* kNewSection = u"Fuzz \u00DFection";
constexpr const char16_t* kNewKey = u"FuzzKey";

// The names a list read gives: a zero after each.
std::vector<std::u16string> ReadList(LPCWSTR app, const std::u16string& file) {
    std::u16string buffer(256, u'\0');
    DWORD count = 0;
    while (true) {
        SetLastError(ERROR_SUCCESS);
        count = GetPrivateProfileStringW(app, nullptr, u"", buffer.data(),
                                         static_cast<DWORD>(buffer.size()), file.c_str());
        if (GetLastError() != ERROR_MORE_DATA) break;
        buffer.assign(buffer.size() * 2, u'\0');
    }
    std::vector<std::u16string> names;
    for (std::size_t at = 0; at < count;) {
        const std::size_t end = buffer.find(u'\0', at);
        names.emplace_back(buffer, at, end - at);
        at = end + 1;
    }
    return names;
}

std::u16string ReadValue(const std::u16string& app, const std::u16string& key,
                         const std::u16string& file) {
    std::u16string buffer(256, u'\0');
    while (true) {
        SetLastError(ERROR_SUCCESS);
        const DWORD count =
            GetPrivateProfileStringW(app.c_str(), key.c_str(), u"", buffer.data(),
                                     static_cast<DWORD>(buffer.size()), file.c_str());
        if (GetLastError() != ERROR_MORE_DATA) return buffer.substr(0, count);
        buffer.assign(buffer.size() * 2, u'\0');
    }
}

// A value read into a buffer of size units: the start of the whole value,
// zero-terminated, nothing written past the buffer (a heap block of exactly
// that size).
void ReadCut(const std::u16string& app, const std::u16string& key, const std::u16string& whole,
             DWORD size, const std::u16string& file) {
    std::vector<WCHAR> buffer(size, u'x');
    const DWORD count =
        GetPrivateProfileStringW(app.c_str(), key.c_str(), u"", buffer.data(), size, file.c_str());
    Require(count < size && buffer[count] == 0);
    Require(whole.compare(0, count, buffer.data(), count) == 0);
}

// A name holding U+0000 cannot be told apart in a list (each name ends with
// one): such files are left out. UTF-16 files begin with their byte-order mark.
bool HoldsZeroUnit(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
            if (bytes[at] == 0 && bytes[at + 1] == 0) return true;
        }
        return false;
    }
    return bytes.find('\0') != bytes.npos;
}

using Entry = std::pair<std::u16string, std::u16string>;  // section and key, case folded
using Entries = std::map<Entry, std::u16string>;

Entry Folded(const std::u16string& section, const std::u16string& key) {
    return {win32::FoldCase(section), win32::FoldCase(key)};
}

Entries ReadAll(const std::u16string& file) {
    Entries entries;
    for (const auto& section : ReadList(nullptr, file)) {
        for (const auto& key : ReadList(section.c_str(), file)) {
            entries[Folded(section, key)] = ReadValue(section, key, file);
        }
    }
    return entries;
}

// One of names by index, or (for the index after them) the new name.
std::u16string Pick(const std::vector<std::u16string>& names, std::uint8_t index,
                    const char16_t* fresh) {
    const std::size_t at = index % (names.size() + 1);
    return at < names.size() ? names[at] : std::u16string(fresh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = fuzzsupport::PrivateRoot() / "fuzz.ini";
    static const std::u16string file = win32::Utf8ToUtf16(path.string());

    FuzzedDataProvider input(data, size);
    const auto action = input.ConsumeIntegral<std::uint8_t>();
    const auto sectionIndex = input.ConsumeIntegral<std::uint8_t>();
    const auto keyIndex = input.ConsumeIntegral<std::uint8_t>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    if (HoldsZeroUnit(bytes)) return 0;
    testsupport::WriteFile(path, bytes);

    const Entries before = ReadAll(file);
    const std::u16string section = Pick(ReadList(nullptr, file), sectionIndex, kNewSection);
    const std::u16string key = Pick(ReadList(section.c_str(), file), keyIndex, kNewKey);
    const auto cut = static_cast<DWORD>(1 + action % 8);
    if (const auto it = before.find(Folded(section, key)); it != before.end()) {
        ReadCut(section, key, it->second, cut, file);
    }

    const Value& value = kValues[(action >> 3) % std::size(kValues)];
    const int kind = action >> 6;  // 0, 1: set; 2: delete the key; 3: delete the section
    const BOOL written =
        WritePrivateProfileStringW(section.c_str(), kind == 3 ? nullptr : key.c_str(),
                                   kind == 2 ? nullptr : value.written, file.c_str());
    if (!written) {
        Require(testsupport::ReadFile(path) == bytes);
        return 0;
    }
    Entries expected = before;
    if (kind < 2) expected[Folded(section, key)] = value.read;
    Entries after = ReadAll(file);
    // A deleted entry may uncover one of the same name further down.
    const std::u16string foldedSection = win32::FoldCase(section);
    for (Entries* entries : {&expected, &after}) {
        std::erase_if(*entries, [&](const auto& entry) {
            return (kind == 2 && entry.first == Folded(section, key)) ||
                   (kind == 3 && entry.first.first == foldedSection);
        });
    }
    Require(after == expected);
    return 0;
}
