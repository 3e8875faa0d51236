/*
 * Holds the printer properties choice: the listed printers by combo position, the chosen printer
 * and the enclosure sheet limit. The constructor selects the saved printer and limit. Ok checks
 * the limit against the minimum; if it passes, Ok writes the limit, unit and chosen printer into
 * the result, and if not, it restores the opening limit and refuses.
 */
#include "dialogs/printerchoice.h"

#include <iterator>
#include <utility>

namespace dialogs {

namespace {

constexpr int kSheetLimitCount = static_cast<int>(std::size(kSheetLimitEntries));

int SheetPosition(int limit) {
    // Limit 1 is position 0; any limit outside the combo's entries gives -1, which means no
    // selection.
    return limit >= 1 && limit <= kSheetLimitCount ? limit - 1 : -1;
}

}  // namespace

PrinterChoiceModel::PrinterChoiceModel(const PRINTER_INFO_MINIMUM* printers, DWORD count,
                                       Choice choice, int minEnclosureSheets)
    : m_result(std::move(choice)),
      m_nUnit(m_result.unit),
      m_nMinEnclosureSheets(minEnclosureSheets) {
    for (DWORD i = 0; i < count; ++i) {
        const PRINTER_INFO_MINIMUM& printer = printers[i];
        const int position = static_cast<int>(m_printerNames.size());
        m_mapPrinterInfo[position] = {printer.printerName, static_cast<int>(printer.status),
                                      printer.portName, printer.driverName};
        m_printerNames.emplace_back(printer.printerName);
    }
    // Without a saved printer the first listed printer is chosen. A saved name picks its first
    // match, and if nothing matches the selection keeps its initial value.
    if (!m_printerNames.empty() && m_result.printerName.empty()) m_nPrinterSelection = 0;
    for (std::size_t i = 0; i < m_printerNames.size() && !m_result.printerName.empty(); ++i) {
        if (m_printerNames[i] == m_result.printerName) {
            m_nPrinterSelection = static_cast<int>(i);
            break;
        }
    }
    m_nSheetSelection = SheetPosition(m_result.maxEnclosureSheets);
    m_nOpeningSheetSelection = m_nSheetSelection;
}

bool PrinterChoiceModel::IsPrinterEntry(int position) const {
    return position >= 0 && position < static_cast<int>(m_printerNames.size());
}

void PrinterChoiceModel::SelectPrinter(int position) {
    m_nPrinterSelection = IsPrinterEntry(position) ? position : -1;
}

const PRINTERINFO* PrinterChoiceModel::FindPrinterInfo(int position) const {
    const auto found = m_mapPrinterInfo.find(position);
    return found != m_mapPrinterInfo.end() ? &found->second : nullptr;
}

void PrinterChoiceModel::SelectSheetLimit(int position) {
    m_nSheetSelection = position >= 0 && position < kSheetLimitCount ? position : -1;
}

int PrinterChoiceModel::Ok() {
    // With no sheet selected the saved limit is kept. With a minimum of 3, position 1 gives limit
    // 2 and is refused without touching the result.
    const int limit = m_nSheetSelection >= 0 ? m_nSheetSelection + 1 : m_result.maxEnclosureSheets;
    if (limit < m_nMinEnclosureSheets) {
        m_nSheetSelection = m_nOpeningSheetSelection;
        return ERR_TOO_MANY_ENCLOSURES;
    }
    m_result.maxEnclosureSheets = limit;
    m_result.unit = m_nUnit;
    m_nPrinterIndex = m_nPrinterSelection;
    // The printer is the combo's text: none without a selected entry (no
    // target printers, or the saved printer is no longer listed).
    m_result.printerName.clear();
    if (const PRINTERINFO* chosen = FindPrinterInfo(m_nPrinterIndex)) {
        m_result.printerName = chosen->printerName;
        // The driver name is replaced only when a printer is chosen; otherwise it keeps its
        // earlier value while the printer name stays empty.
        m_result.driverName = chosen->driverName;
    }
    return 0;
}

}  // namespace dialogs
