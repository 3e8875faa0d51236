// The choice of print path by the driver name of the print attribute.
#pragma once

#include <string_view>

namespace piececore {

// The PDF driver's own name, exact; the families by the texts their driver
// names contain, in this order.
enum class PrintPath { PdfDriver, QsFamily, QtFamily, QrFamily, None };
PrintPath PrintPathOf(std::u16string_view driverName);

}  // namespace piececore
