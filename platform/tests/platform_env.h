// Shared helpers of the platform tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "piececore/errors.h"
#include "vqdlib/types.h"
#include "win32/base.h"

namespace piececore_test {

using ErrorPair = std::pair<std::uint32_t, std::uint32_t>;

// The failure the tests inject into the package library (InjectFailure).
inline constexpr HRESULT kInjected = static_cast<HRESULT>(0x80041234u);

// Error pairs the tests expect.
inline constexpr ErrorPair kNoError{0, 0};
// The injected failure, passed on.
inline constexpr ErrorPair kPackageFailure{ERRCAT_PACKAGE, static_cast<std::uint32_t>(kInjected)};
// The package library refuses an index or id it does not hold.
inline constexpr ErrorPair kInvalidIndex{ERRCAT_PACKAGE, static_cast<std::uint32_t>(E_INVALIDARG)};
// The package library has no object of that name.
inline constexpr ErrorPair kNotFound{ERRCAT_PACKAGE, static_cast<std::uint32_t>(VQD_E_NOTFOUND)};
// The platform refuses an argument before asking the package library.
inline constexpr ErrorPair kInvalidArgument{ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT};

// Page kinds as the tables write them.
inline constexpr MAILPAGETYPE NEW = MAILPAGETYPE_UNASSIGNED;
inline constexpr MAILPAGETYPE ENV = MAILPAGETYPE_ENVELOPE;
inline constexpr MAILPAGETYPE ENC = MAILPAGETYPE_ENCLOSURE;

// Registers the package library and runs Initialize, once in this process;
// Finalize runs when the test program ends.
void StartPlatform();

// The display resolution this run of the test program gives the platform
// before its first test: PIECECORE_TEST_DISPLAY_DPI when set (the tables
// that depend on the display run a second time at another resolution), else
// nothing is given and the platform takes 96.
int TestDisplayDpi();
// Display pixels per PIXEL96 in this run.
double DisplayScale();

// A Linux path as the system's functions take it.
std::u16string SystemPath(const std::filesystem::path& path);

// The platform's error pair, read (and so cleared) as the invoker reads it.
ErrorPair TakeError();

// What RecordProgress, a progress callback, was given since the last reset
// (Progress() = {}), and the answer it gives (1 asks to stop).
struct ProgressLog {
    std::vector<double> percents;
    ULONG answer = 0;
};
ProgressLog& Progress();
ULONG RecordProgress(double percent);

// Arms a failure of the package library (see vqdlib/inject.h); a null point
// disarms every point. The library must be loaded (StartPlatform).
void InjectFailure(const char* point, std::int32_t code, int after = 0);
// True while a package object holds the package file open (see
// vqdlib/activation.h).
bool PackageFileInUse(const char16_t* path);

// Moves the machine root, and with it the temporary folder, for one scope.
class MovedRoot {
public:
    explicit MovedRoot(const std::filesystem::path& root);
    ~MovedRoot();
    MovedRoot(const MovedRoot&) = delete;
    MovedRoot& operator=(const MovedRoot&) = delete;

private:
    std::string m_previous;
};

}  // namespace piececore_test
