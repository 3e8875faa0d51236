// The installer's changes to the machine: files written whole (through a
// temporary name and a rename, so a link at the target is replaced, never
// followed) and registry values under HKEY_LOCAL_MACHINE. A change set that
// is not committed undoes, when it ends, what it added: files and folders
// that did not exist, values and keys that were not there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "win32/base.h"

namespace msi::detail {

class ChangeSet {
public:
    ChangeSet() = default;
    ~ChangeSet();
    ChangeSet(const ChangeSet&) = delete;
    ChangeSet& operator=(const ChangeSet&) = delete;

    bool WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                   bool executable);
    // As WriteFile, with the content written by write into the temporary file
    // whose path it is given.
    bool PlaceFile(const std::filesystem::path& path, bool executable,
                   const std::function<bool(const std::string&)>& write);
    bool SetValue(const std::u16string& key, const std::u16string& name, DWORD type,
                  const std::vector<BYTE>& data);
    void Commit() { m_committed = true; }

private:
    bool MakeFolders(const std::filesystem::path& folder);

    bool m_committed = false;
    std::vector<std::filesystem::path> m_newFiles;
    std::vector<std::filesystem::path> m_newFolders;
    std::vector<std::pair<std::u16string, std::u16string>> m_newValues;
};

// Deletes the file, then its folders up to (not including) stop while they are empty.
void RemoveFileAndEmptyFolders(const std::filesystem::path& path,
                               const std::filesystem::path& stop);
// Deletes the value, then the keys of its path while they are empty, up to
// (not including) the first key of the path.
void RemoveValueAndEmptyKeys(const std::u16string& key, const std::u16string& name);
// Deletes a key that has no subkeys, with its values, then its empty parents.
void RemoveKeyAndEmptyParents(const std::u16string& key);

}  // namespace msi::detail
