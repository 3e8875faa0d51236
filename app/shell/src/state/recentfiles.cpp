/*
 * Keeps recent paths newest first, loaded from and mirrored into the entries File1 to FileN of the
 * recent-file section. Each change rewrites every slot through Store, so the stored order matches
 * m_entries after every Add or Remove.
 */
#include "fennocshell/recentfiles.h"

#include <algorithm>

#include "win32/text.h"

namespace shell {

namespace {

std::u16string FileEntryName(std::size_t index) {
    // Entries are numbered from 1, so index 0 is File1.
    return win32::Format(u"File%d", static_cast<int>(index + 1));
}

}  // namespace

RecentFiles::RecentFiles(ProfileStore& store) : m_store(store) {
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        std::u16string path = m_store.Read(kRecentFileSection, FileEntryName(i));
        // Empty slots are skipped, so a gap in storage closes up and later paths shift to lower
        // indexes.
        if (!path.empty()) m_entries.push_back(std::move(path));
    }
}

void RecentFiles::Add(std::u16string_view path) {
    if (path.empty()) return;
    // Removing an existing copy first means that re-adding a path moves it to the front instead of
    // listing it twice.
    std::erase(m_entries, path);
    m_entries.insert(m_entries.begin(), std::u16string(path));
    if (m_entries.size() > kRecentFileCount) m_entries.resize(kRecentFileCount);
    Store();
}

void RecentFiles::Remove(std::size_t index) {
    if (index >= m_entries.size()) return;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    Store();
}

std::u16string RecentFiles::ForCommand(int id) const {
    if (id < ID_FILE_MRU_FIRST || id > ID_FILE_MRU_LAST) return {};
    // Command ids map to list positions in order: ID_FILE_MRU_FIRST is the newest path, and an id
    // past the list's end gives an empty string.
    const auto index = static_cast<std::size_t>(id - ID_FILE_MRU_FIRST);
    return index < m_entries.size() ? m_entries[index] : std::u16string();
}

std::u16string RecentFiles::MenuText(std::size_t index) const {
    if (index >= m_entries.size()) return {};
    const std::u16string& path = m_entries[index];
    const std::size_t slash = path.find_last_of(u"/\\");
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    // Shows only the name after the last slash or backslash, behind a numbered ampersand prefix:
    // index 0 holding "a/b.txt" gives "&1 b.txt".
    return win32::Format(u"&%d ", static_cast<int>(index + 1)) + name;
}

void RecentFiles::Store() {
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        m_store.Write(kRecentFileSection, FileEntryName(i),
                      i < m_entries.size() ? std::u16string_view(m_entries[i]) : u"");
    }
}

}  // namespace shell
