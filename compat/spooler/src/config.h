// The printers configuration: the virtual printers of the controller families
// and the driver settings of CUPS queues bound to a family.
//
//   # comment
//   [printer NAME]          a virtual printer (driver = ... is required)
//   driver = ORVEX VELTRIM QS5250
//   address = qs-office.example
//   [queue NAME]            driver settings for the CUPS queue NAME
//   refuse-levels = 3
//
//   output = /srv/print/qs    where the virtual printer writes its jobs
//
// Keys the spooler reads: driver, address, status, comment, location,
// output. Every key is also handed to the printer's driver.
//
// A virtual printer writes each job as a PDF file and a job log into its
// output folder: the "output" path when it is absolute, a relative one
// under the user's documents folder, and without the key the folder named
// after the printer (as a file name, see JobFileName) in the documents
// folder. The folder is made when missing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spooler {

using Settings = std::vector<std::pair<std::string, std::string>>;

struct ConfiguredPrinter {
    bool isVirtual = false;  // [printer] section; [queue] otherwise
    std::string name;
    Settings settings;

    // The value of a key, or empty.
    std::string Get(std::string_view key) const;
};

struct PrintersConfig {
    std::vector<ConfiguredPrinter> printers;
    std::vector<std::string> errors;  // "line N: what", in file order

    const ConfiguredPrinter* Find(bool isVirtual, std::string_view name) const;
};

// Bounds of what is read.
constexpr std::size_t kMaxConfigBytes = 1 << 20;
constexpr std::size_t kMaxConfigLine = 4096;
constexpr std::size_t kMaxConfigPrinters = 256;
constexpr std::size_t kMaxConfigKeys = 256;
constexpr std::size_t kMaxPrinterNameBytes = 255;

PrintersConfig ParsePrintersConfig(std::string_view text);

// "printers.conf" in the common application-data folder.
std::string PrintersConfigPath();

// The configuration in force, read again when the file changes. Errors are
// written to the standard error once per change of the file.
PrintersConfig LoadPrintersConfig();

// Parses a number: decimal, or hexadecimal with 0x; false when not a number
// or out of the 32-bit range.
bool ParseConfigNumber(std::string_view text, long long minimum, long long maximum,
                       long long& value);

}  // namespace spooler
