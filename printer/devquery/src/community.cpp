/*
 * Reads the read community from the machine's registry, falling back to the default when the key
 * or the value is absent, and refusing a value of another type, empty or over 255 UTF-8 bytes. The
 * value is queried twice: first for its type and size, then into a buffer one character longer
 * than that size.
 */
#include "community.h"

#include <algorithm>

#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"

namespace devquery {

namespace {

constexpr std::size_t kMaxCommunityBytes = 255;

}  // namespace

std::optional<std::string> ReadCommunity() {
    win32::UniqueKey settings;
    // The predefined key is a handle value by definition.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, settings.out()) !=
        ERROR_SUCCESS) {
        return kDefaultCommunity;
    }
    DWORD type = REG_NONE;
    DWORD size = 0;
    const LSTATUS sized =
        RegQueryValueExW(settings.get(), kCommunityValue, nullptr, &type, nullptr, &size);
    if (sized == ERROR_FILE_NOT_FOUND) return kDefaultCommunity;
    // Checking the size before the read bounds the buffer: 512 bytes is 256 characters, terminator
    // included.
    if (sized != ERROR_SUCCESS || type != REG_SZ ||
        size > (kMaxCommunityBytes + 1) * sizeof(WCHAR)) {
        return std::nullopt;
    }
    std::u16string text(size / sizeof(WCHAR) + 1, u'\0');
    if (RegQueryValueExW(settings.get(), kCommunityValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // The stored size may or may not count a terminator.
    text.resize(std::min<std::size_t>(text.find(u'\0'), size / sizeof(WCHAR)));
    std::string community = win32::Utf16ToUtf8(text);
    // Checked again in UTF-8, where a value within 255 characters can still exceed 255 bytes.
    if (community.empty() || community.size() > kMaxCommunityBytes) return std::nullopt;
    return community;
}

}  // namespace devquery
