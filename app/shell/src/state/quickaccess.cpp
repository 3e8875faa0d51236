/*
 * Reads and writes the quick-access command list as comma-separated decimal ids in one profile
 * entry, at most kMaxQuickAccessCommands of them. An empty entry gives the default commands.
 * Otherwise invalid, zero and repeated ids are skipped, and the rest keep their order.
 */
#include "fennocshell/quickaccess.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace shell {

namespace {

constexpr int kLargestCommandId = 65535;
// Digits enough for the largest id.
constexpr std::size_t kMostDigits = 5;

// The command id a stored entry names; 0 for anything else.
int ParseId(std::u16string_view entry) {
    // Length is checked first, so at most five digits are summed and int cannot overflow; "123456"
    // is rejected at once.
    if (entry.empty() || entry.size() > kMostDigits) return 0;
    int id = 0;
    for (const char16_t c : entry) {
        if (c < u'0' || c > u'9') return 0;
        id = id * 10 + (c - u'0');
    }
    // An in-range length can still exceed the largest id: "70000" gives 0 and is skipped.
    return id <= kLargestCommandId ? id : 0;
}

}  // namespace

std::vector<int> DefaultQuickAccessCommands() {
    return {57600, 57601, 57603};
}

std::vector<int> ReadQuickAccessCommands(ProfileStore& store) {
    const std::u16string text = store.Read(kWorkspaceSection, kQuickAccessEntry);
    if (text.empty()) return DefaultQuickAccessCommands();
    std::vector<int> commands;
    std::u16string_view rest = text;
    // The cap counts kept ids, not entries read, so skipped entries do not use up places.
    while (!rest.empty() && commands.size() < kMaxQuickAccessCommands) {
        const std::size_t comma = rest.find(u',');
        const int id = ParseId(rest.substr(0, comma));
        if (id != 0 && std::find(commands.begin(), commands.end(), id) == commands.end()) {
            commands.push_back(id);
        }
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
    }
    return commands;
}

bool WriteQuickAccessCommands(ProfileStore& store, std::span<const int> commands) {
    std::u16string text;
    for (const int id : commands.first(std::min(commands.size(), kMaxQuickAccessCommands))) {
        if (!text.empty()) text += u',';
        for (const char c : std::to_string(id)) text += static_cast<char16_t>(c);
    }
    // An empty list is written as "0". It reads back as a nonempty entry whose only id is skipped,
    // so it loads as an empty list rather than the defaults.
    return store.Write(kWorkspaceSection, kQuickAccessEntry, text.empty() ? u"0" : text);
}

}  // namespace shell
