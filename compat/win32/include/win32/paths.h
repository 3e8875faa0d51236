// Path routines of the C run-time, Windows flavour. Both separators are
// accepted; there is no drive on Linux, so the drive part is always empty.
#pragma once

#include <cstddef>

#include "win32/base.h"

extern "C" {
// Splits a path into drive, folder (with its trailing separator), file name
// and extension (with its dot). Any part may be null with size 0. Returns 0,
// EINVAL (22) for a null path or a part whose buffer and size disagree, or
// ERANGE (34) when a part does not fit (every part is then emptied).
WIN32COMPAT_API int _wsplitpath_s(const WCHAR* path, WCHAR* drive, std::size_t driveSize,
                                  WCHAR* dir, std::size_t dirSize, WCHAR* fname,
                                  std::size_t fnameSize, WCHAR* ext, std::size_t extSize);
}
