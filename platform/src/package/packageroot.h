// The process's one root package object, made on first use.
#pragma once

#include "vqdlib/fwd.h"

namespace piececore {

// S_OK with the root in root (null when the package library answers no
// package interface: then for the rest of the process); a failing activation
// result otherwise, and the next call tries again.
HRESULT AcquirePackageRoot(IPackagePtr& root);
// Releases the root; the next AcquirePackageRoot activates anew.
void DropPackageRoot();

}  // namespace piececore
