// Every export of the platform, each a recorded call of the fake.
#include <cstdlib>
#include <memory>
#include <utility>

#include "fakeplatform.h"
#include "piececore/caughterror.h"

// Records a call under the function's name and lets the fake answer it. The Invoker is
// instantiated with the exact type of the declared export, and __VA_OPT__ drops the comma for
// exports that take no arguments.
#define FAKE_CALL(function, ...) \
    ::fakeplatform::Invoker<decltype(::function)>::Call(#function __VA_OPT__(, ) __VA_ARGS__)

namespace {

// Reads the pair as the platform does: whatever it is, then none.
std::pair<unsigned int, unsigned int> TakeError(const char* name) {
    // Recorded with no arguments, so the tests can count reads of the pair.
    fakeplatform::detail::Record(name, {});
    const auto pair = fakeplatform::Error();
    // Clearing after the read makes a second read return 0,0, the state the draw tests check after
    // a job has taken the pair.
    fakeplatform::SetError(0, 0);
    return pair;
}

}  // namespace

extern "C" {

// Error state, life cycle and units.
void GetLastZT7Error(unsigned int* category, unsigned int* detail) {
    const auto [taken, takenDetail] = TakeError("GetLastZT7Error");
    // A null out pointer skips only that write; the pair is cleared either way.
    if (category != nullptr) *category = taken;
    if (detail != nullptr) *detail = takenDetail;
}
PLATFORMERROR GetLastZT7ErrorStrct() {
    // The same take-and-clear as GetLastZT7Error, returned as a struct.
    const auto [category, detail] = TakeError("GetLastZT7ErrorStrct");
    return {category, detail};
}
int GetCancelFlag() {
    // Unlike the error pair, the cancel flag goes through the generic fake, so a test supplies it
    // like any other result.
    return FAKE_CALL(GetCancelFlag);
}
void SetLastZT7Error(unsigned int category, unsigned int detail) {
    // Bypasses FAKE_CALL: the pair written here is the one the two getters take and clear.
    fakeplatform::detail::Record("SetLastZT7Error", {});
    fakeplatform::SetError(category, detail);
}
bool Initialize() {
    // Each FAKE_CALL export returns what the test set for its name with FAKE_RESULT, or answers
    // through a FAKE_ON_CALL handler, as the draw tests do for DrawEnclosure.
    return FAKE_CALL(Initialize);
}
void Finalize() {
    // A void export still records its call and returns nothing.
    FAKE_CALL(Finalize);
}
bool GetSystemVersion(int& major, int& minor, int& build, int& revision) {
    // The four version numbers are reference parameters; the Invoker keeps the exact signature, so
    // they reach the fake as references.
    return FAKE_CALL(GetSystemVersion, major, minor, build, revision);
}
WCHAR* GetCopyright() {
    // Returns the fake's pointer as given.
    return FAKE_CALL(GetCopyright);
}
unsigned int GetDisplayDpi() {
    return FAKE_CALL(GetDisplayDpi);
}
double MMTOPIXEL96(double mm, bool displayDpi) {
    // The unit conversions compute nothing here: the result is the fake's, with mm and displayDpi
    // recorded.
    return FAKE_CALL(MMTOPIXEL96, mm, displayDpi);
}
double TWIPTOPIXEL96(double twip, bool displayDpi) {
    return FAKE_CALL(TWIPTOPIXEL96, twip, displayDpi);
}
double PIXEL96TOTWIP(double px, bool displayDpi) {
    return FAKE_CALL(PIXEL96TOTWIP, px, displayDpi);
}
double PIXEL96TOMM(double px, bool displayDpi) {
    return FAKE_CALL(PIXEL96TOMM, px, displayDpi);
}
double PIXEL96TOINCH(double px, bool displayDpi) {
    return FAKE_CALL(PIXEL96TOINCH, px, displayDpi);
}

// Application ini file.
WCHAR* Get_AppProfileString(APPPROFILE id) {
    // The profile id is recorded as the first argument.
    return FAKE_CALL(Get_AppProfileString, id);
}
bool Set_AppProfileString(APPPROFILE id, WCHAR* value) {
    return FAKE_CALL(Set_AppProfileString, id, value);
}

// Package.
PackageHandle OpenPackage(const WCHAR* path, ProgressCallback progress) {
    return FAKE_CALL(OpenPackage, path, progress);
}
PackageHandle CreatePackage() {
    // The draw tests make this return kHandle, so a new package has that handle.
    return FAKE_CALL(CreatePackage);
}
bool SavePackage(PackageHandle handle, const WCHAR* path, ProgressCallback progress) {
    // Handle, path and progress are recorded in that order.
    return FAKE_CALL(SavePackage, handle, path, progress);
}
bool ClosePackage(PackageHandle handle) {
    return FAKE_CALL(ClosePackage, handle);
}
PackageHandle OpenPackageM(const WCHAR* path, ProgressCallback progress) {
    // The M variants are separate exports, each recorded under its own name.
    return FAKE_CALL(OpenPackageM, path, progress);
}
PackageHandle CreatePackageM() {
    return FAKE_CALL(CreatePackageM);
}
bool SavePackageM(PackageHandle handle, const WCHAR* path, ProgressCallback progress) {
    return FAKE_CALL(SavePackageM, handle, path, progress);
}
bool ClosePackageM(PackageHandle handle) {
    return FAKE_CALL(ClosePackageM, handle);
}

// Settings.
bool GetPageSize(PackageHandle h, MAILPAGETYPE kind, PAPERSIZE* size) {
    // The getters take out pointers and the setters plain values, both passed through unchanged.
    return FAKE_CALL(GetPageSize, h, kind, size);
}
bool SetPageSize(PackageHandle h, MAILPAGETYPE kind, PAPERSIZE size) {
    return FAKE_CALL(SetPageSize, h, kind, size);
}
bool GetMailInputTray(PackageHandle h, MAILPAGETYPE kind, INPUTTRAY* tray) {
    return FAKE_CALL(GetMailInputTray, h, kind, tray);
}
bool SetMailInputTray(PackageHandle h, MAILPAGETYPE kind, INPUTTRAY tray) {
    return FAKE_CALL(SetMailInputTray, h, kind, tray);
}
bool GetMediaType(PackageHandle h, MAILPAGETYPE kind, MEDIATYPE* media) {
    return FAKE_CALL(GetMediaType, h, kind, media);
}
bool SetMediaType(PackageHandle h, MAILPAGETYPE kind, MEDIATYPE media) {
    return FAKE_CALL(SetMediaType, h, kind, media);
}
bool GetDuplex(PackageHandle h, MAILPAGETYPE kind, DUPLEXTYPE* duplex) {
    return FAKE_CALL(GetDuplex, h, kind, duplex);
}
bool SetDuplex(PackageHandle h, MAILPAGETYPE kind, DUPLEXTYPE duplex) {
    return FAKE_CALL(SetDuplex, h, kind, duplex);
}
bool GetDocPattern(PackageHandle h, DOCPATTERNTYPE* pattern) {
    return FAKE_CALL(GetDocPattern, h, pattern);
}
bool SetDocPattern(PackageHandle h, DOCPATTERNTYPE pattern) {
    return FAKE_CALL(SetDocPattern, h, pattern);
}
bool GetVariablePattern(PackageHandle h, VARIABLEPATTERNTYPE* pattern) {
    return FAKE_CALL(GetVariablePattern, h, pattern);
}
bool SetVariablePattern(PackageHandle h, VARIABLEPATTERNTYPE pattern) {
    return FAKE_CALL(SetVariablePattern, h, pattern);
}
bool GetEnvOrientation(PackageHandle h, ORIENTATION* orientation) {
    return FAKE_CALL(GetEnvOrientation, h, orientation);
}
bool SetEnvOrientation(PackageHandle h, ORIENTATION orientation) {
    return FAKE_CALL(SetEnvOrientation, h, orientation);
}
bool GetPerforation(PackageHandle h, PERFORATION* perforation) {
    return FAKE_CALL(GetPerforation, h, perforation);
}
bool SetPerforation(PackageHandle h, PERFORATION perforation) {
    return FAKE_CALL(SetPerforation, h, perforation);
}
// count is an out pointer the fake may fill.
bool GetMailsAllPageCount(PackageHandle h, int* count) {
    return FAKE_CALL(GetMailsAllPageCount, h, count);
}

// Form images and the address CSV.
bool AddImage(REGIONTYPE region) {
    return FAKE_CALL(AddImage, region);
}
bool DeleteImage(int index) {
    return FAKE_CALL(DeleteImage, index);
}
bool DeleteImage_2(REGIONTYPE region) {
    return FAKE_CALL(DeleteImage_2, region);
}
bool DeleteAllImage() {
    return FAKE_CALL(DeleteAllImage);
}
bool DeleteFormImagePDF(REGIONTYPE region) {
    return FAKE_CALL(DeleteFormImagePDF, region);
}
bool GetFormImageId(REGIONTYPE region, UINT& id) {
    // id is a reference, so a handler can write an id back through it.
    return FAKE_CALL(GetFormImageId, region, id);
}
bool IsExistImage(REGIONTYPE region) {
    return FAKE_CALL(IsExistImage, region);
}
int GetFormImageCount() {
    return FAKE_CALL(GetFormImageCount);
}
bool GetFormImageReferenceCount(REGIONTYPE region, int& count) {
    return FAKE_CALL(GetFormImageReferenceCount, region, count);
}
bool SetTargetRegion(REGIONTYPE region, int index) {
    return FAKE_CALL(SetTargetRegion, region, index);
}
bool GetTargetRegion(REGIONTYPE& region, int index) {
    // Here region, not index, is the out reference.
    return FAKE_CALL(GetTargetRegion, region, index);
}
bool SetCutRect(REGIONTYPE region, DBLRECT rect) {
    return FAKE_CALL(SetCutRect, region, rect);
}
bool GetCutRect(REGIONTYPE region, DBLRECT& rect) {
    return FAKE_CALL(GetCutRect, region, rect);
}
bool SetPastingType(REGIONTYPE region, PASTINGTYPE type) {
    return FAKE_CALL(SetPastingType, region, type);
}
bool GetPastingType(REGIONTYPE region, PASTINGTYPE& type) {
    return FAKE_CALL(GetPastingType, region, type);
}
bool SetOffset(REGIONTYPE region, POINT_2D offset) {
    return FAKE_CALL(SetOffset, region, offset);
}
bool GetOffset(REGIONTYPE region, POINT_2D& offset) {
    return FAKE_CALL(GetOffset, region, offset);
}
bool SetPasteRect(REGIONTYPE region, DBLRECT rect) {
    return FAKE_CALL(SetPasteRect, region, rect);
}
bool GetPasteRect(REGIONTYPE region, DBLRECT& rect) {
    return FAKE_CALL(GetPasteRect, region, rect);
}
bool ImportAddressCsv(void* doc, STRING_CODE code, ProgressCallback progress) {
    // doc is passed on as the caller's pointer.
    return FAKE_CALL(ImportAddressCsv, doc, code, progress);
}
bool DeleteAddressCsv() {
    return FAKE_CALL(DeleteAddressCsv);
}
bool GetCsvData(WCHAR*& path) {
    // path is a reference to a pointer, passed through.
    return FAKE_CALL(GetCsvData, path);
}
bool GetCsvEncode(STRING_CODE& code) {
    return FAKE_CALL(GetCsvEncode, code);
}

// Printers.
bool EnumTargetPrinters(PRINTER_INFO_MINIMUM** list, DWORD* count) {
    // Both list and count are out pointers.
    return FAKE_CALL(EnumTargetPrinters, list, count);
}
bool GetPrinterComposition(const WCHAR* printerName, void** buffer, UINT* size) {
    return FAKE_CALL(GetPrinterComposition, printerName, buffer, size);
}
bool GetPrinterCompositionDetail(const void* buffer, UINT size, PrinterComposition kind,
                                 int& value) {
    // value comes back by reference.
    return FAKE_CALL(GetPrinterCompositionDetail, buffer, size, kind, value);
}
bool SnmpGetInfo(const WCHAR* printerName, SNMPINFOTYPE kind, void* record) {
    return FAKE_CALL(SnmpGetInfo, printerName, kind, record);
}

// Graphics objects.
int GetGraphicsObjectCount(REGIONTYPE region) {
    return FAKE_CALL(GetGraphicsObjectCount, region);
}
bool AddGraphicsObject(REGIONTYPE region, GRAPHICSOBJECTATTRIBUTE* record) {
    // record is passed as the caller's pointer.
    return FAKE_CALL(AddGraphicsObject, region, record);
}
bool SetGraphicsObjectAttribute(GRAPHICSOBJECTATTRIBUTE* record) {
    return FAKE_CALL(SetGraphicsObjectAttribute, record);
}
bool DeleteGraphicsObject(GRAPHICSOBJECTATTRIBUTE* record) {
    return FAKE_CALL(DeleteGraphicsObject, record);
}
bool GetGraphicsObjectAttribute(REGIONTYPE region, UINT index, GRAPHICSOBJECTATTRIBUTE* record) {
    return FAKE_CALL(GetGraphicsObjectAttribute, region, index, record);
}
bool GetSerialNumberObjectAttribute(UINT index, SERIALNUMBERATTRIBUTE* record) {
    return FAKE_CALL(GetSerialNumberObjectAttribute, index, record);
}
void GetLineDashParam(int lineStyle, LINEDASHPARAM* param) {
    // Void: param receives dash values only if a handler writes them.
    FAKE_CALL(GetLineDashParam, lineStyle, param);
}

// Mails.
bool AddMail() {
    return FAKE_CALL(AddMail);
}
bool DeleteMail(int mail) {
    return FAKE_CALL(DeleteMail, mail);
}
bool DeleteAllMail() {
    return FAKE_CALL(DeleteAllMail);
}
bool MoveMail(int from, int to) {
    return FAKE_CALL(MoveMail, from, to);
}
int GetMailCount() {
    return FAKE_CALL(GetMailCount);
}
int GetMailPageCount(int mail) {
    // The draw tests give this a page count per mail, or -1 for a mail that is not there;
    // enclosure jobs ask it for their mail before drawing, and form image jobs do not.
    return FAKE_CALL(GetMailPageCount, mail);
}
bool SetEnclosurePageTray(int pageNumber, INPUTTRAY tray) {
    return FAKE_CALL(SetEnclosurePageTray, pageNumber, tray);
}
int GetTrayValueEnclosurePage(int pageNumber) {
    return FAKE_CALL(GetTrayValueEnclosurePage, pageNumber);
}
bool DeleteEnclosurePageTrayMoreThanMaxPage(int maxPage) {
    return FAKE_CALL(DeleteEnclosurePageTrayMoreThanMaxPage, maxPage);
}
bool DeleteAllEnclosure(int skipFirstMail) {
    return FAKE_CALL(DeleteAllEnclosure, skipFirstMail);
}
bool DeleteAllEnvelopeAndPDF() {
    return FAKE_CALL(DeleteAllEnvelopeAndPDF);
}
bool DeleteVariableMailPDF() {
    return FAKE_CALL(DeleteVariableMailPDF);
}
bool DeletePagesAndPDF(const UINT* ids, int count) {
    // ids and count are recorded as given.
    return FAKE_CALL(DeletePagesAndPDF, ids, count);
}
int GetVariableMailPageCount() {
    return FAKE_CALL(GetVariableMailPageCount);
}
int GetContentsPageCount() {
    return FAKE_CALL(GetContentsPageCount);
}

// Pages.
PageAttributeObj* CreatePageAttributeObj(PackageHandle handle, UINT pageNumber) {
    // Returns whatever pointer the fake supplies; DeletePageAttributeObj takes such a pointer.
    return FAKE_CALL(CreatePageAttributeObj, handle, pageNumber);
}
bool DeletePageAttributeObj(PageAttributeObj* object) {
    return FAKE_CALL(DeletePageAttributeObj, object);
}
bool GetPageAttributeM(PageAttributeObj* object, UINT& id, int& reserved, MAILPAGETYPE& kind,
                       int& mail) {
    // Four reference outs follow the object.
    return FAKE_CALL(GetPageAttributeM, object, id, reserved, kind, mail);
}
bool SetPageAttributeM(PageAttributeObj* object, int unused, MAILPAGETYPE kind) {
    return FAKE_CALL(SetPageAttributeM, object, unused, kind);
}
bool GetFormImageAttribute(PageAttributeObj* object, UINT& id, int& reserved, REGIONTYPE& region,
                           int& index) {
    return FAKE_CALL(GetFormImageAttribute, object, id, reserved, region, index);
}
bool SetPageType(int mail, UINT pageNumber, MAILPAGETYPE kind) {
    return FAKE_CALL(SetPageType, mail, pageNumber, kind);
}
bool DeletePage(UINT id) {
    return FAKE_CALL(DeletePage, id);
}
bool DeletePageOfMail(int mail, UINT id) {
    return FAKE_CALL(DeletePageOfMail, mail, id);
}
bool DeleteVmPage(int pageNumber, bool deleteSource) {
    return FAKE_CALL(DeleteVmPage, pageNumber, deleteSource);
}
bool MovePage(UINT id, UINT to) {
    return FAKE_CALL(MovePage, id, to);
}
int GetPageNumber(UINT id) {
    return FAKE_CALL(GetPageNumber, id);
}
int GetPageNumberOfMail(int mail, UINT id) {
    return FAKE_CALL(GetPageNumberOfMail, mail, id);
}
bool MovePageToOtherMail(int fromMail, UINT fromPage, int toMail, UINT toPage, ULONG& newId) {
    // newId is a ULONG reference out parameter.
    return FAKE_CALL(MovePageToOtherMail, fromMail, fromPage, toMail, toPage, newId);
}
bool CopyPageToOtherMail(int fromMail, UINT fromPage, int toMail, UINT toPage, ULONG& newId) {
    return FAKE_CALL(CopyPageToOtherMail, fromMail, fromPage, toMail, toPage, newId);
}
bool DrawCover(PackageHandle handle, int page, double zoom, INT_PTR target, int reserved) {
    // target is an INT_PTR and is recorded as a number.
    return FAKE_CALL(DrawCover, handle, page, zoom, target, reserved);
}
bool GetContentsImage(PackageHandle handle, int page, double zoom, const WCHAR* path) {
    return FAKE_CALL(GetContentsImage, handle, page, zoom, path);
}
bool GetCoverImage(PackageHandle handle, REGIONTYPE region, double zoom, const WCHAR* path) {
    return FAKE_CALL(GetCoverImage, handle, region, zoom, path);
}
bool GetPageAttribute(PageAttributeObj* object, UINT& value, NUP& nup, NUP_DIRECTION& direction,
                      int& number, CONTENTSPAGETYPE& contentsType, INPUTTRAY& tray) {
    // Six out references follow the object.
    return FAKE_CALL(GetPageAttribute, object, value, nup, direction, number, contentsType, tray);
}
bool SetPageAttribute(PageAttributeObj* object, NUP nup, NUP_DIRECTION direction, int number,
                      CONTENTSPAGETYPE contentsType, INPUTTRAY tray) {
    return FAKE_CALL(SetPageAttribute, object, nup, direction, number, contentsType, tray);
}
bool ClearCover(REGIONTYPE region) {
    return FAKE_CALL(ClearCover, region);
}
bool AddTitlePage(int value) {
    return FAKE_CALL(AddTitlePage, value);
}

// Printing data.
void SetPrintingAttribute(PrintAttribute attr) {
    // attr is taken by value and moved into the recorded call.
    FAKE_CALL(SetPrintingAttribute, std::move(attr));
}
bool CreatePrintingData(ProgressCallback progress) {
    // The progress callback is passed through unchanged.
    return FAKE_CALL(CreatePrintingData, progress);
}
bool DeletePrintingData() {
    return FAKE_CALL(DeletePrintingData);
}
bool PrintPackage(PrintProgressCallback progress) {
    return FAKE_CALL(PrintPackage, progress);
}

// The envelope image. The fake frees the printer name as the platform does.
bool PrintEnvImage(PrintProgressCallback progress, WCHAR* printerName,
                   const std::vector<COMPOSEENVIMAGEATTRIBUTE>* items) {
    // The name is the platform's, also when the call throws.
    const std::unique_ptr<WCHAR, decltype(&std::free)> name(printerName, &std::free);
    // name frees the string only when this function returns or throws, so the pointer recorded and
    // passed here stays valid for the whole call.
    return FAKE_CALL(PrintEnvImage, progress, printerName, items);
}
int ComposeEnvImage(HDC dc, PAPERSIZETYPE paperSize, ORIENTATION orientation, REGIONTYPE region,
                    DBLRECT cutRect, DBLRECT pasteRect, PASTINGTYPE pastingType, POINT_2D offset,
                    PERFORATION perforation) {
    // The rects, pasting type, offset and perforation are passed by value and recorded in
    // declaration order.
    return FAKE_CALL(ComposeEnvImage, dc, paperSize, orientation, region, cutRect, pasteRect,
                     pastingType, offset, perforation);
}

// Drawing and page text.
bool DrawEnclosure(PackageHandle h, HDC dc, double zoom, int page, RECT* rect, int mail,
                   int rotation) {
    // Recorded as handle, dc, zoom, page, rect, mail, rotation: the order the draw tests expect.
    return FAKE_CALL(DrawEnclosure, h, dc, zoom, page, rect, mail, rotation);
}
bool DrawEnvelop(PackageHandle h, HDC dc, double zoom, int page, RECT* rect, int mail,
                 bool plainTurn, int rotation) {
    // The draw tests see plainTurn recorded as the number 1.
    return FAKE_CALL(DrawEnvelop, h, dc, zoom, page, rect, mail, plainTurn, rotation);
}
bool DrawFormImage(PackageHandle h, HDC dc, double zoom, int page, RECT* rect, double width,
                   double height, REGIONTYPE region) {
    // Width, height and region come after the rect.
    return FAKE_CALL(DrawFormImage, h, dc, zoom, page, rect, width, height, region);
}
bool DrawFormLayout(PackageHandle h, HDC dc, double zoom, int page, PAPERSIZETYPE paperSize,
                    ORIENTATION orientation, REGIONTYPE viewRegion, REGIONTYPE region,
                    PERFORATION perforation, DBLRECT cutRect, POINT_2D offset, DBLRECT pasteRect,
                    PASTINGTYPE pastingType, RECT* rect) {
    // cutRect, offset and pasteRect are recorded so that they compare equal to lists of doubles in
    // the tests, and rect comes last.
    return FAKE_CALL(DrawFormLayout, h, dc, zoom, page, paperSize, orientation, viewRegion, region,
                     perforation, cutRect, offset, pasteRect, pastingType, rect);
}
void WatchDrawingCancel(bool (*cancelled)(void*), void* context) {
    // The draw tests fake this to keep the callback and context for the running drawing; a null
    // callback is recorded when the watch is withdrawn.
    FAKE_CALL(WatchDrawingCancel, cancelled, context);
}
bool DrawLetter(HDC dc, double zoom, int page, PAPERSIZE paper, int mail, bool halfTurn,
                bool envelopeTurn, int perforation) {
    // Takes no package handle, unlike the other draw exports.
    return FAKE_CALL(DrawLetter, dc, zoom, page, paper, mail, halfTurn, envelopeTurn, perforation);
}
long GetPDFTextSpecifyArea(PackageHandle h, UINT pdfPage, UINT pageNumber, RECT area, WCHAR** text,
                           PAPERSIZETYPE paper, int mailIndex) {
    // text is an out pointer to a string; area is passed by value.
    return FAKE_CALL(GetPDFTextSpecifyArea, h, pdfPage, pageNumber, area, text, paper, mailIndex);
}

// Import documents.
void* CreateImportDoc(const WCHAR* path) {
    // The pointer it returns is the doc that the import exports take.
    return FAKE_CALL(CreateImportDoc, path);
}
void DeteleImportDoc(void* doc) {
    // Void; records the document passed to it.
    FAKE_CALL(DeteleImportDoc, doc);
}
int GetImportPageCount(void* doc) {
    return FAKE_CALL(GetImportPageCount, doc);
}
bool ImportToContents(void* doc, int first, NUP nup, NUP_DIRECTION direction, bool flag,
                      ProgressCallback progress) {
    // first, nup and direction come before flag and progress, as declared.
    return FAKE_CALL(ImportToContents, doc, first, nup, direction, flag, progress);
}
bool ImportToVariableMail(void* doc, bool flag, ProgressCallback progress) {
    return FAKE_CALL(ImportToVariableMail, doc, flag, progress);
}
bool ImportToEnclosure(void* doc, bool flag, int maxPages, ProgressCallback progress) {
    return FAKE_CALL(ImportToEnclosure, doc, flag, maxPages, progress);
}
bool ImportToAddEnclosure(void* doc, bool flag, int position, int existingPages, int maxPages,
                          ProgressCallback progress) {
    // position, the existing page count and the maximum follow flag.
    return FAKE_CALL(ImportToAddEnclosure, doc, flag, position, existingPages, maxPages, progress);
}
int ImportToVmAddEnclosure(void* doc, bool flag, int position, bool duplex,
                           ProgressCallback progress) {
    return FAKE_CALL(ImportToVmAddEnclosure, doc, flag, position, duplex, progress);
}
bool ImportToEnvelop(void* doc, bool flag, ProgressCallback progress) {
    return FAKE_CALL(ImportToEnvelop, doc, flag, progress);
}
bool ImportToFormImage(void* doc, REGIONTYPE region, DBLSIZE& size, bool flag,
                       ProgressCallback progress) {
    // size is a DBLSIZE reference the fake may fill.
    return FAKE_CALL(ImportToFormImage, doc, region, size, flag, progress);
}

}  // extern "C"
