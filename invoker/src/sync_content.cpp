// The synchronous calls on import documents, form images, the address CSV,
// page text and graphics objects.
#include "asyncbridge/invoker.h"
#include "piececore/addresscsv.h"
#include "piececore/areatext.h"
#include "piececore/formimages.h"
#include "piececore/graphics.h"
#include "piececore/import.h"
#include "synccall.h"

using namespace asyncbridge;

namespace {

// Casts without any check of the pointed-to type, so the void* handed to the graphics calls below
// must point at a GRAPHICSOBJECTATTRIBUTE.
GRAPHICSOBJECTATTRIBUTE* GraphicsRecord(void* record) {
    return static_cast<GRAPHICSOBJECTATTRIBUTE*>(record);
}

}  // namespace

// A null document is the failure: the error pair is read and posted inside the run lock, and null
// still reaches the caller.
void* CZT7Invoker::ZT7_CreateImportDoc(WCHAR* path) {
    return Call(*this, kNullPosts<void>, [=](PackageHandle) { return CreateImportDoc(path); });
}

// Run applies no rule, so nothing is tested or posted here; any error pair is left for
// ZT7_TakeLastError.
void CZT7Invoker::ZT7_DeteleImportDoc(void* doc) {
    Run(*this, [=](PackageHandle) { DeteleImportDoc(doc); });
}

// Only 0 counts as a failure and is posted; a negative count would be returned unreported.
int CZT7Invoker::ZT7_GetImportPageCount(void* doc) {
    return Call(*this, kZeroPosts, [=](PackageHandle) { return GetImportPageCount(doc); });
}

bool CZT7Invoker::ZT7_AddImage(REGIONTYPE region) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return AddImage(region); });
}

// Deletes by position, while ZT7_DeleteImage_2 below deletes by region; both post the pair when
// the platform returns false.
bool CZT7Invoker::ZT7_DeleteImage(int index) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return DeleteImage(index); });
}

bool CZT7Invoker::ZT7_DeleteImage_2(REGIONTYPE region) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return DeleteImage_2(region); });
}

bool CZT7Invoker::ZT7_DeleteAllImage() {
    return Call(*this, kFalsePosts, [](PackageHandle) { return DeleteAllImage(); });
}

bool CZT7Invoker::ZT7_DeleteFormImagePDF(REGIONTYPE region) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return DeleteFormImagePDF(region); });
}

// Captured by reference because count is written inside the lambda, which is sound since the
// lambda has run before Call returns; on failure the wrapper leaves count as the platform left it.
bool CZT7Invoker::ZT7_GetFormImageReferenceCount(REGIONTYPE region, int& count) {
    return Call(*this, kFalsePosts,
                [&](PackageHandle) { return GetFormImageReferenceCount(region, count); });
}

bool CZT7Invoker::ZT7_GetFormImageId(REGIONTYPE region, unsigned int& id) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetFormImageId(region, id); });
}

bool CZT7Invoker::ZT7_IsExistImage(REGIONTYPE region) {
    // A "no" is reported like a failure, with whatever pair the platform left.
    return Call(*this, kFalsePosts, [=](PackageHandle) { return IsExistImage(region); });
}

// Only -1 is a failure; 0 is returned as a count without a report.
int CZT7Invoker::ZT7_GetFormImageCount() {
    return Call(*this, kMinusOnePosts, [](PackageHandle) { return GetFormImageCount(); });
}

bool CZT7Invoker::ZT7_SetTargetRegion(REGIONTYPE region, int index) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return SetTargetRegion(region, index); });
}

// Here region is written by the platform, unlike in ZT7_SetTargetRegion where region and index are
// both inputs.
bool CZT7Invoker::ZT7_GetTargetRegion(REGIONTYPE& region, int index) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetTargetRegion(region, index); });
}

bool CZT7Invoker::ZT7_SetCutRect(REGIONTYPE region, DBLRECT rect) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return SetCutRect(region, rect); });
}

