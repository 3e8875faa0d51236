// The mail selection before printing: one row per address with a print
// flag, the flags toggled per row or all at once, and a filter on the
// values of one address column; OK hands the flagged mails' numbers to the
// print-mail list. Also the filter dialog's list of values.
#pragma once

#include <string>
#include <vector>

#include "dialogs/mailtables.h"

class CsvLoad;

namespace dialogs {

// OK with no flagged mail (category 0).
constexpr int ERR_NO_MAIL_SELECTED = 141;
// The filter dialog's entry for every value.
constexpr UINT IDS_ALL_VALUES = 135;

// The selection's table: column 1 the print flag, column 2 the mail number
// (the row's position in the address list, from 1), then the address
// columns. Every flag starts on.
using PrintAddress = std::vector<MailEntry>;
PrintAddress BuildPrintAddress(const CsvLoad& addresses);

class MailSelectionModel {
public:
    // Columns of the table; address column k is column k + kFirstAddress - 1.
    static constexpr int kFlagColumn = 1;
    static constexpr int kNumberColumn = 2;
    static constexpr int kFirstAddress = 3;
    // The header's glyphs by image number; None for a text-only item.
    enum class Glyph { None = -1, On = 0, Off = 1, Plain = 2, Filtered = 3 };

    explicit MailSelectionModel(const CsvLoad& addresses);

    // The list: rows of the shown table, columns 0 (hidden) to the last
    // address column.
    int GetRowCount() const { return static_cast<int>(Shown().size()); }
    int GetColumnCount() const { return kFirstAddress + m_nAddressColumns; }
    std::u16string GetColumnTitle(int column) const;
    // The text of column 2 onward; empty elsewhere and past the rows.
    std::u16string GetCellText(int row, int column) const;
    // The flag column's image: 0 on, 1 off.
    int GetFlagImage(int row) const;
    Glyph GetHeaderGlyph(int item) const;
    // The count above the list.
    int GetFlaggedCount() const noexcept { return m_nFlagged; }
    bool IsAllFlagged() const noexcept { return m_bAllFlag; }

    // A click on a row toggles its flag; a click past the rows changes
    // nothing. False when no row was hit.
    bool ClickRow(int row);
    // A click on a header item: the flag item toggles every flag, an address
    // column asks for the filter dialog (Filter); the others do nothing.
    enum class HeaderAction { None, ToggledAll, Filter };
    HeaderAction ClickHeader(int item);
    void ToggleAll();

    // The filter: the distinct values of a column (ascending by code unit),
    // and the rows whose value the user left ticked kept and flagged, every
    // other row unflagged. Each filter starts again from the whole table.
    std::vector<std::u16string> DistinctValues(int column) const;
    int GetFilterColumn() const noexcept { return m_nFilterColumn; }
    // One value per row that passed the last filter.
    const std::vector<std::u16string>& GetFilterValues() const noexcept { return m_filterValues; }
    void ApplyFilter(int column, const std::vector<std::u16string>& ticked);

    // OK: the numbers of the flagged rows shown appended to mails; 0, or
    // ERR_NO_MAIL_SELECTED with mails unchanged.
    int Ok(std::vector<int>& mails) const;

private:
    const PrintAddress& Shown() const { return m_bFiltered ? m_filtered : m_full; }
    // The row and its twin in the whole table take the flag.
    void SetFlag(std::size_t row, bool on);

    const CsvLoad& m_addresses;
    int m_nAddressColumns = 0;
    PrintAddress m_full;
    PrintAddress m_filtered;
    bool m_bFiltered = false;
    int m_nFilterColumn = -1;
    bool m_bAllFlag = true;
    std::vector<std::u16string> m_filterValues;
    int m_nFlagged = 0;
};

// The filter dialog's ticked list of a column's values.
class MailFilterModel {
public:
    struct Item {
        std::u16string text;
        bool ticked = false;
    };

    // column: the one clicked; the selection's filter column and values
    // tick the values of a filter on the same column again.
    MailFilterModel(int column, const MailSelectionModel& selection);

    // Item 0 stands for every value (while the list is not empty).
    const std::vector<Item>& GetItems() const noexcept { return m_items; }
    // The user ticked or unticked an item.
    void SetTicked(int item, bool ticked);
    // The search edit's text; the list follows when the search runs (after
    // a quiet time).
    void SetSearchText(std::u16string text) { m_strSearch = std::move(text); }
    void RunSearch();
    // OK: the ticked values.
    std::vector<std::u16string> GetTickedValues() const;

private:
    bool AllValuesTicked() const;

    std::vector<std::u16string> m_distinct;
    std::vector<Item> m_items;
    std::u16string m_strSearch;
};

}  // namespace dialogs
