// The community setting as an administrator writes it.
#pragma once

#include <string>

#include "win32/base.h"

namespace devquery::testing {

void WriteCommunitySetting(DWORD type, const void* data, DWORD size);
// A REG_SZ value, stored with or without its terminator.
void WriteCommunitySetting(const std::u16string& text, bool terminated = true);
void RemoveCommunitySetting();

}  // namespace devquery::testing
