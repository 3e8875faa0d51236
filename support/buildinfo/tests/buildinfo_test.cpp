/*
 * Loads copies of the buildinfo library through the Win32 loader calls and calls its two exports
 * through GetProcAddress. BuildInfo holds one loaded copy. When destroyed, it frees that copy and
 * checks that no module named buildinfo.dll remains, since every copy shares that name. The tests
 * check three things: that prepared copies named by environment variables each report their own
 * record; that the bare name resolves to the built library carrying the project's release; and
 * that a copy already loaded wins over the one beside the loader.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "buildinfo/buildinfo.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/module.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;
using Version = std::array<int, 4>;

// One copy of the library at a time: every copy has the file name the library
// looks itself up by, so a copy is unloaded before the next is loaded.
class BuildInfo {
public:
    explicit BuildInfo(const std::u16string& name) : m_module(LoadLibraryW(name.c_str())) {}
    ~BuildInfo() {
        if (m_module != nullptr) FreeLibrary(m_module);
        // Runs after FreeLibrary. Any copy still loaded would be returned to the next test that
        // loads by name.
        EXPECT_EQ(GetModuleHandleW(u"buildinfo.dll"), nullptr) << "a copy stayed loaded";
    }
    BuildInfo(const BuildInfo&) = delete;
    BuildInfo& operator=(const BuildInfo&) = delete;

    HMODULE module() const { return m_module; }

    // The version as filled into places that all start at -1.
    Version ReadVersion() const {
        // -1 marks a number the library left unset, so {3, 4, -1, -1} means two numbers were read.
        Version version{-1, -1, -1, -1};
        Entry<decltype(&GetSystemVersion)>("GetSystemVersion")(&version[0], &version[1],
                                                               &version[2], &version[3]);
        return version;
    }
    std::optional<std::u16string> ReadCopyright() const {
        // The text was allocated with malloc, so it is copied and then released with std::free.
        WCHAR* text = Entry<decltype(&GetCopyright)>("GetCopyright")();
        if (text == nullptr) return std::nullopt;
        std::u16string copy(text);
        std::free(text);
        return copy;
    }

private:
    template <typename Function>
    Function Entry(const char* name) const {
        const FARPROC entry = GetProcAddress(m_module, name);
        // Throws instead of returning null, so a missing export fails the test instead of being
        // called through a null pointer.
        if (entry == nullptr) throw std::runtime_error(std::string("no entry point ") + name);
        return reinterpret_cast<Function>(entry);
    }

    HMODULE m_module;
};

bool SameFile(const std::string& a, const fs::path& b) {
    std::error_code ec;
    // An empty path never counts as the same file, and a filesystem error gives false through ec
    // instead of throwing.
    return !a.empty() && fs::equivalent(a, b, ec);
}

TEST(BuildInfo, CopiesReadTheirOwnRecords) {
    struct Case {
        const char* variable;
        Version version;
        std::optional<std::u16string> copyright;
    };
    const Case cases[] = {
        {"BUILDINFO_FULL", {2, 1, 0, 15}, u"© 2031 \"Test\" \\ Ltd."},
        // Two numbers under another translation; no copyright value.
        {"BUILDINFO_TWONUMBERS", {3, 4, -1, -1}, std::nullopt},
        {"BUILDINFO_NORECORD", {-1, -1, -1, -1}, std::nullopt},
    };
    // Each case's BuildInfo is destroyed at the end of its iteration, so only one copy is loaded
    // at a time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        const BuildInfo info(
            win32::FromLinuxPath(testsupport::EnvironmentPath(c.variable).string()));
        ASSERT_NE(info.module(), nullptr);
        EXPECT_EQ(info.ReadVersion(), c.version);
        EXPECT_EQ(info.ReadCopyright(), c.copyright);
    }
}

TEST(BuildInfo, TheBuiltLibraryIsFoundByNameAndCarriesTheRelease) {
    const fs::path built = testsupport::LibraryDir() / "libbuildinfo.so";
    // Checks which file the name resolves to before anything is loaded.
    EXPECT_TRUE(SameFile(win32::ResolveModulePath(u"buildinfo.dll"), built));

    const BuildInfo info(u"buildinfo.dll");
    ASSERT_NE(info.module(), nullptr);
    WCHAR path[1024];
    ASSERT_GT(GetModuleFileNameW(info.module(), path, 1024), 0u);
    EXPECT_TRUE(SameFile(win32::ToLinuxPath(path), built));
    EXPECT_EQ(info.ReadVersion(), (Version{PROJECT_VERSION_NUMBERS}));
    EXPECT_EQ(info.ReadCopyright(), win32::Utf8ToUtf16(PROJECT_COPYRIGHT));
}

TEST(BuildInfo, ALoadedCopyIsFoundBeforeTheOneBesideTheLoader) {
    const fs::path full = testsupport::EnvironmentPath("BUILDINFO_FULL");
    const BuildInfo info(win32::FromLinuxPath(full.string()));
    ASSERT_NE(info.module(), nullptr);
    // With a copy loaded, the bare name resolves to that copy instead of the built library.
    EXPECT_TRUE(SameFile(win32::ResolveModulePath(u"buildinfo.dll"), full));
    EXPECT_EQ(GetModuleHandleW(u"buildinfo.dll"), info.module());
    // Loading by name again returns the same handle and adds a reference, which FreeLibrary then
    // drops.
    HMODULE again = LoadLibraryW(u"buildinfo.dll");
    EXPECT_EQ(again, info.module());
    EXPECT_TRUE(FreeLibrary(again));
    // Still loaded: the copy's own reference remains.
    EXPECT_EQ(info.ReadVersion(), (Version{2, 1, 0, 15}));
}

}  // namespace
