/*
 * Interposes EnumPrintersW so a test can act right after the first printer listing. Every call is
 * forwarded to the real function and counted. ListingWatch resets the count and installs the hook
 * when built, and clears the hook when destroyed. The count and hook are globals, so a second live
 * watch replaces the first's hook.
 */
#include "testsupport/spooler_listing.h"

#include <dlfcn.h>

#include <utility>

#include "win32/base.h"

namespace {
int g_asks = 0;
std::function<void()> g_afterFirstAsk;
}  // namespace

// Replaces the spooler's listing in the program that links it.
extern "C" BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, BYTE* buffer, DWORD size,
                              DWORD* needed, DWORD* returned) {
    using Listing = BOOL (*)(DWORD, LPWSTR, DWORD, BYTE*, DWORD, DWORD*, DWORD*);
    // Resolved once. RTLD_NEXT skips this definition and finds the next one in load order.
    static const auto spooler = reinterpret_cast<Listing>(::dlsym(RTLD_NEXT, "EnumPrintersW"));
    const BOOL listed = spooler(flags, name, level, buffer, size, needed, returned);
    // The hook runs after the real listing has filled the caller's buffers. The pre-increment
    // makes only the call that brings the count to 1 trigger it.
    if (++g_asks == 1 && g_afterFirstAsk) g_afterFirstAsk();
    return listed;
}

namespace printertest {

ListingWatch::ListingWatch(std::function<void()> afterFirstAsk) {
    g_asks = 0;
    g_afterFirstAsk = std::move(afterFirstAsk);
}

ListingWatch::~ListingWatch() {
    g_afterFirstAsk = nullptr;
}

int ListingWatch::Asks() const {
    return g_asks;
}

}  // namespace printertest
