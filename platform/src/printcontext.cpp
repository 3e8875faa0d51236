/*
 * Holds at most one empty print context per process; a second create keeps the first, and
 * HasPrintContext reports whether one exists.
 */
#include "printcontext.h"

#include <memory>

namespace {

struct PrintContext {};

std::unique_ptr<PrintContext> g_printContext;

}  // namespace

void CreatePrintContext() {
    if (!g_printContext) g_printContext = std::make_unique<PrintContext>();
}

void ReleasePrintContext() {
    g_printContext.reset();
}

bool HasPrintContext() {
    return g_printContext != nullptr;
}
