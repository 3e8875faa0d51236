/*
 * Builds the ribbon's own elements: a gallery of pictures cut from one strip, a list button and a
 * menu button that open drop-downs from their arrows, and a combo box that sends its text. Each
 * element reports a choice through NotifyCommand. The gallery and the list button make a new
 * CRibbonDropDown subclass at each opening. That drop-down reads what it shows from its owner
 * (Pictures and Selected, or ItemSize and DrawItem). It closes itself before calling the owner's
 * Choose. Disabled galleries swap in greyed copies of their pictures.
 */
#include "fennocshell/ribbon/elements.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/vlbox.h>

#include "dropdown.h"
#include "fennocshell/ribbon/elementstate.h"
#include "fennocshell/ribbon/ribbonbar.h"
#include "langres/langres.h"

#include <algorithm>

namespace shell::ribbon {

// A fully transparent square, used where a button is given no image: 16 pixels for a small button,
// 32 for a large one.
wxBitmap BlankIcon(int side) {
    wxImage image(side, side);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), side * side, static_cast<unsigned char>(0));
    return wxBitmap(image);
}

// Columns narrower than one picture at the right are dropped: a strip 100 wide with pictureWidth
// 32 gives three pictures, at x 0, 32 and 64. A bad strip or a width of 0 or less gives none.
std::vector<wxBitmap> SplitPictures(const wxBitmap& strip, int pictureWidth) {
    std::vector<wxBitmap> pictures;
    if (!strip.IsOk() || pictureWidth <= 0) return pictures;
    for (int x = 0; x + pictureWidth <= strip.GetWidth(); x += pictureWidth) {
        pictures.push_back(strip.GetSubBitmap(wxRect(x, 0, pictureWidth, strip.GetHeight())));
    }
    return pictures;
}

// ---- gallery -------------------------------------------------------------

namespace {

constexpr int kGalleryPerRow = 3;
constexpr int kGalleryPad = 3;

// The drop-down of a gallery: its pictures in rows, the chosen one framed.
// Left and Right move within the rows and never leave the drop-down.
class GalleryPopup : public CRibbonDropDown {
public:
    // The keyboard's cell starts on the chosen picture, or on 0 when nothing is chosen (-1). The
    // first picture sets the cell size, so the gallery must hold at least one picture when this
    // popup is made.
    explicit GalleryPopup(CRibbonGallery* owner)
        : CRibbonDropDown(owner), m_owner(owner), m_current(std::max(owner->Selected(), 0)) {
        const wxSize picture = owner->Pictures().front().GetSize();
        // A 32x32 picture gives a 38x38 cell, with 3 pixels of padding on each side.
        m_cell = wxSize(picture.x + 2 * kGalleryPad, picture.y + 2 * kGalleryPad);
        m_grid = new wxWindow(this, wxID_ANY);
        // Rows round up: 7 pictures make 3 rows. The width is at most 3 cells, so 2 pictures make
        // a grid only 2 cells wide.
        const int rows = (Count() + kGalleryPerRow - 1) / kGalleryPerRow;
        m_grid->SetMinClientSize(
            wxSize(std::min(Count(), kGalleryPerRow) * m_cell.x, rows * m_cell.y));
        m_grid->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        m_grid->Bind(wxEVT_PAINT, &GalleryPopup::OnPaint, this);
        // A release over an empty cell, or outside the grid, does nothing.
        m_grid->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            const int index = IndexAt(event.GetPosition());
            if (index >= 0) ChooseAndClose(index);
        });
        // The pointer moves the same highlight that the arrow keys move.
        m_grid->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            const int index = IndexAt(event.GetPosition());
            if (index >= 0 && index != m_current) MoveTo(index);
        });
        m_grid->Bind(wxEVT_KEY_DOWN, &GalleryPopup::OnKey, this);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, wxSizerFlags(1).Expand().Border(wxALL, 1));
        SetSizerAndFit(sizer);
    }

    // Without a focus window given, the grid takes the keyboard, so that OnKey receives the keys.
    void Popup(wxWindow* focus = nullptr) override {
        CRibbonDropDown::Popup(focus != nullptr ? focus : m_grid);
    }

