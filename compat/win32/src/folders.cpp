/*
 * Maps the program's storage locations and the Win32 folder calls onto Linux paths. When
 * TOLVANE_ROOT is non-empty, each location sits under it; otherwise it sits under the matching XDG
 * base folder with a "tolvane" subfolder. Folders are created on demand, and an empty string means
 * creation failed. The temp location is one cached folder per process, made through
 * detail::MakeRunFolder. The extern "C" functions convert UTF-16 paths with ToLinuxPath, call the
 * POSIX equivalent and report errno as a Win32 error.
 */
#include "win32/folders.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "temp_folders.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace win32 {
namespace {

namespace fs = std::filesystem;

constexpr HRESULT kOk = 0;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057u);

// Only absolute values count. An unset, empty or relative variable, for example
// XDG_DATA_HOME=data, gives the fallback.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] == '/') ? std::string(value) : fallback;
}

std::string Home() {
    // With no usable HOME, the data folder becomes "/.local/share/tolvane".
    return EnvOr("HOME", "/");
}

// Unlike EnvOr, this accepts any non-empty value, relative ones included.
std::string Root() {
    const char* root = std::getenv("TOLVANE_ROOT");
    return (root != nullptr && root[0] != '\0') ? std::string(root) : std::string();
}

std::string DataHome() {
    return EnvOr("XDG_DATA_HOME", Home() + "/.local/share") + "/tolvane";
}
std::string StateHome() {
    return EnvOr("XDG_STATE_HOME", Home() + "/.local/state") + "/tolvane";
}
std::string ConfigHome() {
    return EnvOr("XDG_CONFIG_HOME", Home() + "/.config") + "/tolvane";
}
std::string CacheHome() {
    return EnvOr("XDG_CACHE_HOME", Home() + "/.cache") + "/tolvane";
}

// The XDG documents folder; $HOME/Documents when the user has none set.
std::string DocumentsHome() {
    // GLib returns null when no documents folder is configured. The string stays GLib's and is
    // copied into the result.
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    return documents != nullptr && documents[0] == '/' ? std::string(documents)
                                                       : Home() + "/Documents";
}

// Success needs both no error and a directory actually present at the end, so a path already taken
// by something other than a folder counts as failure.
bool MakeFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

std::string MakeTempFolder() {
    const std::string root = Root();
    // Under a root, temp goes to root/tmp. Otherwise the order is XDG_RUNTIME_DIR, then TMPDIR,
    // then /tmp, and each variable is used only if it is absolute.
    std::string base =
        root.empty() ? EnvOr("XDG_RUNTIME_DIR", EnvOr("TMPDIR", "/tmp")) : root + "/tmp";
    if (!MakeFolders(base)) return {};
    return detail::MakeRunFolder(base);
}

// Where one store file lives: under_root is relative to TOLVANE_ROOT, and xdg_name is relative to
// the folder xdg_base returns.
struct StoreFile {
    const char* under_root;
    std::string (*xdg_base)();
    const char* xdg_name;
};

std::string StorePath(const StoreFile& file) {
    const std::string root = Root();
    const std::string path =
        root.empty() ? file.xdg_base() + "/" + file.xdg_name : root + "/" + file.under_root;
    // Only the parent folder is created; the file is left to its user. For example, with no root,
    // UserRegistry becomes ConfigHome()/registry/user.db, and ConfigHome()/registry is made.
    return MakeFolders(fs::path(path).parent_path().string()) ? path : std::string();
}

std::string FolderPath(const char* under_root, const char* xdg_name) {
    const std::string root = Root();
    // Without a root, every such folder goes under DataHome, whatever kind of location it is.
    const std::string path = root.empty() ? DataHome() + "/" + xdg_name : root + "/" + under_root;
    return MakeFolders(path) ? path : std::string();
}

// count is in WCHARs and must leave room for the terminator. With MAX_PATH 260, a 259-unit path
// fits and a 260-unit one fails. An empty path, meaning creation failed, also gives kFail.
HRESULT CopyOut(const std::string& path, LPWSTR out, std::size_t count) {
    if (path.empty()) return kFail;
    const std::u16string wide = FromLinuxPath(path);
    if (wide.size() >= count) return kFail;
    std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    return kOk;
}

}  // namespace

