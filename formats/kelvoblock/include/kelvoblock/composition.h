// The controller driver's answer to the get-composition command (3), copied
// from offset 20 of the private block: 9 bytes at access level 1, 11 at level
// 2, 14 at any other level. The code is absent from the 9-byte answer, byte
// 10 in the 11-byte answer and the signed 16-bit value of bytes 10 and 11 in
// the 14-byte answer.
#pragma once

#include <cstddef>

#include "win32/base.h"

struct KELVOCOMPOSITION {
    BYTE reserved0;
    BYTE target;      // 1: the printer is a target printer
    BYTE trayOption;  // 2
    BYTE reserved3[5];
    BYTE mediaOption;  // 8
    BYTE reserved9;
    BYTE code[2];  // 10, 11
    BYTE reserved12[2];
};
static_assert(sizeof(KELVOCOMPOSITION) == 14);
static_assert(offsetof(KELVOCOMPOSITION, target) == 1);
static_assert(offsetof(KELVOCOMPOSITION, trayOption) == 2);
static_assert(offsetof(KELVOCOMPOSITION, mediaOption) == 8);
static_assert(offsetof(KELVOCOMPOSITION, code) == 10);

constexpr int KELVO_COMPOSITION_SIZE_LEVEL1 = 9;
constexpr int KELVO_COMPOSITION_SIZE_LEVEL2 = 11;
constexpr int KELVO_COMPOSITION_SIZE_FULL = 14;

// The answer size of command 3 at an access level.
constexpr int KelvoCompositionSize(int accessLevel) {
    return accessLevel == 1   ? KELVO_COMPOSITION_SIZE_LEVEL1
           : accessLevel == 2 ? KELVO_COMPOSITION_SIZE_LEVEL2
                              : KELVO_COMPOSITION_SIZE_FULL;
}
