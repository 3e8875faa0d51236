/*
 * Reads a queue's PPD from the server into PpdOptions, and turns a page's settings into "*Option
 * Choice" features for the PPD's options. ReadPpdOptions downloads the queue's PPD into a spool
 * file and parses it with the CUPS PPD library. It keeps the page sizes in 0.1 mm, the InputSlot,
 * MediaType and Duplex choices in PPD order, and the Collate default. ChoicesByPosition and
 * MappedChoices pick a page's tray and media choices, and OfferedChoices prunes choice maps to
 * what the PPD offers. PageFeatures then emits a feature only for a choice the PPD has. Any
 * failure while reading gives empty options.
 */
#include "cups_ppd.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "cups_connection.h"
#include "driver.h"
#include "spool_file.h"

// The PPD functions are the library's only way to read a PPD's choices
// (they are marked deprecated in favour of IPP, which hides them).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace spooler {
namespace {

// Points are 1/72 inch and an inch is 254 tenths of a millimetre, so a width of 612 points gives
// 612 * 254 / 72 = 2159.
LONG TenthsOfMm(float points) {
    return std::lround(points * 254.0 / 72.0);
}

std::vector<std::string> Choices(ppd_file_t* ppd, const char* keyword) {
    std::vector<std::string> choices;
    const ppd_option_t* option = ppdFindOption(ppd, keyword);
    if (option == nullptr) return choices;
    // The cap matches the one on the queue's IPP keyword lists, so positions in both lists can
    // still line up for ChoicesByPosition.
    const int count = std::min(option->num_choices, static_cast<int>(kMaxCapabilityEntries));
    for (int i = 0; i < count; ++i) choices.emplace_back(option->choices[i].choice);
    return choices;
}

PpdOptions OptionsOf(ppd_file_t* ppd) {
    PpdOptions options;
    const int sizes = std::min(ppd->num_sizes, static_cast<int>(kMaxCapabilityEntries));
    for (int i = 0; i < sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        // An entry named Custom is never kept, so it can never be matched by size.
        if (std::string_view(size.name) == "Custom") continue;
        options.pageSizes.push_back({size.name, TenthsOfMm(size.width), TenthsOfMm(size.length)});
    }
    options.inputSlots = Choices(ppd, "InputSlot");
    options.mediaTypes = Choices(ppd, "MediaType");
    options.duplex = Choices(ppd, "Duplex");
    if (const ppd_option_t* collate = ppdFindOption(ppd, "Collate")) {
        // Only the default choice "True" gives true; any other default gives false, while a PPD
        // without Collate leaves the value empty.
        options.collate = std::string_view(collate->defchoice) == "True";
    }
    return options;
}

}  // namespace

PpdOptions ReadPpdOptions(const std::string& destination) {
    const CupsConnection server;
    const win32::UniqueFd file = OpenSpoolFile();
    const std::string resource = "/printers/" + destination + ".ppd";
    if (server.get() == nullptr || !file ||
        cupsGetFd(server.get(), resource.c_str(), file.get()) != HTTP_STATUS_OK ||
        ::lseek(file.get(), 0, SEEK_SET) != 0) {
        // A server that can't be reached, a queue with no PPD, a failed download or a failed
        // rewind all give empty options.
        return {};
    }
    // The library closes the descriptor it is given.
    ppd_file_t* ppd = ppdOpenFd(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    // ppdOpenFd was handed a duplicate, so the spool file's own descriptor is closed only by its
    // UniqueFd; a PPD that can't be parsed gives empty options.
    if (ppd == nullptr) return {};
    PpdOptions options = OptionsOf(ppd);
    // OptionsOf copies every name into std::string, so the options stay valid after the PPD is
    // closed.
    ppdClose(ppd);
    return options;
}

}  // namespace spooler

#pragma GCC diagnostic pop

