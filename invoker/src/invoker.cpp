/*
 * Holds the process-wide invoker, a singleton made and deleted by explicit initialize and finalize
 * calls. Its constructor and destructor run the platform's start-up and shut-down inside the run
 * lock. The static message data objects are filled first and then posted by address, so a window
 * reads whatever values are current when it looks, and later posts may overwrite them. Errors go
 * to the window named at initialization or, without one, to the main window found by class name.
 * The C exports forward to the singleton and answer false when there is none.
 */
#include "asyncbridge/invoker.h"

#include <new>

#include "heldmessage.h"
#include "piececore/errors.h"
#include "piececore/lifecycle.h"
#include "piececore/printing.h"
#include "synccall.h"
#include "win32/module.h"
#include "win32/resource.h"
#include "win32/window.h"

CZT7Invoker* CZT7Invoker::m_pSingleton = nullptr;
int CZT7Invoker::m_blInitialize = 0;
std::atomic<HWND> CZT7Invoker::m_errorHandleUi{nullptr};
CZT7ProgressData CZT7Invoker::m_progressData;
CZT7ErrorData CZT7Invoker::m_errorData;
CZT7ProgressEndData CZT7Invoker::m_progressEndData;

namespace {

constexpr UINT kMainWindowClassId = 102;
constexpr int kClassNameUnits = 100;

// The top-level window of the class that the language library names.
HWND FindMainWindow() {
    // Both the module and the class-name string must be found; a missing module or a string that
    // fails to load gives a null window.
    HMODULE langpack = GetModuleHandleW(u"langpack.dll");
    WCHAR className[kClassNameUnits] = {};
    if (langpack == nullptr ||
        LoadStringW(langpack, kMainWindowClassId, className, kClassNameUnits) <= 0) {
        return nullptr;
    }
    return FindWindowW(className, nullptr);
}

HWND ErrorWindow() {
    // Looked up at each post, so a main window created after initialization is still found.
    HWND named = CZT7Invoker::m_errorHandleUi.load();
    return named != nullptr ? named : FindMainWindow();
}

WPARAM TypeParam(ZT7_INVOKE_TYPE type) {
    // The type goes into the high word of WPARAM: type 3 gives 0x30000.
    return static_cast<WPARAM>(type) << 16;
}

}  // namespace

void CZT7Invoker::InitializeInvoker(HWND errorWindow) {
    // A second call changes nothing; the first error window and instance stay.
    if (m_blInitialize != 0) return;
    m_errorHandleUi = errorWindow;
    m_pSingleton = new (std::nothrow) CZT7Invoker();
    // When allocation fails, the invoker stays uninitialized and GetInstanse answers null.
    m_blInitialize = m_pSingleton != nullptr ? 1 : 0;
}

void CZT7Invoker::FinalizeInvoker() {
    if (m_blInitialize == 0) return;
    delete m_pSingleton;
    m_pSingleton = nullptr;
    m_blInitialize = 0;
}

CZT7Invoker* CZT7Invoker::GetInstanse() {
    return m_blInitialize != 0 ? m_pSingleton : nullptr;
}

CZT7Invoker::CZT7Invoker() : m_hPackage(nullptr) {
    // A start-up failure stays in the platform's error pair.
    StartRun([](void*) { Initialize(); }, nullptr);
}

CZT7Invoker::~CZT7Invoker() {
    // A page being drawn keeps neither the platform's end nor the worker's.
    CancelDrawJobs();
    StartRun([](void*) { Finalize(); }, nullptr);
}

WCHAR* CZT7Invoker::CopyString(const WCHAR* text) {
    return asyncbridge::CopyWideString(text);
}

long CZT7Invoker::OnSendErrorMessage(int category, int code) {
    HWND target = ErrorWindow();
    // The stored code packs the category into the high 16 bits and the code into the low 16:
    // category 3 with code 7 gives 0x30007.
    const auto high = static_cast<unsigned int>(category) & 0xFFFFu;
    const auto low = static_cast<unsigned int>(code) & 0xFFFFu;
    m_errorData.SetErrorCode(static_cast<int>(high << 16 | low));
    // A user cancel is stored but never posted; it returns 0, as a failed post would.
    if (category == ERRCAT_CANCELLED && code == 0) return 0;
    return PostMessageW(target, WM_ZT7_ERROR,
                        static_cast<WPARAM>(static_cast<unsigned int>(category)),
                        static_cast<LPARAM>(code));
}

long CZT7Invoker::OnSendLastError() {
    unsigned int category = 0;
    unsigned int code = 0;
    GetLastZT7Error(&category, &code);
    return OnSendErrorMessage(static_cast<int>(category), static_cast<int>(code));
}

long CZT7Invoker::OnSendProgressMessage(WORKER_CONTEXT& context, ZT7_INVOKE_TYPE type,
                                        double percentage, const WCHAR* message) {
    // One data object serves every job; its values are set before its address is posted, so a
    // later progress message may overwrite them before the window reads them.
    m_progressData.SetPersentage(percentage);
    m_progressData.SetMessage(message);
    return PostMessageW(context.hWnd, WM_ZT7_PROGRESS, TypeParam(type),
                        reinterpret_cast<LPARAM>(&m_progressData));
}

long CZT7Invoker::OnSendEndProcesMessage(WORKER_CONTEXT& context, ZT7_INVOKE_TYPE type,
                                         int isSuccess, void* data) {
    m_progressEndData.SetIsSuccess(isSuccess);
    // SetData frees the previous block, so an end's data lives only until the next end message.
    m_progressEndData.SetData(data);
    return PostMessageW(context.hWnd, WM_ZT7_ENDPROCESS, TypeParam(type),
                        reinterpret_cast<LPARAM>(&m_progressEndData));
}

namespace asyncbridge {

// Keep leaves the error alone; Post posts the platform's last error; Drop reads it and posts
// nothing; PostMost posts it unless it is (ERRCAT_INTERNAL, 5); any other value posts it.
void ReportFailure(OnFailure onFailure) {
    if (onFailure == OnFailure::Keep) return;
    if (onFailure == OnFailure::Post) {
        CZT7Invoker::OnSendLastError();
        return;
    }
    unsigned int category = 0;
    unsigned int code = 0;
    GetLastZT7Error(&category, &code);
    if (onFailure == OnFailure::Drop) return;
    if (onFailure == OnFailure::PostMost && category == ERRCAT_INTERNAL && code == 5) return;
    CZT7Invoker::OnSendErrorMessage(static_cast<int>(category), static_cast<int>(code));
}

}  // namespace asyncbridge

extern "C" {

bool ZT7_GetContentsImage(int page, double zoom, const WCHAR* path) {
    CZT7Invoker* invoker = CZT7Invoker::GetInstanse();
    // Short-circuits, so with no instance the export answers false without calling into the
    // invoker.
    return invoker != nullptr && invoker->ZT7_GetContentsImage(page, zoom, path);
}

bool ZT7_GetCoverImage(REGIONTYPE region, double zoom, const WCHAR* path) {
    CZT7Invoker* invoker = CZT7Invoker::GetInstanse();
    return invoker != nullptr && invoker->ZT7_GetCoverImage(region, zoom, path);
}

void ZT7_DeletePrintingData() {
    CZT7Invoker::ZT7_DeletePrintingData();
}

}  // extern "C"
