// The recent-file list: the packages last opened or saved, most recent
// first, kept in the user's profile ("File1" to "File4" of its section).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fennocshell/userprofile.h"

namespace shell {

// Files the list holds.
constexpr std::size_t kRecentFileCount = 4;
// The commands that open entry 0 onward.
constexpr int ID_FILE_MRU_FIRST = 57616;
constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr char16_t kRecentFileSection[] = u"Recent File List";

class RecentFiles {
public:
    // The stored entries; empty ones are skipped.
    explicit RecentFiles(ProfileStore& store);

    // Puts the path first (an entry of the same path moves up) and stores
    // the list; an empty path changes nothing.
    void Add(std::u16string_view path);
    // Drops an entry (a file that no longer opens) and stores the list.
    void Remove(std::size_t index);

    [[nodiscard]] const std::vector<std::u16string>& Entries() const noexcept { return m_entries; }
    // The entry a command opens; empty for a command past the list.
    [[nodiscard]] std::u16string ForCommand(int id) const;
    // The menu text of an entry: its number, then the file's name.
    [[nodiscard]] std::u16string MenuText(std::size_t index) const;

private:
    void Store();

    ProfileStore& m_store;
    std::vector<std::u16string> m_entries;
};

}  // namespace shell
