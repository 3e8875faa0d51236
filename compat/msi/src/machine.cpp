/*
 * Records each change an install makes to files and to HKEY_LOCAL_MACHINE, so that a ChangeSet
 * that is not committed can remove exactly what it added. A file goes through a temporary file in
 * its own folder and then a rename. Folders are created one level at a time, and values are set
 * through a created key. Each step appends to a list only when the item did not exist before, and
 * the destructor walks those lists unless Commit ran first.
 */
#include "machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ranges>

#include "win32/registry.h"
#include "win32/unique_fd.h"
#include "win32/unique_key.h"
#include "win32/write_all.h"

namespace msi::detail {
namespace {

namespace fs = std::filesystem;

bool ValueExists(const std::u16string& key, const std::u16string& name) {
    win32::UniqueKey handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS)
        return false;
    return RegQueryValueExW(handle.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

// Empty means no subkey and no value. A key that cannot be opened, or whose first name does not
// fit the 256-character buffer, counts as not empty, so callers stop instead of deleting it.
bool IsEmptyKey(const std::u16string& key) {
    win32::UniqueKey handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS)
        return false;
    WCHAR name[256];
    DWORD size = 256;
    if (RegEnumKeyExW(handle.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_NO_MORE_ITEMS)
        return false;
    // Reset because the subkey enumeration overwrote size.
    size = 256;
    return RegEnumValueW(handle.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_NO_MORE_ITEMS;
}

// Deletes each level while it is empty, but never the first component, which has no backslash. For
// "Software\A\B" it may delete B and then A, never Software.
void RemoveEmptyKeys(std::u16string key) {
    std::size_t slash = key.rfind(u'\\');
    while (slash != std::u16string::npos && IsEmptyKey(key)) {
        if (RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str()) != ERROR_SUCCESS) return;
        key.resize(slash);
        slash = key.rfind(u'\\');
    }
}

}  // namespace

ChangeSet::~ChangeSet() {
    if (m_committed) return;
    std::error_code ec;
    // Files go first so the folders holding them can be empty. Errors are ignored, and a folder
    // that still holds anything stays.
    for (const fs::path& file : m_newFiles) fs::remove(file, ec);
    // Deepest first.
    for (std::size_t i = m_newFolders.size(); i-- > 0;) fs::remove(m_newFolders[i], ec);
    for (const auto& [key, name] : m_newValues) RemoveValueAndEmptyKeys(key, name);
}

// Creates the missing ancestors first, so m_newFolders lists each parent before its children.
// Because symlink_status is used, a link in place of a folder is not accepted: mkdir then fails on
// the existing name.
bool ChangeSet::MakeFolders(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(folder, ec))) return true;
    if (!folder.has_parent_path() || folder.parent_path() == folder) return false;
    if (!MakeFolders(folder.parent_path())) return false;
    if (::mkdir(folder.c_str(), 0755) != 0) return false;
    m_newFolders.push_back(folder);
    return true;
}

bool ChangeSet::PlaceFile(const fs::path& path, bool executable,
                          const std::function<bool(const std::string&)>& write) {
    if (!MakeFolders(path.parent_path())) return false;
    std::error_code ec;
    // A dangling link counts as existing. A path that existed is never recorded, so the undo never
    // removes it.
    const bool existed = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    // For ".../tool" the temporary is ".../.tool.XXXXXX", and mkstemp fills in the Xs. Keeping it
    // in the same folder keeps the rename on one file system.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    {
        // Closed at once: mkstemp only reserves the name, and write reopens it by path.
        win32::UniqueFd fd(::mkstemp(temp.data()));
        if (!fd) return false;
    }
    // rename replaces whatever sits at path, including a link, without following it. Any failure
    // removes the temporary and leaves path as it was.
    if (!write(temp) || ::chmod(temp.c_str(), executable ? 0755 : 0644) != 0 ||
        ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!existed) m_newFiles.push_back(path);
    return true;
}

bool ChangeSet::WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size,
                          bool executable) {
    return PlaceFile(path, executable, [&](const std::string& temp) {
        // O_NOFOLLOW refuses a link put in place of the temporary.
        win32::UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
        return fd && win32::WriteAll(fd.get(), data, size) && fd.Close();
    });
}

bool ChangeSet::SetValue(const std::u16string& key, const std::u16string& name, DWORD type,
                         const std::vector<BYTE>& data) {
    // Checked before the key is created, so a value that was already there is never undone.
    const bool existed = ValueExists(key, name);
    win32::UniqueKey handle;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, handle.out(), nullptr) != ERROR_SUCCESS)
        return false;
    // The key may be new even when the value fails: the undo removes it if empty.
    if (!existed) m_newValues.emplace_back(key, name);
    return RegSetValueExW(handle.get(), name.c_str(), 0, type, data.data(),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

// For "/p/a/b/f" with stop "/p", it may remove "/p/a/b" and then "/p/a". It stops at the first
// folder that is not empty, at an error, or at the root.
void RemoveFileAndEmptyFolders(const fs::path& path, const fs::path& stop) {
    std::error_code ec;
    fs::remove(path, ec);
    for (fs::path folder = path.parent_path(); folder != stop && folder.has_relative_path() &&
                                               folder.string().size() > stop.string().size();
         folder = folder.parent_path()) {
        if (!fs::is_empty(folder, ec) || ec || !fs::remove(folder, ec)) return;
    }
}

// The handle is closed before keys are deleted. A missing key or value still lets the climb run.
void RemoveValueAndEmptyKeys(const std::u16string& key, const std::u16string& name) {
    {
        win32::UniqueKey handle;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, handle.out()) ==
            ERROR_SUCCESS) {
            RegDeleteValueW(handle.get(), name.c_str());
        }
    }
    RemoveEmptyKeys(key);
}

void RemoveKeyAndEmptyParents(const std::u16string& key) {
    // RegDeleteKeyW refuses a key that has subkeys, and then nothing changes.
    if (RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str()) != ERROR_SUCCESS) return;
    const std::size_t slash = key.rfind(u'\\');
    if (slash != std::u16string::npos) RemoveEmptyKeys(key.substr(0, slash));
}

}  // namespace msi::detail
