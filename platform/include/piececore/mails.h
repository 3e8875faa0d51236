// The mails of the current document: adding, deleting, moving and counting
// them, the input trays of enclosure page numbers and the bulk deletions used
// when imported pages are replaced. Mails are counted from 0, pages and
// enclosure page numbers from 1; indexes go to the package library unchanged.
// A failing package call is recorded as (7, result); with no current document
// a function fails without recording an error.
#pragma once

#include "piececore/export.h"
#include "vqdlib/types.h"

extern "C" {
// The new mail is the last one.
PIECECORE_API bool AddMail();
PIECECORE_API bool DeleteMail(int mail);
PIECECORE_API bool DeleteAllMail();
PIECECORE_API bool MoveMail(int from, int to);
// -1 on failure.
PIECECORE_API int GetMailCount();
PIECECORE_API int GetMailPageCount(int mail);

PIECECORE_API bool SetEnclosurePageTray(int pageNumber, INPUTTRAY tray);
// The stored tray; -2 when none is stored (no failure); -1 on failure.
PIECECORE_API int GetTrayValueEnclosurePage(int pageNumber);
// Drops the trays of the enclosure page numbers above maxPage.
PIECECORE_API bool DeleteEnclosurePageTrayMoreThanMaxPage(int maxPage);

// Deletes the enclosure pages of every mail. With skipFirstMail 0 mail 0 is
// included and the PDF source behind its first page is removed from the
// package; (7, 0) when that page shows no source.
PIECECORE_API bool DeleteAllEnclosure(int skipFirstMail);
// Keeps only mail 0, without its envelope pages, and removes the PDF source
// behind its last page from the package.
PIECECORE_API bool DeleteAllEnvelopeAndPDF();
// Removes every PDF source of the package.
PIECECORE_API bool DeleteVariableMailPDF();
// Deletes the pages with these ids from every mail, then each mail after
// mail 0 that they leave empty, and removes the PDF sources the deleted
// pages showed unless a page left shows them. Null ids with a count above 0,
// or a negative count: (1, 4), nothing deleted.
PIECECORE_API bool DeletePagesAndPDF(const UINT* ids, int count);

// The pages of all mails; -1 on failure.
PIECECORE_API int GetVariableMailPageCount();
// Always 0.
PIECECORE_API int GetContentsPageCount();
}
