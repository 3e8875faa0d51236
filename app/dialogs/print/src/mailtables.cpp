/*
 * Helpers shared by the mail tables: copying address rows into column-keyed cells, looking up
 * cells and titles with empty text for absent columns, and list geometry scaled from 96-dpi
 * values.
 */
#include "dialogs/mailtables.h"

#include <algorithm>

#include "document/csvload.h"

namespace dialogs {

namespace {

constexpr int kBaseDpi = 96;
constexpr RECT kListRect96 = {40, 80, 650, 400};
constexpr int kFixedColumnWidth96 = 90;

int Scale(int length, int dpi) {
    // Integer scaling truncates: 90 at 120 dpi gives 10800 / 96 = 112.
    return length * dpi / kBaseDpi;
}

}  // namespace

void CopyAddressCells(const CsvLoad& addresses, std::size_t row, int shift, MailCells& cells) {
    for (int column = 1; column <= addresses.GetRowCells(); ++column) {
        cells[column + shift] = addresses.GetCell(row, column);
    }
}

const std::u16string& CellText(const MailCells& cells, int column) {
    // Every absent column returns this one static empty string, so the returned reference stays
    // valid after the call.
    static const std::u16string kEmpty;
    const auto found = cells.find(column);
    return found != cells.end() ? found->second : kEmpty;
}

int AddressColumnCount(const CsvLoad& addresses) {
    return static_cast<int>(addresses.GetHeader().size());
}

std::u16string AddressColumnTitle(const CsvLoad& addresses, int k) {
    return CellText(addresses.GetHeader(), k);
}

RECT MailListRect(int dpi) {
    return {Scale(kListRect96.left, dpi), Scale(kListRect96.top, dpi),
            Scale(kListRect96.right, dpi), Scale(kListRect96.bottom, dpi)};
}

int FixedColumnWidth(int dpi) {
    return Scale(kFixedColumnWidth96, dpi);
}

int AddressColumnWidth(int listWidth, int addressColumns, int dpi) {
    // The list width is shared equally but never falls below the fixed width. At 96 dpi, 610 over
    // 5 columns gives 122 and over 10 gives 90; with no columns, one column takes the whole width.
    const int shared = addressColumns > 0 ? listWidth / addressColumns : listWidth;
    return std::max(shared, FixedColumnWidth(dpi));
}

}  // namespace dialogs
