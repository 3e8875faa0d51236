// The main frame's ribbon bar: the categories of the ribbon resource by
// index and the address-block context category.
#pragma once

#include <cstddef>

#include "fennocshell/ribbon/ribbonbar.h"

namespace shell {

// Ribbon categories by index.
enum RibbonCategory : std::size_t {
    CATEGORY_START = 0,
    CATEGORY_VARIABLE_MAIL = 1,
    CATEGORY_ENVELOPE_PAGES = 2,
    CATEGORY_ADDRESS_LIST = 3,
    CATEGORY_MAIL_NAVIGATION = 4,
    CATEGORY_CONTEXT = 5,
};

constexpr int ID_CONTEXT_CATEGORY = ribbon::kContextCategoryId;

}  // namespace shell

using CFennocRibbonBar = shell::ribbon::CFennocRibbonBar;
