// The local printers' level-2 records, read by one ask of the spooler when
// they fit its first room, as callers of several libraries list them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "spooler/printer.h"

namespace spooler {

// Each ask is a whole list of its own: a printer added between two asks is
// in the second or in neither, never a size that does not fit the records.
class LocalPrinters {
public:
    // False, with the spooler's error as the last error, when no ask listed
    // them (then there are no records).
    bool Read() {
        DWORD needed = kFirstListBytes;
        for (int ask = 0; ask <= kMoreAsks; ++ask) {
            m_storage.assign(needed / sizeof(std::uint64_t) + 1, 0);
            const auto room = static_cast<DWORD>(std::min<std::size_t>(
                m_storage.size() * sizeof(std::uint64_t), std::numeric_limits<DWORD>::max()));
            if (EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2,
                              reinterpret_cast<BYTE*>(m_storage.data()), room, &needed, &m_count)) {
                return true;
            }
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        }
        m_count = 0;
        return false;
    }

    std::span<const PRINTER_INFO_2W> Records() const {
        return {reinterpret_cast<const PRINTER_INFO_2W*>(m_storage.data()), m_count};
    }

private:
    // Enough for several dozen printers, so that one ask serves.
    static constexpr DWORD kFirstListBytes = 64 * 1024;
    // Asks beyond the first, each with the room the one before said it
    // needed (printers were added in between).
    static constexpr int kMoreAsks = 4;

    // Aligned for the records.
    std::vector<std::uint64_t> m_storage;
    DWORD m_count = 0;
};

}  // namespace spooler
