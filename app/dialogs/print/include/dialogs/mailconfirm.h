// The print confirmation's list: the address rows of the mails a print run
// will print, with their mail numbers. It reads the print-mail list and
// changes nothing.
#pragma once

#include <string>
#include <vector>

#include "dialogs/mailtables.h"

class CsvLoad;

namespace dialogs {

class MailConfirmModel {
public:
    // Columns of the table; address column k is column k + 1.
    static constexpr int kNumberColumn = 1;
    static constexpr int kFirstAddress = 2;

    // The rows at the positions (from 1) the print-mail list names, in
    // address-list order; every row when the list is empty. Numbers beyond
    // the address list show nothing.
    MailConfirmModel(const CsvLoad& addresses, const std::vector<int>& printMails);

    // The list and the count above it.
    int GetRowCount() const { return static_cast<int>(m_entries.size()); }
    int GetColumnCount() const { return kFirstAddress + m_nAddressColumns; }
    std::u16string GetColumnTitle(int column) const;
    // The text of column 1 onward; empty elsewhere and past the rows.
    std::u16string GetCellText(int row, int column) const;

private:
    const CsvLoad& m_addresses;
    int m_nAddressColumns = 0;
    std::vector<MailEntry> m_entries;
};

}  // namespace dialogs
