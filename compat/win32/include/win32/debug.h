// Debugger output. Linux has no debugger channel of the system's kind: each
// message goes to the standard error in UTF-8, as a line of its own (a line
// break is added when the text does not end with one).
#pragma once

#include "win32/base.h"

extern "C" {
// Null writes nothing.
WIN32COMPAT_API void OutputDebugStringW(LPCWSTR text);
}
