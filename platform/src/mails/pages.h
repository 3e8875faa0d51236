// Pages of mails and the PDF sources they show, as the mail and page exports
// reach them.
#pragma once

#include "base/tasktext.h"
#include "vqdlib/fwd.h"
#include "win32/base.h"

// The page-attribute handle of the public interface.
struct PageAttributeObj {
    UINT pageNumber;  // from 1, or a form-image index
};

namespace piececore {

// The page at a 0-based index of a mail; null with (7, result) on failure.
IPageBasePtr PageAt(IMail& mail, LONG index);

// How a missing PDF source name is reported: every failure of the content
// chain and an empty name recorded, or only a failing page-content query.
enum class SourceNameFailure { Recorded, Quiet };

// Reads the reference name of the PDF source that a page shows (page content,
// its first content reference, that reference's source) into name. False on
// failure, with (7, result) for a failing page-content query; further
// failures as (7, result) and an empty name as (7, 0) only when Recorded.
bool ReadPageSourceName(IPageBase& page, SourceNameFailure report, TaskText& name);
// The same for the page at a 0-based index of a mail; a failing page fetch is
// recorded as (7, result).
bool ReadSourceNameAt(IMail& mail, LONG index, SourceNameFailure report, TaskText& name);

// Asks the current document's PDF source list to delete the source of a name
// (null: no name), as DeletePdfSource does; the deletion's own result is not
// looked at. False, without an error, when the list cannot be had.
bool DropPdfSource(const WCHAR* name);

}  // namespace piececore
