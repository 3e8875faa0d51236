// What the document reads from the package besides its marks, mails,
// address list and printing: the page source of the page lists.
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
