/*
 * Gives bounded reads and writes into a DEVMODE and finds the controller driver's private block in
 * it. HoldsStandardFields decides whether the record is touched at all. The constructor then fixes
 * the start of the driver part (dmSize) and the record's end. Every access checks itself through
 * Inside against that end, and an empty DriverArea refuses every access.
 */
#include "driver_area.h"

#include <cstddef>
#include <cstring>

#include "kelvoblock/block.h"

namespace printopts {

bool HoldsStandardFields(const DEVMODEW* devMode) {
    return devMode != nullptr && devMode->dmSize >= DEVMODE_STANDARD_SIZE;
}

DriverArea::DriverArea(DEVMODEW* devMode)
    : m_record(HoldsStandardFields(devMode) ? reinterpret_cast<BYTE*>(devMode) : nullptr),
      m_driverPart(m_record == nullptr ? 0 : devMode->dmSize),
      m_end(m_record == nullptr ? 0 : DevModeTotalSize(*devMode)) {}

bool DriverArea::Inside(std::size_t offset, std::size_t size) const {
    // offset <= m_end is tested first so that m_end - offset cannot wrap. For example, end 420
    // accepts offset 416 with size 4 but not offset 417.
    return m_record != nullptr && offset <= m_end && size <= m_end - offset;
}

std::int32_t DriverArea::Setting(std::size_t offset) const {
    std::int32_t value = 0;
    if (Inside(offset, sizeof(value))) std::memcpy(&value, m_record + offset, sizeof(value));
    return value;
}

bool DriverArea::SetSetting(std::size_t offset, std::int32_t value) {
    if (!Inside(offset, sizeof(value))) return false;
    std::memcpy(m_record + offset, &value, sizeof(value));
    return true;
}

std::u16string DriverArea::Text(std::size_t offset) const {
    std::u16string text;
    for (std::size_t at = offset; Inside(at, sizeof(WCHAR)); at += sizeof(WCHAR)) {
        WCHAR unit;
        std::memcpy(&unit, m_record + at, sizeof(unit));
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

BYTE* DriverArea::PrivateBlock() const {
    // The commands write up to the block's last field: the whole block must
    // fit before the record's end.
    for (std::size_t start = m_driverPart; Inside(start, sizeof(KELVOPRIVATEBLOCK)); ++start) {
        if (std::memcmp(m_record + start, KELVO_MARKER, KELVO_MARKER_SIZE) == 0) {
            return m_record + start;
        }
    }
    return nullptr;
}

}  // namespace printopts
