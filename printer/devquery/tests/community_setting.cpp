/*
 * Writes and removes the community value under the settings key of HKEY_LOCAL_MACHINE for tests.
 * The raw overload stores any type, and the text overload stores UTF-16 units as REG_SZ.
 */
#include "community_setting.h"

#include <gtest/gtest.h>

#include "community.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace devquery::testing {

// The predefined key is a handle value by definition.
// NOLINTBEGIN(performance-no-int-to-ptr)

void WriteCommunitySetting(DWORD type, const void* data, DWORD size) {
    win32::UniqueKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              key.out(), nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(
        RegSetValueExW(key.get(), kCommunityValue, 0, type, static_cast<const BYTE*>(data), size),
        ERROR_SUCCESS);
}

void RemoveCommunitySetting() {
    // The result is ignored, so teardown also works when no test wrote the key.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSettingsKey);
}

// NOLINTEND(performance-no-int-to-ptr)

void WriteCommunitySetting(const std::u16string& text, bool terminated) {
    WriteCommunitySetting(
        REG_SZ, text.c_str(),
        static_cast<DWORD>((text.size() + (terminated ? 1 : 0)) * sizeof(char16_t)));
}

}  // namespace devquery::testing
