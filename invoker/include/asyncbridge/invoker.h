// The invoker: the application's one road into the platform. Synchronous
// methods run their platform function on the calling thread inside the run
// lock and post a failure to the error window; methods named ...Async queue a
// job for the worker thread (newest first) that reports to the window of its
// WORKER_CONTEXT with WM_ZT7_PROGRESS and ends with exactly one
// WM_ZT7_ENDPROCESS, also when it is discarded unrun; draw jobs end with one
// call of one of their two callbacks instead.
#pragma once

#include <atomic>
#include <vector>

#include "asyncbridge/drawjobs.h"
#include "asyncbridge/export.h"
#include "asyncbridge/messagedata.h"
#include "asyncbridge/messages.h"
#include "asyncbridge/workerbase.h"
#include "piececore/addresscsv.h"
#include "piececore/appprofile.h"
#include "piececore/envimage.h"
#include "piececore/errors.h"
#include "piececore/geometry.h"
#include "piececore/graphics.h"
#include "piececore/import.h"
#include "piececore/package.h"
#include "piececore/pages.h"
#include "piececore/printattribute.h"
#include "piececore/printers.h"
#include "vqdlib/types.h"
#include "win32/base.h"

// The margin setting the document keeps; the platform has none.
struct MARGIN {
    BOOL on;
    int galleryIndex;
};

namespace asyncbridge {
class InvokerAccess;
}

class ASYNCBRIDGE_API CZT7Invoker : public CWorkerBase {
    friend class asyncbridge::InvokerAccess;

public:
    // Makes the singleton (worker thread, platform initialised) and keeps
    // errorWindow as the error window; does nothing when it exists.
    static void InitializeInvoker(HWND errorWindow);
    // Finalises the platform, discards what is still queued and ends the
    // worker. Discard queued drawing work first: a job could otherwise start
    // between the two.
    static void FinalizeInvoker();
    // The singleton, or null outside InitializeInvoker..FinalizeInvoker.
    static CZT7Invoker* GetInstanse();

    // Records (category << 16) | (code & 0xFFFF) as the last error and, unless
    // the pair is (2, 0) (a job cancelled by the user), posts WM_ZT7_ERROR to
    // the error window; returns what the post returned (0 for (2, 0)).
    static long OnSendErrorMessage(int category, int code);
    // Takes the platform's last error pair and posts it as above.
    static long OnSendLastError();
    // Stores the percentage and a copy of the message (a null message keeps
    // the last one) in the progress data and posts WM_ZT7_PROGRESS.
    static long OnSendProgressMessage(WORKER_CONTEXT& context, ZT7_INVOKE_TYPE type,
                                      double percentage, const WCHAR* message);
    // Replaces the end data (success flag, and data, a malloc'ed block or
    // null, freeing the previous block) and posts WM_ZT7_ENDPROCESS.
    static long OnSendEndProcesMessage(WORKER_CONTEXT& context, ZT7_INVOKE_TYPE type, int isSuccess,
                                       void* data);

    // The window that receives error messages: the application names its
    // main frame here when the frame is made. While it is null the top-level
    // window whose class is string 102 of the language library is looked for.
    static std::atomic<HWND> m_errorHandleUi;

    // Takes the platform's last error pair, inside the run lock (jobs write
    // it), leaving (0, 0).
    PLATFORMERROR ZT7_TakeLastError();

    // Package and life cycle.
    void ZT7_CreatePackage();
    bool ZT7_ClosePackage();
    bool ZT7_GetSystemVersion(int& major, int& minor, int& build, int& revision);
    WCHAR* ZT7_GetCopyright();  // malloc'ed; the caller frees it

    // Application ini file.
    WCHAR* ZT7_Get_AppProfileString(APPPROFILE id);  // malloc'ed; the caller frees it
    bool ZT7_Set_AppProfileString(APPPROFILE id, WCHAR* value);

