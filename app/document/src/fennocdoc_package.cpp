// What the document reads from the package besides its marks, address list
// and printing: the page source of the page lists and the imported pages.
#include <string>

#include "docjobs.h"
#include "document/fennocdoc.h"

int CFennocDoc::ZT7_GetMailCount() {
    return Invoker().ZT7_GetMailCount();
}
int CFennocDoc::ZT7_GetMailPageCount(int mail) {
    return Invoker().ZT7_GetMailPageCount(mail);
}
void* CFennocDoc::ZT7_CreatePageAttributeObj(UINT pageNumber) {
    return Invoker().ZT7_CreatePageAttributeObj(pageNumber);
}
bool CFennocDoc::ZT7_DeletePageAttributeObj(void* object) {
    return Invoker().ZT7_DeletePageAttributeObj(object);
}
bool CFennocDoc::ZT7_GetPageAttributeM(void* object, UINT& id, int& value, MAILPAGETYPE& type,
                                       int& mail) {
    return Invoker().ZT7_GetPageAttributeM(object, id, value, type, mail);
}
int CFennocDoc::ZT7_GetFormImageCount() {
    return Invoker().ZT7_GetFormImageCount();
}
bool CFennocDoc::ZT7_GetFormImageAttribute(void* object, UINT& id, int& value, REGIONTYPE& region,
                                           int& number) {
    return Invoker().ZT7_GetFormImageAttribute(object, id, value, region, number);
}

BOOL CFennocDoc::ImportEnclosure(const std::u16string& path, int limit) {
    return Import(path, &docjobs::ImportEnclosureTask, limit, &CFennocDoc::ReloadEnclosurePages);
}

BOOL CFennocDoc::ImportEnvelope(const std::u16string& path) {
    return Import(path, &docjobs::ImportEnvelopeTask, 0, &CFennocDoc::ReloadEnvelopePages);
}

void CFennocDoc::ReloadEnclosurePages() {
    LoadEnclosurePages(*this);
    if (m_bVariableMail == TRUE) LoadMailPages(*this);
}

BOOL CFennocDoc::Import(const std::u16string& path, PROGRESSTASK task, int limit,
                        void (CFennocDoc::*reload)()) {
    std::u16string name = path;
    docjobs::ImportParam param{Invoker().ZT7_CreateImportDoc(name.data()), true, limit};
    // A file the platform cannot take was reported already: no job runs.
    if (param.document == nullptr) return FALSE;
    const bool imported = m_services.progress->Run(task, &param, false, true, nullptr);
    if (imported) {
        (this->*reload)();
        SetModifiedFlag();
    } else {
        PostLastPlatformError();
    }
    Invoker().ZT7_DeteleImportDoc(param.document);
    return imported ? TRUE : FALSE;
}
