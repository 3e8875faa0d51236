// The context category's commands: each element's value becomes an
// attribute change of the main view's selected marks (or a numbering
// change), which the view writes to the package.
#include <wx/ribbon/buttonbar.h>
#include <wx/settings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "document/fennocdoc.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/commands/fontsizes.h"
#include "fennocshell/commands/ribbonrefresh.h"
#include "fennocshell/errorbox.h"
#include "fennocshell/ribbon/element.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "langres/langres.h"

namespace {

using namespace commands;

// Turns each context-category event into changes to the main view's selected marks, or into
// page-numbering settings. OnContextCommand stops unless there is a view with a mark selection. It
// then either maps a transparency preset or switches on the command id. Most branches end in
// ApplyMarkAttributes, which hands the attribute list to the view core. The page-number edits go
// through ApplyNumberCommand to SetPageNumberSettings. A font size that ReadFontSize rejects shows
// message kInvalidFontSize, and the category is then shown from the view again.
constexpr int kInvalidFontSize = 10017;
// The pen widths of the width list, in points.
constexpr std::array<double, 9> kPenWidths{0.25, 0.5, 0.75, 1.0, 1.5, 2.25, 3.0, 4.5, 6.0};

long Round(double value) {
    // Halves round away from zero, so 127.5 becomes 128.
    return std::lround(value);
}

// A colour button's value as a mark keeps it; no colour is transparent,
// except for text, which then takes the system's window-text colour.
DRAWCOLOR ColourRecord(long colour, bool text) {
    // kNoColour is swapped for the window-text colour first, so a text mark never gets the
    // transparent record.
    if (colour == kNoColour && text) {
        const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
        colour = static_cast<long>(windowText.GetRGB());
    }
    if (colour == kNoColour) return DRAWCOLOR{0, 0, 0, 0, 1};
    // A colour gives 255 first, then its bytes from the lowest up, then 0: 0x00FF00 gives 255, 0,
    // 255, 0, 0. No colour gives zeros and a final 1.
    return DRAWCOLOR{255, static_cast<BYTE>(colour & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
                     static_cast<BYTE>((colour >> 16) & 0xFF), 0};
}

// The whole number at the start of a text, commas left out; false when it
// has none.
bool WholeNumber(const wxString& text, long& value) {
    wxString digits;
    for (const wxUniChar c : text) {
        if (c == ',') continue;
        // A minus sign counts only before the first digit, and any other character ends the
        // number: "1,250 mm" gives 1250 and "12-3" gives 12.
        if (!wxIsdigit(c) && !(digits.empty() && c == '-')) break;
        digits += c;
    }
    // No digits, or a lone minus such as from "--", fails.
    return !digits.empty() && digits != "-" && digits.ToLong(&value);
}

}  // namespace

void CMainFrame::OnStyleCommand(wxCommandEvent& event) {
    // The button's checked state is the new value, so unchecking clears the style on the selected
    // marks.
    ApplyMarkAttributes({{StyleAttribute(event.GetId()), event.IsChecked()}});
}

MARKATTRIBUTE CMainFrame::StyleAttribute(int id) {
    // Only the three style ids belong here: any id other than bold or italic maps to underline.
    if (id == ID_CONTEXT_BOLD) return MARKATTRIBUTE_BOLD;
    return id == ID_CONTEXT_ITALIC ? MARKATTRIBUTE_ITALIC : MARKATTRIBUTE_UNDERLINE;
}

void CMainFrame::ApplyMarkAttributes(const std::vector<MarkAttribute>& attributes) {
    // No view or an empty list does nothing; one call may carry several attributes, as the
    // alignment case sends two.
    if (m_pMainView == nullptr || attributes.empty()) return;
    m_pMainView->Core().ApplyAttributes(attributes);
}

void CMainFrame::OnContextCommand(wxCommandEvent& event) {
    // Skip lets the event go on to further handlers, also on every early return below.
    event.Skip();
    // The elements change only selected marks; values the ribbon shows for
    // no selection change nothing.
    if (m_pMainView == nullptr || !m_pMainView->Core().HasMarkSelection()) return;
    const int id = event.GetId();
    // Colour buttons carry their colour here, lists and galleries their item index, and numeric
    // edits the typed/committed flag.
    const long value = event.GetExtraLong();
    const wxString text = event.GetString();
    // A numeric edit tells its text as typed (1), then once committed (0).
    const bool committed = value == 0;
    if (id >= ID_TRANSPARENCY_FIRST && id <= ID_TRANSPARENCY_LAST) {
        // Presets are tenths of full alpha: the fifth after the first gives 50 * 255 / 100 =
        // 127.5, rounded to 128.
        const int alpha = static_cast<int>(Round((id - ID_TRANSPARENCY_FIRST) * 10 * 255 / 100.0));
        ApplyMarkAttributes({{MARKATTRIBUTE_TRANSPARENCY, alpha}});
        // The preset is recovered from the rounded alpha: 128 * 10 / 255 = 5.02 rounds to 5, the
        // same preset that was clicked.
        m_nCheckedPresetId = static_cast<int>(Round(alpha * 10 / 255.0)) + ID_TRANSPARENCY_FIRST;
        return;
    }
    switch (id) {
        case ID_CONTEXT_FONT_FACE:
            // An empty face text changes nothing.
            if (!text.empty()) ApplyMarkAttributes({{MARKATTRIBUTE_FACE, langres::FromWx(text)}});
            break;
        case ID_CONTEXT_FONT_SIZE:
            if (text.empty()) break;
            // A text that ReadFontSize cannot read gives no value and takes the else branch.
            if (const std::optional<double> points = ReadFontSize(langres::FromWx(text))) {
                ApplyMarkAttributes({{MARKATTRIBUTE_FONT_SIZE, *points}});
            } else {
                m_messages.ShowErrorMessage(0, kInvalidFontSize);
                // After the message the category is shown from the view again.
                UpdateContextCategoryFromView();
            }
            break;
        case ID_CONTEXT_TEXT_COLOUR:
            // Only text turns no colour into the window-text colour; fill and line become
            // transparent.
            ApplyMarkAttributes({{MARKATTRIBUTE_TEXT_COLOR, ColourRecord(value, true)}});
            break;
        case ID_CONTEXT_FILL_COLOUR:
            ApplyMarkAttributes({{MARKATTRIBUTE_FILL_COLOR, ColourRecord(value, false)}});
            break;
        case ID_CONTEXT_LINE_COLOUR:
            ApplyMarkAttributes({{MARKATTRIBUTE_PEN_COLOR, ColourRecord(value, false)}});
            // The style and width lists show the marks' line, or nothing
            // when the line has no colour.
            UpdateContextCategoryFromView();
            break;
        case ID_CONTEXT_LINE_WIDTH:
            // Indexes outside the table, including negative ones, change nothing.
            if (value >= 0 && value < static_cast<long>(kPenWidths.size())) {
                ApplyMarkAttributes(
                    {{MARKATTRIBUTE_PEN_WIDTH, kPenWidths[static_cast<std::size_t>(value)]}});
            }
            break;
        case ID_CONTEXT_LINE_STYLE:
            // A negative item changes nothing.
            if (value >= 0)
                ApplyMarkAttributes({{MARKATTRIBUTE_DASH_STYLE, static_cast<int>(value)}});
            break;
        case ID_CONTEXT_ALIGNMENT:
            if (value >= 0) {
                // The item index reads a grid three wide, row by row: item 5 gives vertical 1 and
                // horizontal 2.
                ApplyMarkAttributes({{MARKATTRIBUTE_VERT_ALIGN, static_cast<int>(value / 3)},
                                     {MARKATTRIBUTE_HORZ_ALIGN, static_cast<int>(value % 3)}});
            }
            break;
        case ID_CONTEXT_VERTICAL:
            // Any item other than 0 sets vertical text.
            if (value >= 0) ApplyMarkAttributes({{MARKATTRIBUTE_VERTICAL_TEXT, value != 0}});
            break;
        case ID_CONTEXT_HEIGHT:
        case ID_CONTEXT_WIDTH: {
            auto* edit =
                dynamic_cast<shell::ribbon::CMFCRibbonUnitNumEdit*>(event.GetEventObject());
            // Only committed text from a unit edit counts. The value is the edit's own reading,
            // not the raw text.
            if (!committed || edit == nullptr || text.empty()) break;
            ApplyMarkAttributes(
                {{id == ID_CONTEXT_HEIGHT ? MARKATTRIBUTE_HEIGHT : MARKATTRIBUTE_WIDTH,
                  edit->Value()}});
            break;
        }
        case ID_CONTEXT_ROTATION:
        case ID_CONTEXT_START_NUMBER:
        case ID_CONTEXT_FIRST_NUMBER:
        case ID_CONTEXT_SECOND_NUMBER:
            // All four wait for the committed text; typed-text events are dropped.
            if (committed) ApplyNumberCommand(id, text);
            break;
        default:
            break;
    }
}

void CMainFrame::ApplyNumberCommand(int id, const wxString& text) {
    long number = 0;
    // Text without a leading whole number changes nothing.
    if (!WholeNumber(text, number)) return;
    CMainViewCore& core = m_pMainView->Core();
    switch (id) {
        case ID_CONTEXT_ROTATION:
            ApplyMarkAttributes({{MARKATTRIBUTE_ANGLE, static_cast<int>(number)}});
            break;
        case ID_CONTEXT_START_NUMBER:
            ApplyMarkAttributes({{MARKATTRIBUTE_FIRST_NUMBER, static_cast<int>(number)}});
            break;
        case ID_CONTEXT_FIRST_NUMBER:
            // -1 fills the slot this edit does not set; the second-number case does the same for
            // the first slot.
            core.SetPageNumberSettings(static_cast<int>(number), -1);
            break;
        case ID_CONTEXT_SECOND_NUMBER: {
            const CFennocDoc* document = CFennocDoc::GetDocument();
            // With no document the limit is one page.
            const long pages = document != nullptr ? document->Pages().GetPageCount(0) : 1;
            core.SetPageNumberSettings(
                -1, static_cast<int>(std::clamp(number, 1L, std::max(pages, 1L))));
            break;
        }
        default:
            break;
    }
}
