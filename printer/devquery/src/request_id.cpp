#include "request_id.h"

#include <sys/random.h>

#include <cerrno>

namespace devquery {

std::optional<std::uint16_t> NextRequestId() {
    std::uint16_t value = 0;
    while (true) {
        const ssize_t got = ::getrandom(&value, sizeof value, 0);
        if (got == static_cast<ssize_t>(sizeof value)) break;
        if (got < 0 && errno != EINTR) return std::nullopt;
    }
    // Two content bytes carry the id as a positive INTEGER.
    return static_cast<std::uint16_t>(value & 0x7FFF);
}

}  // namespace devquery
