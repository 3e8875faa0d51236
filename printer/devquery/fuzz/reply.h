// The request the reply fuzz target answers: its community, id and objects.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "message.h"

namespace devquery::fuzz {

inline constexpr std::string_view kCommunity = "kestel";
inline constexpr std::uint16_t kRequestId = 0x1234;

// A state (1 byte kept), a value (4 bytes) and a name (64 bytes), as the
// records ask for them.
inline std::vector<RequestSlot> RequestSlots() {
    std::vector<RequestSlot> slots(3);
    slots[0] = {".1.3.6.1.4.1.32473.1.2.1.2.1.1.6.2", 1, {}, false};
    slots[1] = {".1.3.6.1.4.1.32473.1.2.1.2.1.1.5.2", 4, {}, false};
    slots[2] = {".1.3.6.1.4.1.32473.1.2.2.2.6.1.3.1", 64, {}, false};
    return slots;
}

}  // namespace devquery::fuzz
