// Makers of the interface objects (each returned with one reference) and the
// look-ups that turn an object the caller passes back into its node. A
// look-up gives null for an object that is not ours or belongs to another
// document.
#pragma once

#include <memory>

#include "model.h"
#include "vqdlib/graphics.h"
#include "vqdlib/mails.h"
#include "vqdlib/package.h"
#include "vqdlib/sources.h"

namespace vqd {

using DocumentPtr = std::shared_ptr<Document>;

IDocument* NewDocumentObject(DocumentPtr doc);
IMailList* NewMailListObject(DocumentPtr doc);
IMail* NewMailObject(DocumentPtr doc, std::shared_ptr<Mail> mail);
IPageBase* NewPageObject(DocumentPtr doc, std::shared_ptr<Page> page);
IContentList* NewContentListObject(DocumentPtr doc, std::shared_ptr<ContentList> list);
IPdfSourceList* NewPdfSourceListObject(DocumentPtr doc);
IPdfSource* NewPdfSourceObject(DocumentPtr doc, std::shared_ptr<PdfSource> source);
ICsvHolder* NewCsvHolderObject(DocumentPtr doc);
ICsvItem* NewCsvItemObject(DocumentPtr doc, std::shared_ptr<CsvItem> item);
IGraphicsHost* NewGraphicsHostObject(DocumentPtr doc);

std::shared_ptr<Mail> MailOf(IMail* mail, const Document& doc);
std::shared_ptr<Page> PageOf(IPageBase* page, const Document& doc);
std::shared_ptr<PdfSource> SourceOf(IPdfSource* source, const Document& doc);
std::shared_ptr<CsvItem> CsvItemOf(ICsvItem* item, const Document& doc);
// The colour of a colour object; false for a null or foreign object.
bool ColorOf(IGraphicsColor* color, PKGCOLOR& value);

}  // namespace vqd
