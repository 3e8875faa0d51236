// Modules loaded by name. A Windows module name maps to a shared object
// ("buildinfo.dll" -> "libbuildinfo.so"), opened with dlopen(RTLD_NOW |
// RTLD_LOCAL); an HMODULE is the dlopen handle.
#pragma once

#include <string>
#include <string_view>

#include "win32/base.h"

// Generic entry point; cast to the real function type before calling.
// void (*)() converts to any function pointer type without a warning.
using FARPROC = void (*)();

namespace win32 {

// The Linux file name of a Windows module name (UTF-8; a folder is kept and
// backslashes become slashes): "x.dll" and "x" -> "libx.so", "x.drv" ->
// "libx.drv.so", a name ending in ".so" is kept. Empty for an empty name.
WIN32COMPAT_API std::string LinuxModuleFileName(std::u16string_view name);

// The file a module name resolves to, without loading it. A name with a folder
// names its file directly. A bare name is looked for, in order, among the
// modules already loaded, in the folder of the library holding this loader,
// then in the folder of the running program. Empty when not found there
// (LoadLibraryW then leaves the name to the default dlopen search).
WIN32COMPAT_API std::string ResolveModulePath(std::u16string_view name);

}  // namespace win32

extern "C" {
// Null with ERROR_MOD_NOT_FOUND when the module or one it needs cannot be loaded.
WIN32COMPAT_API HMODULE LoadLibraryW(LPCWSTR name);
WIN32COMPAT_API BOOL FreeLibrary(HMODULE module);
// Only entry points defined by the module itself; ERROR_PROC_NOT_FOUND otherwise.
WIN32COMPAT_API FARPROC GetProcAddress(HMODULE module, const char* name);
// An already loaded module, without taking a reference; null name: the program.
WIN32COMPAT_API HMODULE GetModuleHandleW(LPCWSTR name);
// Full path of a module (null: the program). Returns its length; when size is
// too small, the path is cut to size - 1 units, size is returned and the last
// error is ERROR_INSUFFICIENT_BUFFER.
WIN32COMPAT_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
}
