/*
 * Turns ribbon command input into mark attribute changes on the view. Each Set method reads the
 * id, value, text or edit field of a shell::CommandInput, converts it, and hands one or two
 * attributes to Apply, which skips an empty list. Typed numbers go through WholeNumberOfText and
 * ParseLong, and CommittedNumber accepts them only while the input's value is 0. ColourRecord
 * converts colours, and line widths come from a fixed table by index. A transparency preset maps
 * to an alpha, and that alpha is mapped back to the preset id kept in m_presetId.
 */
#include "fennocshell/commands/markcommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "document/docservices.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/commands/fontsizes.h"
#include "fennocshell/commands/ribbonrefresh.h"
#include "win32/text.h"

namespace commands {

namespace {

// This code is shown with category 0 when ReadFontSize rejects the typed size.
constexpr int kInvalidFontSize = 10017;
// The pen widths of the width list, in points.
constexpr std::array<double, 9> kPenWidths{0.25, 0.5, 0.75, 1.0, 1.5, 2.25, 3.0, 4.5, 6.0};
// The numbers a text may hold: more digits are out of range anyway.
constexpr std::size_t kLongestNumber = 24;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The ASCII digits (and a leading minus) as a number; none when they are
// not one or out of range.
std::optional<long> ParseLong(const std::u16string& digits) {
    if (digits.empty() || digits.size() > kLongestNumber) return std::nullopt;
    // Each char16_t is narrowed to one char. WholeNumberOfText passes only ASCII digits and a
    // leading minus.
    std::string narrow(digits.begin(), digits.end());
    long value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // std::from_chars must consume the whole string. An overflow reports result_out_of_range, so
    // it yields no number.
    if (error != std::errc() || end != narrow.data() + narrow.size()) return std::nullopt;
    return value;
}

}  // namespace

// Commas are skipped anywhere, and a minus is kept only as the first character. Reading stops at
// the first other character. For example, "1,234px" gives 1234, "5-3" gives 5, and " 5" or "--5"
// give no number.
std::optional<long> WholeNumberOfText(const std::u16string& text) {
    std::u16string digits;
    for (const char16_t c : text) {
        if (c == u',') continue;
        if (!IsDigit(c) && !(digits.empty() && c == u'-')) break;
        digits += c;
    }
    if (digits == u"-") return std::nullopt;
    return ParseLong(digits);
}

void MarkCommands::Apply(const std::vector<MarkAttribute>& attributes) {
    if (!attributes.empty()) m_view.ApplyAttributes(attributes);
}

// The colour's bytes are read low byte first. For example, 0x00336699 gives 0x99, 0x66 and 0x33,
// after an alpha of 255 and before a last field of 0. The no-colour record is all zeros with a
// last field of 1.
DRAWCOLOR MarkCommands::ColourRecord(long colour, bool text) const {
    // No colour is transparent, except for text, which then takes the
    // system's window-text colour.
    if (colour == kNoColour && text) colour = m_view.WindowTextColour();
    if (colour == kNoColour) return DRAWCOLOR{0, 0, 0, 0, 1};
    return DRAWCOLOR{255, static_cast<BYTE>(colour & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
                     static_cast<BYTE>((colour >> 16) & 0xFF), 0};
}

std::optional<long> MarkCommands::CommittedNumber(const shell::CommandInput& input) {
    // A nonzero value means the input is not a committed typed number, so it gives no number.
    if (input.value != 0) return std::nullopt;
    return WholeNumberOfText(input.text);
}

void MarkCommands::SetFace(const shell::CommandInput& input) {
    if (!input.text.empty()) Apply({{MARKATTRIBUTE_FACE, input.text}});
}

void MarkCommands::SetFontSize(const shell::CommandInput& input) {
    if (input.text.empty()) return;
    if (const std::optional<double> points = ReadFontSize(input.text)) {
        Apply({{MARKATTRIBUTE_FONT_SIZE, *points}});
    } else {
        m_view.Messages().ShowErrorMessage(0, kInvalidFontSize);
        // After a rejected size, the ribbon is reset to the selection's values.
        m_view.ShowSelectionValues();
    }
}

void MarkCommands::SetStyle(const shell::CommandInput& input) {
    // Only the bold and italic ids are tested, so every other id sets underline.
    const MARKATTRIBUTE style = input.id == ID_CONTEXT_BOLD     ? MARKATTRIBUTE_BOLD
                                : input.id == ID_CONTEXT_ITALIC ? MARKATTRIBUTE_ITALIC
                                                                : MARKATTRIBUTE_UNDERLINE;
    Apply({{style, input.checked}});
}

void MarkCommands::SetTextColour(const shell::CommandInput& input) {
    Apply({{MARKATTRIBUTE_TEXT_COLOR, ColourRecord(input.value, true)}});
}

void MarkCommands::SetFillColour(const shell::CommandInput& input) {
    Apply({{MARKATTRIBUTE_FILL_COLOR, ColourRecord(input.value, false)}});
}

void MarkCommands::SetLineColour(const shell::CommandInput& input) {
    Apply({{MARKATTRIBUTE_PEN_COLOR, ColourRecord(input.value, false)}});
    m_view.ShowSelectionValues();
}

void MarkCommands::SetLineWidth(const shell::CommandInput& input) {
    // The value is an index into kPenWidths. For example, 4 gives 1.5 points. An index out of
    // range changes nothing.
    if (input.value >= 0 && input.value < static_cast<long>(kPenWidths.size())) {
        Apply({{MARKATTRIBUTE_PEN_WIDTH, kPenWidths[static_cast<std::size_t>(input.value)]}});
    }
}

void MarkCommands::SetLineStyle(const shell::CommandInput& input) {
    if (input.value >= 0) Apply({{MARKATTRIBUTE_DASH_STYLE, static_cast<int>(input.value)}});
}

void MarkCommands::SetAlignment(const shell::CommandInput& input) {
    if (input.value < 0) return;
    // The value packs vertical × 3 + horizontal, the same packing ValuesOfMarks uses. For example,
    // 5 gives vertical 1 and horizontal 2.
    Apply({{MARKATTRIBUTE_VERT_ALIGN, static_cast<int>(input.value / 3)},
           {MARKATTRIBUTE_HORZ_ALIGN, static_cast<int>(input.value % 3)}});
}

void MarkCommands::SetTextDirection(const shell::CommandInput& input) {
    if (input.value >= 0) Apply({{MARKATTRIBUTE_VERTICAL_TEXT, input.value != 0}});
}

void MarkCommands::SetSize(const shell::CommandInput& input) {
    // Nothing is applied unless the value is 0, there is text, and the edit field holds a parsed
    // length. The height id sets the height and every other id sets the width.
    if (input.value != 0 || input.text.empty() || !input.edit || !input.edit->length) return;
    Apply({{input.id == ID_CONTEXT_HEIGHT ? MARKATTRIBUTE_HEIGHT : MARKATTRIBUTE_WIDTH,
            *input.edit->length}});
}

void MarkCommands::SetRotation(const shell::CommandInput& input) {
    if (const std::optional<long> number = CommittedNumber(input)) {
        Apply({{MARKATTRIBUTE_ANGLE, static_cast<int>(*number)}});
    }
}

void MarkCommands::SetStartNumber(const shell::CommandInput& input) {
    if (const std::optional<long> number = CommittedNumber(input)) {
        Apply({{MARKATTRIBUTE_FIRST_NUMBER, static_cast<int>(*number)}});
    }
}

void MarkCommands::SetFirstPageNumber(const shell::CommandInput& input) {
    if (const std::optional<long> number = CommittedNumber(input)) {
        // The second setting is passed as -1. SetSecondPageNumber does the reverse.
        m_view.SetPageNumberSettings(static_cast<int>(*number), -1);
    }
}

void MarkCommands::SetSecondPageNumber(const shell::CommandInput& input) {
    // The page count is treated as at least 1, so the clamp below always has a valid range.
    const long pages = std::max(m_view.PageCount(), 1L);
    const std::optional<long> typed = WholeNumberOfText(input.text);
    // Digits too many to read are above every page count.
    const bool tooLong = !typed && !input.text.empty() && IsDigit(input.text.front());
    // With 12 pages, "30" gives 12, "0" or "x" gives 1, and a 30-digit number gives 12.
    const long value = tooLong ? pages : std::clamp(typed.value_or(0), 1L, pages);
    m_view.ShowNumberText(input.id, win32::Format(u"%d", static_cast<int>(value)));
    m_view.SetPageNumberSettings(-1, static_cast<int>(value));
    // Validity is reported only when the input's value is nonzero. It is true only for a readable
    // number within 1 to the page count.
    if (input.value != 0) m_view.MarkNumberValid(input.id, typed && *typed >= 1 && *typed <= pages);
}

void MarkCommands::SetTransparency(const shell::CommandInput& input) {
    const int alpha =
        static_cast<int>(std::lround((input.id - ID_TRANSPARENCY_FIRST) * 10 * 255 / 100.0));
    Apply({{MARKATTRIBUTE_TRANSPARENCY, alpha}});
    // Converting back, 77 × 10 / 255.0 is about 3.02, which rounds to offset 3.
    m_presetId = static_cast<int>(std::lround(alpha * 10 / 255.0)) + ID_TRANSPARENCY_FIRST;
}

}  // namespace commands
