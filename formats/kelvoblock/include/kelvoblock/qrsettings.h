// Where the QR family's settings block lies in the driver-extra bytes of its
// DEVMODE (which begin at dmSize): from driver-extra byte 600, up to the end
// of its last 32-bit value. The driver's own bytes around the values keep
// what the driver put there.
#pragma once

#include <cstddef>

constexpr std::size_t KELVO_QR_SETTINGS_OFFSET = 600;
constexpr std::size_t KELVO_QR_SETTINGS_SIZE = 3356;
// The driver-extra bytes that hold the whole block.
constexpr std::size_t KELVO_QR_DRIVER_EXTRA = KELVO_QR_SETTINGS_OFFSET + KELVO_QR_SETTINGS_SIZE;
static_assert(KELVO_QR_DRIVER_EXTRA == 3956);
