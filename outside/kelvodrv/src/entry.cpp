// The driver's functions as the spooler calls them. Nothing here throws past
// the module: every function catches and fails.
#include <algorithm>
#include <cstring>

#include "devmode.h"
#include "kelvodrv/families.h"
#include "kelvodrv/kelvodrv.h"
#include "settings.h"
#include "win32/guarded.h"

namespace kelvodrv {
namespace {

using win32::Guarded;

// Copies the wide name into a u16string, stopping at the terminator or after 1024 characters. A
// null pointer is therefore checked as an empty name, and a longer name is judged by its first
// 1024 characters only. The test of served names shows that the match is case-sensitive.
BOOL Serves(LPCWSTR driverName) {
    return Guarded<BOOL>(FALSE, [&] {
        std::u16string name;
        for (std::size_t i = 0; driverName != nullptr && driverName[i] != 0 && i < 1024; ++i) {
            name += driverName[i];
        }
        return IsFamilyDriverName(name) ? TRUE : FALSE;
    });
}

// Ignores the printer, so every printer gets the same version. The test fixture writes this value
// into dmDriverVersion, and a record with another version is not taken as the driver's own.
WORD Version(const SPOOLER_DRIVER_PRINTER*) {
    return kDriverVersion;
}
WORD Extra(const SPOOLER_DRIVER_PRINTER*) {
    return kDriverExtra;
}

// Settings are read afresh from the printer's configuration on each call, so a changed entry
// counts from the next record on. A null printer fails before anything is read or written.
BOOL DefaultDevMode(const SPOOLER_DRIVER_PRINTER* printer, DEVMODEW* devMode, DWORD size) {
    return Guarded<BOOL>(FALSE, [&] {
        return printer != nullptr && FillDevMode(ReadSettings(*printer), devMode, size) ? TRUE
                                                                                        : FALSE;
    });
}

// A fresh settings read, then MergeDevMode decides whether input is this driver's record and
// carries out its block command in devMode.
BOOL Merge(const SPOOLER_DRIVER_PRINTER* printer, DEVMODEW* devMode, DWORD size,
           const DEVMODEW* input, DWORD inputSize) {
    return Guarded<BOOL>(FALSE, [&] {
        return printer != nullptr &&
                       MergeDevMode(ReadSettings(*printer), devMode, size, input, inputSize)
                   ? TRUE
                   : FALSE;
    });
}

// Returns the full description length whatever the buffer, so a caller can ask with a null buffer
// first and then pass length + 1. For example, a 130-character description with capacity 8 copies
// 7 characters, writes the terminator at text[7] and still returns 130. A null printer, an
// exception or a record that is not the driver's gives 0.
int Describe(const SPOOLER_DRIVER_PRINTER* printer, const DEVMODEW* devMode, DWORD size, char* text,
             int capacity) {
    return Guarded<int>(0, [&] {
        if (printer == nullptr) return 0;
        const std::string description = DescribePage(ReadSettings(*printer), devMode, size);
        if (text != nullptr && capacity > 0) {
            // capacity is positive here, so capacity - 1 cannot wrap, and one byte is always kept
            // for the terminator.
            const std::size_t count =
                std::min(description.size(), static_cast<std::size_t>(capacity) - 1);
            std::memcpy(text, description.data(), count);
            text[count] = '\0';
        }
        return static_cast<int>(description.size());
    });
}

BOOL Source(const SPOOLER_DRIVER_PRINTER* printer, const DEVMODEW* devMode, DWORD size, SHORT* bin,
            DWORD* mediaType) {
    // Null output pointers are refused before the settings are read, so PageSource can write
    // through plain references.
    return Guarded<BOOL>(FALSE, [&] {
        return printer != nullptr && bin != nullptr && mediaType != nullptr &&
                       PageSource(ReadSettings(*printer), devMode, size, *bin, *mediaType)
                   ? TRUE
                   : FALSE;
    });
}

BOOL Duplex(const SPOOLER_DRIVER_PRINTER* printer, const DEVMODEW* devMode, DWORD size,
            SHORT* duplex) {
    return Guarded<BOOL>(FALSE, [&] {
        return printer != nullptr && duplex != nullptr &&
                       PageDuplex(ReadSettings(*printer), devMode, size, *duplex)
                   ? TRUE
                   : FALSE;
    });
}

// Zeroes the whole field first, then copies at most capacity - 1 characters. The name is therefore
// always terminated, a longer name is cut, and nothing stale remains after it. name must not be
// null.
void CopyName(WCHAR* field, std::size_t capacity, const WCHAR* name) {
    std::memset(field, 0, capacity * sizeof(WCHAR));
    for (std::size_t i = 0; i + 1 < capacity && name[i] != 0; ++i) field[i] = name[i];
}

// Returns the size of the whole form table whatever is copied, and treats a negative capacity as
// 0. Forms(printer, nullptr, 0) therefore tells the caller how large a buffer to pass.
int Forms(const SPOOLER_DRIVER_PRINTER*, SPOOLER_DRIVER_FORM* forms, int capacity) {
    const auto table = FamilyForms();
    if (forms != nullptr) {
        const std::size_t count = std::min<std::size_t>(table.size(), std::max(capacity, 0));
        for (std::size_t i = 0; i < count; ++i) {
            forms[i].code = static_cast<WORD>(table[i].code);
            CopyName(forms[i].name, std::size(forms[i].name), table[i].name);
            forms[i].width = table[i].width;
            forms[i].length = table[i].length;
        }
    }
    return static_cast<int>(table.size());
}

// Walks the family bin table and keeps only the codes listed in the printer's bins setting, so the
// result follows the table's order, not the configuration's. written counts every match even after
// the buffer is full. The return value is therefore the total and can exceed capacity, while only
// the first capacity entries are filled.
int Bins(const SPOOLER_DRIVER_PRINTER* printer, SPOOLER_DRIVER_BIN* bins, int capacity) {
    return Guarded<int>(0, [&] {
        if (printer == nullptr) return 0;
        const PrinterSettings settings = ReadSettings(*printer);
        int written = 0;
        for (const auto& bin : FamilyBins()) {
            if (std::find(settings.bins.begin(), settings.bins.end(), bin.code) ==
                settings.bins.end()) {
                continue;
            }
            if (bins != nullptr && written < capacity) {
                bins[written].code = static_cast<WORD>(bin.code);
                CopyName(bins[written].name, std::size(bins[written].name), bin.name);
            }
            ++written;
        }
        return written;
    });
}

// Falls back to 600 dpi for a null printer or a failed read. Otherwise it returns the configured
// value, which ReadSettings accepts only from 72 to 2400.
int Resolution(const SPOOLER_DRIVER_PRINTER* printer) {
    return Guarded<int>(600, [&] { return printer ? ReadSettings(*printer).resolution : 600; });
}

}  // namespace
}  // namespace kelvodrv

// A caller built against another interface version, or one passing no table, gets FALSE and an
// untouched table. Otherwise the table receives this module's functions and the call succeeds.
extern "C" BOOL SpoolerDriverEnable(DWORD interfaceVersion, SPOOLER_DRIVER_FUNCS* funcs) {
    if (interfaceVersion != SPOOLER_DRIVER_INTERFACE_VERSION || funcs == nullptr) return FALSE;
    funcs->pfnServesDriver = kelvodrv::Serves;
    funcs->pfnDriverVersion = kelvodrv::Version;
    funcs->pfnDriverExtra = kelvodrv::Extra;
    funcs->pfnDefaultDevMode = kelvodrv::DefaultDevMode;
    funcs->pfnMergeDevMode = kelvodrv::Merge;
    funcs->pfnGetForms = kelvodrv::Forms;
    funcs->pfnGetBins = kelvodrv::Bins;
    funcs->pfnResolution = kelvodrv::Resolution;
    funcs->pfnDescribePage = kelvodrv::Describe;
    funcs->pfnPageSource = kelvodrv::Source;
    funcs->pfnPageDuplex = kelvodrv::Duplex;
    return TRUE;
}
