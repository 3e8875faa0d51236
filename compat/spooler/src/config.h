// The printers configuration: the virtual printers of the controller families
// and the driver settings of CUPS queues bound to a family.
//
//   # comment
//   [printer NAME]          a virtual printer (driver = ... is required)
//   driver = ORVEX VELTRIM QS5250
//   address = qs-office.example
//   [queue NAME]            driver settings for the CUPS queue NAME
//   refuse-levels = 3
//   input-slot.258 = Upper      the queue's choices for a family's codes
//   media-type.261 = Envelope
//
//   output = /srv/print/qs    where the virtual printer writes its jobs
//
// Keys the spooler reads: driver, address, status, comment, location,
// output, input-slot.N and media-type.N. Every key is also handed to the
// printer's driver.
//
// A CUPS queue bound to a family by its make-and-model takes each page's
// tray and media from the family's driver as a bin code and a media type
// code. "input-slot.N = C" sends a page fed from bin N to the PPD's
// *InputSlot choice C, "media-type.N = C" a page of media type N to its
// *MediaType choice C; a page whose code has no entry asks for neither. N is
// a number as ParseConfigNumber reads it (a bin code from 1 to 32767, a
// media type code from 1 up), C a choice keyword of 1 to kMaxChoiceBytes
// printable characters without blanks, '/' or ':'. A malformed entry is
// reported and left out; of two entries for one code the first counts; a
// choice the queue's PPD does not have is reported at each job and not used.
//
// A virtual printer writes each job as a PDF file and a job log into its
// output folder: the "output" path when it is absolute, a relative one
// under the user's documents folder, and without the key the folder named
// after the printer (as a file name, see JobFileName) in the documents
// folder. The folder is made when missing.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win32/base.h"

namespace spooler {

using Settings = std::vector<std::pair<std::string, std::string>>;

// The keys of a queue's choices, before the code.
constexpr std::string_view kInputSlotPrefix = "input-slot.";
constexpr std::string_view kMediaTypePrefix = "media-type.";

// The PPD choices of a queue bound to a family, by the family's codes.
struct QueueChoices {
    std::map<SHORT, std::string> inputSlots;  // bin code -> *InputSlot choice
    std::map<DWORD, std::string> mediaTypes;  // media type code -> *MediaType choice
};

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
constexpr std::size_t kMaxChoiceBytes = 40;

PrintersConfig ParsePrintersConfig(std::string_view text);

// The choices the input-slot.N and media-type.N entries of a queue's
// settings give, the malformed ones left out.
QueueChoices ReadQueueChoices(const Settings& settings);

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
