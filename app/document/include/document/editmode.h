// The main frame's edit modes: the page run, the mail navigation, and the
// three envelope modes, each naming the region it edits (the front panel,
// the back panel, the whole sheet).
#pragma once

#include <optional>

#include "vqdlib/types.h"

enum class EDITMODE : int {
    EDITMODE_PAGE = 0,
    EDITMODE_MAIL_NAVIGATION = 1,
    EDITMODE_FRONT = 2,
    EDITMODE_BACK = 3,
    EDITMODE_WHOLE_SHEET = 4,
};
using enum EDITMODE;

// The envelope region an edit mode edits; none for the page run and the mail
// navigation.
constexpr std::optional<REGIONTYPE> EditedRegion(EDITMODE mode) noexcept {
    switch (mode) {
        case EDITMODE_FRONT:
            return REGIONTYPE_FRONT;
        case EDITMODE_BACK:
            return REGIONTYPE_BACK;
        case EDITMODE_WHOLE_SHEET:
            return REGIONTYPE_WHOLE_SHEET;
        case EDITMODE_PAGE:
        case EDITMODE_MAIL_NAVIGATION:
            break;
    }
    return std::nullopt;
}

// The edit mode that edits a region; none for a region without one.
constexpr std::optional<EDITMODE> EditModeOfRegion(REGIONTYPE region) noexcept {
    switch (region) {
        case REGIONTYPE_FRONT:
            return EDITMODE_FRONT;
        case REGIONTYPE_BACK:
            return EDITMODE_BACK;
        case REGIONTYPE_WHOLE_SHEET:
            return EDITMODE_WHOLE_SHEET;
        case REGIONTYPE_OTHER:
            break;
    }
    return std::nullopt;
}
