// The invoker's window messages and the records a caller fills for a queued
// job. Messages are posted, never sent: a job's window reads the message data
// objects (asyncbridge/messagedata.h) through their locked accessors when
// the message arrives.
#pragma once

#include "win32/base.h"
#include "win32/window.h"

// The job kind, in the high word of wParam of the progress and end messages.
enum ZT7_INVOKE_TYPE : int {
    ZT7_INVOKE_OPEN_PACKAGE = 0,  // open: progress and end; save: progress
    ZT7_INVOKE_SAVE_PACKAGE = 1,  // save: end
    ZT7_INVOKE_CREATE_PRINTING_DATA = 3,
    ZT7_INVOKE_IMPORT_TO_CONTENTS = 5,
    ZT7_INVOKE_IMPORT_TO_VARIABLE_MAIL = 6,
    ZT7_INVOKE_IMPORT_TO_ENCLOSURE = 7,
    ZT7_INVOKE_IMPORT_TO_ADD_ENCLOSURE = 8,
    ZT7_INVOKE_IMPORT_TO_VM_ADD_ENCLOSURE = 9,
    ZT7_INVOKE_IMPORT_TO_ENVELOP = 10,
    ZT7_INVOKE_IMPORT_TO_FORM_IMAGE = 11,
    ZT7_INVOKE_IMPORT_ADDRESS_CSV = 12,
    ZT7_INVOKE_PRINT_PACKAGE = 13,  // print: progress and end; envelope image: end
    ZT7_INVOKE_GET_IMPORT_PAGE_COUNT = 15,
    ZT7_INVOKE_PRINT_ENV_IMAGE = 16,  // envelope image: progress
};

// wParam: type << 16; lParam: the address of the progress data.
constexpr UINT WM_ZT7_PROGRESS = WM_USER + 100;
// wParam: the error category; lParam: the error code.
constexpr UINT WM_ZT7_ERROR = WM_USER + 101;
// wParam: type << 16; lParam: the address of the end data.
constexpr UINT WM_ZT7_ENDPROCESS = WM_USER + 102;

// What the caller of a queued job passes: the window of the job's progress
// and end messages (null: none is posted anywhere) and a value of its own.
struct WORKER_CONTEXT {
    HWND hWnd;
    void* pParam;  // never read by the invoker
};

// The caller's record of the second form of the printing-data job.
struct PRINTDATAEX {
    HWND hWnd;  // the window of the job's messages
    // Called on the worker thread, inside the run lock, after the printing
    // data were made; may be null. It may call the invoker synchronously but
    // must not wait for the UI thread.
    void (*pfnAfterCreate)(void* arg);
    void* pArg;
};
