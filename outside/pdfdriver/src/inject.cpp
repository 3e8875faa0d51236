#include "inject.h"

#include <atomic>

#include "pdfdriver/inject.h"

namespace PdfDrv::detail {
namespace {

std::atomic<int> g_busy{0};

}  // namespace

bool TakeInjectedBusy() {
    int left = g_busy.load();
    while (left > 0 && !g_busy.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

}  // namespace PdfDrv::detail

#ifndef TOLVANE_RELEASE
void PdfDrvInjectBusy(int count) {
    PdfDrv::detail::g_busy.store(count > 0 ? count : 0);
}
#endif
