// The form-image list exports: adding, deleting, counting and identifying
// images. The attribute exports are in formimages_attributes.cpp.
#include "formimages/formimages.h"

#include "base/tasktext.h"
#include "package/packagecall.h"
#include "package/packagecontext.h"
#include "pdf/page_documents.h"
#include "piececore/formimages.h"

namespace piececore {

// The package context is made before the document is asked for. With recordFailure, PackageGave
// decides success; without it, success needs S_OK and a non-null list, and nothing is recorded.
FormImageList TakeFormImageList(bool recordFailure) {
    if (EnsurePackageContext() == nullptr) return {FormImageListState::NoDocument, nullptr};
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return {FormImageListState::NoDocument, nullptr};
    IGraphicsHostPtr list;
    const HRESULT result = document->GetFormImages(&list);
    const bool found = recordFailure ? PackageGave(result, list) : result == S_OK && list;
    if (!found) return {FormImageListState::Failed, nullptr};
    return {FormImageListState::Found, std::move(list)};
}

// Any other value, including an out-of-range one, is stored as REGIONTYPE_OTHER.
REGIONTYPE StoredRegion(REGIONTYPE region) {
    switch (region) {
        case REGIONTYPE_FRONT:
        case REGIONTYPE_BACK:
        case REGIONTYPE_WHOLE_SHEET:
            return region;
        default:
            return REGIONTYPE_OTHER;
    }
}

PASTINGTYPE StoredPastingType(PASTINGTYPE type) {
    return type == PASTINGTYPE_1 || type == PASTINGTYPE_2 ? type : PASTINGTYPE_NONE;
}

// The region is normalised first, so looking up an unknown region asks the package for
// REGIONTYPE_OTHER.
HRESULT FindRegionImage(IGraphicsHost& list, REGIONTYPE region, IFormImagePtr& image) {
    return list.FindImage(StoredRegion(region), &image);
}

namespace {

// The list, a failure to have it recorded as (7, result).
IGraphicsHostPtr ReportedList() {
    // Only the list is kept, so callers see no document and failure alike as a null result.
    return TakeFormImageList(true).list;
}

// The region's image; null (without an error) when the region has none or
// the look-up fails.
IFormImagePtr ImageOrNone(IGraphicsHost& list, REGIONTYPE region) {
    IFormImagePtr image;
    // Any result other than S_OK, VQD_E_NOTFOUND included, counts as no image, and nothing is
    // recorded.
    if (FindRegionImage(list, region, image) != S_OK) return nullptr;
    return image;
}

// Removes the PDF source of the image's first reference from the document's
// PDF sources, then the reference itself.
bool RemoveFirstSource(IFormImage& image) {
    // Each call needs the pointer from the one before, so the chain stops at the first failure,
    // which PackageGave or PackageOk reports.
    IContentListPtr references;
    IContentReferencePtr first;
    IPdfSourcePtr source;
    if (!PackageGave(image.GetReferences(&references), references) ||
        !PackageGave(references->GetReference(0, &first), first) ||
        !PackageOk(first->GetSource(&source))) {
        return false;
    }
    if (!source) return false;  // a reference without a source: nothing recorded
    TaskText name;
    if (!PackageOk(ReadTaskText([&](WCHAR** out) { return source->GetName(out); }, name))) {
        return false;
    }
    // A read that succeeds but yields no name is reported through PackageOk as E_POINTER.
    if (!name) return PackageOk(E_POINTER);
    const IPdfSourceListPtr sources = GetPdfSourceList();
    if (!sources) return PackageOk(E_POINTER);
    // The && makes the reference removal run only after the source has been deleted successfully.
    return PackageOk(DeletePdfSource(*sources, name.get())) &&
           PackageOk(references->RemoveReference(0));
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool AddImage(REGIONTYPE region) {
    const IGraphicsHostPtr list = ReportedList();
    IFormImagePtr image;
    // A null list has already been reported by ReportedList, so this returns without reporting
    // again.
    if (!list || !PackageGave(list->AddImage(&image), image)) return false;
    if (PackageOk(image->SetRegion(StoredRegion(region)))) return true;
    // The new image is the last one: a failed add leaves the list as it was.
    LONG count = 0;
    // The delete's result is discarded so the SetRegion failure stays the one reported. An
    // unreadable or zero count deletes nothing.
    if (list->GetCount(&count) == S_OK && count > 0) {
        static_cast<void>(list->DeleteImage(count - 1));
    }
    return false;
}

bool DeleteImage(int index) {
    const IGraphicsHostPtr list = ReportedList();
    // The index goes to the package unchecked; a bad index fails through PackageOk.
    return list && PackageOk(list->DeleteImage(index));
}

bool DeleteImage_2(REGIONTYPE region) {
    const IGraphicsHostPtr list = ReportedList();
    return list && PackageOk(list->DeleteImageOfRegion(StoredRegion(region)));
}

bool DeleteAllImage() {
    const IGraphicsHostPtr list = ReportedList();
    return list && PackageOk(list->DeleteAllImages());
}

bool DeleteFormImagePDF(REGIONTYPE region) {
    const IGraphicsHostPtr list = ReportedList();
    if (!list) return false;
    IFormImagePtr image;
    const HRESULT found = FindRegionImage(*list, region, image);
    // A region without an image has nothing to remove.
    if (found == VQD_E_NOTFOUND || (found == S_OK && !image)) return true;
    return PackageOk(found) && RemoveFirstSource(*image);
}

bool GetFormImageId(REGIONTYPE region, UINT& id) {
    const IGraphicsHostPtr list = ReportedList();
    if (!list) return false;
    const IFormImagePtr image = ImageOrNone(*list, region);
    // A missing image is not an error: id becomes 0 and the call succeeds. A failing GetId returns
    // false, records nothing and leaves id unchanged.
    if (!image) {
        id = 0;
        return true;
    }
    ULONG stored = 0;
    if (image->GetId(&stored) != S_OK) return false;
    id = stored;
    return true;
}

bool IsExistImage(REGIONTYPE region) {
    const IGraphicsHostPtr list = ReportedList();
    IFormImagePtr image;
    // Only S_OK counts, the image pointer itself is not checked, and a failed look-up records
    // nothing.
    return list && FindRegionImage(*list, region, image) == S_OK;
}

int GetFormImageCount() {
    const FormImageList found = TakeFormImageList(false);
    // -1 marks no document, and 0 marks a list that is missing or cannot be counted, so callers
    // can tell the two apart.
    if (found.state == FormImageListState::NoDocument) return -1;
    LONG count = 0;
    if (!found.list || found.list->GetCount(&count) != S_OK) return 0;
    return count;
}

bool GetFormImageReferenceCount(REGIONTYPE region, int& count) {
    const FormImageList found = TakeFormImageList(false);
    // With no document, count is left unchanged. A failed list gives -1 and false, a region
    // without an image gives -1 and true, and references that cannot be counted give 0 and true.
    if (found.state == FormImageListState::NoDocument) return false;
    if (!found.list) {
        count = -1;
        return false;
    }
    const IFormImagePtr image = ImageOrNone(*found.list, region);
    if (!image) {
        count = -1;
        return true;
    }
    IContentListPtr references;
    LONG stored = 0;
    const bool counted = image->GetReferences(&references) == S_OK && references &&
                         references->GetCount(&stored) == S_OK;
    count = counted ? stored : 0;
    return true;
}

bool SetTargetRegion(REGIONTYPE region, int index) {
    // This export and GetTargetRegion take the list without recording its failure.
    const IGraphicsHostPtr list = TakeFormImageList(false).list;
    IFormImagePtr image;
    // The index goes to GetImage unchecked; a failed or empty result returns false without
    // recording anything.
    if (!list || list->GetImage(index, &image) != S_OK || !image) return false;
    return PackageOk(image->SetRegion(StoredRegion(region)));
}

bool GetTargetRegion(REGIONTYPE& region, int index) {
    const IGraphicsHostPtr list = TakeFormImageList(false).list;
    IFormImagePtr image;
    REGIONTYPE stored = REGIONTYPE_OTHER;
    if (!list || !PackageGave(list->GetImage(index, &image), image) ||
        !PackageOk(image->GetRegion(&stored))) {
        return false;
    }
    // The region is normalised again on read, so any stored value other than front, back or whole
    // sheet comes back as REGIONTYPE_OTHER.
    region = StoredRegion(stored);
    return true;
}

}  // extern "C"
