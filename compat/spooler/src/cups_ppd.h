// The page-level options of a CUPS queue's PPD, read with the CUPS PPD
// library from the PPD the server hands out for the queue.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config.h"
#include "driver.h"
#include "spooler/devmode.h"
#include "win32/base.h"

namespace spooler {

struct PpdPageSize {
    std::string choice;
    LONG width;   // 0.1 mm, portrait
    LONG length;  // 0.1 mm
};

struct PpdOptions {
    std::vector<PpdPageSize> pageSizes;
    // Choice keywords in the PPD's order.
    std::vector<std::string> inputSlots;
    std::vector<std::string> mediaTypes;
    std::vector<std::string> duplex;
    // The default of the PPD's Collate option; none without the option.
    std::optional<bool> collate;
};

// Empty for a queue without a PPD, or one that cannot be read.
PpdOptions ReadPpdOptions(const std::string& destination);

// The *InputSlot and *MediaType choices of a page; empty: no such feature.
struct TrayChoices {
    std::string inputSlot;
    std::string mediaType;
};

// A plain queue's choices for a page's source and media codes: CUPS lists
// the choices of these options as the queue's media-source and media-type
// keywords in the PPD's order, so a code, found among the queue's bins or
// media types (cups), names the choice at its place.
TrayChoices ChoicesByPosition(const PpdOptions& ppd, const Capabilities& cups, SHORT bin,
                              DWORD mediaType);

// A family-bound queue's choices for a page's source and media: its choice
// maps' entries for the codes.
TrayChoices MappedChoices(const QueueChoices& choices, const PaperSource& source);

// The choice maps without the choices the PPD does not have, each of those
// reported in one line on the standard error.
QueueChoices OfferedChoices(QueueChoices choices, const PpdOptions& ppd, const std::string& queue);

// A page's features as "*Option Choice", for the options the PPD has:
// - PageSize: the size of the page's sheet (width and length in 0.1 mm,
//   portrait) within kMediaSizeTolerance, as forms match CUPS media;
// - InputSlot and MediaType: the page's choices (trays);
// - Duplex: None, DuplexNoTumble or DuplexTumble for dmDuplex 1, 2 or 3.
std::vector<std::string> PageFeatures(const PpdOptions& ppd, const DEVMODEW& dm, LONG width,
                                      LONG length, const TrayChoices& trays);

}  // namespace spooler
