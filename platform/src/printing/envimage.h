// The page of the envelope image, printed inside PrintEnvImage's job.
#pragma once

#include <vector>

#include "piececore/envimage.h"
#include "spooler/printer.h"

namespace piececore {

// Sets the page of dc (a printer device context made on info's DEVMODE) to
// the envelope paper of the first record, portrait or landscape as the
// first record says, then prints one page pasting every record's piece
// (region 5 skipped). items must not be empty. False with (9, 7) without a
// DEVMODE, the error pair unchanged when a print setting is refused, (1, 6)
// when the page cannot be started or ended, and the piece's pair when one
// cannot be pasted (the page is then left open).
bool PrintEnvelopePage(PRINTER_INFO_2W* info, HDC dc,
                       const std::vector<COMPOSEENVIMAGEATTRIBUTE>& items);

}  // namespace piececore
