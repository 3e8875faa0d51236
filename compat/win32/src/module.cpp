/*
 * Emulates Win32 module loading with the dynamic linker. A Windows module name is first rewritten
 * to a Linux library file name, then resolved among already loaded objects, next to the library
 * holding this code, and next to the program. LoadLibraryW falls back to dlopen's own search with
 * the bare file name. HMODULE values are dlopen handles, which GetProcAddress, FreeLibrary and
 * GetModuleFileNameW pass to dlsym, dlclose and dlinfo.
 */
#include "win32/module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "win32/folders.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace win32 {
namespace {

namespace fs = std::filesystem;

// RTLD_NOW resolves every symbol at load, so missing symbols make LoadLibraryW fail. RTLD_LOCAL
// keeps the module's symbols out of global lookup.
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;

// Only the text is lowered (ASCII A–Z); tail must already be lowercase.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    const std::string_view end = text.substr(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = (end[i] >= 'A' && end[i] <= 'Z') ? static_cast<char>(end[i] + 32) : end[i];
        if (c != tail[i]) return false;
    }
    return true;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string_view BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct LoadedSearch {
    std::string_view file;
    std::string path;
};

// Returning 1 stops dl_iterate_phdr at the first match. Only base names are compared, so the first
// loaded object with that file name wins.
int MatchLoaded(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<LoadedSearch*>(data);
    if (info->dlpi_name == nullptr || BaseName(info->dlpi_name) != search->file) return 0;
    search->path = info->dlpi_name;
    return 1;
}

// Path of a loaded module whose file is named file; empty when none is.
std::string LoadedModulePath(std::string_view file) {
    LoadedSearch search{file, {}};
    if (!file.empty()) ::dl_iterate_phdr(MatchLoaded, &search);
    return search.path;
}

std::string ProgramPath() {
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

// Folder of the library that holds this code.
const std::string& LoaderFolder() {
    // The address of a static inside this library lets dladdr name the file holding it. The result
    // is computed once.
    static const std::string folder = [] {
        static const char anchor = 0;
        Dl_info info{};
        if (::dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr) return std::string();
        std::error_code ec;
        return fs::absolute(info.dli_fname, ec).parent_path().string();
    }();
    return folder;
}

const std::string& ProgramFolder() {
    // Computed once. It is empty when /proc/self/exe cannot be read.
    static const std::string folder = fs::path(ProgramPath()).parent_path().string();
    return folder;
}

std::string FindModuleFile(const std::string& file) {
    // A name containing a slash is used as given and only checked to be a regular file.
    if (file.find('/') != std::string::npos) return IsFile(file) ? file : std::string();
    std::string path = LoadedModulePath(file);
    if (!path.empty()) return path;
    for (const std::string* folder : {&LoaderFolder(), &ProgramFolder()}) {
        if (folder->empty()) continue;
        path = *folder + "/" + file;
        if (IsFile(path)) return path;
    }
    return {};
}

// A loaded module's handle without keeping a reference (null path: the program).
HMODULE ExistingModule(const char* path) {
    // RTLD_NOLOAD returns a handle only for an object already loaded, and it raises the reference
    // count, so dlclose drops that count again straight away.
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) ::dlclose(handle);
    return static_cast<HMODULE>(handle);
}

link_map* LinkMapOf(void* handle) {
    link_map* map = nullptr;
    return ::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

std::string ModulePath(HMODULE module) {
    if (module != nullptr) {
        const link_map* map = LinkMapOf(module);
        if (map == nullptr) return {};
        // The program's own link-map entry has an empty name.
        if (map->l_name != nullptr && map->l_name[0] != '\0') {
            std::error_code ec;
            return fs::absolute(map->l_name, ec).string();
        }
    }
    return ProgramPath();  // the program's own entry has no name
}

}  // namespace

std::string LinuxModuleFileName(std::u16string_view name) {
    std::string path = ToLinuxPath(name);
    // Examples: "foo.dll" becomes "libfoo.so", "C:\bin\Foo.DLL" becomes "C:/bin/libFoo.so",
    // "bar.so" is kept as it is, "foo" becomes "libfoo.so", and "dir\" gives empty.
    const std::size_t start = path.size() - BaseName(path).size();
    std::string file = path.substr(start);
    if (file.empty()) return {};
    if (file.size() > 3 && file.ends_with(".so")) return path;
    if (file.size() > 4 && EndsWithNoCase(file, ".dll")) file.resize(file.size() - 4);
    return path.substr(0, start) + "lib" + file + ".so";
}

std::string ResolveModulePath(std::u16string_view name) {
    return FindModuleFile(LinuxModuleFileName(name));
}

}  // namespace win32

extern "C" {

HMODULE LoadLibraryW(LPCWSTR name) {
    return win32::Guarded<HMODULE>(nullptr, [&]() -> HMODULE {
        const std::string file = win32::LinuxModuleFileName(win32::WideView(name));
        if (file.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const std::string path = win32::FindModuleFile(file);
        // When nothing is found, the bare file name lets dlopen use its own search path.
        void* handle = ::dlopen(path.empty() ? file.c_str() : path.c_str(), win32::kOpenFlags);
        if (handle == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
        return static_cast<HMODULE>(handle);
    });
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr || ::dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) {
        SetLastError(module == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* symbol = ::dlsym(module, name);
    // dlsym also searches the module's dependencies; keep only its own exports.
    Dl_info info{};
    link_map* owner = nullptr;
    // dladdr1 with RTLD_DL_LINKMAP gives the link map of the object that defines the symbol, which
    // is compared with the module's own.
    if (symbol == nullptr ||
        ::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
        owner != win32::LinkMapOf(module)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    return win32::Guarded<HMODULE>(nullptr, [&]() -> HMODULE {
        // A null name gives the program's own handle.
        if (name == nullptr) return win32::ExistingModule(nullptr);
        const std::string file = win32::LinuxModuleFileName(win32::WideView(name));
        // Without a slash, only loaded objects are searched, so a module that is not loaded is
        // never loaded here.
        const std::string path =
            file.find('/') != std::string::npos ? file : win32::LoadedModulePath(file);
        HMODULE module = path.empty() ? nullptr : win32::ExistingModule(path.c_str());
        if (module == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
        return module;
    });
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    return win32::Guarded<DWORD>(0, [&]() -> DWORD {
        const std::string path = win32::ModulePath(module);
        if (path.empty()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        if (buffer == nullptr || size == 0) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        const std::u16string wide = win32::FromLinuxPath(path);
        // A path that does not fit is cut to size − 1 units plus a terminator. For example, size 5
        // with an 8-unit path copies 4 units and returns 5 with ERROR_INSUFFICIENT_BUFFER. A path
        // that fits returns its length without the terminator.
        const std::size_t n = wide.size() < size ? wide.size() : size - 1;
        std::memcpy(buffer, wide.data(), n * sizeof(WCHAR));
        buffer[n] = 0;
        if (n < wide.size()) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return size;
        }
        return static_cast<DWORD>(n);
    });
}

}  // extern "C"
