// A small package for the installer's tests, and what the machine holds.
#pragma once

#include <filesystem>
#include <string>

#include "msi/package.h"
#include "win32/base.h"

namespace msitest {

inline constexpr char kProductCode[] = "{6C1D3A52-6F0B-4C55-9B7E-2D4A0F1E9C31}";
inline constexpr WCHAR kInstallKey[] = u"Software\\ORVEX VANTIRO CORPORATION\\Test\\Install";

// Two files (one in a sub-folder of the common application data), two values.
msi::Package SmallPackage();
// A transform that adds a file and changes the Language value to 1041.
msi::Package JapaneseTransform();

std::filesystem::path ProgramFolder();
std::filesystem::path CommonAppData();
// Every file and folder below the folder, as relative paths, sorted.
std::string Tree(const std::filesystem::path& folder);
bool KeyExists(const WCHAR* path);
// A string value as text, a DWORD in decimal; "<none>" when missing.
std::u16string ValueText(const WCHAR* key, const WCHAR* name);

}  // namespace msitest
