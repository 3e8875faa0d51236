/*
 * Holds the mail selection table and its column filter. The full table is built once from the
 * address list, with every mail flagged ON and numbered from 1. A filter builds a second table
 * from the full table's passing entries, and a flag set on either table reaches the full table
 * through the entry's mail number. A flagged count and an all-flag drive the flag column's header,
 * and Ok collects the mail numbers of the flagged entries in the shown table. MailFilterModel
 * offers the distinct values of one column, with an all-values item at position 0.
 */
#include "dialogs/mailselection.h"

#include <algorithm>

#include "document/appresources.h"
#include "document/csvload.h"
#include "win32/text.h"

namespace dialogs {

namespace {

// The flag column holds this text. IsOn compares exactly, so any other text counts as off.
const std::u16string kOn = u"ON";
const std::u16string kOff = u"OFF";

bool IsOn(const MailEntry& entry) {
    return CellText(entry.cells, MailSelectionModel::kFlagColumn) == kOn;
}

void SetOn(MailEntry& entry, bool on) {
    entry.cells[MailSelectionModel::kFlagColumn] = on ? kOn : kOff;
}

// The mail number in the entry's number column; 0 for none.
int MailNumberOf(const MailEntry& entry) {
    // Only digits count: any other character, or an empty cell, gives 0. For example "12" gives 12
    // and "1a" gives 0.
    int number = 0;
    for (const char16_t digit : CellText(entry.cells, MailSelectionModel::kNumberColumn)) {
        if (digit < u'0' || digit > u'9') return 0;
        number = number * 10 + (digit - u'0');
    }
    return number;
}

bool Contains(const std::vector<std::u16string>& values, const std::u16string& text) {
    return std::find(values.begin(), values.end(), text) != values.end();
}

}  // namespace

PrintAddress BuildPrintAddress(const CsvLoad& addresses) {
    PrintAddress table;
    table.reserve(addresses.GetRowCount());
    for (std::size_t row = 0; row < addresses.GetRowCount(); ++row) {
        MailEntry& entry = table.emplace_back();
        entry.record = static_cast<int>(row + 1);
        entry.cells[MailSelectionModel::kFlagColumn] = kOn;
        // The size is read after emplace_back, so the number equals row + 1 and matches record.
        entry.cells[MailSelectionModel::kNumberColumn] =
            win32::Format(u"%d", static_cast<int>(table.size()));
        CopyAddressCells(addresses, row, MailSelectionModel::kFirstAddress - 1, entry.cells);
    }
    return table;
}

MailSelectionModel::MailSelectionModel(const CsvLoad& addresses)
    : m_addresses(addresses),
      m_nAddressColumns(AddressColumnCount(addresses)),
      m_full(BuildPrintAddress(addresses)),
      m_nFlagged(static_cast<int>(m_full.size())) {}

std::u16string MailSelectionModel::GetColumnTitle(int column) const {
    if (column == kFlagColumn) return fennoc::LoadAppString(IDS_PRINT_FLAG_COLUMN);
    if (column == kNumberColumn) return fennoc::LoadAppString(IDS_MAIL_NUMBER_COLUMN);
    if (column < kFirstAddress) return {};
    return AddressColumnTitle(m_addresses, column - kFirstAddress + 1);
}

std::u16string MailSelectionModel::GetCellText(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < kNumberColumn) return {};
    return CellText(Shown()[static_cast<std::size_t>(row)].cells, column);
}

int MailSelectionModel::GetFlagImage(int row) const {
    if (row < 0 || row >= GetRowCount()) return static_cast<int>(Glyph::Off);
    return static_cast<int>(IsOn(Shown()[static_cast<std::size_t>(row)]) ? Glyph::On : Glyph::Off);
}

MailSelectionModel::Glyph MailSelectionModel::GetHeaderGlyph(int item) const {
    if (item == kFlagColumn) return m_bAllFlag ? Glyph::On : Glyph::Off;
    if (item < kFirstAddress || item >= GetColumnCount()) return Glyph::None;
    // The header shows Filtered only when the filter dropped rows; a filter that ticked every
    // value leaves it plain.
    const bool narrowed = item == m_nFilterColumn && m_filtered.size() != m_full.size();
    return narrowed ? Glyph::Filtered : Glyph::Plain;
}

void MailSelectionModel::SetFlag(std::size_t row, bool on) {
    PrintAddress& shown = m_bFiltered ? m_filtered : m_full;
    MailEntry& entry = shown[row];
    SetOn(entry, on);
    const int number = MailNumberOf(entry);
    // The number finds the shown entry's row in the full table (number 5 is m_full[4]). An entry
    // without a valid number changes only the shown copy.
    if (number >= 1 && static_cast<std::size_t>(number) <= m_full.size()) {
        SetOn(m_full[static_cast<std::size_t>(number) - 1], on);
    }
}

