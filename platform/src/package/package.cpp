// The package life-cycle exports.
#include "piececore/package.h"

#include "package/packagecall.h"
#include "package/packagecontext.h"
#include "pdf/pdfcache.h"
#include "pkghost/pkghost.h"

namespace piececore {

namespace {

namespace host = OrvexPackageVqdLib;

// Progress is attached for the call; a refused attachment (no root) is (7, 0).
bool AttachProgress(const PackageContext& context, ProgressCallback open, ProgressCallback save) {
    // Only a zero return counts as a refusal; any other value is taken as attached.
    if (host::AttachEvent(context.root, open, save) != 0) return true;
    SetLastPlatformError(ERRCAT_PACKAGE, 0);
    return false;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

// The open-PDF cache and the cached interfaces are cleared before the open, so nothing from the
// previous document carries over. The root reference is kept.
PackageHandle OpenPackage(const WCHAR* path, ProgressCallback openProgress) {
    ClearOpenPdfCache();
    PackageContext* context = EnsurePackageContext();
    if (context == nullptr) return nullptr;
    ReleaseCachedInterfaces();
    if (!AttachProgress(*context, openProgress, nullptr)) return nullptr;
    // On failure the attachment stays until the next one replaces it.
    if (!PackageOk(context->root->Open(path))) return nullptr;
    host::DettachEvent(context->root);
    return context;
}

// The handle is not read: the one process context is used whatever is passed.
bool SavePackage(PackageHandle, const WCHAR* path, ProgressCallback saveProgress) {
    PackageContext* context = EnsurePackageContext();
    if (context == nullptr) return false;
    if (!AttachProgress(*context, nullptr, saveProgress)) return false;
    if (!PackageOk(context->root->Save(path))) return false;
    host::DettachEvent(context->root);
    return true;
}

PackageHandle CreatePackage() {
    ClearOpenPdfCache();
    PackageContext* context = EnsurePackageContext();
    if (context == nullptr) return nullptr;
    // A context can exist with a null root. Creating then fails with (7, E_POINTER).
    if (!context->root) {
        PackageOk(E_POINTER);
        return nullptr;
    }
    // The old document reference is dropped first, so PackageGave's null check sees only what
    // NewDocument gives.
    context->document = nullptr;
    if (!PackageGave(context->root->NewDocument(0, &context->document), context->document)) {
        return nullptr;
    }
    IDocument& document = *context->document;
    // The fields are filled in order. A failure part way leaves the earlier fields set and the
    // context alive.
    if (!PackageOk(document.GetMails(&context->mails))) return nullptr;
    IGraphicsHostPtr formImages;
    if (!PackageGave(document.GetFormImages(&formImages), formImages) ||
        !PackageOk(formImages->GetAddressLink(&context->addressLink)) ||
        !PackageOk(document.GetPdfSources(&context->pdfSources)) ||
        !PackageOk(document.GetAddressCsv(&context->addressCsv))) {
        return nullptr;
    }
    return context;
}

bool ClosePackage(PackageHandle handle) {
    // Whatever context the handle names, the process's one context is freed.
    if (handle != nullptr) FreePackageContext();
    return true;
}

// The M exports forward unchanged to the plain ones.
PackageHandle OpenPackageM(const WCHAR* path, ProgressCallback openProgress) {
    return OpenPackage(path, openProgress);
}

PackageHandle CreatePackageM() {
    return CreatePackage();
}

bool SavePackageM(PackageHandle handle, const WCHAR* path, ProgressCallback saveProgress) {
    return SavePackage(handle, path, saveProgress);
}

bool ClosePackageM(PackageHandle handle) {
    return ClosePackage(handle);
}

}  // extern "C"
