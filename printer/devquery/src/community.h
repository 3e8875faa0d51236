// The read community sent with every request: a setting of the library.
#pragma once

#include <optional>
#include <string>

namespace devquery {

// Where the setting lives: HKEY_LOCAL_MACHINE, this key, this REG_SZ value.
inline constexpr const char16_t* kSettingsKey =
    u"SOFTWARE\\ORVEX VANTIRO CORPORATION\\Orvex Tolvane\\SNMP";
inline constexpr const char16_t* kCommunityValue = u"ReadCommunity";
inline constexpr const char* kDefaultCommunity = "kestel";

// The community as UTF-8: the default when the value is not set; nullopt when
// it is set but unusable (not a string, empty or longer than 255 bytes).
std::optional<std::string> ReadCommunity();

}  // namespace devquery
