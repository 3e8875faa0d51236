// The controller families and their tables.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "spooler/devmode.h"

namespace kelvodrv {

enum class Family { QS, QT, QR, Other };

// The family of a driver name (see families.h for the names served).
Family FamilyOf(std::u16string_view driverName);

struct FamilyForm {
    SHORT code;
    const WCHAR* name;
    LONG width;   // 0.1 mm
    LONG length;  // 0.1 mm
};
struct FamilyBin {
    SHORT code;
    const WCHAR* name;
    int trayCode;  // the tray code of the page settings that names it; -1 none
};

// The papers and sources of every family (the QR family included).
std::span<const FamilyForm> FamilyForms();
std::span<const FamilyBin> FamilyBins();

// The bin a tray code of the page settings names (0 automatic, 1 to 5 the
// trays); null for another code.
const FamilyBin* BinOfTray(int trayCode);

// The media type of a media code of the page settings (1 to 4, 6); the
// default media type for any other code.
DWORD MediaTypeOf(int mediaCode);

using Composition = std::array<BYTE, 14>;
// The composition a family's driver reports unless configured otherwise.
Composition DefaultComposition(Family family);

}  // namespace kelvodrv
