// Outcome of one SNMP exchange. Never leaves the library: the export turns
// every failure into FALSE.
#pragma once

#include <cstdint>

namespace devquery {

using SnmpStatus = std::uint32_t;

namespace status {
constexpr SnmpStatus kOk = 0;
constexpr SnmpStatus kBadArguments = 2;  // bad arguments or no community
constexpr SnmpStatus kNoAddress = 3;
constexpr SnmpStatus kTimeout = 4;
constexpr SnmpStatus kMalformed = 10;
constexpr SnmpStatus kWrongVersion = 11;
constexpr SnmpStatus kWrongCommunity = 12;
constexpr SnmpStatus kWrongRequestId = 13;
constexpr SnmpStatus kErrorStatus = 15;     // error-status or error-index not 0
constexpr SnmpStatus kMissingBinding = 16;  // a slot without value, or no bindings
constexpr SnmpStatus kEncodeFailed = 17;

// Socket failures: the step in the top bits, the system error below.
constexpr SnmpStatus kResolveStep = 0x10000000;
constexpr SnmpStatus kSocketStep = 0x30000000;
constexpr SnmpStatus kSendStep = 0x50000000;
constexpr SnmpStatus kWaitStep = 0x60000000;
constexpr SnmpStatus kReceiveStep = 0x70000000;
constexpr SnmpStatus kStepMask = 0xF0000000;
}  // namespace status

}  // namespace devquery