bool MailSelectionModel::ClickRow(int row) {
    if (row < 0 || row >= GetRowCount()) return false;
    const auto index = static_cast<std::size_t>(row);
    if (!IsOn(Shown()[index])) {
        SetFlag(index, true);
        // When the all-flag is already set, the count is left alone. Otherwise, flagging the last
        // unflagged row (the 10th of 10, say) sets it.
        if (!m_bAllFlag) {
            ++m_nFlagged;
            m_bAllFlag = m_nFlagged == GetRowCount();
        }
    } else {
        SetFlag(index, false);
        m_bAllFlag = false;
        --m_nFlagged;
    }
    return true;
}

MailSelectionModel::HeaderAction MailSelectionModel::ClickHeader(int item) {
    if (item == kFlagColumn) {
        ToggleAll();
        return HeaderAction::ToggledAll;
    }
    if (item >= kFirstAddress && item < GetColumnCount()) return HeaderAction::Filter;
    return HeaderAction::None;
}

void MailSelectionModel::ToggleAll() {
    m_bAllFlag = !m_bAllFlag;
    // Every shown row gets the new flag, and the count is set straight to all or none rather than
    // counted.
    for (std::size_t row = 0; row < Shown().size(); ++row) SetFlag(row, m_bAllFlag);
    m_nFlagged = m_bAllFlag ? GetRowCount() : 0;
}

std::vector<std::u16string> MailSelectionModel::DistinctValues(int column) const {
    std::vector<std::u16string> values;
    values.reserve(m_full.size());
    for (const MailEntry& entry : m_full) values.push_back(CellText(entry.cells, column));
    // The values are sorted and deduplicated over the full table, so the value list does not
    // depend on any earlier filter.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

void MailSelectionModel::ApplyFilter(int column, const std::vector<std::u16string>& ticked) {
    m_filtered.clear();
    m_filterValues.clear();
    for (MailEntry& entry : m_full) {
        const std::u16string& text = CellText(entry.cells, column);
        const bool passes = Contains(ticked, text);
        // Flags in the full table follow the filter: passing entries turn ON and the rest OFF. The
        // filtered table gets copies made after that, so all of its entries start ON.
        SetOn(entry, passes);
        if (!passes) continue;
        m_filterValues.push_back(text);
        m_filtered.push_back(entry);
    }
    m_bFiltered = true;
    m_nFilterColumn = column;
    m_nFlagged = static_cast<int>(m_filtered.size());
}

int MailSelectionModel::Ok(std::vector<int>& mails) const {
    const std::size_t before = mails.size();
    for (const MailEntry& entry : Shown()) {
        if (IsOn(entry)) mails.push_back(MailNumberOf(entry));
    }
    // Returns 0 only when at least one number was appended; any numbers mails already held stay in
    // front.
    return mails.size() > before ? 0 : ERR_NO_MAIL_SELECTED;
}

MailFilterModel::MailFilterModel(int column, const MailSelectionModel& selection)
    : m_distinct(selection.DistinctValues(column)) {
    const bool sameColumn = selection.GetFilterColumn() == column;
    const std::vector<std::u16string>& values = selection.GetFilterValues();
    // A different column, or a filter that kept every value, opens with every item ticked.
    // Otherwise only the values the current filter kept are ticked.
    const bool allTicked = !sameColumn || values.size() == m_distinct.size();
    m_items.push_back({fennoc::LoadAppString(IDS_ALL_VALUES), allTicked});
    for (const std::u16string& text : m_distinct) {
        m_items.push_back({text, allTicked || Contains(values, text)});
    }
}

bool MailFilterModel::AllValuesTicked() const {
    return std::all_of(m_items.begin() + 1, m_items.end(), [](const Item& i) { return i.ticked; });
}

void MailFilterModel::SetTicked(int item, bool ticked) {
    if (item < 0 || item >= static_cast<int>(m_items.size())) return;
    m_items[static_cast<std::size_t>(item)].ticked = ticked;
    // Item 0 is the all-values item and sets every item. Ticking the last unticked value also
    // ticks item 0, and unticking any value unticks it.
    if (item == 0) {
        for (Item& other : m_items) other.ticked = ticked;
    } else if (ticked && AllValuesTicked()) {
        m_items.front().ticked = true;
    } else if (!ticked) {
        m_items.front().ticked = false;
    }
}

void MailFilterModel::RunSearch() {
    const std::u16string all = fennoc::LoadAppString(IDS_ALL_VALUES);
    m_items.clear();
    for (const std::u16string& text : m_distinct) {
        if (text.find(m_strSearch) != std::u16string::npos) m_items.push_back({text, true});
    }
    // The all-values item is added only when some value matched, so a search that finds nothing
    // leaves the list empty.
    if (!m_items.empty()) m_items.insert(m_items.begin(), {all, true});
}

std::vector<std::u16string> MailFilterModel::GetTickedValues() const {
    std::vector<std::u16string> values;
    // Starts at 1 to skip the all-values item.
    for (std::size_t i = 1; i < m_items.size(); ++i) {
        if (m_items[i].ticked) values.push_back(m_items[i].text);
    }
    return values;
}

}  // namespace dialogs
