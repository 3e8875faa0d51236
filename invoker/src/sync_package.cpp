// The synchronous calls of the package's life cycle, the ini file and the
// package settings.
#include "asyncbridge/invoker.h"
#include "drawfailures.h"
#include "piececore/errors.h"
#include "piececore/lifecycle.h"
#include "piececore/settings.h"
#include "synccall.h"

using namespace asyncbridge;

// Read inside the run lock so the pair is not taken while another call sits between its platform
// function and its report; Run posts nothing, so the pair goes only to the caller.
PLATFORMERROR CZT7Invoker::ZT7_TakeLastError() {
    PLATFORMERROR pair{};
    Run(*this, [&](PackageHandle&) { pair = GetLastZT7ErrorStrct(); });
    return pair;
}

// Draw failures are forgotten first, then the new handle is stored into the invoker's handle by
// reference, so every later call gets it; the stored value is also the result tested, so a null
// handle is stored and posted. Nothing is returned.
void CZT7Invoker::ZT7_CreatePackage() {
    Call(*this, kNullPosts<PackageContext>, [](PackageHandle& handle) {
        ForgetDrawFailures();
        return handle = CreatePackage();
    });
}

// The handle is cleared and draw failures forgotten only after a successful close, so after a
// failure the handle stays set and the close can be tried again.
bool CZT7Invoker::ZT7_ClosePackage() {
    bool closed = false;
    // The handle is tested inside the run lock: an open job may be replacing it.
    Run(*this, [&](PackageHandle& handle) {
        if (handle == nullptr) return;  // nothing to close: no call, no message
        closed = ClosePackage(handle);
        if (closed) {
            handle = nullptr;
            ForgetDrawFailures();
        } else {
            // Run has no rule, so the failure is reported by hand with the same effect as
            // kFalsePosts.
            ReportFailure(OnFailure::Post);
        }
    });
    return closed;
}

bool CZT7Invoker::ZT7_GetSystemVersion(int& major, int& minor, int& build, int& revision) {
    return Call(*this, kFalsePosts,
                [&](PackageHandle) { return GetSystemVersion(major, minor, build, revision); });
}

WCHAR* CZT7Invoker::ZT7_GetCopyright() {
    return Call(*this, kNullPosts<WCHAR>, [](PackageHandle) { return GetCopyright(); });
}

WCHAR* CZT7Invoker::ZT7_Get_AppProfileString(APPPROFILE id) {
    return Call(*this, kNullPosts<WCHAR>, [=](PackageHandle) { return Get_AppProfileString(id); });
}

bool CZT7Invoker::ZT7_Set_AppProfileString(APPPROFILE id, WCHAR* value) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return Set_AppProfileString(id, value); });
}

// kNeverFails: the platform's flag is never tested and the pair is left for the caller, so a
// failure returns the zeroed cell unless the platform wrote it.
PAPERSIZE CZT7Invoker::ZT7_GetPageSize(MAILPAGETYPE type) {
    // The platform also reads the cell, which therefore starts zeroed.
    return Get<PAPERSIZE>(*this, kNeverFails, [=](PackageHandle handle, PAPERSIZE* cell) {
        return GetPageSize(handle, type, cell);
    });
}

bool CZT7Invoker::ZT7_SetPageSize(MAILPAGETYPE type, PAPERSIZE size) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetPageSize(handle, type, size); });
}

// On false the pair is posted and the tray returned is whatever the cell holds, zero unless the
// platform wrote it.
INPUTTRAY CZT7Invoker::ZT7_GetMailInputTray(MAILPAGETYPE type) {
    return Get<INPUTTRAY>(*this, kFalsePosts, [=](PackageHandle handle, INPUTTRAY* cell) {
        return GetMailInputTray(handle, type, cell);
    });
}

bool CZT7Invoker::ZT7_SetMailInputTray(MAILPAGETYPE type, INPUTTRAY tray) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetMailInputTray(handle, type, tray); });
}

ORIENTATION CZT7Invoker::ZT7_GetEnvOrientation() {
    // The platform function already takes (handle, cell), so it is passed directly without a
    // lambda.
    return Get<ORIENTATION>(*this, kFalsePosts, GetEnvOrientation);
}

bool CZT7Invoker::ZT7_SetEnvOrientation(ORIENTATION orientation) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetEnvOrientation(handle, orientation); });
}

PERFORATION CZT7Invoker::ZT7_GetPerforation() {
    return Get<PERFORATION>(*this, kFalsePosts, GetPerforation);
}

bool CZT7Invoker::ZT7_SetPerforation(PERFORATION perforation) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetPerforation(handle, perforation); });
}

MEDIATYPE CZT7Invoker::ZT7_GetMediaType(MAILPAGETYPE type) {
    return Get<MEDIATYPE>(*this, kFalsePosts, [=](PackageHandle handle, MEDIATYPE* cell) {
        return GetMediaType(handle, type, cell);
    });
}

bool CZT7Invoker::ZT7_SetMediaType(MAILPAGETYPE type, MEDIATYPE media) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetMediaType(handle, type, media); });
}

DUPLEXTYPE CZT7Invoker::ZT7_GetDuplex(MAILPAGETYPE type) {
    return Get<DUPLEXTYPE>(*this, kFalsePosts, [=](PackageHandle handle, DUPLEXTYPE* cell) {
        return GetDuplex(handle, type, cell);
    });
}

bool CZT7Invoker::ZT7_SetDuplex(MAILPAGETYPE type, DUPLEXTYPE duplex) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetDuplex(handle, type, duplex); });
}

DOCPATTERNTYPE CZT7Invoker::ZT7_GetDocPattern() {
    return Get<DOCPATTERNTYPE>(*this, kFalsePosts, GetDocPattern);
}

bool CZT7Invoker::ZT7_SetDocPattern(DOCPATTERNTYPE pattern) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetDocPattern(handle, pattern); });
}

VARIABLEPATTERNTYPE CZT7Invoker::ZT7_GetVariablePattern() {
    return Get<VARIABLEPATTERNTYPE>(*this, kFalsePosts, GetVariablePattern);
}

bool CZT7Invoker::ZT7_SetVariablePattern(VARIABLEPATTERNTYPE pattern) {
    return Call(*this, kFalsePosts,
                [=](PackageHandle handle) { return SetVariablePattern(handle, pattern); });
}

// The count travels through the cell: false posts the pair and returns the cell, 0 unless the
// platform wrote it.
int CZT7Invoker::ZT7_GetMailsAllPageCount() {
    return Get<int>(*this, kFalsePosts, GetMailsAllPageCount);
}

// Returns a zeroed MARGIN without taking the run lock or calling the platform, so nothing is ever
// posted.
MARGIN CZT7Invoker::ZT7_GetMargin() {
    return MARGIN{};
}

// Always false, without touching the platform or posting anything; the margin is ignored.
bool CZT7Invoker::ZT7_SetMargin(MARGIN& /*margin*/) {
    return false;
}

// Like the margin pair: a fixed 0.0 here and a fixed false below, with no platform call.
double CZT7Invoker::ZT7_GetSpineWidth() {
    return 0.0;
}

bool CZT7Invoker::ZT7_SetSpineWidth(double /*width*/) {
    return false;
}