    // Package settings. A getter gives 0 (a zero record) when the platform
    // fails.
    PAPERSIZE ZT7_GetPageSize(MAILPAGETYPE type);
    bool ZT7_SetPageSize(MAILPAGETYPE type, PAPERSIZE size);
    INPUTTRAY ZT7_GetMailInputTray(MAILPAGETYPE type);
    bool ZT7_SetMailInputTray(MAILPAGETYPE type, INPUTTRAY tray);
    ORIENTATION ZT7_GetEnvOrientation();
    bool ZT7_SetEnvOrientation(ORIENTATION orientation);
    PERFORATION ZT7_GetPerforation();
    bool ZT7_SetPerforation(PERFORATION perforation);
    MEDIATYPE ZT7_GetMediaType(MAILPAGETYPE type);
    bool ZT7_SetMediaType(MAILPAGETYPE type, MEDIATYPE media);
    DUPLEXTYPE ZT7_GetDuplex(MAILPAGETYPE type);
    bool ZT7_SetDuplex(MAILPAGETYPE type, DUPLEXTYPE duplex);
    DOCPATTERNTYPE ZT7_GetDocPattern();
    bool ZT7_SetDocPattern(DOCPATTERNTYPE pattern);
    VARIABLEPATTERNTYPE ZT7_GetVariablePattern();
    bool ZT7_SetVariablePattern(VARIABLEPATTERNTYPE pattern);
    int ZT7_GetMailsAllPageCount();
    // The platform keeps no margin or spine width: a zero margin, 0.0, false.
    MARGIN ZT7_GetMargin();
    bool ZT7_SetMargin(MARGIN& margin);
    double ZT7_GetSpineWidth();
    bool ZT7_SetSpineWidth(double width);

    // Mails.
    bool ZT7_AddMail();
    bool ZT7_DeleteMail(int mail);
    bool ZT7_DeleteAllMail();
    bool ZT7_DeleteAllEnclosure(int skipFirstMail);
    bool ZT7_DeleteAllEnvelopeAndPDF();
    bool ZT7_DeletePDF();
    bool ZT7_DeletePagesAndPDF(const unsigned int* ids, int count);
    int ZT7_GetMailCount();
    int ZT7_GetMailPageCount(int mail);
    bool ZT7_SetEnclosurePageTray(int page, INPUTTRAY tray);
    int ZT7_GetTrayValueEnclosurePage(int page);
    bool ZT7_DeleteEnclosurePageTrayMoreThanMaxPage(int maxPage);

    // Pages and page attributes.
    int ZT7_GetContentsPageCount();
    int ZT7_GetVariableMailPageCount();
    void* ZT7_CreatePageAttributeObj(unsigned int pageNumber);
    bool ZT7_DeletePageAttributeObj(void* object);
    bool ZT7_GetPageAttribute(void* object, unsigned int& value, NUP& nup, NUP_DIRECTION& direction,
                              int& number, CONTENTSPAGETYPE& contentsType, INPUTTRAY& tray);
    bool ZT7_SetPageAttribute(void* object, unsigned int& value, NUP& nup, NUP_DIRECTION& direction,
                              int& number, CONTENTSPAGETYPE& contentsType, INPUTTRAY& tray);
    bool ZT7_GetPageAttributeM(void* object, unsigned int& id, int& reserved, MAILPAGETYPE& kind,
                               int& mail);
    bool ZT7_SetPageAttributeM(void* object, unsigned int& id, int& value, MAILPAGETYPE& kind);
    bool ZT7_GetFormImageAttribute(void* object, unsigned int& id, int& reserved,
                                   REGIONTYPE& region, int& index);
    bool ZT7_SetPageType(int mail, unsigned int pageNumber, MAILPAGETYPE kind);
    bool ZT7_DeletePage(unsigned int id);
    bool ZT7_DeleteVmPage(int pageNumber, bool deleteSource);
    bool ZT7_MovePage(unsigned int id, unsigned int to);
    bool ZT7_MovePageToOtherMail(int fromMail, unsigned int fromPage, int toMail,
                                 unsigned int toPage, ULONG& newId);
    bool ZT7_CopyPageToOtherMail(int fromMail, unsigned int fromPage, int toMail,
                                 unsigned int toPage, ULONG& newId);
    int ZT7_GetPageNumber(unsigned int id);
    bool ZT7_AddTitlePage(int value);
    bool ZT7_ClearCover(REGIONTYPE region);
    bool ZT7_GetCoverImage(REGIONTYPE region, double zoom, const WCHAR* path);
    bool ZT7_GetContentsImage(int page, double zoom, const WCHAR* path);

    // Import documents.
    void* ZT7_CreateImportDoc(WCHAR* path);
    void ZT7_DeteleImportDoc(void* doc);
    int ZT7_GetImportPageCount(void* doc);

