/*
 * Provides a ribbon colour button and its palette popup. Colours are held as a long with red in
 * the low byte; negative values draw as no fill. The button's icon is a swatch of the current
 * colour. Its main part sends the current colour again, and its drop-down part opens a
 * PalettePopup. LayOut places the automatic button, the colour groups and the button for further
 * colours. The popup and DrawPalette each call it with the same options and font height, so clicks
 * hit what was drawn. Choosing a box calls Choose; the further-colours button opens
 * ExtraMFCColorDialog.
 */
#include "fennocshell/ribbon/colorbutton.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/popupwin.h>
#include <wx/settings.h>

#include "dropdown.h"
#include "fennocshell/ribbon/ribbonbar.h"

namespace shell::ribbon {

long ToColourRef(const wxColour& colour) {
    // For example, (255, 128, 0) gives 0x0080FF.
    return static_cast<long>(colour.Red()) | (static_cast<long>(colour.Green()) << 8) |
           (static_cast<long>(colour.Blue()) << 16);
}

wxColour FromColourRef(long colour) {
    // Bits above the low 24 are ignored.
    return {static_cast<unsigned char>(colour & 0xFF),
            static_cast<unsigned char>((colour >> 8) & 0xFF),
            static_cast<unsigned char>((colour >> 16) & 0xFF)};
}

namespace {

constexpr int kGap = 4;
constexpr int kSwatchSize = 16;

// One thing to click in the palette.
struct PaletteHit {
    // Place within the popup's client area.
    wxRect rect;
    enum class Kind { Colour, Automatic, Other } kind = Kind::Colour;
    // Colour value for a box, kAutomaticColour for the automatic button, 0 for the further-colours
    // button.
    long colour = 0;
    // Name for a box's tooltip, or the button label.
    wxString text;
};

// The palette's places from the options: the automatic button, the groups
// with their labels and boxes, the button for further colours.
std::vector<PaletteHit> LayOut(const ColourButtonOptions& o, int textHeight, int* height) {
    std::vector<PaletteHit> hits;
    const int columns = std::max(1, o.columns);
    // Boxes are 2 apart. For example, 10 columns of 14-pixel boxes make a width of 10 * 16 - 2 =
    // 158.
    const int width = columns * (o.box.x + 2) - 2;
    int y = kGap;
    const auto automatic = [&] {
        if (o.automaticLabel.empty()) return;
        hits.push_back({wxRect(kGap, y, width, textHeight + 6), PaletteHit::Kind::Automatic,
                        kAutomaticColour, o.automaticLabel});
        y += textHeight + 6 + kGap;
    };
    // The automatic button goes above the groups or below them.
    if (o.automaticAtTop) automatic();
    for (const ColourGroup& group : o.groups) {
        // A labelled group leaves a text line plus 2 for the label that DrawPalette writes.
        if (!group.label.empty()) y += textHeight + 2;
        // Non-contiguous groups leave 2 pixels between rows.
        const int rowStep = o.box.y + (group.contiguous ? 0 : 2);
        for (std::size_t i = 0; i < group.colours.size(); ++i) {
            const auto column = static_cast<int>(i % static_cast<std::size_t>(columns));
            const auto row = static_cast<int>(i / static_cast<std::size_t>(columns));
            hits.push_back(
                {wxRect(kGap + column * (o.box.x + 2), y + row * rowStep, o.box.x, o.box.y),
                 PaletteHit::Kind::Colour, ToColourRef(group.colours[i]),
                 i < group.names.size() ? group.names[i] : wxString()});
        }
        // Rounds up to whole rows. For example, 25 colours in 10 columns take 3 rows; at a row
        // step of 16 that moves y by 3 * 16 + 4 = 52.
        const auto rows = static_cast<int>((group.colours.size() + columns - 1) / columns);
        y += rows * rowStep + kGap;
    }
    if (!o.automaticAtTop) automatic();
    if (!o.otherLabel.empty()) {
        hits.push_back(
            {wxRect(kGap, y, width, textHeight + 6), PaletteHit::Kind::Other, 0, o.otherLabel});
        y += textHeight + 6 + kGap;
    }
    *height = y;
    return hits;
}

void DrawTextButton(wxDC& dc, const PaletteHit& hit, const ColourButtonOptions& o) {
    wxRect label = hit.rect;
    if (hit.kind == PaletteHit::Kind::Automatic) {
        if (o.automaticBorder) {
            dc.SetPen(wxPen(wxColour(197, 197, 197)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(hit.rect);
        }
        // The swatch is as wide as a colour box and inset 3 from the button's edge; the label
        // starts 6 past it.
        const wxRect swatch(hit.rect.x + 3, hit.rect.y + 3, o.box.x, hit.rect.height - 6);
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(o.automaticColour >= 0 ? wxBrush(FromColourRef(o.automaticColour))
                                           : *wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(swatch);
        label.x = swatch.GetRight() + 6;
        label.width = hit.rect.GetRight() - label.x;
    }
    // The further-colours label is centred; the automatic label sits left, beside its swatch.
    dc.DrawLabel(hit.text, label,
                 hit.kind == PaletteHit::Kind::Other ? wxALIGN_CENTER
                                                     : wxALIGN_CENTER_VERTICAL | wxALIGN_LEFT);
}

// The palette's places for the button's font.
std::vector<PaletteHit> LayOut(const ExtraMFCRibbonColorButton& button, int* height) {
    return LayOut(button.Options(), button.GetCharHeight(), height);
}

class PalettePopup : public CRibbonDropDown {
public:
    explicit PalettePopup(ExtraMFCRibbonColorButton* owner)
        : CRibbonDropDown(owner), m_owner(owner) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        int height = 0;
        // The hits are laid out once, when the popup opens; the height comes from PaletteSize
        // instead.
        m_hits = LayOut(*owner, &height);
        SetClientSize(owner->PaletteSize());
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            m_owner->DrawPalette(dc);
        });
        Bind(wxEVT_LEFT_UP, &PalettePopup::OnClick, this);
        Bind(wxEVT_MOTION, &PalettePopup::OnMove, this);
    }

private:
    // The colour under the mouse tells its name.
    void OnMove(wxMouseEvent& event) {
        // Skipped, so the motion still reaches other handlers.
        event.Skip();
        wxString name;
        for (const PaletteHit& hit : m_hits) {
            if (hit.kind == PaletteHit::Kind::Colour && hit.rect.Contains(event.GetPosition())) {
                name = hit.text;
                break;
            }
        }
        // The tooltip is reset only when the name changes, not on every move.
        if (name == GetToolTipText()) return;
        if (name.empty()) {
            // Space between boxes and the text buttons show no tooltip.
            UnsetToolTip();
        } else {
            SetToolTip(name);
        }
    }

    void OnClick(wxMouseEvent& event) {
        for (const PaletteHit& hit : m_hits) {
            if (!hit.rect.Contains(event.GetPosition())) continue;
            // The owner is kept in a local before Close, so nothing of the popup is read after it
            // closes.
            ExtraMFCRibbonColorButton* owner = m_owner;
            Close();
            if (hit.kind == PaletteHit::Kind::Other) {
                // The dialog opens after the current event has finished.
                owner->CallAfter([owner] { owner->ChooseOtherColour(); });
            } else {
                owner->Choose(hit.colour);
            }
            return;
        }
    }

    ExtraMFCRibbonColorButton* m_owner;
    std::vector<PaletteHit> m_hits;
};

}  // namespace

ExtraMFCRibbonColorButton::ExtraMFCRibbonColorButton(wxWindow* parent, int commandId,
                                                     const wxString& text,
                                                     ColourButtonOptions options)
    : wxRibbonButtonBar(parent),
      CRibbonElement(commandId),
      m_text(text),
      m_options(std::move(options)) {
    // A hybrid button: the main part and the drop-down part fire separate events.
    AddHybridButton(commandId, text, wxBitmap(kSwatchSize, kSwatchSize));
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this](wxRibbonButtonBarEvent&) { ShowPopup(); });
    Bind(wxEVT_RIBBONBUTTONBAR_CLICKED,
         [this](wxRibbonButtonBarEvent&) { NotifyCommand(m_colour, wxString()); });
    UpdateSwatch();
}

