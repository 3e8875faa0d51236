// The address list made of the texts of an area of each mail, and what the
// document holds.
#include <optional>
#include <string>

#include "areatext.h"
#include "document/appresources.h"
#include "document/csvload.h"
#include "document/fennocdoc.h"
#include "win32/text.h"

int CFennocDoc::LoadAddressesFromArea(RECT area) {
    const ScopedWaitCursor wait = WaitCursor();
    ClearAddressList();
    CsvLoad& list = m_addresses;
    list.SetHeaderCell(1, win32::Format(fennoc::LoadAppString(IDS_AREA_ADDRESS_COLUMN).c_str(), 1));
    for (int mail = 0; mail < static_cast<int>(GetGroupCount()); ++mail) {
        // The mail's last page: its envelope.
        int page = static_cast<int>(GetGroup(mail).size());
        if (m_nDocPattern == DOCPATTERNTYPE_ENVELOPE_PAGES && mail > 0) page = 1;
        if (m_nDocPattern == DOCPATTERNTYPE_VARIABLE_MAIL)
            page = Invoker().ZT7_GetMailPageCount(mail);
        list.AppendRow();
        const std::optional<std::u16string> text = docjobs::ReadAreaText(
            0, static_cast<unsigned int>(page), area, m_enclosurePaper.code, mail);
        list.SetFirstCell(mail + 1, text.value_or(std::u16string()));
    }
    return 1;
}

void CFennocDoc::ClearAddressList() {
    m_addresses.Clear();
    m_bAddressList = FALSE;
}

bool CFennocDoc::HasVariableMail() const {
    return !GetPageList(PAGELIST_ALL).empty() && !HasEnclosures() && !HasEnvelopes();
}

std::u16string CFennocDoc::GetAddressCellText(int column, int row) const {
    if (column < 0 || row < 0) return {};
    const CsvLoad& list = m_addresses;
    if (static_cast<std::size_t>(row) >= list.GetRowCount()) return {};
    return std::u16string(list.GetCell(static_cast<std::size_t>(row), column + 1));
}
