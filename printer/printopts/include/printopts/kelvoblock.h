// The driver-private block of the controller driver: a command channel inside
// the driver-extra bytes of the printer's DEVMODE, found by its marker. The
// format is shared with the driver; offsets are bytes from the marker's first
// byte, little-endian. The block may start at any byte, so its fields are
// read and written by offset, never through a pointer to this record.
#pragma once

#include <cstddef>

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

// The driver's answer to command 3, copied from offset 20 of the block:
// 9 bytes at access level 1, 11 at level 2, 14 at any other level. The code
// is absent from the 9-byte answer, byte 10 in the 11-byte answer and the
// signed 16-bit value of bytes 10 and 11 in the 14-byte answer.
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

// The page data of Kelvo_PbSetPageInfo: three page blocks and a value,
// copied to offsets 50, 66, 82 and 98 of the block.
struct KELVOPAGEINFO {
    BYTE pageBlock1[16];
    BYTE pageBlock2[16];
    BYTE pageBlock3[16];
    SHORT pageValue;
};
static_assert(sizeof(KELVOPAGEINFO) == 50);
static_assert(offsetof(KELVOPAGEINFO, pageValue) == 48);
