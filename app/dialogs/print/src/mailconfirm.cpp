/*
 * Lists the mails a print run will cover, for the confirmation. There is one entry for each
 * address row whose 1-based position is in the print-mail list, or for every row when that list is
 * empty. Titles and cells are looked up by column, and the address columns are shifted past the
 * number column.
 */
#include "dialogs/mailconfirm.h"

#include <algorithm>

#include "document/appresources.h"
#include "document/csvload.h"
#include "win32/text.h"

namespace dialogs {

MailConfirmModel::MailConfirmModel(const CsvLoad& addresses, const std::vector<int>& printMails)
    : m_addresses(addresses), m_nAddressColumns(AddressColumnCount(addresses)) {
    for (std::size_t row = 0; row < addresses.GetRowCount(); ++row) {
        const int position = static_cast<int>(row + 1);
        const bool printed = printMails.empty() || std::find(printMails.begin(), printMails.end(),
                                                             position) != printMails.end();
        if (!printed) continue;
        MailEntry& entry = m_entries.emplace_back();
        entry.record = position;
        entry.cells[kNumberColumn] = win32::Format(u"%d", position);
        // Shifting by kFirstAddress - 1 puts CSV column 1 at kFirstAddress; GetColumnTitle undoes
        // the shift with column - kFirstAddress + 1.
        CopyAddressCells(addresses, row, kFirstAddress - 1, entry.cells);
    }
}

std::u16string MailConfirmModel::GetColumnTitle(int column) const {
    if (column == kNumberColumn) return fennoc::LoadAppString(IDS_MAIL_NUMBER_COLUMN);
    if (column < kFirstAddress) return {};
    return AddressColumnTitle(m_addresses, column - kFirstAddress + 1);
}

std::u16string MailConfirmModel::GetCellText(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < kNumberColumn) return {};
    return CellText(m_entries[static_cast<std::size_t>(row)].cells, column);
}

}  // namespace dialogs
