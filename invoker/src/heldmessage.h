// The message text that the progress and error data keep: a malloc'ed copy
// handed in and out under the owner's lock.
#pragma once

#include "win32/base.h"
#include "win32/sync.h"

namespace asyncbridge {

// A malloc'ed copy of the whole text with its terminator; null for a null
// text or when no memory can be had.
WCHAR* CopyWideString(const WCHAR* text);

// Replaces the held copy with a copy of text (a null text changes nothing).
void ReplaceHeldMessage(CRITICAL_SECTION& lock, WCHAR*& held, const WCHAR* text);

// A copy of the held text for the caller, who frees it; null when none.
WCHAR* CopyHeldMessage(CRITICAL_SECTION& lock, WCHAR* const& held);

}  // namespace asyncbridge