namespace spooler {
namespace {

// The choice at the place of code among codes, when the lists match.
template <typename Code>
const std::string* ChoiceAt(const std::vector<Code>& codes, Code code,
                            const std::vector<std::string>& choices) {
    // Lists of different lengths can't be paired by position, so no choice is given; with codes
    // {DMBIN_AUTO, DMBIN_UPPER} and choices {"Auto", "Tray1"}, DMBIN_UPPER gives "Tray1".
    if (codes.size() != choices.size()) return nullptr;
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? nullptr : &choices[static_cast<std::size_t>(it - codes.begin())];
}

// Any other dmDuplex value gives no Duplex feature.
const char* DuplexChoice(SHORT duplex) {
    switch (duplex) {
        case DMDUP_SIMPLEX:
            return "None";
        case DMDUP_VERTICAL:
            return "DuplexNoTumble";
        case DMDUP_HORIZONTAL:
            return "DuplexTumble";
        default:
            return nullptr;
    }
}

// Leaves out the entries whose choice the PPD does not offer, each said in
// one line on the standard error.
template <typename Code>
void DropUnoffered(std::map<Code, std::string>& entries, const std::vector<std::string>& offered,
                   const std::string& queue, std::string_view key) {
    std::erase_if(entries, [&](const auto& entry) {
        if (std::find(offered.begin(), offered.end(), entry.second) != offered.end()) return false;
        // The code is widened to long long, so both SHORT and DWORD keys print through %lld.
        std::fprintf(stderr, "queue %s: %.*s%lld = %s: the PPD has no such choice, not used\n",
                     queue.c_str(), static_cast<int>(key.size()), key.data(),
                     static_cast<long long>(entry.first), entry.second.c_str());
        return true;
    });
}

}  // namespace

TrayChoices ChoicesByPosition(const PpdOptions& ppd, const Capabilities& cups, SHORT bin,
                              DWORD mediaType) {
    TrayChoices choices;
    std::vector<SHORT> bins;
    for (const auto& entry : cups.bins) bins.push_back(entry.code);
    // A bin or media code not found, or lists of unequal length, leave that choice empty, so no
    // feature is sent for it.
    if (const auto* slot = ChoiceAt(bins, bin, ppd.inputSlots)) choices.inputSlot = *slot;
    if (const auto* media = ChoiceAt(cups.mediaTypes, mediaType, ppd.mediaTypes)) {
        choices.mediaType = *media;
    }
    return choices;
}

TrayChoices MappedChoices(const QueueChoices& choices, const PaperSource& source) {
    TrayChoices trays;
    // A code with no entry in its map leaves that choice empty.
    if (const auto slot = choices.inputSlots.find(source.bin); slot != choices.inputSlots.end()) {
        trays.inputSlot = slot->second;
    }
    if (const auto media = choices.mediaTypes.find(source.mediaType);
        media != choices.mediaTypes.end()) {
        trays.mediaType = media->second;
    }
    return trays;
}

QueueChoices OfferedChoices(QueueChoices choices, const PpdOptions& ppd, const std::string& queue) {
    DropUnoffered(choices.inputSlots, ppd.inputSlots, queue, kInputSlotPrefix);
    DropUnoffered(choices.mediaTypes, ppd.mediaTypes, queue, kMediaTypePrefix);
    return choices;
}

std::vector<std::string> PageFeatures(const PpdOptions& ppd, const DEVMODEW& dm, LONG width,
                                      LONG length, const TrayChoices& trays) {
    std::vector<std::string> features;
    // The first PPD size within tolerance, in PPD order, wins, so a sheet matching two sizes
    // always takes the earlier one.
    for (const auto& size : ppd.pageSizes) {
        if (std::abs(size.width - width) <= kMediaSizeTolerance &&
            std::abs(size.length - length) <= kMediaSizeTolerance) {
            features.push_back("*PageSize " + size.choice);
            break;
        }
    }
    if (!trays.inputSlot.empty()) features.push_back("*InputSlot " + trays.inputSlot);
    if (!trays.mediaType.empty()) features.push_back("*MediaType " + trays.mediaType);
    // The Duplex feature is added only when the PPD's Duplex option lists the choice, so a PPD
    // without Duplex gets none, even for a one-sided page.
    const char* duplex = DuplexChoice(dm.dmDuplex);
    if (duplex != nullptr &&
        std::find(ppd.duplex.begin(), ppd.duplex.end(), duplex) != ppd.duplex.end())
        features.push_back(std::string("*Duplex ") + duplex);
    return features;
}

}  // namespace spooler
