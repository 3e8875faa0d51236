/*
 * Holds test-set busy reports and a time-out override that conversions consult.
 */
#include "inject.h"

#include <atomic>

#include "pdfdriver/inject.h"

namespace PdfDrv::detail {
namespace {

std::atomic<int> g_busy{0};
std::atomic<int> g_timeoutSeconds{0};

}  // namespace

bool TakeInjectedBusy() {
    int left = g_busy.load();
    // On a lost race compare_exchange_weak reloads left, so the loop retries until it takes one or
    // sees zero.
    while (left > 0 && !g_busy.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

int InjectedTimeout(int configured) {
    const int injected = g_timeoutSeconds.load();
    return injected > 0 ? injected : configured;
}

}  // namespace PdfDrv::detail

#ifndef TOLVANE_RELEASE
void PdfDrvInjectBusy(int count) {
    PdfDrv::detail::g_busy.store(count > 0 ? count : 0);
}

void PdfDrvInjectTimeout(int seconds) {
    PdfDrv::detail::g_timeoutSeconds.store(seconds > 0 ? seconds : 0);
}
#endif
