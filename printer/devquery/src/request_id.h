// Request ids: unpredictable, so that no one off the path can forge an answer.
#pragma once

#include <cstdint>
#include <optional>

namespace devquery {

// A fresh id in 0 to 32767 from the system's random source; nullopt when the
// source fails.
std::optional<std::uint16_t> NextRequestId();

}  // namespace devquery
