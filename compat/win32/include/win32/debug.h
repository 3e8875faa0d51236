// Debugger output. Linux has no debugger channel of the system's kind: the
// text goes to the standard error, in UTF-8, as it is given.
#pragma once

#include "win32/base.h"

extern "C" {
// Null writes nothing.
WIN32COMPAT_API void OutputDebugStringW(LPCWSTR text);
}
