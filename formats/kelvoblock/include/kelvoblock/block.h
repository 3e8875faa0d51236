// The driver-private block of the controller driver: a command channel inside
// the driver-extra bytes of the printer's DEVMODE, found by its marker. The
// format is shared with the driver; offsets are bytes from the marker's first
// byte, little-endian. The block may start at any byte, so its fields are
// read and written by offset, never through a pointer to this record.
#pragma once

#include <cstddef>
#include <cstring>

#include "win32/base.h"

struct KELVOPRIVATEBLOCK {
    WCHAR marker[6];      // 0: "KEL/VO", no terminator
    BYTE reserved12[2];   // 12
    SHORT accessLevel;    // 14: access level, or the caller's value
    BYTE command;         // 16
    BYTE reserved17[3];   // 17
    SHORT answerLevel;    // 20: access level again (command 1); answer (command 3)
    BYTE accessKind;      // 22 (command 1)
    BYTE errorFlag;       // 23: not 0 when the driver refused the command
    BYTE reserved24[26];  // 24
    BYTE pageBlock1[16];  // 50
    BYTE pageBlock2[16];  // 66
    BYTE pageBlock3[16];  // 82
    SHORT pageValue;      // 98
};
static_assert(sizeof(KELVOPRIVATEBLOCK) == 100);
static_assert(offsetof(KELVOPRIVATEBLOCK, accessLevel) == 14);
static_assert(offsetof(KELVOPRIVATEBLOCK, command) == 16);
static_assert(offsetof(KELVOPRIVATEBLOCK, answerLevel) == 20);
static_assert(offsetof(KELVOPRIVATEBLOCK, accessKind) == 22);
static_assert(offsetof(KELVOPRIVATEBLOCK, errorFlag) == 23);
static_assert(offsetof(KELVOPRIVATEBLOCK, pageBlock1) == 50);
static_assert(offsetof(KELVOPRIVATEBLOCK, pageBlock2) == 66);
static_assert(offsetof(KELVOPRIVATEBLOCK, pageBlock3) == 82);
static_assert(offsetof(KELVOPRIVATEBLOCK, pageValue) == 98);

// The marker: six UTF-16LE code units.
inline constexpr BYTE KELVO_MARKER[12] = {'K', 0, 'E', 0, 'L', 0, '/', 0, 'V', 0, 'O', 0};
constexpr std::size_t KELVO_MARKER_SIZE = sizeof(KELVO_MARKER);

// Commands.
constexpr BYTE KELVO_COMMAND_SET_ACCESS_TYPE = 1;
constexpr BYTE KELVO_COMMAND_GET_COMPOSITION = 3;
constexpr BYTE KELVO_COMMAND_PAGE_SETTINGS = 4;

// A 16-bit field of a block that may start at any byte.
inline void KelvoPutShort(BYTE* block, std::size_t offset, SHORT value) {
    std::memcpy(block + offset, &value, sizeof(value));
}

// Writes command 1, set access type: the level at 14 and again at 20, the
// kind at 22.
inline void KelvoPutSetAccessType(BYTE* block, BYTE accessKind, SHORT accessLevel) {
    KelvoPutShort(block, offsetof(KELVOPRIVATEBLOCK, accessLevel), accessLevel);
    KelvoPutShort(block, offsetof(KELVOPRIVATEBLOCK, answerLevel), accessLevel);
    block[offsetof(KELVOPRIVATEBLOCK, accessKind)] = accessKind;
    block[offsetof(KELVOPRIVATEBLOCK, command)] = KELVO_COMMAND_SET_ACCESS_TYPE;
}

// Writes command 3, get composition: the level at 14 (nothing else).
inline void KelvoPutGetComposition(BYTE* block, SHORT accessLevel) {
    KelvoPutShort(block, offsetof(KELVOPRIVATEBLOCK, accessLevel), accessLevel);
    block[offsetof(KELVOPRIVATEBLOCK, command)] = KELVO_COMMAND_GET_COMPOSITION;
}
