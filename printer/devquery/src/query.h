// One GetRequest for a list of objects, sent to a printer and answered.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "message.h"
#include "status.h"

namespace devquery {

// Where a query goes. The port and time-out differ from the printer's only in
// tests.
struct QueryTarget {
    std::string host;  // empty: the printer has no address
    std::uint16_t port = 161;
    std::chrono::milliseconds timeout{std::chrono::seconds(10)};
};

// Asks for every slot's object in one message; fills the slots that were
// answered.
SnmpStatus RunGetRequest(const QueryTarget& target, std::string_view community,
                         std::span<RequestSlot> slots);

}  // namespace devquery