private:
    [[nodiscard]] int Count() const { return static_cast<int>(m_owner->Pictures().size()); }

    [[nodiscard]] wxRect CellRect(int index) const {
        return {wxPoint(index % kGalleryPerRow * m_cell.x, index / kGalleryPerRow * m_cell.y),
                m_cell};
    }

    // Gives -1 left of or above the grid, past its three columns, or in the empty cells of the
    // last row. With 38-pixel cells, point (80, 40) is row 1, column 2, so index 5.
    [[nodiscard]] int IndexAt(wxPoint point) const {
        if (point.x < 0 || point.y < 0 || point.x >= kGalleryPerRow * m_cell.x) return -1;
        const int index = point.y / m_cell.y * kGalleryPerRow + point.x / m_cell.x;
        return index < Count() ? index : -1;
    }

    void MoveTo(int index) {
        m_current = index;
        m_grid->Refresh();
    }

    // The owner is copied to a local before Close, so the call after Close reads no member of the
    // popup being closed.
    void ChooseAndClose(int index) {
        CRibbonGallery* owner = m_owner;
        Close();
        owner->Choose(index);
    }

    // The keyboard's cell is filled with the highlight colour and the chosen one is only outlined.
    // A cell that is both is filled.
    void OnPaint(wxPaintEvent& /*event*/) {
        wxPaintDC dc(m_grid);
        const std::vector<wxBitmap>& pictures = m_owner->Pictures();
        const int chosen = m_owner->Selected();
        for (int i = 0; i < Count(); ++i) {
            const wxRect cell = CellRect(i);
            if (i == m_current || i == chosen) {
                dc.SetBrush(i == m_current ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                           : *wxTRANSPARENT_BRUSH);
                dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
                dc.DrawRectangle(cell);
            }
            dc.DrawBitmap(pictures[static_cast<std::size_t>(i)], cell.x + kGalleryPad,
                          cell.y + kGalleryPad, true);
        }
    }

    // Left and Right stay within their row and are swallowed at its ends. Up and Down move by a
    // whole row. A move that would leave the pictures is passed on with Skip: Down from 4 with 6
    // pictures gives 7, out of range.
    void OnKey(wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        int next = m_current;
        if (key == WXK_LEFT && m_current % kGalleryPerRow > 0) --next;
        if (key == WXK_RIGHT && m_current % kGalleryPerRow < kGalleryPerRow - 1) ++next;
        if (key == WXK_UP) next -= kGalleryPerRow;
        if (key == WXK_DOWN) next += kGalleryPerRow;
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
            ChooseAndClose(m_current);
        } else if (key == WXK_ESCAPE) {
            Close();
        } else if (next != m_current && next >= 0 && next < Count()) {
            MoveTo(next);
        } else if (key != WXK_LEFT && key != WXK_RIGHT) {
            event.Skip();
        }
    }

    CRibbonGallery* m_owner;
    wxWindow* m_grid = nullptr;
    wxSize m_cell;
    int m_current;
};

}  // namespace

CRibbonGallery::CRibbonGallery(wxWindow* parent, int commandId, const wxBitmap& palette,
                               int pictureWidth)
    : wxRibbonGallery(parent),
      CRibbonElement(commandId),
      m_pictures(SplitPictures(palette, pictureWidth)) {
    int index = 0;
    // Each picture's index is given to Append with its picture.
    for (const wxBitmap& picture : m_pictures) Append(picture, index++);
    Bind(wxEVT_RIBBONGALLERY_SELECTED, &CRibbonGallery::OnSelected, this);
    // The gallery's extension button.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPopup(); });
}

// GetItem is not const, hence the cast. The selection's position is found by a linear search,
// giving -1 when nothing is selected.
int CRibbonGallery::Selected() const {
    wxRibbonGalleryItem* selection = GetSelection();
    auto* self = const_cast<CRibbonGallery*>(this);
    for (unsigned i = 0; selection != nullptr && i < GetCount(); ++i) {
        if (self->GetItem(i) == selection) return static_cast<int>(i);
    }
    return -1;
}

// An index out of range leaves the selection as it was.
void CRibbonGallery::Select(int index) {
    if (index >= 0 && static_cast<unsigned>(index) < GetCount()) {
        wxRibbonGalleryItem* item = GetItem(static_cast<unsigned>(index));
        SetSelection(item);
        // The ribbon shows a few pictures: the chosen one among them.
        EnsureVisible(item);
    }
}

void CRibbonGallery::OnSelected(wxRibbonGalleryEvent& /*event*/) {
    NotifyCommand(Selected(), wxString());
}

// The command is sent only when the selection actually moved to index, so an index out of range
// sends nothing.
void CRibbonGallery::Choose(int index) {
    Select(index);
    if (Selected() == index) NotifyCommand(index, wxString());
}

void CRibbonGallery::DoEnable(bool enable) {
    wxRibbonGallery::DoEnable(enable);
    // A disabled gallery redraws its items from greyed copies of the pictures; enabling it puts
    // the originals back.
    ShowPictures(!enable);
    Refresh(false);
}

