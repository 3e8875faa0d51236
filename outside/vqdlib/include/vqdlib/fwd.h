// Forward declarations of the package library's interfaces and their smart
// pointers, for code that only passes them along.
#pragma once

#include "com/ptr.h"

// Declared incomplete here so that the com::ptr aliases below, and code that only passes these
// pointers along, need not include the interface headers; calling any method still needs the full
// definition from the interface's own header.
struct IPackage;
struct IDocument;
struct ISettings;
struct IEnvelope;
struct IMailList;
struct ITrayEntry;
struct IMail;
// IPageBase and IPageContent are two faces of one page object: code holding an IPageBase reaches
// the page's content list through QueryInterface, as the benchmark's AddMails does before each
// AddReference.
struct IPageBase;
struct IPageContent;
struct IContentList;
struct IContentReference;
struct IPdfSourceList;
struct IPdfSource;
struct ICsvHolder;
struct ICsvItem;
struct IGraphicsHost;
struct IFormImage;
struct IAddressLink;
struct IGraphicsCollection;
// IGraphicsShape and IGraphicsText are reached by querying an IGraphicsObject, not from a
// collection directly.
struct IGraphicsObject;
struct IGraphicsShape;
struct IGraphicsColor;
struct IGraphicsText;
struct IProgressEvent;

using IPackagePtr = com::ptr<IPackage>;
using IDocumentPtr = com::ptr<IDocument>;
using ISettingsPtr = com::ptr<ISettings>;
using IEnvelopePtr = com::ptr<IEnvelope>;
using IMailListPtr = com::ptr<IMailList>;
using ITrayEntryPtr = com::ptr<ITrayEntry>;
using IMailPtr = com::ptr<IMail>;
using IPageBasePtr = com::ptr<IPageBase>;
using IPageContentPtr = com::ptr<IPageContent>;
using IContentListPtr = com::ptr<IContentList>;
using IContentReferencePtr = com::ptr<IContentReference>;
using IPdfSourceListPtr = com::ptr<IPdfSourceList>;
using IPdfSourcePtr = com::ptr<IPdfSource>;
using ICsvHolderPtr = com::ptr<ICsvHolder>;
using ICsvItemPtr = com::ptr<ICsvItem>;
using IGraphicsHostPtr = com::ptr<IGraphicsHost>;
using IFormImagePtr = com::ptr<IFormImage>;
using IAddressLinkPtr = com::ptr<IAddressLink>;
using IGraphicsCollectionPtr = com::ptr<IGraphicsCollection>;
using IGraphicsObjectPtr = com::ptr<IGraphicsObject>;
using IGraphicsShapePtr = com::ptr<IGraphicsShape>;
using IGraphicsColorPtr = com::ptr<IGraphicsColor>;
using IGraphicsTextPtr = com::ptr<IGraphicsText>;
using IProgressEventPtr = com::ptr<IProgressEvent>;