    // Form images.
    bool ZT7_AddImage(REGIONTYPE region);
    bool ZT7_DeleteImage(int index);
    bool ZT7_DeleteImage_2(REGIONTYPE region);
    bool ZT7_DeleteAllImage();
    bool ZT7_DeleteFormImagePDF(REGIONTYPE region);
    bool ZT7_GetFormImageReferenceCount(REGIONTYPE region, int& count);
    bool ZT7_GetFormImageId(REGIONTYPE region, unsigned int& id);
    bool ZT7_IsExistImage(REGIONTYPE region);
    int ZT7_GetFormImageCount();
    bool ZT7_SetTargetRegion(REGIONTYPE region, int index);
    bool ZT7_GetTargetRegion(REGIONTYPE& region, int index);
    bool ZT7_SetCutRect(REGIONTYPE region, DBLRECT rect);
    bool ZT7_GetCutRect(REGIONTYPE region, DBLRECT& rect);
    bool ZT7_SetPastingType(REGIONTYPE region, PASTINGTYPE type);
    bool ZT7_GetPastingType(REGIONTYPE region, PASTINGTYPE& type);
    bool ZT7_SetOffset(REGIONTYPE region, POINT_2D offset);
    bool ZT7_GetOffset(REGIONTYPE region, POINT_2D& offset);
    bool ZT7_SetPasteRect(REGIONTYPE region, DBLRECT rect);
    bool ZT7_GetPasteRect(REGIONTYPE region, DBLRECT& rect);

    // Address CSV and PDF text.
    bool ZT7_DeleteAddressCsv();
    bool ZT7_GetCsvData(WCHAR*& path);
    bool ZT7_GetCsvEncode(STRING_CODE& code);
    long ZT7_GetPDFTextSpecifyArea(unsigned int pdfPage, unsigned int pageNumber, RECT area,
                                   WCHAR** text, PAPERSIZETYPE paper, int mail);

    // Graphics objects (the records are GRAPHICSOBJECTATTRIBUTEs).
    int ZT7_GetGraphicsObjectCount(REGIONTYPE region);
    bool ZT7_SetGraphicsObjectAttribute(void* record);
    bool ZT7_AddGraphicsObject(REGIONTYPE region, void* record);
    bool ZT7_DeleteGraphicsObject(void* record);
    bool ZT7_GetGraphicsObjectAttribute(REGIONTYPE region, unsigned int index, void* record);
    bool ZT7_GetSerialNumberObjectAttribute(unsigned int index, SERIALNUMBERATTRIBUTE* record);

    // Drawing on the calling thread.
    bool ZT7_DrawEnclosure(HDC dc, double zoom, int page, RECT* rect);
    bool ZT7_DrawEnvelop(HDC dc, double zoom, int page, RECT* rect);

    // Printing. The attribute is copied; the caller's record stays the
    // caller's.
    void ZT7_SetPrintingAttribute(PrintAttribute* attribute);
    static void ZT7_DeletePrintingData();
    bool ZT7_EnumTargetPrinters(PRINTER_INFO_MINIMUM** list, DWORD* count);
    bool ZT7_GetPrinterComposition(const WCHAR* printerName, void** buffer, unsigned int* size);
    bool ZT7_GetPrinterCompositionDetail(const void* buffer, unsigned int size,
                                         PrinterComposition kind, int& value);
    bool ZT7_SnmpGetInfo(const WCHAR* printerName, SNMPINFOTYPE kind, void* record);

    // Queued jobs. Strings and values are copied; the import document, the
    // DBLSIZE and the records behind pointers stay the caller's until the
    // end message. A job that cannot be queued, or that is discarded unrun,
    // ends with a failed end message of its kind.
    void ZT7_OpenPackageAsync(const WCHAR* path, WORKER_CONTEXT& context);
    void ZT7_SavePackageAsync(const WCHAR* path, WORKER_CONTEXT& context);
    void ZT7_CreatePrintingDataAsync(WORKER_CONTEXT& context);
    void ZT7_CreatePrintingDataAsyncEx(PRINTDATAEX& data);
    void ZT7_GetImportPageCountAsync(void* doc, WORKER_CONTEXT& context);
    void ZT7_ImportToContentsAsync(void* doc, int first, NUP nup, NUP_DIRECTION direction,
                                   bool flag, WORKER_CONTEXT& context);
    void ZT7_ImportToVariableMailAsync(void* doc, bool flag, WORKER_CONTEXT& context);
    void ZT7_ImportToEnclosureAsync(void* doc, bool flag, int maxPages, WORKER_CONTEXT& context);
    void ZT7_ImportToAddEnclosureAsync(void* doc, bool flag, int position, int existingPages,
                                       int maxPages, WORKER_CONTEXT& context);
    // Reads the enclosure duplex setting first, as ZT7_GetDuplex does.
    void ZT7_ImportToVmAddEnclosureAsync(void* doc, bool flag, int position,
                                         WORKER_CONTEXT& context);
    void ZT7_ImportToEnvelopAsync(void* doc, bool flag, WORKER_CONTEXT& context);
    void ZT7_ImportToFormImageAsync(void* doc, REGIONTYPE region, DBLSIZE& size, bool flag,
                                    WORKER_CONTEXT& context);
    void ZT7_ImportAddressCsvAsync(void* doc, STRING_CODE code, WORKER_CONTEXT& context);
    // Prints the package as the last printing attribute describes it.
    void ZT7_PrintPackageAsync(WORKER_CONTEXT& context);
    // Prints the envelope image through printerName (a printer of the PDF
    // driver). The name and the records are copied; the save folder the
    // records point to stays the caller's until the end message.
    void ZT7_PrintEnvImageAsync(WORKER_CONTEXT& context, WCHAR* printerName,
                                const std::vector<COMPOSEENVIMAGEATTRIBUTE>* items);