wxSize ExtraMFCRibbonColorButton::PaletteSize() const {
    int height = 0;
    LayOut(*this, &height);
    // The palette width plus a gap at each side; the height is LayOut's.
    return {std::max(1, m_options.columns) * (m_options.box.x + 2) - 2 + 2 * kGap, height};
}

void ExtraMFCRibbonColorButton::DrawPalette(wxDC& dc) const {
    int height = 0;
    const std::vector<PaletteHit> hits = LayOut(*this, &height);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
    std::size_t group = 0;
    std::size_t inGroup = 0;
    for (const PaletteHit& hit : hits) {
        if (hit.kind != PaletteHit::Kind::Colour) {
            DrawTextButton(dc, hit, m_options);
            continue;
        }
        // Walks the groups in LayOut's order, skipping groups with no colours, to learn which
        // group this box starts.
        while (group < m_options.groups.size() &&
               inGroup >= m_options.groups[group].colours.size()) {
            ++group;
            inGroup = 0;
        }
        if (inGroup == 0 && group < m_options.groups.size() &&
            !m_options.groups[group].label.empty()) {
            // The label goes in the line LayOut left above the group's first row.
            dc.DrawText(m_options.groups[group].label, kGap, hit.rect.y - GetCharHeight() - 2);
        }
        ++inGroup;
        dc.SetPen(wxPen(wxColour(197, 197, 197)));
        dc.SetBrush(wxBrush(FromColourRef(hit.colour)));
        dc.DrawRectangle(hit.rect);
        // The current colour's box gets a 2-pixel frame on top of its own border.
        if (hit.colour == m_colour) {
            dc.SetPen(wxPen(wxColour(242, 148, 54), 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(hit.rect);
        }
    }
}

void ExtraMFCRibbonColorButton::UpdateSwatch() {
    wxBitmap swatch(kSwatchSize, kSwatchSize);
    {
        wxMemoryDC dc(swatch);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        // The automatic colour shows the colour set in the options; a negative colour shows no
        // fill.
        const long shown = m_colour == kAutomaticColour ? m_options.automaticColour : m_colour;
        dc.SetBrush(shown >= 0 ? wxBrush(FromColourRef(shown)) : *wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(1, 1, kSwatchSize - 2, kSwatchSize - 2);
    }
    SetButtonIcon(CommandId(), swatch, swatch);
    // Realize applies the new icon to the button bar.
    Realize();
    Refresh();
}

// Sets the colour without sending a command; Choose also sends one.
void ExtraMFCRibbonColorButton::SetColour(long colour) {
    m_colour = colour;
    UpdateSwatch();
}

void ExtraMFCRibbonColorButton::Choose(long colour) {
    SetColour(colour);
    NotifyCommand(m_colour, wxString());
}

void ExtraMFCRibbonColorButton::ChooseOtherColour() {
    // A negative colour starts the dialog at black, and only OK chooses.
    ExtraMFCColorDialog dialog(this, FromColourRef(m_colour < 0 ? 0 : m_colour));
    if (dialog.ShowModal() == wxID_OK) Choose(ToColourRef(dialog.GetColourData().GetColour()));
}

void ExtraMFCRibbonColorButton::ShowPopup() {
    (new PalettePopup(this))->OpenAt(GetItemRect(CommandId()).GetBottomLeft());
}

namespace {

wxColourData StartingData(const wxColour& colour) {
    wxColourData data;
    data.SetColour(colour);
    // Opens the colour chooser in its full form.
    data.SetChooseFull(true);
    return data;
}

}  // namespace

ExtraMFCColorDialog::ExtraMFCColorDialog(wxWindow* parent, const wxColour& colour) {
    wxColourData data = StartingData(colour);
    // The dialog's parent is the window's ribbon bar when one is found, otherwise the window
    // itself.
    Create(FindRibbonBar(parent) != nullptr ? FindRibbonBar(parent) : parent, &data);
    const wxSize size = GetSize();
    // A dialog with a known size is made 10 wider and 60 taller.
    if (size.x > 0 && size.y > 0) SetSize(size + wxSize(10, 60));
}

}  // namespace shell::ribbon
