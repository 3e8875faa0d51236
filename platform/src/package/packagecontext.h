// The one package context of the process: the root package object and the
// references cached from its current document. Every export that touches the
// package makes the context first (EnsurePackageContext) and reaches the
// package through the operations below. No locks: callers run under the
// invoker's run lock.
#pragma once

#include <memory>

#include "piececore/package.h"
#include "vqdlib/vqdlib.h"

// The package handle of the public interface.
struct PackageContext {
    IPackagePtr root;  // null when the package library has no package interface
    IDocumentPtr document;
    IPdfSourceListPtr pdfSources;
    ICsvHolderPtr addressCsv;
    IMailListPtr mails;           // read by the address CSV import
    IAddressLinkPtr addressLink;  // read by CreateDocumentAccessor
};

namespace piececore {

// Helper of one import or drawing call: its own references to the current
// document, its PDF source list and the address link, and the PDF source that
// the call registered last.
struct DocumentAccessor {
    IDocumentPtr document;
    IPdfSourceListPtr pdfSources;
    IAddressLinkPtr addressLink;
    IPdfSourcePtr lastSource;
};

// The context, made when there is none (with the root object on first use);
// null with (7, result) when the package library cannot be activated.
PackageContext* EnsurePackageContext();
// The context when there is one, else null.
PackageContext* CurrentPackageContext();

// A new reference to the current document, fetched from the root when not
// cached; null without an error when there is no context or root, or the
// package library has no document; null with (7, result) on failure.
IDocumentPtr GetCurrentDocument();
// Refetch the cached PDF source list / address-CSV holder from the current
// document and give a new reference to it (null when there is none).
IPdfSourceListPtr GetPdfSourceList();
ICsvHolderPtr GetAddressCsvObject();
// Null, without an error, when the document or its source list is missing.
std::unique_ptr<DocumentAccessor> CreateDocumentAccessor();
// Makes the current item of the cached address-CSV holder the document's
// address data; false with (7, result) on failure, without an error when
// there is no current document.
bool LinkAddressCsvToFormImages();
// Releases the cached references (not the root reference).
void ReleaseCachedInterfaces();
// Frees the context; the next export makes a new one.
void FreePackageContext();
// Frees the context and releases the root object, before the runtime and COM
// are shut down; a later export activates the package library anew.
void ReleasePackageRoot();

}  // namespace piececore