    // Every draw job queued or running now ends without its picture, waiting
    // for nothing: the running one's page renderer ends its work at once, a
    // queued one is skipped when its turn comes. Each ends through its
    // completion callback as skipped, its cancel flag set (any thread).
    static void CancelDrawJobs();
    // Runs body() on the calling thread inside the run lock, so that no job
    // starts meanwhile (a draw queued by a paint inside waits until body
    // returned); the calls inside re-enter the lock. body must not wait for
    // a queued job.
    template <class Body>
    void RunAlone(Body body) {
        StartRun([](void* arg) { (*static_cast<Body*>(arg))(); }, &body);
    }
    // Draw jobs. owner names the caller's jobs for ClearOwnedThreadTask (null:
    // none). A job that cannot be queued ends at once with the discard
    // callback.
    void ZT7_DrawEnclosureAsync(HDC dc, double zoom, int page, RECT* rect,
                                ENCLOSURECALLBACK completion, ENCLOSURECALL_PARAM param,
                                ENCLOSURECALLBACK discard, int mail, int rotation,
                                const void* owner = nullptr);
    void ZT7_DrawEnvelopAsync(HDC dc, double zoom, int page, RECT* rect, ENVELOPCALLBACK completion,
                              ENVELOPCALL_PARAM param, ENVELOPCALLBACK discard, int mail,
                              bool plainTurn, int rotation, const void* owner = nullptr);
    void ZT7_DrawFormImageAsync(HDC dc, double zoom, int page, RECT* rect,
                                FORMIMAGECALLBACK completion, FORMIMAGECALL_PARAM param,
                                FORMIMAGECALLBACK discard, const void* owner = nullptr);
    void ZT7_DrawFormLayoutAsync(HDC dc, double zoom, int page, ORIENTATION orientation,
                                 REGIONTYPE firstRegion, REGIONTYPE drawRegion,
                                 FORMLAYOUTATTRIBUTE front, FORMLAYOUTATTRIBUTE back,
                                 FORMLAYOUTATTRIBUTE wholeSheet, RECT* rect,
                                 FORMLAYOUTCALLBACK completion, FORMLAYOUTCALL_PARAM param,
                                 FORMLAYOUTCALLBACK discard, const void* owner = nullptr);

    CZT7Invoker(const CZT7Invoker&) = delete;
    CZT7Invoker& operator=(const CZT7Invoker&) = delete;

protected:
    // Starts the worker and initialises the platform.
    CZT7Invoker();
    // Finalises the platform, then ends the worker.
    ~CZT7Invoker() override;

    // A malloc'ed copy of the whole text with its terminator, or null.
    static WCHAR* CopyString(const WCHAR* text);

    static CZT7Invoker* m_pSingleton;
    static int m_blInitialize;  // 1 while the singleton exists
    static CZT7ProgressData m_progressData;
    static CZT7ErrorData m_errorData;
    static CZT7ProgressEndData m_progressEndData;

private:
    PackageHandle m_hPackage;  // read and written inside the run lock only
};

// The same calls for callers without the class; false when there is no
// invoker.
extern "C" {
ASYNCBRIDGE_API bool ZT7_GetContentsImage(int page, double zoom, const WCHAR* path);
ASYNCBRIDGE_API bool ZT7_GetCoverImage(REGIONTYPE region, double zoom, const WCHAR* path);
ASYNCBRIDGE_API void ZT7_DeletePrintingData();
}
