// What the main frame shows of the document's application profile and
// printer: the length unit's name, the printer button's text. The status
// bar's texts.
#pragma once

#include <functional>
#include <string>

#include "document/docservices.h"
#include "vqdlib/types.h"

namespace shell {

// String ids the printer button and the status bar show.

// The unit's name of a profile's length unit: "mm" for 0, else "inch".
std::u16string UnitName(int lengthUnit);

// The printer button's text id: tray 4 under its option name when the
// printer has the fourth feeder.
unsigned int PrinterButtonTextId(bool fourthFeeder) noexcept;

// The three information panes of the status bar, left to right.
struct StatusTexts {
    std::u16string envelope;
    std::u16string enclosure;
    std::u16string duplex;
};

using StringSource = std::function<std::u16string(unsigned int id)>;

StatusTexts MakeStatusTexts(const PAPERSIZE& envelope, const PAPERSIZE& enclosure, int duplex,
                            const StringSource& strings);

}  // namespace shell
