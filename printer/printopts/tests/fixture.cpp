/*
 * Interposes the spooler's OpenPrinterW and ClosePrinter so that each handle the library opens is
 * kept in a mutex-guarded set until it is closed, while RTLD_NEXT reaches the real functions.
 * PrinterTest points the library at a temporary folder with no CUPS and three configured printers,
 * and its TearDown expects the set to be empty. Record builds raw DEVMODE bytes for tests of
 * malformed records.
 */
#include "fixture.h"

#include <dlfcn.h>

#include <mutex>
#include <set>

#include "kelvoblock/block.h"
#include "testsupport/printer_env.h"

namespace printopts_test {
namespace {

std::mutex g_mutex;
std::set<HANDLE> g_open;  // guarded by g_mutex

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Zero-filled record of dmSize plus extra bytes; marker offsets count from the record's start, and
// each offset plus KELVO_MARKER_SIZE must stay within that length.
std::vector<BYTE> Record(WORD dmSize, WORD extra, const std::vector<std::size_t>& markers) {
    std::vector<BYTE> bytes(static_cast<std::size_t>(dmSize) + extra);
    auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
    dm->dmSize = dmSize;
    dm->dmDriverExtra = extra;
    for (std::size_t at : markers) std::memcpy(bytes.data() + at, KELVO_MARKER, KELVO_MARKER_SIZE);
    return bytes;
}

int OpenPrinterHandles() {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(g_open.size());
}

void PrinterTest::SetUp() {
    printertest::UseNoCups(m_dir.path());
    printertest::WritePrintersConfig(R"(
[printer Office QS]
driver = ORVEX VELTRIM QS5250
address = qs.example

[printer Small QT]
driver = ORVEX Huemark QT 80
bins = 7, 258, 260

[printer Locked QS]
driver = ORVEX VELTRIM QS5250
refuse-levels = 3
)");
    // Each test starts with no printer current.
    Kelvo_Finalize(nullptr);
    // Reads away the pair that the finalize or an earlier test left, so each test begins at (0,
    // 0).
    Kelvo_GetError();
}

void PrinterTest::TearDown() {
    Kelvo_Finalize(nullptr);
    EXPECT_EQ(OpenPrinterHandles(), 0);
}

}  // namespace printopts_test

// The spooler's open and close, as the library reaches them, counted.
extern "C" __attribute__((visibility("default"))) BOOL OpenPrinterW(LPCWSTR name, HANDLE* printer,
                                                                    PRINTER_DEFAULTSW* defaults) {
    // Looked up once, on the first call; RTLD_NEXT skips this definition and finds the real one.
    static const auto next = printopts_test::Next<decltype(&OpenPrinterW)>("OpenPrinterW");
    const BOOL ok = next(name, printer, defaults);
    if (ok) {
        std::lock_guard lock(printopts_test::g_mutex);
        printopts_test::g_open.insert(*printer);
    }
    return ok;
}

extern "C" __attribute__((visibility("default"))) BOOL ClosePrinter(HANDLE printer) {
    static const auto next = printopts_test::Next<decltype(&ClosePrinter)>("ClosePrinter");
    {
        std::lock_guard lock(printopts_test::g_mutex);
        // Erased before the real close runs, so a handle leaves the ledger even when that close
        // fails.
        printopts_test::g_open.erase(printer);
    }
    return next(printer);
}