void CRibbonGallery::ShowPictures(bool greyed) {
    // Clear makes new items, so the selection is kept by its index and restored at the end.
    const int selected = Selected();
    // The toolkit's gallery keeps the pointer's item and pressed place: a
    // leave and a release outside every item let go of them first.
    for (const wxEventType type : {wxEVT_LEAVE_WINDOW, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(-1, -1));
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    }
    Clear();
    int index = 0;
    for (const wxBitmap& picture : m_pictures) {
        Append(greyed ? picture.ConvertToDisabled() : picture, index++);
    }
    Layout();
    Select(selected);
}

// Nothing opens unless HasMenu is true. The drop-down's top-left corner sits at the gallery's
// bottom-left corner.
void CRibbonGallery::ShowPopup() {
    if (!HasMenu()) return;
    (new GalleryPopup(this))->OpenAt(wxPoint(0, GetSize().y));
}

// ---- list button ---------------------------------------------------------

namespace {

constexpr int kMarginX = 2;
constexpr int kMarginY = 2;
// The gap between a picture beside a label and the label.
constexpr int kTextGap = 11;

// The drop-down of a list button: one row per item.
class ListPopup : public CRibbonDropDown {
public:
    explicit ListPopup(CRibbonListButton* owner) : CRibbonDropDown(owner) {
        auto* rows = new Rows(this, owner);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(rows, wxSizerFlags(1).Expand());
        SetSizerAndFit(sizer);
    }

private:
    class Rows : public wxVListBox {
    public:
        // A virtual list in which every row has the owner's ItemSize height. It shows at most 12
        // rows and is at least one row high, even with no items.
        Rows(ListPopup* popup, CRibbonListButton* owner)
            : wxVListBox(popup, wxID_ANY), m_popup(popup), m_owner(owner) {
            wxClientDC dc(this);
            m_itemSize = owner->ItemSize(dc);
            SetItemCount(owner->ItemCount());
            if (owner->Selected() >= 0) SetSelection(owner->Selected());
            const auto rows = static_cast<int>(std::min<std::size_t>(owner->ItemCount(), 12));
            SetMinClientSize(wxSize(m_itemSize.x, std::max(1, rows) * m_itemSize.y));
            // The index is read before Close, and the popup is closed before Choose sends the
            // command.
            Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
                const int index = event.GetSelection();
                m_popup->Close();
                m_owner->Choose(index);
            });
            // Left and Right stop here; every other key goes on to the list box.
            Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& event) {
                if (event.GetKeyCode() != WXK_LEFT && event.GetKeyCode() != WXK_RIGHT) event.Skip();
            });
        }

    private:
        void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
            m_owner->DrawItem(dc, rect, n, IsSelected(n));
        }
        wxCoord OnMeasureItem(size_t /*n*/) const override { return m_itemSize.y; }

        ListPopup* m_popup;
        CRibbonListButton* m_owner;
        wxSize m_itemSize;
    };
};

// A check mark at most 12 pixels square, centred: a 40x20 area gets a 12-pixel mark at offset (14,
// 4).
void DrawCheck(wxDC& dc, const wxRect& area) {
    const int side = std::min({area.width, area.height, 12});
    dc.DrawCheckMark(wxRect(area.GetLeft() + (area.width - side) / 2,
                            area.GetTop() + (area.height - side) / 2, side, side));
}

}  // namespace

CRibbonListButton::CRibbonListButton(wxWindow* parent, int commandId, const wxString& text,
                                     const wxBitmap& smallImage, const wxBitmap& pictures,
                                     int pictureWidth, std::vector<wxString> labels,
                                     PicturePlace place)
    : wxRibbonButtonBar(parent),
      CRibbonElement(commandId),
      m_text(text),
      m_pictures(SplitPictures(pictures, pictureWidth)),
      m_labels(std::move(labels)),
      m_pictureWidth(pictureWidth),
      m_place(place) {
    // AddDropdownButton needs a picture, so a missing small image becomes a blank 16-pixel one.
    AddDropdownButton(commandId, text, smallImage.IsOk() ? smallImage : BlankIcon(16));
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this](wxRibbonButtonBarEvent&) { ShowPopup(); });
    Realize();
}

// Null for an item with no picture, since there may be fewer pictures than labels.
const wxBitmap* CRibbonListButton::Picture(std::size_t index) const {
    return index < m_pictures.size() ? &m_pictures[index] : nullptr;
}

