// The mail selection and its filter.
#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "controls.h"
#include "dialogs/maildialogs.h"
#include "langres/langres.h"

namespace dialogs {

namespace {

// Side in pixels of every glyph bitmap; the image list built in SelectPrintMailDialog uses the
// same constant, so the bitmaps always fit its slots.
constexpr int kGlyphSize = 16;
// Control ids inside the loaded template; Find and the id-filtered Bind calls only work while
// these match the template's ids.
constexpr int kFilterList = 1213;
constexpr int kSearchEdit = 1134;

using Glyph = MailSelectionModel::Glyph;

// The flag and filter glyphs in image-number order: on, off, plain,
// filtered.
void AddGlyphs(wxWindow& window, wxImageList& images) {
    const wxRect box(0, 0, kGlyphSize, kGlyphSize);
    // Checked first, then unchecked, so image 0 is the on flag and image 1 the off flag, the
    // numbers GetFlagImage hands to the list.
    for (const int flags : {static_cast<int>(wxCONTROL_CHECKED), 0}) {
        wxBitmap glyph(kGlyphSize, kGlyphSize);
        {
            // The inner scope destroys the memory DC, releasing the bitmap, before images.Add
            // takes it.
            wxMemoryDC dc(glyph);
            // A new bitmap's pixels are undefined, so it is cleared to white before anything is
            // drawn on it.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // The deflated copy of box puts a 14x14 check box at (1,1), leaving a one-pixel margin
            // on each side.
            wxRendererNative::Get().DrawCheckBox(&window, dc, wxRect(box).Deflate(1), flags);
        }
        images.Add(glyph);
    }
    // A funnel, outlined when every row passes, filled when some do not.
    const wxPoint funnel[] = {{2, 3}, {13, 3}, {9, 8}, {9, 13}, {6, 13}, {6, 8}};
    // Outlined then filled, so these become images 2 and 3 after the two flags; ShowGlyphs casts a
    // Glyph straight to one of these image numbers.
    for (const bool filled : {false, true}) {
        wxBitmap glyph(kGlyphSize, kGlyphSize);
        {
            wxMemoryDC dc(glyph);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(filled ? wxBrush(wxColour(40, 90, 160)) : *wxWHITE_BRUSH);
            dc.DrawPolygon(static_cast<int>(std::size(funnel)), funnel);
        }
        images.Add(glyph);
    }
}

}  // namespace

// The filter model is built from the column and the live selection before the template loads, so
// ShowItems can fill the checklist at once.
PrintMailFilterDialog::PrintMailFilterDialog(wxWindow* parent, int column,
                                             const MailSelectionModel& selection)
    : m_model(column, selection), m_searchTimer(this) {
    // The template must be loaded before Find can look up any control in it.
    wxui::LoadTemplate(*this, parent, kTemplate);
    m_list = &wxui::Find<wxCheckListBox>(*this, kFilterList);
    // Fills the list before any handler is bound.
    ShowItems();
    Bind(
        wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) { OnCheck(event.GetInt()); },
        kFilterList);
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnSearchText(); }, kSearchEdit);
    // The timer is owned by this dialog, so its ticks arrive through this Bind without an id.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunSearch(); });
    CentreOnParent();
}

// Each keystroke stores the text and restarts the one-shot timer, so the search runs once, after
// typing pauses for kSearchDelayMs, rather than on every character.
void PrintMailFilterDialog::OnSearchText() {
    m_model.SetSearchText(langres::FromWx(wxui::Find<wxTextCtrl>(*this, kSearchEdit).GetValue()));
    m_searchTimer.StartOnce(kSearchDelayMs);
}

void PrintMailFilterDialog::RunSearch() {
    // Stopping first leaves no pending tick that could run the search a second time.
    m_searchTimer.Stop();
    m_model.RunSearch();
    ShowItems();
}

// Rebuilds the control only when the item count changed (a search narrowing four items to three);
// otherwise rewrites texts and checks in place, so ticks the model changed elsewhere show up too.
void PrintMailFilterDialog::ShowItems() {
    const std::vector<MailFilterModel::Item>& items = m_model.GetItems();
    if (m_list->GetCount() != items.size()) {
        m_list->Clear();
        for (const MailFilterModel::Item& item : items) m_list->Append(langres::ToWx(item.text));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_list->SetString(static_cast<unsigned int>(i), langres::ToWx(items[i].text));
        m_list->Check(static_cast<unsigned int>(i), items[i].ticked);
    }
}

// The model may change other items' ticks as well (the "(All)" item follows the others), so the
// whole list is redrawn from it; a negative index means no item and is ignored.
void PrintMailFilterDialog::OnCheck(int item) {
    if (item < 0) return;
    m_model.SetTicked(item, m_list->IsChecked(static_cast<unsigned int>(item)));
    ShowItems();
}

