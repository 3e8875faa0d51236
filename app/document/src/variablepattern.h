// The pages every mail of a variable-mail document gets before its own
// (the head part) and after them (the tail part), by variable pattern.
#pragma once

#include "vqdlib/types.h"

// Pages of the head part of a pattern: 0, 1 or 2.
constexpr int HeadPages(int pattern) {
    if (pattern == VARIABLEPATTERNTYPE_HEAD1 || pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL1 ||
        pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL2) {
        return 1;
    }
    return pattern == VARIABLEPATTERNTYPE_HEAD2 || pattern == VARIABLEPATTERNTYPE_HEAD2_TAIL1 ||
                   pattern == VARIABLEPATTERNTYPE_HEAD2_TAIL2
               ? 2
               : 0;
}

// Pages of the tail part of a pattern: 0, 1 or 2.
constexpr int TailPages(int pattern) {
    if (pattern == VARIABLEPATTERNTYPE_TAIL1 || pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL1 ||
        pattern == VARIABLEPATTERNTYPE_HEAD2_TAIL1) {
        return 1;
    }
    return pattern == VARIABLEPATTERNTYPE_TAIL2 || pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL2 ||
                   pattern == VARIABLEPATTERNTYPE_HEAD2_TAIL2
               ? 2
               : 0;
}
