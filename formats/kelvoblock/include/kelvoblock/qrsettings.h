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

// The block's 32-bit values the QR print path writes, by offset from
// KELVO_QR_SETTINGS_OFFSET.
inline constexpr std::size_t KELVO_QR_SETTINGS_VALUES[] = {
    560,  856,  860,  876,  1048, 1080, 2612, 3140, 3308, 3312,
    3316, 3320, 3324, 3328, 3332, 3336, 3340, 3344, 3348, 3352,
};
static_assert(KELVO_QR_SETTINGS_VALUES[19] + 4 == KELVO_QR_SETTINGS_SIZE);