std::string LocationPath(Location location) {
    switch (location) {
        case Location::MachineRegistry:
            return StorePath({"registry/machine.db", DataHome, "registry/machine.db"});
        case Location::UserRegistry:
            return StorePath({"registry/user.db", ConfigHome, "registry/user.db"});
        case Location::WindowsProfile:
            return StorePath({"windows/win.ini", ConfigHome, "win.ini"});
        case Location::CommonAppData:
            return FolderPath("common-appdata", "common-appdata");
        case Location::LocalAppData:
            return FolderPath("local-appdata", "local-appdata");
        case Location::ProgramFolder:
            return FolderPath("program", "program");
        case Location::Cache: {
            const std::string root = Root();
            const std::string path = root.empty() ? CacheHome() : root + "/cache";
            return MakeFolders(path) ? path : std::string();
        }
        case Location::Documents: {
            const std::string root = Root();
            const std::string path = root.empty() ? DocumentsHome() : root + "/documents";
            return MakeFolders(path) ? path : std::string();
        }
        case Location::Logs: {
            const std::string root = Root();
            const std::string path = root.empty() ? StateHome() : root + "/logs";
            return MakeFolders(path) ? path : std::string();
        }
        // The mutex guards all three statics, so concurrent callers share one folder.
        case Location::Temp: {
            // One private folder per process and per root.
            static std::mutex mutex;
            static std::string made_for_root;
            static std::string folder;
            std::lock_guard lock(mutex);
            const std::string root = Root();
            std::error_code ec;
            // Once detail::RunFoldersRemoved() reports true, the cached value is returned as it
            // is, without being checked or made again.
            if (detail::RunFoldersRemoved()) return folder;
            // A new folder is made on first use, when TOLVANE_ROOT has changed since the last one,
            // or when the old folder is gone. A failed MakeTempFolder leaves folder empty, so the
            // next call tries again.
            if (folder.empty() || made_for_root != root || !fs::is_directory(folder, ec)) {
                folder = MakeTempFolder();
                made_for_root = root;
            }
            return folder;
        }
    }
    // Reached only for a value outside the enum.
    return {};
}

std::string ToLinuxPath(std::u16string_view path) {
    std::string out = Utf16ToUtf8(path);
    // Only separators change. A drive prefix stays, so "C:\x" becomes "C:/x".
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string ToLinuxPath(const WCHAR* path) {
    return ToLinuxPath(WideView(path));
}

std::u16string FromLinuxPath(std::string_view path) {
    return Utf8ToUtf16(path);
}

}  // namespace win32

extern "C" {

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    return win32::Guarded<HRESULT>(win32::kFail, [&]() -> HRESULT {
        using win32::Location;
        if (path == nullptr) return win32::kInvalidArg;
        // Cleared first, so the null check above is the only failure that leaves the buffer
        // untouched.
        path[0] = 0;
        // CSIDL_FLAG_CREATE is masked off because LocationPath creates folders anyway.
        // CSIDL_APPDATA and CSIDL_LOCAL_APPDATA share one folder.
        switch (csidl & ~CSIDL_FLAG_CREATE) {
            case CSIDL_COMMON_APPDATA:
                return win32::CopyOut(win32::LocationPath(Location::CommonAppData), path, MAX_PATH);
            case CSIDL_LOCAL_APPDATA:
            case CSIDL_APPDATA:
                return win32::CopyOut(win32::LocationPath(Location::LocalAppData), path, MAX_PATH);
            default:
                return win32::kInvalidArg;
        }
    });
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    return win32::Guarded<DWORD>(0, [&]() -> DWORD {
        const std::string folder = win32::LocationPath(win32::Location::Temp);
        if (folder.empty()) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return 0;
        }
        const std::u16string wide = win32::FromLinuxPath(folder) + u"/";
        // When the buffer is too small, the result is the size needed including the terminator; on
        // success it is the length without it. For folder "/tmp/x" the text is "/tmp/x/", 7 units:
        // size 7 returns 8, and size 8 copies and returns 7.
        if (buffer == nullptr || wide.size() + 1 > size) return static_cast<DWORD>(wide.size() + 1);
        std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
        return static_cast<DWORD>(wide.size());
    });
}

BOOL CreateDirectoryW(LPCWSTR path, void*) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (path == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (::mkdir(win32::ToLinuxPath(path).c_str(), 0755) != 0) {
            // ENOENT from mkdir means a missing parent, so it maps to a path error rather than a
            // file error.
            SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
            return FALSE;
        }
        return TRUE;
    });
}

BOOL DeleteFileW(LPCWSTR path) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (path == nullptr || ::unlink(win32::ToLinuxPath(path).c_str()) != 0) {
            SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : Win32ErrorFromErrno(errno));
            return FALSE;
        }
        return TRUE;
    });
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (path == nullptr || ::rmdir(win32::ToLinuxPath(path).c_str()) != 0) {
            SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : Win32ErrorFromErrno(errno));
            return FALSE;
        }
        return TRUE;
    });
}

DWORD GetFileAttributesW(LPCWSTR path) {
    return win32::Guarded<DWORD>(INVALID_FILE_ATTRIBUTES, [&]() -> DWORD {
        struct stat st {};
        if (path == nullptr || ::stat(win32::ToLinuxPath(path).c_str(), &st) != 0) {
            SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : Win32ErrorFromErrno(errno));
            return INVALID_FILE_ATTRIBUTES;
        }
        // The read-only flag comes from whether this process may write, not from the mode bits.
        // FILE_ATTRIBUTE_NORMAL is used only when no other flag applies.
        DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
        if (::access(win32::ToLinuxPath(path).c_str(), W_OK) != 0)
            attributes |= FILE_ATTRIBUTE_READONLY;
        return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    });
}

}  // extern "C"
