// A stand-in for the language library in tests: "liblangpack.so" in a folder
// of its own (so that it never hides a real one), whose string table holds
// the strings below.
#pragma once

#include <filesystem>

#include "win32/base.h"

namespace testsupport {

// String 102: the main window's class name.
inline constexpr UINT kLangpackMainWindowClassId = 102;
inline constexpr WCHAR kLangpackMainWindowClass[] = u"TolvaneTestMainFrame";
// A string that is there but empty.
inline constexpr UINT kLangpackEmptyId = 103;

// Where the stand-in is; load it with LoadLibraryW of this path.
std::filesystem::path LangpackPath();

}  // namespace testsupport
