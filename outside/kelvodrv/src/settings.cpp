/*
 * Turns a printer's configuration key/value pairs into PrinterSettings. ReadSettings runs a fresh
 * Reader, which first sets the family, port and default composition from the driver and port
 * names. It then walks the entries in order and hands each known key to its parser. Each parser
 * checks the whole value before storing anything, so a rejected entry changes nothing and is only
 * reported on the standard error. After the walk, an empty bin list becomes the whole family
 * table.
 */
#include "settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "kelvoblock/block.h"
#include "kelvodrv/kelvodrv.h"

namespace kelvodrv {
namespace {

// A key with this prefix carries, after it, the DEVMODE byte offset of a private value, as in
// setting.836.
constexpr std::string_view kSettingPrefix = "setting.";

// A null pointer reads as empty, and reading stops after 1024 characters.
std::u16string View(LPCWSTR text) {
    std::u16string out;
    for (std::size_t i = 0; text != nullptr && text[i] != 0 && i < 1024; ++i) out += text[i];
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A base-10 call also accepts a 0x or 0X prefix and switches to hex, so "0x10" gives 16. Text of
// just "0x" is not stripped and fails, and a base-16 call gets no prefix stripping. The whole
// trimmed text must be consumed and the result must lie in [minimum, maximum]. Empty text, stray
// characters, or an out-of-range or overflowing number returns false and leaves value unchanged.
bool Number(std::string_view text, int base, long long minimum, long long maximum,
            long long& value) {
    text = Trim(text);
    if (base == 10 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    long long parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < minimum || parsed > maximum) return false;
    value = parsed;
    return true;
}

// Splits a list at commas and blanks.
std::vector<std::string_view> Items(std::string_view text) {
    std::vector<std::string_view> items;
    while (!text.empty()) {
        const auto end = text.find_first_of(", \t");
        // A zero-length item, from a separator at the front or two in a row, is skipped. "2, 3"
        // yields "2" and "3", and empty text yields no items at all.
        if (end != 0) items.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return items;
}

class Reader {
public:
    explicit Reader(const SPOOLER_DRIVER_PRINTER& printer) : m_printer(printer) {
        m_settings.family = FamilyOf(View(printer.pDriverName));
        m_settings.port = View(printer.pPortName);
        // Set before the entries are read, so that a composition entry can replace it.
        m_settings.composition = DefaultComposition(m_settings.family);
    }

    // Entries are applied in order, so a later refuse-levels, refuse-kinds, composition or
    // resolution entry replaces an earlier one. An entry whose key or value is null is skipped
    // without a report. ppSettingKeys and ppSettingValues must each hold cSettings pointers.
    PrinterSettings Run() {
        for (DWORD i = 0; i < m_printer.cSettings; ++i) {
            const char* key = m_printer.ppSettingKeys[i];
            const char* value = m_printer.ppSettingValues[i];
            if (key != nullptr && value != nullptr) Entry(key, value);
        }
        // Also reached when a bins entry was empty or rejected, so the printer then offers every
        // bin of the table.
        if (m_settings.bins.empty()) {
            for (const auto& bin : FamilyBins()) m_settings.bins.push_back(bin.code);
        }
        return std::move(m_settings);
    }

private:
    // ok stays true for a key that matches no branch, so unknown keys are neither used nor
    // reported.
    void Entry(std::string_view key, std::string_view value) {
        bool ok = true;
        if (key.starts_with(kSettingPrefix)) {
            ok = PrivateValue(key.substr(kSettingPrefix.size()), value);
        } else if (key == "refuse-levels") {
            ok = IntList(value, m_settings.refusedLevels);
        } else if (key == "refuse-kinds") {
            ok = IntList(value, m_settings.refusedKinds);
        } else if (key == "composition") {
            ok = CompositionBytes(value);
        } else if (key == "bins") {
            ok = Bins(value);
        } else if (key == "resolution") {
            long long dpi = 0;
            ok = Number(value, 10, 72, 2400, dpi);
            if (ok) m_settings.resolution = static_cast<int>(dpi);
        }
        if (!ok) {
            std::fprintf(stderr, "kelvodrv: setting \"%.*s\" not used\n",
                         static_cast<int>(key.size()), key.data());
        }
    }

    // The offset must parse within 0 to kDevModeSize and pass PrivateOffsetAllowed, and the value
    // must fit a signed 32-bit integer; both accept the 0x form. Each accepted entry is appended,
    // so an offset named twice is stored twice.
    bool PrivateValue(std::string_view offsetText, std::string_view valueText) {
        long long offset = 0;
        long long value = 0;
        if (!Number(offsetText, 10, 0, kDevModeSize, offset) ||
            !PrivateOffsetAllowed(static_cast<std::size_t>(offset)) ||
            !Number(valueText, 10, INT32_MIN, INT32_MAX, value)) {
            return false;
        }
        m_settings.privateValues.emplace_back(static_cast<std::size_t>(offset),
                                              static_cast<std::int32_t>(value));
        return true;
    }

    // Builds the new list aside and replaces out only when every item is a number from 0 to 255.
    // One bad item therefore keeps the old list, while empty text succeeds and clears it.
    static bool IntList(std::string_view text, std::vector<int>& out) {
        std::vector<int> values;
        for (auto item : Items(text)) {
            long long value = 0;
            if (!Number(item, 10, 0, 255, value)) return false;
            values.push_back(static_cast<int>(value));
        }
        out = std::move(values);
        return true;
    }

    bool CompositionBytes(std::string_view text) {
        const auto items = Items(text);
        // Needs exactly as many items as the composition has bytes, 14. Each item is plain hex
        // without a 0x prefix, as in "a0 01 …".
        if (items.size() != m_settings.composition.size()) return false;
        Composition bytes{};
        for (std::size_t i = 0; i < items.size(); ++i) {
            long long value = 0;
            if (!Number(items[i], 16, 0, 255, value)) return false;
            bytes[i] = static_cast<BYTE>(value);
        }
        m_settings.composition = bytes;
        return true;
    }

    // Every listed code must be one of the family table's codes, otherwise the whole entry is
    // rejected, as "7,999" is. Accepted codes are appended in table order, with duplicates inside
    // the entry collapsed, so "258, 7" stores 7 then 258.
    bool Bins(std::string_view text) {
        std::vector<SHORT> codes;
        for (auto item : Items(text)) {
            long long value = 0;
            if (!Number(item, 10, 0, 0x7FFF, value)) return false;
            const auto bins = FamilyBins();
            const bool known = std::any_of(bins.begin(), bins.end(), [value](const FamilyBin& bin) {
                return bin.code == value;
            });
            if (!known) return false;
            codes.push_back(static_cast<SHORT>(value));
        }
        // Kept in the table's order.
        for (const auto& bin : FamilyBins()) {
            if (std::find(codes.begin(), codes.end(), bin.code) != codes.end()) {
                m_settings.bins.push_back(bin.code);
            }
        }
        return true;
    }

    // A reference to the caller's printer, so the Reader must not outlive it; ReadSettings runs it
    // at once.
    const SPOOLER_DRIVER_PRINTER& m_printer;
    PrinterSettings m_settings;
};

// True when the four bytes [offset, offset + 4) meet [begin, begin + size). For begin 100 and size
// 8, offsets 97 to 107 overlap.
bool Overlaps(std::size_t offset, std::size_t begin, std::size_t size) {
    return offset + sizeof(std::int32_t) > begin && offset < begin + size;
}

}  // namespace

bool PrivateOffsetAllowed(std::size_t offset) {
    // Offsets below 220 are refused, and the value's four bytes must end within kDevModeSize.
    return offset >= 220 && offset + sizeof(std::int32_t) <= kDevModeSize &&
           !Overlaps(offset, kPortNameOffset, kPortNameChars * sizeof(WCHAR)) &&
           !Overlaps(offset, kBlockOffset, sizeof(KELVOPRIVATEBLOCK)) &&
           !Overlaps(offset, kPaperCodeOffset, sizeof(std::int32_t));
}

PrinterSettings ReadSettings(const SPOOLER_DRIVER_PRINTER& printer) {
    // A new Reader per call, so nothing is kept between calls.
    return Reader(printer).Run();
}

}  // namespace kelvodrv
