// The main frame's ribbon bar: the categories of the ribbon resource by
// index and the address-block context category.
#pragma once

#include <cstddef>

#include "fennocshell/commandtable.h"
#include "fennocshell/ribbon/ribbonbar.h"

namespace shell {

constexpr int ID_CONTEXT_CATEGORY = ribbon::kContextCategoryId;

}  // namespace shell

using CFennocRibbonBar = shell::ribbon::CFennocRibbonBar;
