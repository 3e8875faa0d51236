// The test seams; never armed in release builds.
#pragma once

namespace PdfDrv::detail {

// Whether this conversion is to report a busy profile (uses up one).
bool TakeInjectedBusy();
// The time-out a conversion uses: the injected one, else configured.
int InjectedTimeout(int configured);

}  // namespace PdfDrv::detail
