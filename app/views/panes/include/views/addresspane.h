// The address pane: the rows of the address list in a report list, one
// column per field of the CSV header. The list keeps no text; every cell is
// read from the address list when shown. Choosing a row makes it the
// document's current address row.
#pragma once

#include <wx/listctrl.h>
#include <wx/window.h>

#include <functional>

#include "document/docservices.h"
#include "document/updatehint.h"
#include "views/paneframe.h"

class CFennocDoc;
class CsvLoad;

namespace views {

constexpr UINT kAddressListCtrlId = 40016;

// The list: owner data, its cells from the address list; right presses do
// nothing.
class AddressNaviCtrl final : public wxListCtrl {
public:
    AddressNaviCtrl(wxWindow* parent, wxWindowID id);

    // The columns rebuilt from the address list's header for the list's
    // width, and a row per address; nothing without an address list.
    void FillFromAddressList(const CsvLoad* addresses);

private:
    wxString OnGetItemText(long item, long column) const override;

    const CsvLoad* m_addresses = nullptr;
};

// The view inside the pane: the list over its whole client area.
class AddressView final : public wxWindow {
public:
    // chooseSelectTool: makes the select tool the editing view's tool.
    AddressView(wxWindow* parent, CFennocDoc& doc, std::function<void()> chooseSelectTool);

    // Only HINT_ADDRESSES_LOADED counts: the columns rebuilt, one row per
    // address, the first row chosen.
    void OnUpdate(UPDATEHINT hint, const CUpdateInfo* info);
    AddressNaviCtrl& GetList() { return *m_list; }

private:
    void OnSize(wxSizeEvent& event);
    void OnItemSelected(wxListEvent& event);

    CFennocDoc& m_doc;
    std::function<void()> m_chooseSelectTool;
    AddressNaviCtrl* m_list;
};

// The docking pane's window: the view in a one-pixel frame.
class AddressNaviPane final : public CPaneFrame {
public:
    AddressNaviPane(wxWindow* parent, CFennocDoc& doc, std::function<void()> chooseSelectTool);
    AddressView& GetView() { return *m_view; }
    void OnUpdate(UPDATEHINT hint, const CUpdateInfo* info) { m_view->OnUpdate(hint, info); }

private:
    AddressView* m_view;
};

}  // namespace views
