#include "records.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "win32/text.h"

namespace devquery {

namespace {

// The printer maker's private-enterprise arc.
constexpr std::string_view kEnterprise = ".1.3.6.1.4.1.32473";
// Table rows of states and values 1 to 5, in the record's order.
constexpr int kRows[5] = {2, 3, 4, 1, 5};
constexpr std::size_t kNameBytes = 64;
// Conversion room of a name, terminator included, and the part kept of it.
constexpr std::size_t kNameUnits = 64;
constexpr std::size_t kNameKept = 20;

RequestSlot Slot(std::string_view object, int index, std::size_t capacity) {
    RequestSlot slot;
    slot.oid = std::string(kEnterprise) + std::string(object) + std::to_string(index);
    slot.capacity = capacity;
    return slot;
}

std::uint8_t FirstByte(const RequestSlot& slot) {
    return slot.value.empty() ? 0 : slot.value.front();
}

LONG BigEndianValue(const RequestSlot& slot) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : slot.value) value = (value << 8) | byte;
    return static_cast<LONG>(value);
}

// --- kind 0: five states -------------------------------------------------

std::vector<RequestSlot> StateSlots() {
    std::vector<RequestSlot> slots;
    for (const int row : kRows) slots.push_back(Slot(".1.2.1.2.1.1.6.", row, 1));
    return slots;
}

LONG StateOf(const RequestSlot& slot) {
    if (!slot.received) return 0;
    const std::uint8_t state = FirstByte(slot);
    if (state >= 1 && state <= 4) return state;
    return state == 6 ? 5 : 0;
}

void FillStates(SNMPSTATEINFO& info, const std::vector<RequestSlot>& slots) {
    for (std::size_t i = 0; i < std::size(info.state); ++i) info.state[i] = StateOf(slots[i]);
}

// --- kind 1: two values of one row ---------------------------------------

std::optional<std::vector<RequestSlot>> ValueSlots(LONG index) {
    if (index < 1 || index > 5) return std::nullopt;
    const int row = kRows[index - 1];
    return std::vector<RequestSlot>{Slot(".1.2.1.2.1.1.5.", row, 4),
                                    Slot(".1.2.1.2.1.1.4.", row, 4)};
}

void FillValues(SNMPVALUEINFO& info, const std::vector<RequestSlot>& slots) {
    info.firstValue = BigEndianValue(slots[0]);
    info.secondValue = BigEndianValue(slots[1]);
}

// --- kind 2: flag, value and the named state table -----------------------

constexpr std::size_t kFirstRowSlot = 2;

std::vector<RequestSlot> StateTableSlots() {
    std::vector<RequestSlot> slots{Slot(".1.2.2.2.5.3.", 0, 1), Slot(".1.2.2.2.5.6.", 0, 1)};
    for (int k = 1; k <= static_cast<int>(SNMP_STATETABLE_ROWS); ++k) {
        slots.push_back(Slot(".1.2.2.2.6.1.2.", k, 1));
        slots.push_back(Slot(".1.2.2.2.6.1.3.", k, kNameBytes));
    }
    return slots;
}

// The name's UTF-8 bytes up to a zero byte; its first characters are kept
// and the rest of the field is zero. A name too long to convert leaves the
// field as it was.
void FillName(WCHAR (&field)[SNMP_STATETABLE_NAME_LENGTH], const Bytes& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::u16string name =
        win32::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<std::size_t>(end - bytes.begin())));
    if (name.size() >= kNameUnits) return;
    std::size_t kept = std::min(name.size(), kNameKept);
    // Never keep half of a surrogate pair.
    if (kept > 0 && kept < name.size() && name[kept - 1] >= 0xD800 && name[kept - 1] <= 0xDBFF) {
        --kept;
    }
    std::memset(field, 0, sizeof field);
    std::copy_n(name.begin(), kept, field);
}

void FillStateTable(SNMPSTATETABLEINFO& info, const std::vector<RequestSlot>& slots) {
    info.flag = FirstByte(slots[0]) != 0 ? 1 : 0;
    info.value = FirstByte(slots[1]);
    for (std::size_t row = 0; row < SNMP_STATETABLE_ROWS; ++row) {
        const RequestSlot& state = slots[kFirstRowSlot + 2 * row];
        const RequestSlot& name = slots[kFirstRowSlot + 2 * row + 1];
        // Other state values leave the row's state as it was.
        if (const std::uint8_t s = FirstByte(state); s <= 1) info.state[row] = s;
        FillName(info.name[row], name.value);
    }
    info.valid = (info.flag == 0 || info.value == 0) ? 0 : 1;
}

}  // namespace

SnmpStatus QueryRecord(const QueryTarget& target, std::string_view community, void* record,
                       int kind) {
    if (record == nullptr) return status::kBadArguments;
    switch (kind) {
        case SNMPINFO_STATE: {
            std::vector<RequestSlot> slots = StateSlots();
            const SnmpStatus result = RunGetRequest(target, community, slots);
            FillStates(*static_cast<SNMPSTATEINFO*>(record), slots);
            return result;
        }
        case SNMPINFO_VALUE: {
            auto& info = *static_cast<SNMPVALUEINFO*>(record);
            auto slots = ValueSlots(info.index);
            if (!slots) return status::kBadArguments;
            const SnmpStatus result = RunGetRequest(target, community, *slots);
            if (result == status::kOk) FillValues(info, *slots);
            return result;
        }
        case SNMPINFO_STATETABLE: {
            std::vector<RequestSlot> slots = StateTableSlots();
            const SnmpStatus result = RunGetRequest(target, community, slots);
            if (result == status::kOk) {
                FillStateTable(*static_cast<SNMPSTATETABLEINFO*>(record), slots);
            }
            return result;
        }
        default:
            return status::kBadArguments;
    }
}

}  // namespace devquery
