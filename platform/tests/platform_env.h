// Shared helpers of the platform tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace piececore_test {

using ErrorPair = std::pair<std::uint32_t, std::uint32_t>;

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

// Arms a failure of the package library (see vqdlib/inject.h); a null point
// disarms every point. The library must be loaded (StartPlatform).
void InjectFailure(const char* point, std::int32_t code, int after = 0);
// True while a package object holds the package file open (see
// vqdlib/activation.h).
bool PackageFileInUse(const char16_t* path);

}  // namespace piececore_test