SelectPrintMailDialog::SelectPrintMailDialog(wxWindow* parent, const CsvLoad& addresses,
                                             std::vector<int>& printMails, IMessageBox& messages,
                                             IWaitCursor* waitCursor)
    : MailCountDialog(parent, kTemplate),
      m_model(addresses),
      m_printMails(printMails),
      m_messages(messages),
      m_waitCursor(waitCursor),
      m_images(kGlyphSize, kGlyphSize, true),
      m_filterRun([](PrintMailFilterDialog& filter) { return filter.ShowModal() == wxID_OK; }) {
    // The wait cursor lasts through the whole constructor, while every address row is loaded and
    // drawn.
    const ScopedWaitCursor wait(m_waitCursor);
    // The glyphs must be in the image list before it is attached, so that image numbers 0 to 3
    // exist when rows and headers ask for them.
    AddGlyphs(*this, m_images);
    m_list = new SelectMailListCtrl(
        this, kListId, ListRect(),
        {[this] { return m_model.GetRowCount(); },
         [this](int row, int column) { return m_model.GetCellText(row, column); },
         [this](int row, int column) {
             // Only the flag column shows an image; -1 leaves every other cell without one.
             return column == MailSelectionModel::kFlagColumn ? m_model.GetFlagImage(row) : -1;
         }});
    // The list is given the image list without taking ownership; m_images stays a member and the
    // destructor detaches it.
    m_list->SetImageList(&m_images, wxIMAGE_LIST_SMALL);
    m_list->SetColumns(wxui::ColumnTitles(m_model), MailSelectionModel::kNumberColumn, Dpi());
    m_list->Reload();
    ShowGlyphs();
    // Row clicks are caught on the row window itself, under the header.
    m_list->RowWindow()->Bind(wxEVT_LEFT_DOWN, &SelectPrintMailDialog::OnRowMouse, this);
    // Left and right header clicks both go to ClickHeader, which lets the model decide what the
    // column does.
    m_list->Bind(wxEVT_LIST_COL_CLICK,
                 [this](wxListEvent& event) { ClickHeader(event.GetColumn()); });
    m_list->Bind(wxEVT_LIST_COL_RIGHT_CLICK,
                 [this](wxListEvent& event) { ClickHeader(event.GetColumn()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

SelectPrintMailDialog::~SelectPrintMailDialog() {
    // Detaches the image list before the m_images member is destroyed, so the list window never
    // keeps a pointer to it.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void SelectPrintMailDialog::ShowGlyphs() {
    // Every column from the flag column on gets its glyph, the Glyph value cast directly to an
    // image number.
    for (int column = MailSelectionModel::kFlagColumn; column < m_model.GetColumnCount();
         ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_IMAGE);
        item.SetImage(static_cast<int>(m_model.GetHeaderGlyph(column)));
        m_list->SetColumn(column, item);
    }
}

void SelectPrintMailDialog::OnRowMouse(wxMouseEvent& event) {
    // Skip lets the list still handle the click itself; HitTest gives -1 off the rows, which the
    // model's ClickRow refuses.
    event.Skip();
    int flags = 0;
    ClickRow(static_cast<int>(m_list->HitTest(event.GetPosition(), flags)));
}

void SelectPrintMailDialog::ClickRow(int row) {
    // The model returns false for a row outside the table, and then nothing is redrawn.
    if (!m_model.ClickRow(row)) return;
    ShowGlyphs();
    m_list->Refresh();
    RefreshCount();
}

void SelectPrintMailDialog::ClickHeader(int column) {
    switch (m_model.ClickHeader(column)) {
        case MailSelectionModel::HeaderAction::ToggledAll: {
            const ScopedWaitCursor wait(m_waitCursor);
            ShowGlyphs();
            m_list->Refresh();
            RefreshCount();
            break;
        }
        case MailSelectionModel::HeaderAction::Filter:
            // Address columns lead to the filter dialog; a column with no action, such as the
            // number column, ends in the None case.
            RunFilter(column);
            break;
        case MailSelectionModel::HeaderAction::None:
            break;
    }
}

void SelectPrintMailDialog::RunFilter(int column) {
    // The dialog lives on the stack and reads the model while open; a cancelled run leaves the
    // selection untouched.
    PrintMailFilterDialog filter(this, column, m_model);
    if (!m_filterRun(filter)) return;
    const ScopedWaitCursor wait(m_waitCursor);
    // ApplyFilter changes the row count, so the virtual list must be reloaded, not just refreshed.
    m_model.ApplyFilter(column, filter.Model().GetTickedValues());
    m_list->Reload();
    ShowGlyphs();
    RefreshCount();
}

void SelectPrintMailDialog::OnOk() {
    const ScopedWaitCursor wait(m_waitCursor);
    // On success Ok fills m_printMails with the chosen mail numbers; on an error it leaves the
    // vector as it was and the dialog stays open with the message.
    const int error = m_model.Ok(m_printMails);
    if (error != 0) {
        m_messages.ShowErrorMessage(0, error);
        return;
    }
    EndModal(wxID_OK);
}

}  // namespace dialogs
