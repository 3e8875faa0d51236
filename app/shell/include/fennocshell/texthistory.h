// The address prefix and suffix histories: the texts last applied, most
// recent first, kept in the user's profile, followed by fixed default texts
// that are never stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fennocshell/userprofile.h"

namespace shell {

// Stored entries of each history ("Text1" to "Text5").
constexpr std::size_t kStoredHistoryEntries = 5;

class TextHistory {
public:
    // The stored entries read from the profile section, then the defaults.
    TextHistory(std::u16string section, const std::vector<std::u16string>& defaults,
                ProfileStore& store);

    // Puts text first and stores the entries that moved; the text already
    // first, or equal to a default text, changes nothing.
    void Push(std::u16string_view text);

    const std::vector<std::u16string>& Entries() const noexcept { return m_entries; }

private:
    void Store(std::size_t index);

    std::u16string m_section;
    ProfileStore& m_store;
    std::vector<std::u16string> m_entries;
};

// The two histories of the application object.
struct TextHistories {
    TextHistory prefix;
    TextHistory suffix;
};

// Section names of the two histories.
inline constexpr char16_t kPrefixSection[] = u"PrefixText";
inline constexpr char16_t kSuffixSection[] = u"SuffixText";

// The application's histories: the prefix default is the given text; the
// suffix defaults are the two texts with a Japanese interface, else empty.
TextHistories LoadTextHistories(ProfileStore& store, std::u16string prefixDefault,
                                std::u16string suffixDefault1, std::u16string suffixDefault2,
                                bool japanese);

}  // namespace shell
