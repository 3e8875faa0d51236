// Building a printer's DEVMODE and merging a caller's DEVMODE into it.
#pragma once

#include <cstddef>
#include <vector>

#include "driver.h"
#include "record.h"
#include "spooler/devmode.h"

namespace spooler {

// One whole DEVMODE record (standard part and private part).
class DevModeBuffer {
public:
    DevModeBuffer() = default;
    explicit DevModeBuffer(std::size_t size) : m_bytes(size, 0) {}

    DEVMODEW* get() { return reinterpret_cast<DEVMODEW*>(m_bytes.data()); }
    const DEVMODEW* get() const { return reinterpret_cast<const DEVMODEW*>(m_bytes.data()); }
    std::size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }

private:
    std::vector<BYTE> m_bytes;
};

// The printer's settings: the standard part from its capabilities, the
// private part from its driver. Empty when the driver fails.
DevModeBuffer PrinterDevMode(const PrinterRecord& printer, PrinterDriver& driver,
                             const Capabilities& caps);

// Merges a caller's DEVMODE into current: each standard field whose dmFields
// bit is set and which lies inside the input's dmSize, then the driver's
// private part. False when the input is too short to hold dmFields.
bool MergeDevMode(PrinterDriver& driver, DevModeBuffer& current, const DEVMODEW& input);

// The bytes of input from its start that MergeDevMode reads: its standard
// part, and its private part too when the driver merges one (withPrivate).
// 0 when MergeDevMode refuses the input.
std::size_t MergedInputSize(const DEVMODEW& input, bool withPrivate);

// The sheet of a DEVMODE in 0.1 mm, portrait: its user size when it names
// one, else the size of its paper code among the forms. False when neither.
bool SheetOf(const DEVMODEW& dm, const Capabilities& caps, LONG& width, LONG& length);

}  // namespace spooler
