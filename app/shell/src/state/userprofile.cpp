/*
 * Stores profile strings as REG_SZ values under the current user's Software\company\product key,
 * with one subkey per section. Read returns an empty string for a missing key or value, a
 * non-string value or a failed query. Write creates the section key when needed and reports
 * whether the value was set.
 */
#include "fennocshell/userprofile.h"

#include <vector>

#include "win32/unique_key.h"

namespace shell {

namespace {

// Longest string read back, in characters; longer values read as empty.
constexpr DWORD kMaxValueChars = 4096;

}  // namespace

RegistryProfile::RegistryProfile(const std::u16string& company, const std::u16string& product)
    : m_root(u"Software\\" + company + u"\\" + product) {}

std::u16string RegistryProfile::SectionKey(std::u16string_view section) const {
    return m_root + u"\\" + std::u16string(section);
}

std::u16string RegistryProfile::Read(std::u16string_view section, std::u16string_view entry) {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_QUERY_VALUE,
                      key.out()) != ERROR_SUCCESS) {
        return {};
    }
    const std::u16string name(entry);
    std::vector<char16_t> buffer(kMaxValueChars + 1, u'\0');
    DWORD type = 0;
    // Only kMaxValueChars characters are offered to the query, so the extra zeroed element stays a
    // terminator even when the stored value lacks one.
    DWORD size = kMaxValueChars * sizeof(char16_t);
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    // size comes back in bytes; any terminating nulls counted in it are stripped next.
    std::u16string value(buffer.data(), size / sizeof(char16_t));
    while (!value.empty() && value.back() == u'\0') value.pop_back();
    return value;
}

bool RegistryProfile::Write(std::u16string_view section, std::u16string_view entry,
                            std::u16string_view value) {
    win32::UniqueKey key;
    // RegCreateKeyExW opens the section key or creates it, so a first write needs no setup.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.out(),
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::u16string name(entry);
    const std::u16string text(value);
    // The byte count includes the terminating null: "ab" is written as 6 bytes.
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
    return RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

}  // namespace shell
