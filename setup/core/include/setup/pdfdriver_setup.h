// What the PDF driver's installer and the setup agree on.
#pragma once

namespace setup {

// The installer's exit status when the driver is installed but LibreOffice,
// which converts office documents for it, is missing.
inline constexpr int kPdfDriverWithoutConverter = 2;
inline constexpr char kConverterMissingText[] =
    "LibreOffice is missing: the PDF driver cannot convert office documents until it is "
    "installed (Debian packages: libreoffice-writer-nogui libreoffice-calc-nogui "
    "libreoffice-impress-nogui).";

}  // namespace setup
