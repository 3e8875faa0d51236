// The document's address list: the rows its address marks print, read from
// the package's CSV, from a CSV file or from an area of each mail's last
// page, with the column and row the views show. It is the one writer of
// them and of the package's CSV, and the one sender of their hints. UI
// thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "document/csvload.h"
#include "document/docchanges.h"
#include "document/docservices.h"
#include "document/pagesequence.h"

struct DocumentState;

// What the list asks of the document: to be marked modified, and the text
// of an area of a mail's page (line breaks removed, trimmed; none when the
// page has no text there).
struct AddressListHooks {
    std::function<void()> modified;
    std::function<std::optional<std::u16string>(int mail, unsigned int page, RECT area)> areaText;
};

class CAddressList {
public:
    // Reads the document's mails and settings and publishes through its
    // list.
    CAddressList(DocServices services, CDocChanges& changes, const CPageSequence& pages,
                 const DocumentState& state, AddressListHooks hooks);
    CAddressList(const CAddressList&) = delete;
    CAddressList& operator=(const CAddressList&) = delete;

    // The package's address CSV into the list; loaded and rows tell of a
    // list read, whose hint PublishLoaded sends once the mails are built.
    void LoadFromPackage(BOOL& loaded, int& rows);
    void PublishLoaded() { m_changes.Publish(HINT_ADDRESSES_LOADED); }
    // The list made of the text of an area of each mail's last page (line
    // breaks removed, trimmed), one row per mail; 1.
    int LoadFromArea(RECT area);
    // A CSV file read in the encoding given and taken into the package in
    // place of its CSV, then into the list; a file that cannot be read (its
    // error shown) or a failed job (the platform's error posted) leaves the
    // list, the package and the views as they were. TRUE when the list was
    // replaced.
    BOOL Import(const std::u16string& path, STRING_CODE encoding);
    // The list emptied, no longer read from a CSV.
    void Clear();
    // The rows emptied; where the list came from is kept.
    void ClearRows() { m_list.Clear(); }
    // The package's address CSV deleted; the document modified.
    void DeleteCsv();

    const CsvLoad& GetList() const noexcept { return m_list; }
    // The list was read from a CSV (the package's or a file), not made of
    // area texts.
    bool IsFromCsv() const noexcept { return m_fromCsv; }
    // The text an address mark of that column prints for a row: the row's
    // cell of CSV column column + 1; empty for no such row or cell.
    std::u16string GetCellText(int column, int row) const;

    // The column chosen in the view's column box (0 once a list is loaded)
    // and the row shown; -1 for none.
    int GetCurrentColumn() const noexcept { return m_column; }
    int GetCurrentRow() const noexcept { return m_row; }
    void SetCurrentColumn(int column) noexcept { m_column = column; }
    void SetCurrentRow(int row) noexcept { m_row = row; }
    // The row the marks show: HINT_OBJECT_CHANGED.
    void ShowRow(int row);

    // Tests fill the list in place and say where it came from.
    CsvLoad& ListForTests() noexcept { return m_list; }
    void SetFromCsvForTests(bool fromCsv) noexcept { m_fromCsv = fromCsv; }

private:
    // The list was read from a CSV: its first column is current.
    void ReadFromCsv();

    DocServices m_services;
    CDocChanges& m_changes;
    const CPageSequence& m_pages;
    const DocumentState& m_state;
    AddressListHooks m_hooks;
    CsvLoad m_list;
    bool m_fromCsv = false;
    int m_column = -1;
    int m_row = -1;
};
