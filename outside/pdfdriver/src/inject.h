// The busy-profile test seam; never armed in release builds.
#pragma once

namespace PdfDrv::detail {

// Whether this conversion is to report a busy profile (uses up one).
bool TakeInjectedBusy();

}  // namespace PdfDrv::detail
