/*
 * Keeps the one process-wide package context and hands out references cached on it.
 * EnsurePackageContext must run first, because the getters below read g_context and give null
 * while it is unset. The current document is fetched from the root only when none is cached. The
 * PDF source list and address-CSV holder are fetched again from that document on every call,
 * replacing the cached field. ReleaseCachedInterfaces drops these references but keeps the root;
 * FreePackageContext also deletes the context; ReleasePackageRoot then also drops the process
 * root.
 */
#include "package/packagecontext.h"

#include <new>

#include "package/packagecall.h"
#include "package/packageroot.h"

namespace piececore {

namespace {

// Plain pointer: the context is freed by ClosePackage or Finalize, never at
// process exit.
PackageContext* g_context = nullptr;

}  // namespace

PackageContext* EnsurePackageContext() {
    if (g_context != nullptr) return g_context;
    IPackagePtr root;
    // The root is acquired before the allocation, so a failed activation allocates nothing. An
    // S_OK with a null root still makes a context.
    if (!PackageOk(AcquirePackageRoot(root))) return nullptr;
    g_context = new (std::nothrow) PackageContext{};
    if (g_context == nullptr) {
        PackageOk(E_OUTOFMEMORY);
        return nullptr;
    }
    g_context->root = std::move(root);
    return g_context;
}

PackageContext* CurrentPackageContext() {
    return g_context;
}

IDocumentPtr GetCurrentDocument() {
    if (g_context == nullptr) return nullptr;
    // A context without a root gives null here with no error recorded.
    if (!g_context->document && g_context->root &&
        !PackageOk(g_context->root->GetCurrentDocument(&g_context->document))) {
        return nullptr;
    }
    return g_context->document;
}

IPdfSourceListPtr GetPdfSourceList() {
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return nullptr;
    // The result is not looked at: a failure leaves the field empty.
    static_cast<void>(document->GetPdfSources(&g_context->pdfSources));
    return g_context->pdfSources;
}

ICsvHolderPtr GetAddressCsvObject() {
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return nullptr;
    static_cast<void>(document->GetAddressCsv(&g_context->addressCsv));
    return g_context->addressCsv;
}

std::unique_ptr<DocumentAccessor> CreateDocumentAccessor() {
    IDocumentPtr document = GetCurrentDocument();
    if (!document) return nullptr;
    IPdfSourceListPtr sources = GetPdfSourceList();
    if (!sources) return nullptr;
    // A failed allocation gives a null accessor with no error recorded. lastSource starts null.
    auto* accessor = new (std::nothrow)
        DocumentAccessor{std::move(document), std::move(sources), g_context->addressLink, nullptr};
    return std::unique_ptr<DocumentAccessor>(accessor);
}

bool LinkAddressCsvToFormImages() {
    const IDocumentPtr document = GetCurrentDocument();
    if (!document) return false;
    IGraphicsHostPtr formImages;
    if (!PackageGave(document->GetFormImages(&formImages), formImages)) return false;
    IAddressLinkPtr link;
    if (!PackageGave(formImages->GetAddressLink(&link), link)) return false;
    // Read from the cache, not fetched again, so it holds whatever CreatePackage or the last
    // GetAddressCsvObject stored.
    const ICsvHolderPtr& holder = g_context->addressCsv;
    if (!holder) return PackageOk(E_POINTER);
    ICsvItemPtr item;
    if (!PackageOk(holder->GetCurrentItem(&item))) return false;
    return PackageOk(link->SetSource(item.get()));
}

void ReleaseCachedInterfaces() {
    if (g_context == nullptr) return;
    g_context->pdfSources = nullptr;
    g_context->document = nullptr;
    g_context->addressCsv = nullptr;
    g_context->addressLink = nullptr;
    g_context->mails = nullptr;
}

void FreePackageContext() {
    ReleaseCachedInterfaces();
    delete g_context;  // releases the root reference
    g_context = nullptr;
}

// The context holds a root reference, so it is freed before the process root is dropped.
void ReleasePackageRoot() {
    FreePackageContext();
    DropPackageRoot();
}

}  // namespace piececore
