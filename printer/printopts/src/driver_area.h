// Bounded access to a DEVMODE: the check every entry point makes before it
// touches a field, and the driver's part (the dmDriverExtra bytes that begin
// at dmSize). Nothing past the record's end is read or written.
#pragma once

#include <cstdint>
#include <string>

#include "spooler/devmode.h"

namespace printopts {

// Whether the record is one the library may touch: its header says it holds
// the whole standard part (dmSize at least its 220 bytes), so every standard
// field and the driver's part lie inside the dmSize + dmDriverExtra bytes.
bool HoldsStandardFields(const DEVMODEW* devMode);

class DriverArea {
public:
    // A record that fails HoldsStandardFields has an empty driver part.
    explicit DriverArea(DEVMODEW* devMode);

    // The signed 32-bit value at a byte offset of the DEVMODE; 0 when the
    // value does not lie inside the record.
    std::int32_t Setting(std::size_t offset) const;
    // Writes a 32-bit value; false when it does not fit inside the record.
    bool SetSetting(std::size_t offset, std::int32_t value);
    // Zero-terminated UTF-16 text at a byte offset, cut at the record's end.
    std::u16string Text(std::size_t offset) const;

    // The first byte of the first marker in the driver's part whose whole
    // block lies inside it, or null.
    BYTE* PrivateBlock() const;

private:
    bool Inside(std::size_t offset, std::size_t size) const;

    BYTE* m_record = nullptr;
    std::size_t m_driverPart = 0;  // dmSize: where the driver's part begins
    std::size_t m_end = 0;         // bytes of the record that may be touched
};

}  // namespace printopts