// The cut rect, pasting type, offset and paste rect calls share one pattern: setters capture by
// value, getters by reference so the out-parameter is written before return, and every one posts
// on false.
bool CZT7Invoker::ZT7_GetCutRect(REGIONTYPE region, DBLRECT& rect) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetCutRect(region, rect); });
}

bool CZT7Invoker::ZT7_SetPastingType(REGIONTYPE region, PASTINGTYPE type) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return SetPastingType(region, type); });
}

bool CZT7Invoker::ZT7_GetPastingType(REGIONTYPE region, PASTINGTYPE& type) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetPastingType(region, type); });
}

bool CZT7Invoker::ZT7_SetOffset(REGIONTYPE region, POINT_2D offset) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return SetOffset(region, offset); });
}

bool CZT7Invoker::ZT7_GetOffset(REGIONTYPE region, POINT_2D& offset) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetOffset(region, offset); });
}

bool CZT7Invoker::ZT7_SetPasteRect(REGIONTYPE region, DBLRECT rect) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return SetPasteRect(region, rect); });
}

bool CZT7Invoker::ZT7_GetPasteRect(REGIONTYPE region, DBLRECT& rect) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetPasteRect(region, rect); });
}

bool CZT7Invoker::ZT7_DeleteAddressCsv() {
    return Call(*this, kFalsePosts, [](PackageHandle) { return DeleteAddressCsv(); });
}

// The pointer itself is written through the reference; the wrapper does not copy the string it
// points to.
bool CZT7Invoker::ZT7_GetCsvData(WCHAR*& path) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetCsvData(path); });
}

bool CZT7Invoker::ZT7_GetCsvEncode(STRING_CODE& code) {
    return Call(*this, kFalsePosts, [&](PackageHandle) { return GetCsvEncode(code); });
}

// Unlike the other calls here, the package handle is passed on to the platform. Only -1L counts as
// a failure; the text comes back through the caller's WCHAR** as the platform sets it.
long CZT7Invoker::ZT7_GetPDFTextSpecifyArea(unsigned int pdfPage, unsigned int pageNumber,
                                            RECT area, WCHAR** text, PAPERSIZETYPE paper,
                                            int mail) {
    return Call(*this, kLongMinusOnePosts, [=](PackageHandle handle) {
        return GetPDFTextSpecifyArea(handle, pdfPage, pageNumber, area, text, paper, mail);
    });
}

// Any negative value is a failure and is posted; 0 is a valid count.
int CZT7Invoker::ZT7_GetGraphicsObjectCount(REGIONTYPE region) {
    return Call(*this, kNegativePosts,
                [=](PackageHandle) { return GetGraphicsObjectCount(region); });
}

// The record pointer is captured by value and cast at call time; the record itself is not copied.
bool CZT7Invoker::ZT7_SetGraphicsObjectAttribute(void* record) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return SetGraphicsObjectAttribute(GraphicsRecord(record)); });
}

bool CZT7Invoker::ZT7_AddGraphicsObject(REGIONTYPE region, void* record) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return AddGraphicsObject(region, GraphicsRecord(record)); });
}

bool CZT7Invoker::ZT7_DeleteGraphicsObject(void* record) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return DeleteGraphicsObject(GraphicsRecord(record)); });
}

// The platform gets the caller's record for the object at index in region; on false the pair is
// posted and the record holds whatever the platform left.
bool CZT7Invoker::ZT7_GetGraphicsObjectAttribute(REGIONTYPE region, unsigned int index,
                                                 void* record) {
    return Call(*this, kFalsePosts, [=](PackageHandle) {
        return GetGraphicsObjectAttribute(region, index, GraphicsRecord(record));
    });
}

// Takes a typed pointer, so no GraphicsRecord cast is needed.
bool CZT7Invoker::ZT7_GetSerialNumberObjectAttribute(unsigned int index,
                                                     SERIALNUMBERATTRIBUTE* record) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return GetSerialNumberObjectAttribute(index, record); });
}
