// The printer choice dialog's state: the target printers with the one
// chosen, the length unit and the largest number of enclosure sheets per
// mail, which may not fall below the document's current sheets per mail.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "document/fennocdoc.h"
#include "piececore/printers.h"

namespace dialogs {

// The sheet limit combo's entries; the entry at position n - 1 stands for
// the limit n.
constexpr UINT kSheetLimitEntries[] = {58000, 58001, 1126, 1127, 1128, 116};

class PrinterChoiceModel {
public:
    // What the printer-properties command gives the dialog.
    struct Choice {
        std::u16string printerName;  // may be empty
        std::u16string driverName;
        int unit = 0;  // 0 millimetres, 1 inches
        int maxEnclosureSheets = 1;
    };

    // The dialog opening on the target printers (owned by the caller, read
    // here only) and the document's current sheets per mail.
    PrinterChoiceModel(const PRINTER_INFO_MINIMUM* printers, DWORD count, Choice choice,
                       int minEnclosureSheets);

    // The printer combo: names in list order, the selected position (-1:
    // none). The first printer when none was chosen, none when the chosen
    // name is not listed.
    const std::vector<std::u16string>& PrinterEntries() const noexcept { return m_printerNames; }
    int GetPrinterSelection() const noexcept { return m_nPrinterSelection; }
    void SelectPrinter(int position);
    // The record kept for an entry; null for a position without one.
    const PRINTERINFO* FindPrinterInfo(int position) const;

    void SetUnit(int unit) noexcept { m_nUnit = unit; }
    // The sheet limit combo's selected position (-1: none).
    int GetSheetSelection() const noexcept { return m_nSheetSelection; }
    void SelectSheetLimit(int position);

    // OK: 0, with the result set; or ERR_TOO_MANY_ENCLOSURES when the limit
    // is below the sheets the document already has, the sheet limit combo
    // back at its opening position. A combo without a selection keeps the
    // caller's value, except that without target printers no printer is
    // named.
    int Ok();
    // The result after OK; before, the caller's values.
    const Choice& GetResult() const noexcept { return m_result; }
    // The position of the chosen printer, -1 when none was.
    int GetPrinterIndex() const noexcept { return m_nPrinterIndex; }

private:
    bool IsPrinterEntry(int position) const;

    std::map<int, PRINTERINFO> m_mapPrinterInfo;
    std::vector<std::u16string> m_printerNames;
    Choice m_result;
    int m_nUnit = 0;
    int m_nMinEnclosureSheets = 0;
    int m_nPrinterSelection = -1;
    int m_nPrinterIndex = -1;
    int m_nSheetSelection = -1;
    int m_nOpeningSheetSelection = -1;
};

}  // namespace dialogs
