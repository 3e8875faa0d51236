// Printers of the print-setting tests: virtual family printers of a printers
// configuration, no CUPS, and a ledger of the printer handles the library
// holds open.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "printopts/printopts.h"
#include "testsupport/tempdir.h"

namespace printopts_test {

inline constexpr const WCHAR* kQs = u"Office QS";        // a QS printer
inline constexpr const WCHAR* kFewTrays = u"Small QT";   // a QT printer without bin 259
inline constexpr const WCHAR* kRefusing = u"Locked QS";  // refuses access level 3
inline constexpr const WCHAR* kPdf = PDF_DRIVER_PRINTER_NAME;

// The library's last error, as (category, code).
inline std::pair<DWORD, DWORD> Error() {
    const _KELVO_RESULTEX error = Kelvo_GetError();
    return {error.category, error.code};
}

// Printer handles opened and not yet closed, in the whole process.
int OpenPrinterHandles();

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::TempDir m_dir;
};

// A DEVMODE of dmSize and extra bytes with private-block markers at the
// given offsets of the whole record.
std::vector<BYTE> Record(WORD dmSize, WORD extra, const std::vector<std::size_t>& markers);

// A 32-bit value at a byte offset of a DEVMODE.
inline std::int32_t DriverInt(const DEVMODEW* dm, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(dm) + offset, sizeof(value));
    return value;
}
inline void SetDriverInt(DEVMODEW* dm, std::size_t offset, std::int32_t value) {
    std::memcpy(reinterpret_cast<BYTE*>(dm) + offset, &value, sizeof(value));
}

}  // namespace printopts_test
