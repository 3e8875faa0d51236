// The address pane's list: one column per field of the address CSV's header
// and one row per address, its cells read from the address list on demand;
// selecting a row makes it the document's current address row.
#pragma once

#include <string>
#include <vector>

#include "document/csvload.h"
#include "document/editmode.h"

class CFennocDoc;
class IDocViews;

struct AddressColumn {
    std::u16string title;
    int width = 0;  // pixels
};

// The columns for a list of that client width: each the client width shared
// among the header's fields, at least the minimum; none for an empty header.
std::vector<AddressColumn> AddressColumns(const CsvLoad& addresses, int clientWidth);
constexpr int kAddressColumnMinWidth = 60;

// The text of list item `item`, sub-item `subItem`: that row's cell of CSV
// column subItem + 1; empty outside the rows or for a missing cell.
std::u16string AddressCellText(const CsvLoad& addresses, int item, int subItem);

// A row selected by the user becomes the document's current address row, and
// every view is told the marks changed. True when the mouse tool goes back to
// the select tool: in every edit mode but the front and back panels.
bool SelectAddressRow(CFennocDoc& doc, int item, EDITMODE editMode);