// The widest and tallest label, together with the first picture's size, go into ListItemSize. The
// result is at least the widest label plus both margins wide, and at least 8 pixels high.
wxSize CRibbonListButton::ItemSize(wxDC& dc) const {
    dc.SetFont(GetFont());
    ListItemMetrics metrics;
    for (const wxString& label : m_labels) {
        const wxSize extent = dc.GetTextExtent(label);
        metrics.textWidth = std::max(metrics.textWidth, extent.x);
        metrics.textHeight = std::max(metrics.textHeight, extent.y);
    }
    if (!m_pictures.empty()) {
        metrics.pictureWidth = m_pictureWidth;
        metrics.pictureHeight = m_pictures.front().GetHeight();
    }
    metrics.marginX = kMarginX;
    metrics.marginY = kMarginY;
    metrics.pictureBeside = m_place != PicturePlace::Above;
    const shell::ItemSize size = ListItemSize(metrics);
    return {std::max(size.width, metrics.textWidth + 2 * kMarginX), std::max(size.height, 8)};
}

// Above: the picture fills a band at the top of the row inset by 4, and the label, cut to fit,
// goes 2 pixels below it. Beside: a picture area of 2*kMarginX + pictureWidth sits at one edge of
// the row inset by 2, and the label lies kTextGap away. For a Left row 200 wide with pictureWidth
// 16, the area is 20 wide and the text starts 31 pixels into the inset row, 165 pixels wide.
void CRibbonListButton::DrawItem(wxDC& dc, const wxRect& rect, std::size_t index,
                                 bool highlighted) const {
    const bool selected = static_cast<int>(index) == m_selected;
    const wxBitmap* picture = Picture(index);
    const int pictureArea = 2 * kMarginX + m_pictureWidth;
    wxRect pictureRect;
    wxRect textRect;
    int align = wxALIGN_CENTER;
    if (m_place == PicturePlace::Above) {
        const wxRect r = wxRect(rect).Deflate(4);
        const int height = picture != nullptr ? picture->GetHeight() : 0;
        pictureRect = wxRect(r.x, r.y, r.width, height);
        textRect = wxRect(r.x, r.y + height + 2, r.width, r.GetBottom() - (r.y + height + 2) + 1);
    } else {
        const wxRect r = wxRect(rect).Deflate(2);
        const bool left = m_place == PicturePlace::Left;
        pictureRect =
            wxRect(left ? r.x : r.GetRight() - pictureArea + 1, r.y, pictureArea, r.height);
        textRect = left ? wxRect(pictureRect.GetRight() + 1 + kTextGap, r.y,
                                 r.GetRight() - pictureRect.GetRight() - kTextGap, r.height)
                        : wxRect(r.x + kTextGap, r.y, pictureRect.x - r.x - kTextGap, r.height);
        align =
            left ? wxALIGN_CENTER_VERTICAL | wxALIGN_LEFT : wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT;
        // Only a Left row frames its picture area to show the chosen item. An item with no picture
        // shows a check mark there instead.
        if (selected && left) {
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(pictureRect);
        }
    }
    if (picture != nullptr) {
        dc.DrawBitmap(*picture, pictureRect.x + (pictureRect.width - picture->GetWidth()) / 2,
                      pictureRect.y + (pictureRect.height - picture->GetHeight()) / 2, true);
    } else if (selected && m_place != PicturePlace::Above) {
        DrawCheck(dc, pictureRect);
    }
    // A label is drawn only if its area has room and the item has a label.
    if (textRect.IsEmpty() || index >= m_labels.size()) return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(highlighted ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                 : wxSYS_COLOUR_MENUTEXT));
    const wxString text =
        m_place == PicturePlace::Above
            ? wxControl::Ellipsize(m_labels[index], dc, wxELLIPSIZE_END, textRect.width)
            : m_labels[index];
    dc.DrawLabel(text, textRect, align);
}

// The index is kept even when it is out of range; the command then carries empty text.
void CRibbonListButton::Choose(int index) {
    m_selected = index;
    NotifyCommand(index, index >= 0 && static_cast<std::size_t>(index) < m_labels.size()
                             ? m_labels[static_cast<std::size_t>(index)]
                             : wxString());
}

// Only the labels and the choice are dropped; the pictures stay.
void CRibbonListButton::Clear() {
    m_labels.clear();
    m_selected = -1;
}

void CRibbonListButton::ShowPopup() {
    (new ListPopup(this))->OpenAt(GetItemRect(CommandId()).GetBottomLeft());
}

// ---- menu button ---------------------------------------------------------

CRibbonPopMenuButton::CRibbonPopMenuButton(wxWindow* parent, int commandId, const wxString& text,
                                           const wxBitmap& largeImage, unsigned menuId)
    : wxRibbonButtonBar(parent), CRibbonElement(commandId), m_text(text), m_menuId(menuId) {
    // A missing large image becomes a blank 32-pixel one.
    AddDropdownButton(commandId, text, largeImage.IsOk() ? largeImage : BlankIcon(32));
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this](wxRibbonButtonBarEvent&) { ShowPopup(); });
    Realize();
}

