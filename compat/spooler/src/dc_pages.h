// The pages of a printer device context: its printer's settings, as they
// were when the device context was made, merged with each DEVMODE it is
// given. The printer's driver, capabilities and settings are taken once;
// the pages of the last few DEVMODEs are kept, so that a job whose pages
// take turns among a few settings (letters and envelopes) merges each once.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "devmode_ops.h"
#include "driver.h"
#include "gdi/printdc.h"
#include "record.h"

namespace spooler {

class DcPages {
public:
    explicit DcPages(const PrinterRecord& printer);

    // The page of a DEVMODE (null: the printer's settings), merged into the
    // printer's settings as DocumentPropertiesW merges it. False with
    // ERROR_INVALID_PARAMETER when the settings or the DEVMODE give none.
    bool PageOf(const DEVMODEW* devMode, gdi::PrinterPage& page);

    // How many pages are kept.
    static constexpr std::size_t kKeptPages = 4;

private:
    struct Kept {
        std::vector<unsigned char> input;  // the bytes of the DEVMODE the merge reads
        gdi::PrinterPage page;
    };

    bool Merge(const DEVMODEW* devMode, gdi::PrinterPage& page);

    std::unique_ptr<PrinterDriver> m_driver;
    Capabilities m_caps;
    DevModeBuffer m_settings;  // empty when the driver gave none
    std::mutex m_mutex;
    std::deque<Kept> m_kept;  // guarded by m_mutex; the latest first
};

}  // namespace spooler
