/*
 * Checks how the layer maps Windows module names to shared-object files, finds its own loaded
 * library by Windows name or Windows-style path, reports missing modules and entry points through
 * the last error, and cuts the program's file name to a small buffer. The helpers turn a module
 * handle into a Linux path and compare paths by file identity, so the checks hold whatever
 * spelling of the library's location each call returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/module.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;

// The layer's own shared object in the folder testsupport::LibraryDir gives; every lookup below is
// compared with it.
fs::path LayerFile() {
    return testsupport::LibraryDir() / "libcompat_win32.so";
}

// Asks for the module's path in a 1024-unit buffer and converts it to a Linux path; a return of 0
// becomes an empty string, which SameFile never matches.
std::string FileNameOf(HMODULE module) {
    WCHAR path[1024];
    const DWORD n = GetModuleFileNameW(module, path, 1024);
    return n == 0 ? std::string() : win32::ToLinuxPath(path);
}

// fs::equivalent compares file identity, so two spellings of one path match; the error_code
// overload gives false instead of throwing when a path does not exist.
bool SameFile(const std::string& a, const fs::path& b) {
    std::error_code ec;
    return !a.empty() && fs::equivalent(a, b, ec);
}

TEST(Module, WindowsNamesMapToSharedObjects) {
    struct Case {
        std::u16string name;
        std::string file;
    };
    // A ".dll" suffix in any case becomes "lib" plus ".so"; no suffix gets ".so"; another suffix
    // is kept and ".so" added; a lib*.so name is unchanged; folders stay, with backslashes turned
    // to slashes; an empty name or one ending in a separator gives "".
    const Case cases[] = {
        {u"buildinfo.dll", "libbuildinfo.so"},
        {u"OrvexPackageVqdLib.dll", "libOrvexPackageVqdLib.so"},
        {u"langpack.DLL", "liblangpack.so"},
        {u"langpack", "liblangpack.so"},
        {u"driver.drv", "libdriver.drv.so"},
        {u"libready.so", "libready.so"},
        {u"/opt/tolvane/lib/x.dll", "/opt/tolvane/lib/libx.so"},
        {u"C:\\Program Files\\Tolvane\\buildinfo.dll", "C:/Program Files/Tolvane/libbuildinfo.so"},
        {u"", ""},
        {u"folder\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.name));
        EXPECT_EQ(win32::LinuxModuleFileName(c.name), c.file);
    }
}

TEST(Module, ALoadedModuleIsFoundByItsWindowsName) {
    HMODULE module = GetModuleHandleW(u"compat_win32.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(SameFile(FileNameOf(module), LayerFile()));
    EXPECT_TRUE(SameFile(win32::ResolveModulePath(u"compat_win32.dll"), LayerFile()));

    // Loading the already loaded layer, by name or by a Windows-style full path built from its
    // folder, must give the handle GetModuleHandleW found.
    HMODULE loaded = LoadLibraryW(u"compat_win32.dll");
    EXPECT_EQ(loaded, module);
    const std::u16string windowsPath =
        win32::FromLinuxPath(LayerFile().parent_path().string()) + u"\\compat_win32.dll";
    HMODULE byPath = LoadLibraryW(windowsPath.c_str());
    EXPECT_EQ(byPath, module);

    const FARPROC entry = GetProcAddress(loaded, "GetLastError");
    EXPECT_EQ(entry, reinterpret_cast<FARPROC>(&GetLastError));
    // Each LoadLibraryW is paired with one FreeLibrary; the handle from GetModuleHandleW is not
    // freed.
    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_TRUE(FreeLibrary(loaded));
}

TEST(Module, MissingModulesAndEntryPointsSetTheLastError) {
    // The last error is reset before each call so the check sees the code that call set.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"no_such_module.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"/no/such/folder/x.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleW(u"no_such_module.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(win32::ResolveModulePath(u"no_such_module.dll"), "");

    HMODULE module = GetModuleHandleW(u"compat_win32.dll");
    ASSERT_NE(module, nullptr);
    // "malloc" lives in a library the layer depends on, not in the layer itself.
    for (const char* name : {"NoSuchEntry", "malloc"}) {
        SCOPED_TRACE(name);
        SetLastError(0);
        // A symbol the process can resolve but the module does not export itself still gives null
        // and ERROR_PROC_NOT_FOUND.
        EXPECT_EQ(GetProcAddress(module, name), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    }
}

TEST(Module, TheProgramsFileNameIsCutToTheBuffer) {
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(FileNameOf(nullptr), program);
    EXPECT_EQ(FileNameOf(GetModuleHandleW(nullptr)), program);

    // Prefilled with 'x' so the unwritten units show: with room for 5 the call returns 5 and
    // ERROR_INSUFFICIENT_BUFFER, and the buffer holds the first 4 characters then a terminator.
    WCHAR small[5] = {u'x', u'x', u'x', u'x', u'x'};
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), win32::FromLinuxPath(program.substr(0, 4)));
}

}  // namespace
