/*
 * Runs one import of an import record under a plan whose callbacks decide the page check, the
 * number of pages taken and where each page goes. RunImport prepares a converted-PDF path for any
 * record that is not a PDF and reports progress 0, which can cancel. ImportDocument then converts,
 * opens and checks the document and caps the count taken. RegisterAndAdd registers the PDF as a
 * source and hands pages 1 to taken to plan.addPage.
 */
#include "import/importframe.h"

#include <algorithm>

#include "base/errorstate.h"
#include "conversion/conversion.h"
#include "import/importdoc.h"
#include "import/importsource.h"
#include "package/packagecall.h"
#include "package/packagecontext.h"
#include "piececore/errors.h"

namespace piececore {

namespace {

// RefusedAtOnce ends as a failure like Failed, but RunImport then skips the final progress report.
enum class Outcome { Imported, Failed, RefusedAtOnce };

// 90 for a page wider than tall, else 0; false with (5, viewer code) when its
// size cannot be read.
bool TurnAngle(PdfDocumentWrapper& document, int page, double& angle) {
    double width = 0;
    double height = 0;
    if (!document.getPageSize(page, &width, &height)) {
        SetLastPlatformError(ERRCAT_PDFVIEWER, document.getErrorCode());
        return false;
    }
    // A page 842 wide and 595 tall gives 90; a square page gives 0.
    angle = width > height ? 90.0 : 0.0;
    return true;
}

// Registers the document and adds the pages the plan takes.
bool RegisterAndAdd(PdfDocumentWrapper& document, const WCHAR* pdf, int pages, int taken, bool flag,
                    const ImportPlan& plan) {
    // The package context must exist before a document accessor is made.
    if (EnsurePackageContext() == nullptr) return false;
    const std::unique_ptr<DocumentAccessor> accessor = CreateDocumentAccessor();
    if (!accessor || !RegisterImportSource(*accessor, pdf)) return false;
    // A plan without addPage only registers the source, and its page count stays unset.
    if (!plan.addPage) return true;
    if (!accessor->lastSource) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_MISSING_OBJECT);
        return false;
    }
    // The stored count is capped by plan.sourcePages: 12 pages with sourcePages 1 stores 1.
    if (!PackageOk(accessor->lastSource->SetPageCount(std::min(pages, plan.sourcePages)))) {
        return false;
    }
    const ImportedPdf imported{document, *accessor, ReferenceFlag(flag)};
    // Pages are numbered from 1; the first failure stops the loop, leaving earlier pages added
    // unless the plan takes them back.
    for (int page = 1; page <= taken; ++page) {
        double angle = 0;
        if (!TurnAngle(document, page, angle) || !plan.addPage(imported, page, angle)) {
            return false;
        }
    }
    return true;
}

// The import once progress has started: the document converted (into
// converted, when given) and opened, checked, registered and its pages added.
// The document and a converted file are gone when it returns.
Outcome ImportDocument(const ImportDoc& record, HeapText converted, bool flag,
                       const ImportPlan& plan) {
    const ConvertedPdf output(std::move(converted));
    // A null output path means the record is already a PDF and is opened where it lies.
    const WCHAR* pdf = output.Path() != nullptr ? output.Path() : record.path.get();
    if (output.Path() != nullptr && !ConvertToPdf(record.path.get(), pdf)) return Outcome::Failed;
    const std::unique_ptr<PdfDocumentWrapper> document =
        OpenImportPdf(pdf, output.Path() != nullptr);
    if (!document) return Outcome::Failed;
    const int pages = document->getPageCount();
    // The check runs before anything is registered, so a refusal changes nothing in the package.
    switch (plan.check(pages)) {
        case PageCheck::Pass:
            break;
        case PageCheck::Refuse:
            return Outcome::Failed;
        case PageCheck::RefuseAtOnce:
            return Outcome::RefusedAtOnce;
    }
    const int taken = plan.taken(pages);
    // Page numbers of content references have 16 bits.
    if (taken > kMaxReferencedPdfPage) {
        // Refuses the whole import; no page is added.
        RefuseArgument();
        return Outcome::Failed;
    }
    return RegisterAndAdd(*document, pdf, pages, taken, flag, plan) ? Outcome::Imported
                                                                    : Outcome::Failed;
}

}  // namespace

ImportEnd RunImport(void* doc, bool flag, ProgressCallback progress, const ImportPlan& plan) {
    const auto* record = static_cast<const ImportDoc*>(doc);
    if (record == nullptr) {
        RefuseArgument();
        return ImportEnd::Failed;
    }
    HeapText converted;
    if (record->kind != IMPORTKIND_PDF) {
        converted = MakeConvertedPdfPath(*record);
        if (!converted) return ImportEnd::Failed;
    }
    // Returning 1 cancels before conversion, and the unused path is freed with converted.
    if (progress != nullptr && progress(0.0) == 1) return ImportEnd::Cancelled;
    const Outcome outcome = ImportDocument(*record, std::move(converted), flag, plan);
    if (outcome == Outcome::RefusedAtOnce) return ImportEnd::Failed;
    if (progress != nullptr) progress(100.0);
    return outcome == Outcome::Imported ? ImportEnd::Imported : ImportEnd::Failed;
}

}  // namespace piececore
