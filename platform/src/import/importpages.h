// What imports add to the package: mail pages and form images that show a
// page of the source an import registered.
#pragma once

#include <optional>

#include "import/importframe.h"
#include "vqdlib/vqdlib.h"

namespace piececore {

// Appends a page of kind to mail, moves it to place (from 1; none leaves it
// last) and gives it a reference to page pdfPage of the last source, turned
// by angle. added holds the page once it is made, also when a later step
// fails. False with (7, result) on a package failure.
bool AddImportedPage(const ImportedPdf& pdf, IMail& mail, MAILPAGETYPE kind,
                     std::optional<LONG> place, int pdfPage, double angle, IPageBasePtr& added);

// Gives the region's form image (made when the region has none) a reference
// to page 1 of the last source. False with (7, result) on a package failure.
bool AddImportedFormImage(const ImportedPdf& pdf, REGIONTYPE region);

}  // namespace piececore
