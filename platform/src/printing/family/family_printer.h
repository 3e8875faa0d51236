// The printer of one family print: its handle, its level-2 record, the
// working DEVMODE (a copy of the record's, into which the path writes) and
// the printer device context. Everything is released with the object.
#pragma once

#include <memory>
#include <vector>

#include "gdi/dc.h"
#include "spooler/devmode.h"
#include "spooler/unique_printer.h"
#include "win32/base.h"
#include "win32/unique_handle.h"

namespace piececore {

class FamilyPrinter {
public:
    // Opens the printer for use, reads its level-2 record and copies its
    // DEVMODE; null when any of these fails.
    static std::unique_ptr<FamilyPrinter> Open(const WCHAR* printerName);

    DEVMODEW* DevMode() { return reinterpret_cast<DEVMODEW*>(m_devMode.data()); }
    // One exchange with the controller driver: the working DEVMODE goes to
    // the driver as input and comes back as its output. True when the
    // driver answered IDOK.
    bool Exchange();
    // The printer device context on the printer's own settings.
    bool CreateDc();
    HDC Dc() const { return m_dc.get(); }

private:
    FamilyPrinter() = default;
    bool ReadRecord();
    bool CopyDevMode();
    const PRINTER_INFO_2W& Record() const {
        return *reinterpret_cast<const PRINTER_INFO_2W*>(m_record.data());
    }

    struct DcTraits {
        using Handle = HDC;
        static constexpr HDC kEmpty = nullptr;
        static BOOL Close(HDC dc) { return DeleteDC(dc); }
    };

    spooler::UniquePrinter m_printer;
    std::vector<BYTE> m_record;   // the level-2 record with its strings
    std::vector<BYTE> m_devMode;  // dmSize + dmDriverExtra bytes
    win32::UniqueHandle<DcTraits> m_dc;
};

}  // namespace piececore
