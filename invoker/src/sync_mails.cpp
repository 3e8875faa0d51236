// The synchronous calls on mails, pages and page attributes.
#include "asyncbridge/invoker.h"
#include "piececore/mails.h"
#include "piececore/pages.h"
#include "synccall.h"

using namespace asyncbridge;

namespace {

// Casts without a check; the void* should be one that ZT7_CreatePageAttributeObj returned and that
// has not been passed to ZT7_DeletePageAttributeObj.
PageAttributeObj* AttributeObject(void* object) {
    return static_cast<PageAttributeObj*>(object);
}

}  // namespace

// Each call below runs inside the run lock and posts the pair when the result matches its rule.
bool CZT7Invoker::ZT7_AddMail() {
    return Call(*this, kFalsePosts, [](PackageHandle) { return AddMail(); });
}

bool CZT7Invoker::ZT7_DeleteMail(int mail) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return DeleteMail(mail); });
}

bool CZT7Invoker::ZT7_DeleteAllMail() {
    return Call(*this, kFalsePosts, [](PackageHandle) { return DeleteAllMail(); });
}

// skipFirstMail is passed through as an int flag without conversion.
bool CZT7Invoker::ZT7_DeleteAllEnclosure(int skipFirstMail) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return DeleteAllEnclosure(skipFirstMail); });
}

bool CZT7Invoker::ZT7_DeleteAllEnvelopeAndPDF() {
    return Call(*this, kFalsePosts, [](PackageHandle) { return DeleteAllEnvelopeAndPDF(); });
}

// Forwards to DeleteVariableMailPDF, not to a function of the same name.
bool CZT7Invoker::ZT7_DeletePDF() {
    return Call(*this, kFalsePosts, [](PackageHandle) { return DeleteVariableMailPDF(); });
}

// Only the pointer is captured, so the ids array must stay valid while the call runs; count is
// passed as is, with no check against the array.
bool CZT7Invoker::ZT7_DeletePagesAndPDF(const unsigned int* ids, int count) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return DeletePagesAndPDF(ids, count); });
}

// Only -1 is a failure: a return of 3 is passed back unreported, while -1 is posted and then
// returned.
int CZT7Invoker::ZT7_GetMailCount() {
    return Call(*this, kMinusOnePosts, [](PackageHandle) { return GetMailCount(); });
}

int CZT7Invoker::ZT7_GetMailPageCount(int mail) {
    return Call(*this, kMinusOnePosts, [=](PackageHandle) { return GetMailPageCount(mail); });
}

bool CZT7Invoker::ZT7_SetEnclosurePageTray(int page, INPUTTRAY tray) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return SetEnclosurePageTray(page, tray); });
}

int CZT7Invoker::ZT7_GetTrayValueEnclosurePage(int page) {
    return Call(*this, kMinusOnePosts,
                [=](PackageHandle) { return GetTrayValueEnclosurePage(page); });
}

bool CZT7Invoker::ZT7_DeleteEnclosurePageTrayMoreThanMaxPage(int maxPage) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return DeleteEnclosurePageTrayMoreThanMaxPage(maxPage); });
}

// Here any negative value is a failure, unlike ZT7_GetMailCount where only -1 is; 0 pages is
// returned without a report.
int CZT7Invoker::ZT7_GetContentsPageCount() {
    return Call(*this, kNegativePosts, [](PackageHandle) { return GetContentsPageCount(); });
}

int CZT7Invoker::ZT7_GetVariableMailPageCount() {
    return Call(*this, kNegativePosts, [](PackageHandle) { return GetVariableMailPageCount(); });
}

// The platform function takes the package handle. Its PageAttributeObj* result is returned as
// void*, the kind of pointer AttributeObject expects; null is posted and returned.
void* CZT7Invoker::ZT7_CreatePageAttributeObj(unsigned int pageNumber) {
    return Call(*this, kNullPosts<PageAttributeObj>,
                [=](PackageHandle handle) { return CreatePageAttributeObj(handle, pageNumber); });
}

bool CZT7Invoker::ZT7_DeletePageAttributeObj(void* object) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return DeletePageAttributeObj(AttributeObject(object)); });
}

// All six out-parameters are captured by reference and written by the platform inside the lock;
// the wrapper resets none of them on failure.
bool CZT7Invoker::ZT7_GetPageAttribute(void* object, unsigned int& value, NUP& nup,
                                       NUP_DIRECTION& direction, int& number,
                                       CONTENTSPAGETYPE& contentsType, INPUTTRAY& tray) {
    return Call(*this, kFalsePosts, [&](PackageHandle) {
        return GetPageAttribute(AttributeObject(object), value, nup, direction, number,
                                contentsType, tray);
    });
}

