// The mail list of the current document.
#pragma once

#include "vqdlib/fwd.h"
#include "win32/base.h"

namespace piececore {

// The mail list, the context made first; null without an error when there is
// no current document, with (7, result) when the package call fails.
IMailListPtr CurrentMailList();
// The page count of all mails together (0 for none); -1 on failure.
int SumMailPageCounts();

// The mail at an index of the list; null with (7, result) on failure.
IMailPtr MailAt(IMailList& mails, LONG index);
// The mail at an index of the current document's mail list; null as
// CurrentMailList and MailAt give it.
IMailPtr CurrentMailAt(LONG index);

}  // namespace piececore
