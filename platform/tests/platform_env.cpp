/*
 * Provides shared set-up for the platform tests. Two global gtest environments act around the
 * whole run. One pushes the display resolution before the first test, and the other runs Finalize
 * after the last test. Finalize runs only if StartPlatform set g_started. StartPlatform registers
 * the package library and initializes the platform once per process. The other helpers read the
 * platform's error pair, record progress callbacks, call test entry points of the loaded package
 * library by name, and swap TOLVANE_ROOT for one scope.
 */
#include "platform_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gdi/desktop.h"
#include "piececore/errors.h"
#include "piececore/lifecycle.h"
#include "register/packagelib.h"
#include "win32/folders.h"
#include "win32/module.h"

namespace piececore_test {
namespace {

// Set only after registration and Initialize both succeed. A failed start is therefore tried again
// by the next StartPlatform and is never finalized.
bool g_started = false;

class FinalizeAtEnd : public testing::Environment {
public:
    void TearDown() override {
        if (g_started) Finalize();
    }
};

// Registering during static initialization installs the environment before the tests run. gtest
// takes ownership of the object.
[[maybe_unused]] testing::Environment* const kFinalizeAtEnd =
    testing::AddGlobalTestEnvironment(new FinalizeAtEnd);

constexpr char kDisplayDpiVariable[] = "PIECECORE_TEST_DISPLAY_DPI";

class DisplayResolutionAtStart : public testing::Environment {
public:
    void SetUp() override {
        // Without the variable nothing is pushed, and the platform keeps its own resolution.
        if (std::getenv(kDisplayDpiVariable) != nullptr) {
            gdi::SetDisplayResolution(TestDisplayDpi());
        }
    }
};

[[maybe_unused]] testing::Environment* const kDisplayResolutionAtStart =
    testing::AddGlobalTestEnvironment(new DisplayResolutionAtStart);

}  // namespace

int TestDisplayDpi() {
    static const int dpi = [] {
        const char* value = std::getenv(kDisplayDpiVariable);
        // A missing, zero, negative or non-numeric value falls back to 96. For example,
        // atoi("abc") gives 0, which fails the given > 0 check.
        const int given = value != nullptr ? std::atoi(value) : 0;
        return given > 0 ? given : 96;
    }();
    return dpi;
}

double DisplayScale() {
    // For example, 144 dpi gives 1.5 display pixels per PIXEL96.
    return TestDisplayDpi() / 96.0;
}

void StartPlatform() {
    if (g_started) return;
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
    ASSERT_TRUE(Initialize());
    g_started = true;
}

std::u16string SystemPath(const std::filesystem::path& path) {
    return win32::FromLinuxPath(path.string());
}

ProgressLog& Progress() {
    static ProgressLog log;
    return log;
}

ULONG RecordProgress(double percent) {
    Progress().percents.push_back(percent);
    return Progress().answer;
}

ErrorPair TakeError() {
    // The 99s remain if GetLastZT7Error writes nothing, so a test never mistakes that for the
    // no-error pair 0, 0.
    unsigned int category = 99;
    unsigned int detail = 99;
    GetLastZT7Error(&category, &detail);
    return {category, detail};
}

namespace {

// An entry point of the package library, which the runtime start has loaded.
FARPROC PackageLibraryEntry(const char* name) {
    // GetModuleHandleW only looks the module up and does not load it. These entry points are found
    // only after StartPlatform has loaded the library.
    return GetProcAddress(GetModuleHandleW(u"OrvexPackageVqdLib.dll"), name);
}

}  // namespace

void InjectFailure(const char* point, std::int32_t code, int after) {
    using Inject = void (*)(const char*, HRESULT, int);
    const auto inject = reinterpret_cast<Inject>(PackageLibraryEntry("VqdLibInjectFailure"));
    ASSERT_NE(inject, nullptr) << "the package library is not loaded";
    inject(point, code, after);
}

bool PackageFileInUse(const char16_t* path) {
    using InUse = BOOL (*)(const WCHAR*);
    const auto inUse = reinterpret_cast<InUse>(PackageLibraryEntry("VqdLibIsFileInUse"));
    EXPECT_NE(inUse, nullptr) << "the package library is not loaded";
    // A missing entry point counts as not in use, on top of the test failure recorded above.
    return inUse != nullptr && inUse(path) != FALSE;
}

// The previous value is kept for the destructor to restore. Failing to create the root folder is
// ignored through ec.
MovedRoot::MovedRoot(const std::filesystem::path& root) : m_previous(std::getenv("TOLVANE_ROOT")) {
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    ::setenv("TOLVANE_ROOT", root.c_str(), 1);
}

MovedRoot::~MovedRoot() {
    ::setenv("TOLVANE_ROOT", m_previous.c_str(), 1);
}

}  // namespace piececore_test
