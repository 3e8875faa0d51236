// What the lists ask of a page entry, and the invoker they call.
#pragma once

#include "asyncbridge/invoker.h"
#include "document/pagesequence.h"

namespace views_lists {

inline bool IsBlankSide(const PAGEINFO& info) {
    return info.type == MAILPAGETYPE_BLANKSIDE;
}

inline bool IsBlankSide(const SELPAGEINFO& entry) {
    return IsBlankSide(entry.info);
}

inline bool IsEnvelopePage(const SELPAGEINFO& entry) {
    return entry.info.type == MAILPAGETYPE_ENVELOPE;
}

// The variable patterns that put two pages after each mail's own pages.
inline bool HasTwoTailPages(VARIABLEPATTERNTYPE pattern) {
    return pattern == VARIABLEPATTERNTYPE_TAIL2 || pattern == VARIABLEPATTERNTYPE_HEAD1_TAIL2 ||
           pattern == VARIABLEPATTERNTYPE_HEAD2_TAIL2;
}

}  // namespace views_lists
