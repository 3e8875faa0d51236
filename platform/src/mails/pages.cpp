// The page exports that name one page: the page-attribute object, page kinds,
// form-image attributes, and deleting and finding pages by id.
#include "mails/pages.h"

#include <new>

#include "formimages/formimages.h"
#include "mails/mails.h"
#include "package/packagecall.h"
#include "piececore/pages.h"

namespace piececore {

namespace {

// The page of a page number (from 1) of a mail of the current document; with
// readCount the mail's page count is read first (and not used further).
IPageBasePtr MailPage(int mail, UINT pageNumber, bool readCount) {
    const IMailPtr found = CurrentMailAt(mail);
    if (!found) return nullptr;
    LONG count = 0;
    if (readCount && !PackageOk(found->GetPageCount(&count))) return nullptr;
    // The page number counts from 1, so page 3 of the mail is fetched at index 2.
    return PageAt(*found, static_cast<LONG>(pageNumber - 1));
}

// Only these three kinds pass; the setters refuse any other as an argument error, and the getter
// refuses a stored one.
bool IsMailPageType(MAILPAGETYPE kind) {
    return kind == MAILPAGETYPE_UNASSIGNED || kind == MAILPAGETYPE_ENVELOPE ||
           kind == MAILPAGETYPE_ENCLOSURE;
}

bool SetKindOf(const IPageBasePtr& page, MAILPAGETYPE kind) {
    if (!page) return false;
    // The page is fetched before the kind is checked, so a missing page fails with its package
    // error even when the kind is also bad.
    if (!IsMailPageType(kind)) return RefuseArgument();
    return PackageOk(page->SetKind(kind));
}

bool IsRegionType(REGIONTYPE region) {
    return region >= REGIONTYPE_FRONT && region <= REGIONTYPE_OTHER;
}

// The form image at index, or a new one when the list has none.
IFormImagePtr ReportedFormImage(IGraphicsHost& list, int index) {
    LONG count = 0;
    if (!PackageOk(list.GetCount(&count))) return nullptr;
    IFormImagePtr image;
    // An empty list gets a new form image instead of a failure, so reading attributes can add one;
    // index is used only when the list has images.
    const HRESULT result = count == 0 ? list.AddImage(&image) : list.GetImage(index, &image);
    if (!PackageGave(result, image)) return nullptr;
    return image;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

PageAttributeObj* CreatePageAttributeObj(PackageHandle /*handle*/, UINT pageNumber) {
    // std::nothrow gives null instead of an exception across the C interface when allocation
    // fails; the handle is not read.
    return new (std::nothrow) PageAttributeObj{pageNumber};
}

bool DeletePageAttributeObj(PageAttributeObj* object) {
    delete object;
    return true;
}

bool GetPageAttributeM(PageAttributeObj* object, UINT& id, int& reserved, MAILPAGETYPE& kind,
                       int& mail) {
    if (object == nullptr) return RefuseArgument();
    // mail is only an input here: it chooses the mail whose page the object's number names.
    const IPageBasePtr page = MailPage(mail, object->pageNumber, true);
    if (!page) return false;
    ULONG pageId = 0;
    if (!PackageOk(page->GetId(&pageId))) return false;
    id = pageId;
    MAILPAGETYPE stored = MAILPAGETYPE_UNASSIGNED;
    if (!PackageOk(page->GetKind(&stored))) return false;
    // id has already been written when an unknown stored kind is refused; kind and reserved are
    // left untouched.
    if (!IsMailPageType(stored)) return RefuseArgument();
    kind = stored;
    reserved = 0;
    return true;
}

bool SetPageAttributeM(PageAttributeObj* object, int /*unused*/, MAILPAGETYPE kind) {
    if (object == nullptr) return RefuseArgument();
    // Always mail 0; the middle argument is ignored.
    return SetKindOf(MailPage(0, object->pageNumber, true), kind);
}

bool SetPageType(int mail, UINT pageNumber, MAILPAGETYPE kind) {
    // Unlike the attribute path, the mail's page count is not read first.
    return SetKindOf(MailPage(mail, pageNumber, false), kind);
}

bool GetFormImageAttribute(PageAttributeObj* /*object*/, UINT& id, int& reserved,
                           REGIONTYPE& region, int& index) {
    // The attribute object is not read; the image and its region come only from the list and
    // index.
    const FormImageList found = TakeFormImageList(true);
    if (found.state != FormImageListState::Found) return false;
    const IFormImagePtr image = ReportedFormImage(*found.list, index);
    if (!image) return false;
    ULONG imageId = 0;
    if (!PackageOk(image->GetId(&imageId))) return false;
    id = imageId;
    REGIONTYPE stored = REGIONTYPE_OTHER;
    if (!PackageOk(image->GetRegion(&stored))) return false;
    if (!IsRegionType(stored)) return RefuseArgument();
    region = stored;
    reserved = 0;
    return true;
}

bool DeletePage(UINT id) {
    return DeletePageOfMail(0, id);
}

bool DeletePageOfMail(int mail, UINT id) {
    const IMailPtr found = CurrentMailAt(mail);
    return found && PackageOk(found->DeletePageById(id));
}

int GetPageNumber(UINT id) {
    return GetPageNumberOfMail(0, id);
}

int GetPageNumberOfMail(int mail, UINT id) {
    const IMailPtr found = CurrentMailAt(mail);
    LONG index = 0;
    if (!found || !PackageOk(found->IndexOfPage(id, &index))) return -1;
    // The package's 0-based index becomes the 1-based page number callers use; -1 on any failure.
    return index + 1;
}

}  // extern "C"
