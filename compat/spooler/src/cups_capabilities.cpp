// Capabilities of a CUPS destination from its IPP attributes (for a queue
// with a PPD, CUPS derives them from the PPD).
#include <cups/cups.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "cups_connection.h"
#include "cups_ppd.h"
#include "driver.h"
#include "spooler/forms.h"
#include "win32/text.h"

namespace spooler {
namespace {

using Clock = std::chrono::steady_clock;
// Cache entries older than this are dropped, so a queue's changes show within about ten seconds,
// while repeated lookups in that time need no server requests.
constexpr auto kCacheLife = std::chrono::seconds(10);
template <typename Code>
struct KeywordCode {
    std::string_view keyword;
    Code code;
};
// Several keywords share a code, e.g. "top", "main" and "tray-1" all give DMBIN_UPPER; only the
// first of them that a queue lists gets that code, and the later ones get codes above DMBIN_USER
// through CodeOf.
constexpr KeywordCode<SHORT> kSourceBins[] = {
    {"auto", DMBIN_AUTO},         {"main", DMBIN_UPPER},
    {"top", DMBIN_UPPER},         {"tray-1", DMBIN_UPPER},
    {"bottom", DMBIN_LOWER},      {"tray-2", DMBIN_LOWER},
    {"middle", DMBIN_MIDDLE},     {"tray-3", DMBIN_MIDDLE},
    {"manual", DMBIN_MANUAL},     {"by-pass-tray", DMBIN_MANUAL},
    {"envelope", DMBIN_ENVELOPE}, {"large-capacity", DMBIN_LARGECAPACITY},
};
// Media-type keywords not in this table get codes above DMMEDIA_USER.
constexpr KeywordCode<DWORD> kMediaTypes[] = {
    {"stationery", DMMEDIA_STANDARD},
    {"transparency", DMMEDIA_TRANSPARENCY},
    {"photographic-glossy", DMMEDIA_GLOSSY},
};

// The code of the next keyword of a list: its standard code when no earlier
// keyword took it, else a code of its own after user.
template <typename Code, std::size_t N>
Code CodeOf(std::string_view keyword, const KeywordCode<Code> (&table)[N],
            const std::vector<Code>& taken, Code user) {
    for (const auto& entry : table) {
        if (entry.keyword == keyword &&
            std::find(taken.begin(), taken.end(), entry.code) == taken.end()) {
            return entry.code;
        }
    }
    // Fallback codes grow with taken: with two codes already taken the result is user + 3, so they
    // differ from one another as long as the caller appends each result to taken.
    return static_cast<Code>(user + 1 + taken.size());
}

// Null text gives an empty name; capacity counts a terminator, so a name is cut to capacity - 1
// UTF-16 units (24 keeps at most 23), and it is only called here with 24 or 64.
std::u16string BoundedName(const char* text, std::size_t capacity) {
    std::u16string name = win32::Utf8ToUtf16(text != nullptr ? text : "");
    if (name.size() >= capacity) name.resize(capacity - 1);
    return name;
}

// A source's name: its localization, else its keyword made readable
// ("by-pass-tray" gives "By pass tray").
std::u16string SourceName(std::string_view keyword, const char* label) {
    // A label equal to its keyword counts as no localization, so the keyword is reworded instead.
    if (label != nullptr && keyword != label) return BoundedName(label, 24);
    std::string text(keyword);
    for (char& c : text) {
        if (c == '-') c = ' ';
    }
    // Only a first lowercase ASCII letter is raised, so "tray-2" gives "Tray 2".
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return BoundedName(text.c_str(), 24);
}

bool HasForm(const Capabilities& caps, SHORT code) {
    return std::any_of(caps.forms.begin(), caps.forms.end(),
                       [code](const Form& form) { return form.code == code; });
}
std::vector<SHORT> BinCodes(const Capabilities& caps) {
    std::vector<SHORT> codes;
    for (const auto& bin : caps.bins) codes.push_back(bin.code);
    return codes;
}
bool HasBin(const Capabilities& caps, SHORT code) {
    const auto codes = BinCodes(caps);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The form of a media size: the standard form of that size (its code, name
// and nominal size), else a code of its own above DMPAPER_USER.
Form FormOf(const cups_size_t& size, const Capabilities& caps) {
    // cups_size_t sizes are in hundredths of a millimetre, divided by 10 to the 0.1 mm used by
    // forms.
    const auto* standard =
        FindStandardFormBySize(size.width / 10, size.length / 10, kMediaSizeTolerance);
    // A standard code already used by an earlier form is not given twice, so a second media of the
    // same size gets a code of its own.
    if (standard != nullptr && !HasForm(caps, standard->code)) {
        return {standard->code, standard->name, standard->width, standard->length};
    }
    // The code follows the count of forms so far: with 5 forms read, the new one gets DMPAPER_USER
    // + 6; its empty name is filled in by ReadForms.
    const auto code = static_cast<SHORT>(DMPAPER_USER + 1 + static_cast<int>(caps.forms.size()));
    return {code, u"", size.width / 10, size.length / 10};
}

// The keywords of an attribute the destination supports, at most
// kMaxCapabilityEntries.
std::vector<std::string_view> Keywords(ipp_attribute_t* attribute) {
    std::vector<std::string_view> keywords;
    // The views point into the attribute's own strings, so they are used only while the
    // destination info that holds them lives.
    const int count = std::min(ippGetCount(attribute), static_cast<int>(kMaxCapabilityEntries));
    for (int i = 0; i < count; ++i) {
        if (const char* keyword = ippGetString(attribute, i, nullptr))
            keywords.emplace_back(keyword);
    }
    return keywords;
}

// The members are declared as m_server, m_dest, then m_info, so the initializers run in that order
// and each uses the one before it.
class DestinationInfo {
public:
    // Without a server or without such a destination, m_info stays null and ok() is false.
    explicit DestinationInfo(const std::string& name)
        : m_dest(m_server.get() != nullptr ? cupsGetNamedDest(m_server.get(), name.c_str(), nullptr)
                                           : nullptr),
          m_info(m_dest != nullptr ? cupsCopyDestInfo(m_server.get(), m_dest) : nullptr) {}
    // The info is freed before the destination it was read from; a missing destination is freed
    // with a count of 0.
    ~DestinationInfo() {
        cupsFreeDestInfo(m_info);
        cupsFreeDests(m_dest != nullptr ? 1 : 0, m_dest);
    }
    DestinationInfo(const DestinationInfo&) = delete;
    DestinationInfo& operator=(const DestinationInfo&) = delete;

    // The Read methods and OwnCollate pass m_dest and m_info to CUPS, or dereference m_dest, so
    // they are called only after ok() is true.
    bool ok() const { return m_info != nullptr; }

    void ReadForms(Capabilities& caps) {
        const int count = std::min(cupsGetDestMediaCount(m_server.get(), m_dest, m_info, 0),
                                   static_cast<int>(kMaxCapabilityEntries));
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            // A media whose entry can't be read is skipped, so there may be fewer forms than the
            // count.
            if (!cupsGetDestMediaByIndex(m_server.get(), m_dest, m_info, i, 0, &size)) continue;
            Form form = FormOf(size, caps);
            if (form.name.empty()) {
                form.name = BoundedName(
                    cupsLocalizeDestMedia(m_server.get(), m_dest, m_info, 0, &size), 64);
            }
            caps.forms.push_back(std::move(form));
        }
        // The default is the media-default keyword (cupsGetDestMediaDefault
        // prefers the locale's paper over the queue's default).
        ipp_attribute_t* media = cupsFindDestDefault(m_server.get(), m_dest, m_info, "media");
        const char* name = ippGetString(media, 0, nullptr);
        cups_size_t size{};
        // The first form is the fallback default; a later match of the media default's size,
        // within tolerance and in list order, replaces it.
        if (!caps.forms.empty()) caps.defaultPaper = caps.forms.front().code;
        if (name != nullptr &&
            cupsGetDestMediaByName(m_server.get(), m_dest, m_info, name, 0, &size)) {
            for (const auto& form : caps.forms) {
                if (std::abs(form.width - size.width / 10) <= kMediaSizeTolerance &&
                    std::abs(form.length - size.length / 10) <= kMediaSizeTolerance) {
                    caps.defaultPaper = form.code;
                    break;
                }
            }
        }
    }

    void ReadBins(Capabilities& caps) {
        ipp_attribute_t* sources =
            cupsFindDestSupported(m_server.get(), m_dest, m_info, "media-source");
        ipp_attribute_t* chosen =
            cupsFindDestDefault(m_server.get(), m_dest, m_info, "media-source");
        const char* defaultKeyword = ippGetString(chosen, 0, nullptr);
        for (const std::string_view keyword : Keywords(sources)) {
            const char* label = cupsLocalizeDestValue(m_server.get(), m_dest, m_info,
                                                      "media-source", keyword.data());
            // The codes are gathered again for each keyword, so every bin added so far counts as
            // taken.
            const SHORT code = CodeOf(keyword, kSourceBins, BinCodes(caps), DMBIN_USER);
            caps.bins.push_back({code, SourceName(keyword, label)});
            if (defaultKeyword != nullptr && std::string_view(defaultKeyword) == keyword) {
                caps.defaultBin = code;
            }
        }
        // A queue with no supported sources still gets kAutomaticBin, and a default keyword that
        // matched no listed bin falls back to the first bin.
        if (caps.bins.empty()) caps.bins.push_back(kAutomaticBin);
        if (!HasBin(caps, caps.defaultBin)) caps.defaultBin = caps.bins.front().code;
    }

    void ReadMediaTypes(Capabilities& caps) {
        ipp_attribute_t* types =
            cupsFindDestSupported(m_server.get(), m_dest, m_info, "media-type");
        for (const std::string_view keyword : Keywords(types)) {
            // The codes keep the order of the queue's media-type keywords, which ChoicesByPosition
            // relies on to pair them with the PPD's MediaType choices.
            caps.mediaTypes.push_back(CodeOf(keyword, kMediaTypes, caps.mediaTypes, DMMEDIA_USER));
        }
    }

    void ReadDefaults(Capabilities& caps) {
        ipp_attribute_t* sides = cupsFindDestDefault(m_server.get(), m_dest, m_info, "sides");
        if (const char* value = ippGetString(sides, 0, nullptr)) {
            const std::string_view text(value);
            // Any other value, such as one-sided, leaves defaultDuplex as it was.
            if (text == "two-sided-long-edge") caps.defaultDuplex = DMDUP_VERTICAL;
            if (text == "two-sided-short-edge") caps.defaultDuplex = DMDUP_HORIZONTAL;
        }
        ipp_attribute_t* resolution =
            cupsFindDestDefault(m_server.get(), m_dest, m_info, "printer-resolution");
        if (resolution != nullptr) {
            int y = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int x = ippGetResolution(resolution, 0, &y, &units);
            // Only a horizontal dots-per-inch value from 1 to 9600 is taken; a per-centimetre
            // resolution leaves caps.resolution unchanged.
            if (units == IPP_RES_PER_INCH && x > 0 && x <= 9600) caps.resolution = x;
        }
    }

    // The queue's (or the user's) own choice, else the PPD's default.
    void ReadCollate(Capabilities& caps, std::optional<bool> ppdDefault) const {
        const std::optional<bool> own = OwnCollate();
        // With neither an own choice nor a PPD default, defaultCollate keeps the value
        // Capabilities starts with.
        if (const std::optional<bool> collate = own ? own : ppdDefault) {
            caps.defaultCollate = *collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        }
    }

private:
    // As the print filters read these options.
    std::optional<bool> OwnCollate() const {
        // These are the options saved with the destination itself, not the values its printer
        // reports.
        const int count = m_dest->num_options;
        cups_option_t* options = m_dest->options;
        if (const char* handling = cupsGetOption("multiple-document-handling", count, options)) {
            // Every value but the uncollated one counts as collated, and this option wins over
            // Collate.
            return std::string_view(handling) != "separate-documents-uncollated-copies";
        }
        if (const char* collate = cupsGetOption("Collate", count, options)) {
            // Collate counts as true only for true, on or yes in any case; any other value gives
            // false rather than no choice.
            return ::strcasecmp(collate, "true") == 0 || ::strcasecmp(collate, "on") == 0 ||
                   ::strcasecmp(collate, "yes") == 0;
        }
        return std::nullopt;
    }

    CupsConnection m_server;
    cups_dest_t* m_dest;
    cups_dinfo_t* m_info;
};

Capabilities ReadCapabilities(const std::string& destination) {
    Capabilities caps;
    DestinationInfo info(destination);
    // An unreachable server or unknown destination still gives capabilities with the automatic
    // bin, and nothing else.
    if (!info.ok()) {
        caps.bins.push_back(kAutomaticBin);
        return caps;
    }
    info.ReadForms(caps);
    info.ReadBins(caps);
    info.ReadMediaTypes(caps);
    info.ReadDefaults(caps);
    // ReadPpdOptions opens a connection of its own to fetch the PPD.
    info.ReadCollate(caps, ReadPpdOptions(destination).collate);
    return caps;
}

}  // namespace

// The cache is keyed by destination name and returns copies; the lock is not held during
// ReadCapabilities, so a slow server does not hold up other lookups.
Capabilities CupsCapabilities(const std::string& destination) {
    struct Entry {
        Clock::time_point read;
        Capabilities caps;
    };
    static std::mutex mutex;
    static std::map<std::string, Entry> cache;  // guarded by mutex

    const auto now = Clock::now();
    {
        std::lock_guard lock(mutex);
        // Expired entries of every destination are swept on each call, so the map only holds
        // recent reads.
        std::erase_if(cache,
                      [now](const auto& item) { return now - item.second.read > kCacheLife; });
        if (auto it = cache.find(destination); it != cache.end()) return it->second.caps;
    }
    Capabilities caps = ReadCapabilities(destination);
    std::lock_guard lock(mutex);
    // Two callers that both missed may both read; the later store wins, stamped with the time from
    // before its read.
    cache[destination] = {now, caps};
    return caps;
}

}  // namespace spooler
