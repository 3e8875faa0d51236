// The driver names of the controller families: the printers this driver
// drives, and whose ports are the maker's.
#pragma once

#include <string_view>

namespace kelvodrv {

inline bool IsFamilyDriverName(std::u16string_view driverName) {
    return driverName.starts_with(u"ORVEX VELTRIM ") || driverName.starts_with(u"ORVEX Huemark ");
}

}  // namespace kelvodrv
