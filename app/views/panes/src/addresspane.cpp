/*
 * Shows the document's address list in a virtual report list and turns a chosen row into the
 * document's current address row. On HINT_ADDRESSES_LOADED the view sizes the list, rebuilds its
 * columns and row count, and selects row 0. The list keeps only a pointer to the address list, so
 * each visible cell is read from it when painted. A chosen row goes through SelectAddressRow with
 * the current edit mode, and only on success is the select tool chosen.
 */
#include "views/addresspane.h"

#include <utility>

#include "document/csvload.h"
#include "document/fennocdoc.h"
#include "document/resourceids.h"
#include "langres/langres.h"
#include "views/addresslist.h"

namespace views {

namespace {

const wxColour kAddressBackground(141, 180, 227);

}  // namespace

AddressNaviCtrl::AddressNaviCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, parent->GetClientSize(),
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SIMPLE) {
    SetBackgroundColour(kAddressBackground);
    // No context menu, and a right press chooses no row: the presses end
    // here, on every window the list is made of.
    const auto swallow = [](wxMouseEvent& /*event*/) {};
    Bind(wxEVT_RIGHT_DOWN, swallow);
    Bind(wxEVT_RIGHT_UP, swallow);
    // Only child windows that exist when the list is made get these handlers.
    for (wxWindow* part : GetChildren()) {
        part->Bind(wxEVT_RIGHT_DOWN, swallow);
        part->Bind(wxEVT_RIGHT_UP, swallow);
    }
}

void AddressNaviCtrl::FillFromAddressList(const CsvLoad* addresses) {
    if (addresses == nullptr) return;
    m_addresses = addresses;
    DeleteAllItems();
    DeleteAllColumns();
    // Widths come from the current client width, so the list must be sized before this call, as
    // OnUpdate does.
    const auto columns = AddressColumns(*addresses, GetClientSize().x);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (InsertColumn(static_cast<long>(c), langres::ToWx(columns[c].title), wxLIST_FORMAT_LEFT,
                         columns[c].width) < 0) {
            // If a column fails to insert, the columns after it are left out, but the row count is
            // still set.
            break;
        }
    }
    // With 250 addresses, items 0 to 249 exist, and their cells are requested through
    // OnGetItemText.
    SetItemCount(static_cast<long>(addresses->GetRowCount()));
}

wxString AddressNaviCtrl::OnGetItemText(long item, long column) const {
    // Before the first fill, every cell is empty.
    if (m_addresses == nullptr) return {};
    return langres::ToWx(
        AddressCellText(*m_addresses, static_cast<int>(item), static_cast<int>(column)));
}

AddressView::AddressView(wxWindow* parent, CFennocDoc& doc, std::function<void()> chooseSelectTool)
    : wxWindow(parent, langres::WindowId(ID_PANE_VIEW), wxPoint(10, 10), wxSize(400, 300),
               wxCLIP_CHILDREN),
      m_doc(doc),
      m_chooseSelectTool(std::move(chooseSelectTool)),
      m_list(new AddressNaviCtrl(this, langres::WindowId(kAddressListCtrlId))) {
    SetBackgroundColour(kAddressBackground);
    Bind(wxEVT_SIZE, &AddressView::OnSize, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &AddressView::OnItemSelected, this);
}

void AddressView::OnSize(wxSizeEvent& event) {
    m_list->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
    event.Skip();
}

void AddressView::OnUpdate(UPDATEHINT hint, const CUpdateInfo* /*info*/) {
    if (hint != HINT_ADDRESSES_LOADED) return;
    const CsvLoad& addresses = m_doc.Addresses().GetList();
    // Sizing first makes the column widths match the pane.
    m_list->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
    m_list->FillFromAddressList(&addresses);
    if (addresses.GetRowCount() != 0) {
        m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    m_list->Refresh();
    Refresh();
}

void AddressView::OnItemSelected(wxListEvent& event) {
    // The callback runs only if the row was accepted and a callback was given.
    if (SelectAddressRow(m_doc, static_cast<int>(event.GetIndex()), m_doc.GetEditMode()) &&
        m_chooseSelectTool) {
        m_chooseSelectTool();
    }
}

AddressNaviPane::AddressNaviPane(wxWindow* parent, CFennocDoc& doc,
                                 std::function<void()> chooseSelectTool)
    : CPaneFrame(parent), m_view(new AddressView(this, doc, std::move(chooseSelectTool))) {
    SetContent(m_view);
}

}  // namespace views
