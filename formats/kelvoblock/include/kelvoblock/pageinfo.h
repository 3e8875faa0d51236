// The page data of Kelvo_PbSetPageInfo: three page blocks and a value,
// copied to offsets 50, 66, 82 and 98 of the private block.
#pragma once

#include <cstddef>

#include "win32/base.h"

struct KELVOPAGEINFO {
    BYTE pageBlock1[16];
    BYTE pageBlock2[16];
    BYTE pageBlock3[16];
    SHORT pageValue;
};
static_assert(sizeof(KELVOPAGEINFO) == 50);
static_assert(offsetof(KELVOPAGEINFO, pageValue) == 48);