// value is ignored: SetPageAttribute is called with the other five fields only, so a caller cannot
// change that field through this method.
bool CZT7Invoker::ZT7_SetPageAttribute(void* object, unsigned int& /*value*/, NUP& nup,
                                       NUP_DIRECTION& direction, int& number,
                                       CONTENTSPAGETYPE& contentsType, INPUTTRAY& tray) {
    return Call(*this, kFalsePosts, [&](PackageHandle) {
        return SetPageAttribute(AttributeObject(object), nup, direction, number, contentsType,
                                tray);
    });
}

// reserved is passed by reference to the platform like the other outputs.
bool CZT7Invoker::ZT7_GetPageAttributeM(void* object, unsigned int& id, int& reserved,
                                        MAILPAGETYPE& kind, int& mail) {
    return Call(*this, kFalsePosts, [&](PackageHandle) {
        return GetPageAttributeM(AttributeObject(object), id, reserved, kind, mail);
    });
}

// id is ignored; only value and kind reach SetPageAttributeM.
bool CZT7Invoker::ZT7_SetPageAttributeM(void* object, unsigned int& /*id*/, int& value,
                                        MAILPAGETYPE& kind) {
    return Call(*this, kFalsePosts, [&](PackageHandle) {
        return SetPageAttributeM(AttributeObject(object), value, kind);
    });
}

// Reads from the same page attribute object as ZT7_GetPageAttribute, returning its region and
// index.
bool CZT7Invoker::ZT7_GetFormImageAttribute(void* object, unsigned int& id, int& reserved,
                                            REGIONTYPE& region, int& index) {
    return Call(*this, kFalsePosts, [&](PackageHandle) {
        return GetFormImageAttribute(AttributeObject(object), id, reserved, region, index);
    });
}

bool CZT7Invoker::ZT7_SetPageType(int mail, unsigned int pageNumber, MAILPAGETYPE kind) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return SetPageType(mail, pageNumber, kind); });
}

bool CZT7Invoker::ZT7_DeletePage(unsigned int id) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return DeletePage(id); });
}

bool CZT7Invoker::ZT7_DeleteVmPage(int pageNumber, bool deleteSource) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle) { return DeleteVmPage(pageNumber, deleteSource); });
}

bool CZT7Invoker::ZT7_MovePage(unsigned int id, unsigned int to) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return MovePage(id, to); });
}

// newId is written only by the platform; the wrapper does not reset it, so on failure it keeps
// whatever the platform left there.
bool CZT7Invoker::ZT7_MovePageToOtherMail(int fromMail, unsigned int fromPage, int toMail,
                                          unsigned int toPage, ULONG& newId) {
    return Call(*this, kFalsePosts, [&](PackageHandle) {
        return MovePageToOtherMail(fromMail, fromPage, toMail, toPage, newId);
    });
}

bool CZT7Invoker::ZT7_CopyPageToOtherMail(int fromMail, unsigned int fromPage, int toMail,
                                          unsigned int toPage, ULONG& newId) {
    return Call(*this, kFalsePosts, [&](PackageHandle) {
        return CopyPageToOtherMail(fromMail, fromPage, toMail, toPage, newId);
    });
}

// Any result below 1 is a failure: 0 or -1 is posted and returned as is, while 1 and above pass
// unreported.
int CZT7Invoker::ZT7_GetPageNumber(unsigned int id) {
    return Call(*this, kBelowOnePosts, [=](PackageHandle) { return GetPageNumber(id); });
}

bool CZT7Invoker::ZT7_AddTitlePage(int value) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return AddTitlePage(value); });
}

// On false the pair is read and posted, except the pair (1, 5), which is read and dropped.
bool CZT7Invoker::ZT7_ClearCover(REGIONTYPE region) {
    return Call(*this, kFalsePostsMost, [=](PackageHandle) { return ClearCover(region); });
}

// On false the pair is read, which clears it, and nothing is posted; the caller learns of the
// failure only from false.
bool CZT7Invoker::ZT7_GetCoverImage(REGIONTYPE region, double zoom, const WCHAR* path) {
    return Call(*this, kFalseDrops,
                [=](PackageHandle handle) { return GetCoverImage(handle, region, zoom, path); });
}

// Same rule as ZT7_GetCoverImage, for a contents page instead of a cover region.
bool CZT7Invoker::ZT7_GetContentsImage(int page, double zoom, const WCHAR* path) {
    return Call(*this, kFalseDrops,
                [=](PackageHandle handle) { return GetContentsImage(handle, page, zoom, path); });
}