void CRibbonPopMenuButton::ShowPopup() {
    // The menu is loaded anew at each opening and freed once PopupMenu returns. A missing resource
    // opens nothing.
    std::unique_ptr<wxMenu> menu(langres::LoadMenu(m_menuId));
    if (!menu) return;
    // A menu resource holds its drop-down as its one submenu.
    wxMenu* shown = menu.get();
    if (menu->GetMenuItemCount() == 1 && menu->FindItemByPosition(0)->IsSubMenu()) {
        shown = menu->FindItemByPosition(0)->GetSubMenu();
    }
    const wxRect button = GetItemRect(CommandId());
    PopupMenu(shown, button.GetBottomLeft());
}

// ---- text combo box ------------------------------------------------------

void CRibbonTextEditComboBox::FitEntries() {
    // Widens the box to fit its entries.
    WidenTo(m_combo->GetBestSize().x);
}

// Widens the box so that text fits in its edit field.
void CRibbonTextEditComboBox::FitText(const wxString& text) {
    WidenTo(m_combo->GetSizeFromTextSize(m_combo->GetTextExtent(text).x).x);
}

void CRibbonTextEditComboBox::WidenTo(int width) {
    // The box only grows: a width at or below the current minimum is ignored. The panel's sizer
    // then refits around it.
    if (width <= m_combo->GetMinSize().x) return;
    m_combo->SetMinSize({width, -1});
    GetSizer()->SetSizeHints(this);
}

CRibbonTextEditComboBox::CRibbonTextEditComboBox(wxWindow* parent, int commandId, int width,
                                                 const wxString& label,
                                                 const std::vector<std::u16string>& history,
                                                 Sends sends)
    : wxPanel(parent, wxID_ANY), CRibbonElement(commandId), m_label(label) {
    // Enter produces its own event only when entering the text is what sends it.
    const long style =
        sends == Sends::WhenEntered ? wxCB_DROPDOWN | wxTE_PROCESS_ENTER : wxCB_DROPDOWN;
    m_combo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1), 0,
                             nullptr, style);
    SetHistory(history);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    if (!label.empty()) {
        sizer->Add(new wxStaticText(this, wxID_ANY, label),
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, 4));
    }
    sizer->Add(m_combo, wxSizerFlags().CenterVertical());
    SetSizerAndFit(sizer);
    ShowTextsEnabled(*this);
    const auto send = [this](wxCommandEvent&) { Send(); };
    m_combo->Bind(wxEVT_COMBOBOX, send);
    // Picking from the list always sends. Otherwise the text is sent on each edit, or on Enter and
    // when focus leaves. On focus loss it is sent only if it differs from the last text sent.
    if (sends == Sends::EachChange) {
        m_combo->Bind(wxEVT_TEXT, send);
    } else {
        m_combo->Bind(wxEVT_TEXT_ENTER, send);
        m_combo->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            if (m_combo->GetValue() != m_sent) Send();
            event.Skip();
        });
    }
    m_combo->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        CFennocRibbonBar::ShowEditContextMenu(m_combo, *m_combo);
    });
}

void CRibbonTextEditComboBox::Send() {
    // The text is recorded as sent, so a later focus loss with no change sends nothing.
    m_sent = m_combo->GetValue();
    NotifyCommand(0, m_sent);
}

void CRibbonTextEditComboBox::DoEnable(bool enable) {
    wxPanel::DoEnable(enable);
    ShowTextsEnabled(*this);
}

std::u16string CRibbonTextEditComboBox::Text() const {
    return U16(m_combo->GetValue());
}

void CRibbonTextEditComboBox::SetEditText(const std::u16string& text) {
    // ChangeValue raises no text event, and m_sent is set to the new text, so a later focus loss
    // does not send it back.
    m_sent = Wx(text);
    m_combo->ChangeValue(m_sent);
}

void CRibbonTextEditComboBox::SetHistory(const std::vector<std::u16string>& history) {
    wxArrayString items;
    for (const std::u16string& item : HistoryItems(history)) items.Add(Wx(item));
    // The text and the caret stay where the user has them.
    const wxString text = m_combo->GetValue();
    const long caret = m_combo->GetInsertionPoint();
    // Set replaces the edit text, so the typed text and the caret are put back after it.
    m_combo->Set(items);
    m_combo->ChangeValue(text);
    m_combo->SetInsertionPoint(caret);
}

}  // namespace shell::ribbon
