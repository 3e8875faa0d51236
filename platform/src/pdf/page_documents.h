// From a mail page or a form image to the PDF source it shows, and from a
// source to its opened document in the PDF document cache. A mail page is
// addressed by its page number (from 1) within a mail (from 0); a form image
// by its region (regions other than 2, 3 and 4 are region 5). A failing
// package call on the way is recorded as (7, result) unless said otherwise.
#pragma once

#include <memory>

#include "base/heaptext.h"
#include "package/packagecontext.h"
#include "pdf/pdfwrapper.h"
#include "vqdlib/vqdlib.h"

namespace piececore {

// The content list of a mail page (through its page-content interface) and
// its first content reference. A failure of the reference's own look-up is
// not recorded.
IContentListPtr GetPageContentList(int page, int mail);
IContentReferencePtr GetPageContentReference(int page, int mail);

// The PDF source behind a mail page or a region's form image; null on
// failure or when the reference shows none.
IPdfSourcePtr GetPageSource(int page, int mail);
IPdfSourcePtr GetFormImageSource(REGIONTYPE region);
// Run-time heap copies of the sources' reference names; null on failure
// ((6, run-time error) when the copy cannot be made).
HeapText GetPageSourceName(int page, int mail);
HeapText GetFormImageSourceName(REGIONTYPE region);

struct PageContentReference {
    int pdfPage;   // the PDF page number, from 1
    int count;     // references in the page's content list
    bool enlarge;  // the stored fit flag is 0
    double angle;  // recorded at import
};
// False on failure; a missing first reference records nothing.
bool ReadPageContentReference(int page, int mail, PageContentReference& reference);
// True when the mail page exists and answers the page-content interface.
bool CheckPageContent(int page, int mail);

// Has the package library write the source's PDF into the temporary folder,
// named after the source's reference name; the path, or null. A name that
// cannot be read gives null without an error; a name that is not a plain file
// name is refused with (1, 4); a path of any length is built, and one the file
// system cannot take (a name or path over its limits) is refused with
// (6, ENAMETOOLONG).
HeapText ExportSourceToTempFile(IPdfSource& source);

// Deletes the source of a name from a PDF source list and drops the cache's
// documents of that name whatever the outcome, so that a source added later
// under the name is opened afresh. The package library's result.
HRESULT DeletePdfSource(IPdfSourceList& sources, const WCHAR* name);

// What a drawing call holds while it draws: its document accessor and the
// cached document of the source (owned by the cache).
struct CachedPdf {
    std::unique_ptr<DocumentAccessor> accessor;
    PdfDocumentWrapper* document = nullptr;
};
// Makes the package context and a document accessor, finds the source's
// reference name and its document in the cache; the first time, exports the
// source, opens it (deleted when closed) and appends it to the cache. False
// when any step fails, with the pair the step recorded (none when there is no
// current document).
bool AcquireCachedPdf(int page, int mail, CachedPdf& pdf);
bool AcquireCachedPdf(REGIONTYPE region, CachedPdf& pdf);

}  // namespace piececore
