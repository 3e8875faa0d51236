// The mail lists and the count strip above them.
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "controls.h"
#include "dialogs/maildialogs.h"
#include "dialogs/mailtables.h"
#include "langres/langres.h"
#include "piececore/units.h"

namespace dialogs {

namespace {

// Lengths in this file are given at 96 dpi and scaled to the display.
constexpr int kBaseDpi = 96;
const wxColour kStripColour(137, 189, 222);

int Scale(int length, int dpi) {
    // Integer division truncates: 30 at 144 dpi gives 45, and 17 at 120 dpi gives 21.
    return length * dpi / kBaseDpi;
}

// The heading above a list (its one static text) in bold.
void EmboldenHeading(wxWindow& dialog, int dpi) {
    // Every static text child is made bold, not only the first.
    for (wxWindow* child : dialog.GetChildren()) {
        auto* heading = dynamic_cast<wxStaticText*>(child);
        if (heading == nullptr) continue;
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
        font.SetPixelSize(wxSize(0, Scale(16, dpi)));
        // The width is saved before the bolder font is set, then restored and used for wrapping,
        // so the heading wraps instead of growing wider.
        const int width = heading->GetSize().x;
        heading->SetFont(font);
        heading->SetSize(width, -1);
        heading->Wrap(width);
    }
}

}  // namespace

// A virtual report list: rows are never stored, and texts and images are fetched from the source
// when drawn.
MailListCtrl::MailListCtrl(wxWindow* parent, wxWindowID id, const wxRect& rect, Source source)
    : wxListCtrl(parent, id, rect.GetPosition(), rect.GetSize(),
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES |
                     wxBORDER_SIMPLE),
      m_source(std::move(source)) {
    // A row's state is its flag: rows never stay selected.
    Bind(wxEVT_LIST_ITEM_SELECTED,
         [this](wxListEvent& event) { SetItemState(event.GetIndex(), 0, wxLIST_STATE_SELECTED); });
    // Column 0 stays hidden.
    Bind(wxEVT_LIST_COL_BEGIN_DRAG, [](wxListEvent& event) {
        if (event.GetColumn() == 0) {
            event.Veto();
        } else {
            // Other columns keep normal resizing.
            event.Skip();
        }
    });
}

void MailListCtrl::SetColumns(const std::vector<std::u16string>& titles, int fixedColumns,
                              int dpi) {
    // Column 0 is a zero-width placeholder and the titles start at column 1. Example: 5 titles
    // with fixedColumns 1 give one fixed-width column and four columns that share the address
    // width.
    ClearAll();
    InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 0);
    const int addressColumns = static_cast<int>(titles.size()) - fixedColumns;
    const int addressWidth = AddressColumnWidth(GetSize().GetWidth(), addressColumns, dpi);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        InsertColumn(column, langres::ToWx(titles[i]), wxLIST_FORMAT_LEFT,
                     column <= fixedColumns ? FixedColumnWidth(dpi) : addressWidth);
    }
}

void MailListCtrl::Reload() {
    // Only the count is set; the virtual list asks for texts again on refresh.
    SetItemCount(m_source.rows());
    Refresh();
}

wxWindow* MailListCtrl::RowWindow() {
    // The rows' window lies below the header's.
    wxWindow* rows = this;
    for (wxWindow* child : GetChildren()) {
        // With no children, the control itself is returned.
        if (rows == this || child->GetPosition().y > rows->GetPosition().y) rows = child;
    }
    return rows;
}

wxString MailListCtrl::OnGetItemText(long item, long column) const {
    return langres::ToWx(m_source.text(static_cast<int>(item), static_cast<int>(column)));
}

int MailListCtrl::OnGetItemImage(long item) const {
    // A row's image is its column 0 image.
    return OnGetItemColumnImage(item, 0);
}

int MailListCtrl::OnGetItemColumnImage(long item, long column) const {
    // -1 means no image when the source gives no image function.
    return m_source.image ? m_source.image(static_cast<int>(item), static_cast<int>(column)) : -1;
}

MailCountDialog::MailCountDialog(wxWindow* parent, UINT templateId)
    : m_dpi(static_cast<int>(GetDisplayDpi())) {
    // A zero or negative reported dpi falls back to 96.
    if (m_dpi <= 0) m_dpi = kBaseDpi;
    wxui::LoadTemplate(*this, parent, templateId);
    SetBackgroundColour(*wxWHITE);
    EmboldenHeading(*this, m_dpi);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

wxRect MailCountDialog::ListRect() const {
    const RECT rect = MailListRect(m_dpi);
    // wxRect built from two corner points includes both, so one is taken off the right and bottom
    // to keep the RECT's outer edges.
    return {wxPoint(rect.left, rect.top), wxPoint(rect.right - 1, rect.bottom - 1)};
}

void MailCountDialog::RefreshCount() {
    const wxRect list = ListRect();
    // Only the 30-unit strip above the list, where the count is painted, is redrawn.
    RefreshRect(wxRect(list.GetLeft(), list.GetTop() - Scale(30, m_dpi), list.GetWidth(),
                       Scale(30, m_dpi)));
}

void MailCountDialog::OnPaint() {
    wxPaintDC dc(this);
    const wxRect list = ListRect();
    const int left = list.GetLeft();
    const int top = list.GetTop();
    const int right = list.GetRight() + 1;
    const wxListCtrl* control = List();
    // When the list has more items than fit on a page, the strip stops 17 units short, which is
    // taken as room for the scroll bar.
    const bool scrolls = control != nullptr && control->GetItemCount() > control->GetCountPerPage();
    const int stripRight = right - (scrolls ? Scale(17, m_dpi) : 0);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(kStripColour));
    dc.DrawRectangle(left, top - Scale(30, m_dpi), stripRight - left, Scale(30, m_dpi));
    // The count box covers the right 75 units of the strip and is drawn over it.
    const int boxLeft = right - Scale(75, m_dpi);
    dc.DrawRectangle(boxLeft, top - Scale(30, m_dpi), stripRight - boxLeft, Scale(30, m_dpi));
    dc.SetTextForeground(*wxBLACK);
    const int textTop = top - Scale(25, m_dpi);
    // The title ends 80 units from the right and the count sits left-aligned between 70 and 10
    // units from the right, both on the strip's bottom line.
    dc.DrawLabel(langres::WxString(IDS_MAIL_COUNT_TITLE),
                 wxRect(wxPoint(left, textTop), wxPoint(right - Scale(80, m_dpi), top - 2)),
                 wxALIGN_RIGHT | wxALIGN_BOTTOM);
    dc.DrawLabel(wxString::Format("%d", CountShown()),
                 wxRect(wxPoint(right - Scale(70, m_dpi), textTop),
                        wxPoint(right - Scale(10, m_dpi), top - 2)),
                 wxALIGN_LEFT | wxALIGN_BOTTOM);
}

}  // namespace dialogs
