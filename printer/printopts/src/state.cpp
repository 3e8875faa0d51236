/*
 * Holds the single error pair and the current printer handle as globals. TakeError hands the pair
 * back and resets it to (0, 0), so a second call reads zeros.
 */
#include "state.h"

namespace printopts {
namespace {

_KELVO_RESULTEX g_error{0, 0};
HANDLE g_printer = nullptr;

}  // namespace

void RecordError(DWORD category, DWORD code) {
    g_error = {category, code};
}

void RecordSystemError() {
    RecordError(KELVO_CATEGORY_SYSTEM, GetLastError());
}

_KELVO_RESULTEX TakeError() {
    const _KELVO_RESULTEX error = g_error;
    g_error = {0, 0};
    return error;
}

HANDLE CurrentPrinter() {
    return g_printer;
}

void SetCurrentPrinter(HANDLE printer) {
    g_printer = printer;
}

}  // namespace printopts
