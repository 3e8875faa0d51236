#include "import/importpages.h"

#include "formimages/formimages.h"
#include "package/packagecall.h"
#include "package/packagecontext.h"

namespace piececore {

namespace {

// Adds to list a reference to pdfPage of the last source, as imports make
// them.
bool AddSourceReference(const ImportedPdf& pdf, IContentList& list, int pdfPage, double angle) {
    const auto page = static_cast<USHORT>(pdfPage);
    IContentReferencePtr reference;
    return PackageGave(list.AddReference(pdf.accessor.lastSource.get(), page, angle, &reference),
                       reference) &&
           PackageOk(reference->SetPageNumber(page)) &&
           PackageOk(reference->SetFlag(pdf.referenceFlag));
}

// The region's form image; a new one of that region when the list is empty
// or the region has none (or the look-up fails).
bool RegionImage(IGraphicsHost& list, REGIONTYPE region, IFormImagePtr& image) {
    LONG count = 0;
    if (!PackageOk(list.GetCount(&count))) return false;
    if (count > 0 && FindRegionImage(list, region, image) == S_OK && image) return true;
    image = nullptr;
    return PackageGave(list.AddImage(&image), image) &&
           PackageOk(image->SetRegion(StoredRegion(region)));
}

}  // namespace

bool AddImportedPage(const ImportedPdf& pdf, IMail& mail, MAILPAGETYPE kind,
                     std::optional<LONG> place, int pdfPage, double angle, IPageBasePtr& added) {
    IPageBasePtr page;
    if (!PackageGave(mail.AddPage(kind, &page), page)) return false;
    added = page;
    LONG count = 0;
    if (!PackageOk(mail.GetPageCount(&count)) ||
        (place && !PackageOk(mail.MovePage(count - 1, *place - 1)))) {
        return false;
    }
    IPageContentPtr content;
    IContentListPtr list;
    return PackageGave(page.QueryInterface(content), content) &&
           PackageGave(content->GetContents(&list), list) &&
           AddSourceReference(pdf, *list, pdfPage, angle);
}

bool AddImportedFormImage(const ImportedPdf& pdf, REGIONTYPE region) {
    IGraphicsHostPtr list;
    IFormImagePtr image;
    IContentListPtr references;
    return PackageGave(pdf.accessor.document->GetFormImages(&list), list) &&
           RegionImage(*list, region, image) &&
           PackageGave(image->GetReferences(&references), references) &&
           AddSourceReference(pdf, *references, 1, 0.0);
}

}  // namespace piececore
