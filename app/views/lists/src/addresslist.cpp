/*
 * Backs the address list: the CSV header sets the columns' titles and equal widths, cells are read
 * from the CSV only as the list asks, and a clicked row becomes the current address row.
 */
#include "views/addresslist.h"

#include <algorithm>

#include "document/docservices.h"
#include "document/fennocdoc.h"
#include "document/toolview.h"

std::vector<AddressColumn> AddressColumns(const CsvLoad& addresses, int clientWidth) {
    const auto& header = addresses.GetHeader();
    const auto fields = static_cast<int>(header.size());
    std::vector<AddressColumn> columns;
    if (fields == 0) return columns;
    // Example: 300 pixels over 4 fields gives 75 each; over 6 fields, 50 is raised to 60.
    const int width = std::max(kAddressColumnMinWidth, clientWidth / fields);
    for (int c = 1; c <= fields; ++c) {
        const auto title = header.find(c);
        columns.push_back({title != header.end() ? title->second : std::u16string(), width});
    }
    return columns;
}

std::u16string AddressCellText(const CsvLoad& addresses, int item, int subItem) {
    if (item < 0) return {};
    return std::u16string(addresses.GetCell(static_cast<std::size_t>(item), subItem + 1));
}

bool SelectAddressRow(CFennocDoc& doc, int item, EDITMODE editMode) {
    doc.Addresses().ShowRow(item);
    return editMode != EDITMODE_FRONT && editMode != EDITMODE_BACK;
}
