// The pages of the mails of the current document: their kinds and ids,
// deleting, moving and copying them, their positions, the attributes of form
// images, and the page-attribute object through which a caller names a page.
// Mails are counted from 0 and page numbers from 1; ids, numbers and indexes
// go to the package library as they come (less 1 where a number becomes an
// index). A failing package call is recorded as (7, result), a kind or region
// outside its values and a null attribute object as (1, 4); with no current
// document a function fails without recording an error.
#pragma once

#include "piececore/export.h"
#include "piececore/package.h"
#include "vqdlib/types.h"
#include "win32/base.h"

// Holds the number of the page asked about (or a form-image index).
struct PageAttributeObj;

// Values that older callers pass along and that no function here reads.
enum NUP : int;
enum NUP_DIRECTION : int;
enum CONTENTSPAGETYPE : int;

extern "C" {
// The handle is not used. Null when no memory is left.
PIECECORE_API PageAttributeObj* CreatePageAttributeObj(PackageHandle handle, UINT pageNumber);
// Null is accepted; always true.
PIECECORE_API bool DeletePageAttributeObj(PageAttributeObj* object);

// The id and kind of the object's page of a mail; reserved is set to 0. A
// stored kind outside MAILPAGETYPE fails with (1, 4).
PIECECORE_API bool GetPageAttributeM(PageAttributeObj* object, UINT& id, int& reserved,
                                     MAILPAGETYPE& kind, int& mail);
// Sets the kind of the object's page of mail 0; unused is not read.
PIECECORE_API bool SetPageAttributeM(PageAttributeObj* object, int unused, MAILPAGETYPE kind);
// The id and region of the form image at index; a list without images gets a
// new one, which is reported. The object is not used; reserved is set to 0.
PIECECORE_API bool GetFormImageAttribute(PageAttributeObj* object, UINT& id, int& reserved,
                                         REGIONTYPE& region, int& index);

PIECECORE_API bool SetPageType(int mail, UINT pageNumber, MAILPAGETYPE kind);
// Delete the page with an id from mail 0 / from a mail.
PIECECORE_API bool DeletePage(UINT id);
PIECECORE_API bool DeletePageOfMail(int mail, UINT id);
// Deletes page number pageNumber from every mail; with deleteSource the PDF
// source behind that page of mail 0 is removed from the package too.
PIECECORE_API bool DeleteVmPage(int pageNumber, bool deleteSource);
// Moves the page with an id within mail 0 to page number to.
PIECECORE_API bool MovePage(UINT id, UINT to);
// The page number of the page with an id in mail 0 / in a mail; -1 on failure.
PIECECORE_API int GetPageNumber(UINT id);
PIECECORE_API int GetPageNumberOfMail(int mail, UINT id);
// Moves (copies) page fromPage of mail fromMail to page number toPage of mail
// toMail and writes the id of the page made there into newId. Within one mail
// the page is moved and newId is not written. A toPage below 1 fails without
// an error; a failure part way leaves the steps done so far in place.
PIECECORE_API bool MovePageToOtherMail(int fromMail, UINT fromPage, int toMail, UINT toPage,
                                       ULONG& newId);
PIECECORE_API bool CopyPageToOtherMail(int fromMail, UINT fromPage, int toMail, UINT toPage,
                                       ULONG& newId);

// Accepted for older callers: they return true and change nothing.
PIECECORE_API bool DrawCover(PackageHandle handle, int page, double zoom, INT_PTR target,
                             int reserved);
PIECECORE_API bool GetContentsImage(PackageHandle handle, int page, double zoom, const WCHAR* path);
PIECECORE_API bool GetCoverImage(PackageHandle handle, REGIONTYPE region, double zoom,
                                 const WCHAR* path);
PIECECORE_API bool GetPageAttribute(PageAttributeObj* object, UINT& value, NUP& nup,
                                    NUP_DIRECTION& direction, int& number,
                                    CONTENTSPAGETYPE& contentsType, INPUTTRAY& tray);
PIECECORE_API bool SetPageAttribute(PageAttributeObj* object, NUP nup, NUP_DIRECTION direction,
                                    int number, CONTENTSPAGETYPE contentsType, INPUTTRAY tray);
// These make the package context first.
PIECECORE_API bool ClearCover(REGIONTYPE region);
PIECECORE_API bool AddTitlePage(int value);
}
