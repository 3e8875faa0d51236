// What the mail selection and the print confirmation lists share: their
// entries (cells by column from 1, copied from the frame's address list
// with the address columns moved right), the list's place and the width of
// the address columns.
#pragma once

#include <map>
#include <string>

#include "win32/base.h"

class CsvLoad;

namespace dialogs {

// String ids of the lists' fixed column titles.
constexpr UINT IDS_PRINT_FLAG_COLUMN = 130;
constexpr UINT IDS_MAIL_NUMBER_COLUMN = 109;

using MailCells = std::map<int, std::u16string>;

struct MailEntry {
    int record = 0;  // the address row's record number
    MailCells cells;
};

// Address column k of a row (from 0) as column k + shift; the first columns
// are the caller's.
void CopyAddressCells(const CsvLoad& addresses, std::size_t row, int shift, MailCells& cells);
// The text of a column, empty when the entry has none.
const std::u16string& CellText(const MailCells& cells, int column);
// The address list's columns.
int AddressColumnCount(const CsvLoad& addresses);
// The title of address column k: the address list's header text.
std::u16string AddressColumnTitle(const CsvLoad& addresses, int k);

// The list's rectangle in the dialog at the display's DPI.
RECT MailListRect(int dpi);
// The fixed columns' width and the width each address column takes: the
// list's width shared out, at least the fixed width.
int FixedColumnWidth(int dpi);
int AddressColumnWidth(int listWidth, int addressColumns, int dpi);

}  // namespace dialogs
